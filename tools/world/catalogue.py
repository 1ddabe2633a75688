"""Template keys of the world and their package paths (the game's asset catalogue, without the "UI" keys)."""

EFFECT_KEYS = ["BasicBlock", "DropSmoke", "DropWater", "SmashHard", "SmashSoft", "SmashMiddle",
               "BuildStone", "BuildWood", "BuildMetal"]
REGION_KEYS = ["Region0-1"] + ["Region1-%d" % i for i in range(1, 6)] + ["Region2-%d" % i for i in range(1, 8)]
SITE_KEYS = ["Build%d-%d" % (kind, variant) for kind in range(0, 11) for variant in range(1, 5)]
MARKER_KEYS = ["Selected", "GoldUp", "GoldText"]
TRAIN_KEYS = ["Locomotive%d" % i for i in range(1, 11)] + ["Cabin%d" % i for i in range(0, 11)]


def path_of(key):
    if key in TRAIN_KEYS:
        return "Prefabs/Train/" + key
    return "Prefabs/" + key


def keys():
    return TRAIN_KEYS + EFFECT_KEYS + REGION_KEYS + SITE_KEYS + MARKER_KEYS
