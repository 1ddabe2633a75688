"""Every component type the world's templates and the main scene name (all must be registered)."""

ENGINE = ["MeshRenderer", "ParticleSystem", "TextMesh", "Camera"]
GAME = ["Game", "ShowFPS", "CameraFlow", "AutoDelete", "BlockGoldUpScript", "BlockGoldTextScript", "Drone",
        "Glinting"]
ALL = ENGINE + GAME
