"""Obstacles that stand on the terrain and are smashed away by a site.

Each maker answers the obstacles stacked on one cell, lowest first, as (height, name, tag, parts);
the tag names the smash sound and effect: "SmashHard" (stone), "SmashMiddle" (wood), "SmashSoft" (plants).
"""
from . import palette as P
from .heights import OBSTACLE_Y

Y0 = OBSTACLE_Y
HARD, MIDDLE, SOFT = "SmashHard", "SmashMiddle", "SmashSoft"


def _part(name, mesh, color, pos, scale, rot=(0, 0, 0), material=None):
    return dict(name=name, mesh=mesh, color=color, pos=pos, scale=scale, rot=rot, material=material)


def tree(rng, theme):
    crown = rng.choice(theme["leaves"])
    trunk = [_part("Trunk", "Cylinder", P.WOOD_DARK, (0, 0.1, 0), (0.26, 1.2, 0.26))]
    top = [_part("Crown", "Sphere", crown, (0, 0.1, 0), (1.05, 0.95, 1.05)),
           _part("Tuft", "Sphere", P.lighten(crown, 0.15), (0.18, 0.45, -0.12), (0.55, 0.5, 0.55))]
    return [(Y0, "Trunk", MIDDLE, trunk), (Y0 + 1, "Crown", SOFT, top)]


def pine(rng, theme):
    trunk = [_part("Trunk", "Cylinder", P.WOOD_DARK, (0, -0.15, 0), (0.22, 0.7, 0.22))]
    low = [_part("Needles", "Cone", P.PINE, (0, -0.2, 0), (0.95, 1.1, 0.95))]
    high = [_part("Tip", "Cone", P.lighten(P.PINE, 0.1), (0, -0.45, 0), (0.7, 0.9, 0.7))]
    if theme["snow"]:
        high.append(_part("Snow", "Cone", P.WHITE, (0, -0.12, 0), (0.36, 0.3, 0.36)))
    return [(Y0, "Trunk", MIDDLE, trunk), (Y0 + 0.8, "Needles", SOFT, low), (Y0 + 1.6, "Tip", SOFT, high)]


def bush(rng, theme):
    c = rng.choice(theme["leaves"])
    parts = [_part("Leaves", "Sphere", c, (0, -0.2, 0), (0.85, 0.6, 0.85))]
    if rng.random() < 0.5:
        berry = rng.choice(P.BLOSSOM)
        parts.append(_part("Berries", "Sphere", berry, (0.2, -0.05, -0.25), (0.18, 0.18, 0.18)))
    return [(Y0, "Bush", SOFT, parts)]


def flowers(rng, theme):
    parts = [_part("Leaves", "Sphere", P.LEAF_DARK, (0, -0.42, 0), (0.7, 0.2, 0.7))]
    for i, (dx, dz) in enumerate(((-0.2, -0.15), (0.2, -0.1), (0.0, 0.2))):
        parts.append(_part("Bloom%d" % i, "Sphere", rng.choice(P.BLOSSOM), (dx, -0.28, dz), (0.2, 0.2, 0.2)))
    return [(Y0, "Flowers", SOFT, parts)]


def mushroom(rng, theme):
    return [(Y0, "Mushroom", SOFT, [
        _part("Stem", "Cylinder", P.CREAM, (0, -0.3, 0), (0.16, 0.4, 0.16)),
        _part("Cap", "Sphere", P.MUSHROOM, (0, -0.1, 0), (0.5, 0.3, 0.5)),
        _part("Dot", "Sphere", P.WHITE, (0.1, 0.02, -0.12), (0.1, 0.06, 0.1))])]


def rock(rng, theme):
    a = rng.uniform(0.7, 0.9)
    stack = [(Y0, "Rock", HARD, [_part("Stone", "Cube", P.ROCK, (0, a / 2 - 0.5, 0), (a, a, a * 0.9),
                                       (rng.uniform(-8, 8), 0, rng.uniform(-8, 8)))])]
    if rng.random() < 0.4:
        stack.append((Y0 + a - 0.15, "Pebble", HARD, [
            _part("Stone", "Cube", P.ROCK_DARK, (0, -0.2, 0), (0.45, 0.4, 0.45), (0, 0, 10))]))
    return stack


def boulder(rng, theme):
    return [(Y0, "Boulder", HARD, [
        _part("Stone", "Sphere", P.ROCK_DARK, (0, -0.1, 0), (0.95, 0.8, 0.9)),
        _part("Face", "Sphere", P.ROCK, (-0.12, 0.05, -0.1), (0.6, 0.55, 0.6))]),
        (Y0 + 0.7, "Cap", HARD, [_part("Stone", "Cube", P.ROCK, (0, -0.1, 0), (0.5, 0.4, 0.5), (0, 0, 8))])]


def ore(rng, theme):
    gem = rng.choice([(0.55, 0.80, 1.0), (1.0, 0.75, 0.25), (0.75, 0.45, 0.95)])
    return [(Y0, "Ore", HARD, [
        _part("Stone", "Cube", P.ROCK_DARK, (0, -0.1, 0), (0.8, 0.8, 0.8)),
        _part("Gem", "Cube", gem, (-0.2, 0.1, -0.41), (0.2, 0.2, 0.05), material="Glass"),
        _part("Gem2", "Cube", gem, (0.25, -0.2, -0.41), (0.15, 0.15, 0.05), material="Glass")])]


def crate(rng, theme):
    def box():
        return [_part("Box", "Cube", P.WOOD_LIGHT, (0, -0.1, 0), (0.78, 0.78, 0.78)),
                _part("Band", "Cube", P.WOOD_DARK, (0, -0.1, 0), (0.8, 0.12, 0.8))]
    stack = [(Y0, "Crate", MIDDLE, box())]
    if rng.random() < 0.45:
        stack.append((Y0 + 0.78, "Crate", MIDDLE, box()))
    return stack


def logs(rng, theme):
    return [(Y0, "Logs", MIDDLE, [
        _part("Log%d" % i, "Cylinder", P.WOOD, (0, y, dz), (0.3, 0.85, 0.3), (0, 0, 90))
        for i, (y, dz) in enumerate(((-0.35, -0.16), (-0.35, 0.16), (-0.1, 0)))])]


def stump(rng, theme):
    return [(Y0, "Stump", MIDDLE, [
        _part("Wood", "Cylinder", P.WOOD_DARK, (0, -0.3, 0), (0.45, 0.4, 0.45)),
        _part("Ring", "Cylinder", P.WOOD_LIGHT, (0, -0.09, 0), (0.38, 0.02, 0.38))])]


def hay(rng, theme):
    return [(Y0, "Hay", SOFT, [_part("Bale", "Cylinder", P.HAY, (0, -0.15, 0), (0.7, 0.8, 0.7), (90, 0, 0))])]


def fence_ruin(rng, theme):
    return [(Y0, "Fence", MIDDLE, [
        _part("Post", "Cube", P.WOOD, (-0.35, -0.2, 0), (0.1, 0.6, 0.1)),
        _part("Post2", "Cube", P.WOOD, (0.35, -0.2, 0), (0.1, 0.6, 0.1)),
        _part("Bar", "Cube", P.WOOD_LIGHT, (0, -0.1, 0), (0.9, 0.08, 0.06), (0, 0, 8))])]


def fruit_tree(rng, theme):
    stack = tree(rng, theme)
    fruit = rng.choice([(0.95, 0.25, 0.2), (1.0, 0.65, 0.15)])
    stack[1][3].extend(_part("Fruit%d" % i, "Sphere", fruit, (dx, dy, dz), (0.14, 0.14, 0.14))
                       for i, (dx, dy, dz) in enumerate(((-0.35, 0.0, -0.3), (0.3, -0.1, -0.32), (0.0, 0.3, -0.4))))
    return stack


LOW = {"bush": bush, "flowers": flowers, "mushroom": mushroom, "rock": rock, "stump": stump,
       "hay": hay, "logs": logs, "fence": fence_ruin}
ALL = dict(LOW, tree=tree, pine=pine, boulder=boulder, ore=ore, crate=crate, fruit_tree=fruit_tree)
TALL = {"tree", "pine", "fruit_tree", "boulder"}
