"""The world's colours (linear 0..1 RGB): bright, slightly warm, toy-like."""


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def lighten(c, t):
    return mix(c, (1, 1, 1), t)


def darken(c, t):
    return mix(c, (0, 0, 0), t)


# Terrain
GRASS = (0.44, 0.78, 0.31)
GRASS_ALT = (0.49, 0.82, 0.34)
HIGHLAND_GRASS = (0.62, 0.76, 0.32)
HIGHLAND_GRASS_ALT = (0.67, 0.79, 0.35)
DIRT = (0.58, 0.40, 0.25)
DIRT_DARK = (0.42, 0.29, 0.18)
SAND = (0.90, 0.78, 0.52)
WATER = (0.24, 0.62, 0.95)
SEA = (0.22, 0.55, 0.86)
SKY = (0.60, 0.82, 0.97)

# Nature
ROCK = (0.60, 0.62, 0.65)
ROCK_DARK = (0.46, 0.48, 0.52)
LEAF = (0.32, 0.68, 0.28)
LEAF_DARK = (0.22, 0.55, 0.25)
PINE = (0.17, 0.47, 0.32)
AUTUMN = [(0.95, 0.57, 0.20), (0.88, 0.33, 0.20), (0.97, 0.78, 0.26)]
BLOSSOM = [(1.0, 0.45, 0.55), (1.0, 0.85, 0.30), (0.95, 0.95, 0.98), (0.65, 0.50, 0.95)]
HAY = (0.96, 0.82, 0.40)
MUSHROOM = (0.92, 0.25, 0.22)

# Materials
WOOD = (0.68, 0.46, 0.27)
WOOD_DARK = (0.48, 0.31, 0.18)
WOOD_LIGHT = (0.83, 0.65, 0.42)
METAL = (0.56, 0.63, 0.71)
STEEL_DARK = (0.30, 0.34, 0.40)
IRON = (0.20, 0.21, 0.24)
BALLAST = (0.55, 0.52, 0.48)
BRICK = (0.80, 0.34, 0.26)
BRICK_DARK = (0.63, 0.25, 0.20)
CREAM = (0.97, 0.92, 0.79)
STONE = (0.82, 0.78, 0.70)
MARBLE = (0.96, 0.95, 0.92)
SLATE = (0.37, 0.43, 0.54)
ROOF_RED = (0.82, 0.29, 0.22)
ROOF_BROWN = (0.55, 0.32, 0.22)
COPPER = (0.35, 0.72, 0.62)
GLASS = (0.68, 0.88, 0.98, 0.55)
WINDOW = (0.55, 0.78, 0.95)
GOLD = (1.0, 0.80, 0.20)
WHITE = (0.97, 0.97, 0.95)
LAMP = (1.0, 0.90, 0.55)
SIGNAL_RED = (1.0, 0.25, 0.20)
SIGNAL_GREEN = (0.30, 1.0, 0.40)
MARKER = (1.0, 0.96, 0.55)

# One livery per train id (1..10); cabins use the same list from id 0.
LIVERY = [
    (0.80, 0.64, 0.42),  # 0 varnished wood
    (0.86, 0.22, 0.20),  # 1 red
    (0.20, 0.58, 0.32),  # 2 green
    (0.22, 0.45, 0.85),  # 3 blue
    (0.55, 0.16, 0.22),  # 4 maroon
    (0.95, 0.60, 0.15),  # 5 orange
    (0.12, 0.62, 0.66),  # 6 teal
    (0.52, 0.30, 0.75),  # 7 purple
    (0.95, 0.80, 0.25),  # 8 yellow
    (0.12, 0.20, 0.45),  # 9 navy
    (0.10, 0.10, 0.12),  # 10 black
]

# Roof and accent choices for the four variants of a site.
VARIANT_ROOFS = [ROOF_RED, SLATE, ROOF_BROWN, COPPER]
AWNINGS = [((0.92, 0.22, 0.22), WHITE), ((0.20, 0.45, 0.90), (1.0, 0.85, 0.25)),
           ((0.20, 0.70, 0.35), WHITE), ((0.60, 0.30, 0.80), (1.0, 0.60, 0.20))]
