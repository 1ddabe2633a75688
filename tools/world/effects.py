"""One-shot effects named by block tags, the plain block, and the world markers (outline cell, coin, gold label)."""
import math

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


COIN_RIM = (0.86, 0.56, 0.10)
COIN_STAR = (1.0, 0.93, 0.52)
GOLD_GLOW = (0.25, 0.18, 0.02)


def coin(name, size, thickness, pos=(0, 0, 0)):
    """A thick gold coin standing upright, facing along z, struck like the interface's coin: a darker rim, a
    raised face with a sunken ring, and a five-pointed star standing out on both sides.

    The root is the rim (its renderer is the one a label fades first); the relief parts are its children, in
    the rim's own space: its y is the coin's axis and its x and z are scaled alike, so they turn about y
    without shearing."""
    def disc(part_name, width, raise_by, color):
        return part(part_name, "Cylinder", color, (0, 0, 0), (width, 1 + raise_by / thickness, width),
                    material="Metal", emission=GOLD_GLOW)

    # Each point is a roof prism laid flat: its triangle in the coin's plane, base at the centre, as thick
    # everywhere as the relief (a cone would thin out into the face towards its tip).
    arm_length, arm_width = 0.36, 0.24
    arms = [part("Star%d" % i, "Wedge", COIN_STAR, (math.sin(a) * arm_length / 2, 0, math.cos(a) * arm_length / 2),
                 (1 + 0.05 / thickness, arm_length, arm_width), (0, math.degrees(a) + 90, 90), material="Metal",
                 emission=GOLD_GLOW)
            for i, a in enumerate(2 * math.pi * k / 5 for k in range(5))]
    return part(name, "Cylinder", COIN_RIM, pos, (size, thickness, size), (90, 0, 0), material="Metal",
                emission=GOLD_GLOW, children=[disc("Face", 0.88, 0.016, P.GOLD), disc("Ring", 0.72, 0.024, COIN_RIM),
                                              disc("Inner", 0.62, 0.03, P.GOLD), *arms])


def gold_up():
    """The coin that hops off a block and flies to the gold counter; the hop is [seconds, height] keys."""
    script = {"type": "BlockGoldUpScript", "mAnimationCurveTime": 0.45,
              "mAnimationCurve": [[0.0, 0.0], [0.15, 1.1], [0.3, 1.5], [0.45, 1.3]]}
    return node("GoldUp", components=[script], children=[coin("Coin", 0.6, 0.1)])


def gold_text():
    # Sized for a view 10 units high (half height), where its digits are about 20 px tall at 540 x 960; the
    # label scales itself with the view, so it keeps that size in every view.
    # The number starts just right of the coin, however long it is; a brown rim keeps it readable on grass,
    # sand and sea alike.
    text = {"type": "TextMesh", "text": "0", "characterSize": 0.7, "color": [1.0, 0.88, 0.25, 1.0],
            "outline": [0.42, 0.24, 0.04, 1.0],
            "anchor": "MiddleLeft"}
    return node("GoldText", components=[{"type": "BlockGoldTextScript"}], children=[
        coin("Icon", 0.75, 0.11, (-0.45, 0, 0)),
        node("Text", (0.02, 0, 0), components=[text])])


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
