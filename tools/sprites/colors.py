"""Colour helpers and the shared palette."""

OUTLINE = (44, 30, 62)


def mix(a, b, t):
    return tuple(max(0, min(255, int(round(a[i] + (b[i] - a[i]) * t)))) for i in range(3))


def lighten(c, t):
    return mix(c, (255, 255, 255), t)


def darken(c, t):
    return mix(c, (0, 0, 0), t)


def line_for(c):
    """Outline colour of a part: its own hue, deep and muted."""
    return mix(darken(c, 0.6), OUTLINE, 0.55)


def hexc(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) for i in (0, 2, 4))


WHITE = (255, 255, 255)
GOLD = hexc("ffc62e")
GOLD_DARK = hexc("e0901a")
GOLD_LIGHT = hexc("ffe27a")
GLASS = hexc("8fd8ff")
WOOD = hexc("b8753a")
WOOD_LIGHT = hexc("e8b070")
BARK = hexc("8a5228")
STEEL = hexc("9aa8b8")
STEEL_DARK = hexc("5f6d80")
STONE = hexc("b4b0aa")
RED = hexc("f0504a")
BRICK = hexc("d8643c")
ORANGE = hexc("ff9a2e")
GREEN = hexc("5ccf4a")
GRASS = hexc("78d048")
SOIL = hexc("a8703c")
BLUE = hexc("3fa4f0")
NAVY = hexc("2e4a8c")
PURPLE = hexc("9b5cf0")
PINK = hexc("ff7ab0")
COAL = hexc("3a3d48")
COPPER = hexc("e27a3a")
