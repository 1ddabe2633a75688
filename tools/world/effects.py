"""One-shot effects named by block tags, the plain block, and the world markers (outline cell, coin, gold label)."""
from . import catalogue
from . import palette as P
from .nodes import group, node, part

AUTO_DELETE = {"type": "AutoDelete"}


def particles(preset, color, count, duration):
    return {"type": "ParticleSystem", "preset": preset, "color": list(color[:3]), "count": count,
            "duration": duration, "playOnAwake": True}


# key: list of (preset, colour, count, seconds); the first system sits on the root, the others on children.
EFFECTS = {
    "DropSmoke": [("Smoke", (0.92, 0.92, 0.9), 14, 0.8)],
    "DropWater": [("Splash", P.WATER, 24, 0.7), ("Sparkle", (0.85, 0.95, 1.0), 8, 0.5)],
    "SmashHard": [("Debris", P.ROCK, 16, 0.7), ("Dust", (0.8, 0.78, 0.74), 10, 0.8)],
    "SmashSoft": [("Debris", P.LEAF, 18, 0.7), ("Sparkle", (1.0, 0.95, 0.6), 6, 0.5)],
    "SmashMiddle": [("Debris", P.WOOD, 16, 0.7), ("Dust", (0.85, 0.75, 0.6), 8, 0.7)],
    "BuildStone": [("Dust", (0.9, 0.86, 0.78), 12, 0.6)],
    "BuildWood": [("Dust", P.WOOD_LIGHT, 10, 0.6), ("Debris", P.WOOD, 5, 0.5)],
    "BuildMetal": [("Sparkle", (1.0, 0.92, 0.55), 12, 0.5), ("Dust", P.METAL, 6, 0.5)],
}


def effect(key):
    systems = EFFECTS[key]
    first, rest = systems[0], systems[1:]
    children = [node("Burst%d" % (i + 1), components=[particles(*s)]) for i, s in enumerate(rest)]
    return node(key, components=[particles(*first), AUTO_DELETE], children=children)


def basic_block():
    return part("BasicBlock", "Cube", P.STONE, tag="BuildStone")


def selected():
    """Outline marker of one cell; the game places it at y = 0.2, so the edges are lifted onto the turf."""
    lift, half, thin = 0.33, 0.46, 0.08
    edges = {"Top": ((0, lift, half), (1.0, 0.04, thin)), "Bottom": ((0, lift, -half), (1.0, 0.04, thin)),
             "Left": ((-half, lift, 0), (thin, 0.04, 1.0)), "Right": ((half, lift, 0), (thin, 0.04, 1.0))}
    return group("Selected", children=[part(name, "Cube", P.MARKER, pos, scale, emission=(0.25, 0.22, 0.08))
                                       for name, (pos, scale) in edges.items()])


def coin(name, size, thickness, pos=(0, 0, 0)):
    """A gold disc standing upright, facing along z."""
    return part(name, "Cylinder", P.GOLD, pos, (size, thickness, size), (90, 0, 0), material="Metal",
                emission=(0.25, 0.18, 0.02))


def gold_up():
    """The coin that hops off a block and flies to the gold counter; the hop is [seconds, height] keys."""
    script = {"type": "BlockGoldUpScript", "mAnimationCurveTime": 0.45,
              "mAnimationCurve": [[0.0, 0.0], [0.15, 1.1], [0.3, 1.5], [0.45, 1.3]]}
    return node("GoldUp", components=[script], children=[coin("Coin", 0.42, 0.07)])


def gold_text():
    # Sized to stay readable (14 px or more at 540 x 960) from the work view's distance and scale.
    text = {"type": "TextMesh", "text": "0", "characterSize": 0.85, "color": [1.0, 0.88, 0.25, 1.0],
            "anchor": "MiddleCenter"}
    return node("GoldText", components=[{"type": "BlockGoldTextScript"}], children=[
        coin("Icon", 0.95, 0.1, (-0.95, 0, 0)),
        node("Text", (0.9, 0, 0), components=[text])])


def over_interface(tree):
    """Marks every renderer and text of a template overlay: the gold pop-ups fly into the HUD, so they are
    drawn over its panels."""
    for component in tree.get("components", []):
        if component.get("type") in ("MeshRenderer", "TextMesh"):
            component["overlay"] = True
    for child in tree.get("children", []):
        over_interface(child)
    return tree


def templates():
    out = [(catalogue.path_of(key), effect(key)) for key in EFFECTS]
    out += [(catalogue.path_of(key), make()) for key, make in
            (("BasicBlock", basic_block), ("Selected", selected),
             ("GoldUp", lambda: over_interface(gold_up())), ("GoldText", lambda: over_interface(gold_text())))]
    return out
