"""Template keys of the world and their package paths, from the game's asset catalogue (without the "UI" keys)."""
import asset_catalogue

TRAIN_KEYS = list(asset_catalogue.group("prefabs", "train"))
EFFECT_KEYS = list(asset_catalogue.group("prefabs", "effects"))
REGION_KEYS = list(asset_catalogue.group("prefabs", "regions"))
SITE_KEYS = list(asset_catalogue.group("prefabs", "sites"))
MARKER_KEYS = list(asset_catalogue.group("prefabs", "markers"))


def path_of(key):
    return asset_catalogue.path("prefabs", key)


def keys():
    return TRAIN_KEYS + EFFECT_KEYS + REGION_KEYS + SITE_KEYS + MARKER_KEYS
