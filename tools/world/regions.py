"""Region templates: a strip of floating terrain along +x with ground, water, holes and obstacles.

Children the game looks up: "Ground" (one block per cell; the first one is copied to fill holes),
"Obstacle" (blocks to smash, stacked per cell) and "water" (surface slabs of water cells).
"Pit" and "Decor" only dress the scene. Every block stands at whole-number x and z.
"""
import random
import zlib

from . import catalogue
from . import nature
from . import palette as P
from . import track
from .nodes import group, node, part

WIDTH = 24                 # columns of every site region: x = 0 .. WIDTH - 1
CORE_Z = (-4, 10)          # rows that are always terrain (sites stay inside them)
FRONT_LOW_Z = -2           # rows at and in front of this keep only low obstacles (camera side)
BACK_Z = 9                 # rows from here on are woodland
EARTH_DEPTH = 5            # ground columns reach from their top at 0.5 down to -4.5

MEADOW = dict(grass=(P.GRASS, P.GRASS_ALT), leaves=[P.LEAF, P.LEAF_DARK], snow=False)
HIGHLAND = dict(grass=(P.HIGHLAND_GRASS, P.HIGHLAND_GRASS_ALT), leaves=P.AUTUMN, snow=True)

# name: theme, obstacle mix (weights), obstacle chance in the work rows, and terrain features.
REGIONS = {
    "Region1-1": dict(theme=MEADOW, p=0.34, mix=dict(tree=3, bush=3, flowers=2, rock=2, stump=1, mushroom=1),
                      ponds=[(17, 7, 2.2, 1.6)], craters=2),
    "Region1-2": dict(theme=MEADOW, p=0.5, mix=dict(tree=6, bush=3, stump=2, mushroom=2, logs=1),
                      craters=1),
    "Region1-3": dict(theme=MEADOW, p=0.32, mix=dict(tree=3, bush=3, rock=2, flowers=2, logs=1),
                      rivers=[(11, 2)]),
    "Region1-4": dict(theme=MEADOW, p=0.42, mix=dict(rock=5, boulder=3, bush=1, ore=1, flowers=1),
                      craters=3),
    "Region1-5": dict(theme=MEADOW, p=0.36, mix=dict(hay=4, crate=3, fence=2, bush=1, flowers=1, tree=1),
                      ponds=[(5, 8, 1.6, 1.2)], craters=1),
    "Region2-1": dict(theme=HIGHLAND, p=0.34, mix=dict(pine=3, tree=2, rock=2, bush=2),
                      ponds=[(15, 6, 3.5, 2.2)]),
    "Region2-2": dict(theme=HIGHLAND, p=0.36, mix=dict(rock=4, boulder=2, pine=2, bush=1),
                      chasms=[8]),
    "Region2-3": dict(theme=HIGHLAND, p=0.52, mix=dict(pine=7, stump=2, logs=2, mushroom=1),
                      craters=1),
    "Region2-4": dict(theme=HIGHLAND, p=0.46, mix=dict(boulder=4, rock=4, ore=2, pine=1),
                      craters=2),
    "Region2-5": dict(theme=HIGHLAND, p=0.34, mix=dict(tree=3, pine=2, bush=2, rock=2),
                      rivers=[(6, 1), (16, 1)]),
    "Region2-6": dict(theme=HIGHLAND, p=0.4, mix=dict(fruit_tree=5, crate=2, hay=2, fence=1),
                      ponds=[(20, 8, 1.5, 1.5)], orchard=True),
    "Region2-7": dict(theme=HIGHLAND, p=0.44, mix=dict(ore=4, rock=3, crate=2, boulder=1),
                      craters=6),
}

START = "Region0-1"
START_X = (-15, 8)         # the start region: the train waits on its rails near x = 5


def seed_of(name):
    return zlib.crc32(name.encode("utf-8"))


def _island(rng, x_range):
    """Cells of the strip; 'ground' everywhere, with a ragged coast beyond the core rows."""
    cells = {}
    for x in range(x_range[0], x_range[1] + 1):
        lo = CORE_Z[0] - rng.choice((0, 1, 1, 2))
        hi = CORE_Z[1] + rng.choice((0, 1, 1, 2))
        for z in range(lo, hi + 1):
            cells[(x, z)] = "ground"
    return cells


def _add_pond(cells, cx, cz, rx, rz):
    for (x, z) in cells:
        if ((x - cx) / rx) ** 2 + ((z - cz) / rz) ** 2 <= 1.0:
            cells[(x, z)] = "water"


def _add_river(rng, cells, x0, width):
    shift = 0
    for z in sorted({z for (_, z) in cells}):
        if rng.random() < 0.3:
            shift = max(-1, min(1, shift + rng.choice((-1, 1))))
        for x in range(x0 + shift, x0 + shift + width):
            if (x, z) in cells:
                cells[(x, z)] = "water"


def _add_craters(rng, cells, count):
    shapes = [[(0, 0)], [(0, 0), (1, 0)], [(0, 0), (0, 1)], [(0, 0), (1, 0), (0, 1), (1, 1)],
              [(0, 0), (1, 0), (2, 0)]]
    placed = 0
    while placed < count:
        x, z = rng.randrange(1, WIDTH - 3), rng.randrange(CORE_Z[0] + 1, CORE_Z[1] - 2)
        shape = rng.choice(shapes)
        spots = [(x + dx, z + dz) for dx, dz in shape]
        if all(cells.get(s) == "ground" for s in spots):
            for s in spots:
                cells[s] = "hole"
            placed += 1


def _add_chasm(rng, cells, x0):
    for z in range(CORE_Z[0] + 1, CORE_Z[1]):
        for x in (x0, x0 + (1 if rng.random() < 0.5 else 0)):
            cells[(x, z)] = "hole"


def _ground_block(x, z, theme, sand, depth=EARTH_DEPTH):
    """A column of earth whose top is the cell's surface: deep enough that a view from the rails' height
    (the low side view) sees earth below the horizon, not the sky under a floating slab."""
    body = (0, 0.5 - depth / 2, 0), (1, depth, 1)
    if sand:
        return node("Sand", (x, 0, z), tag="BuildStone", children=[part("Body", "Cube", P.SAND, *body)])
    grass = theme["grass"][(x + z) % 2]
    return node("Grass", (x, 0, z), tag="BuildStone", children=[
        part("Dirt", "Cube", P.DIRT, *body),
        part("Turf", "Slab", grass, (0, 0.44, 0), (1.004, 0.52, 1.004))])


def _obstacle_nodes(x, z, stack, rng):
    yaw = rng.choice((0, 15, 30, 45, 60, 75))
    out = []
    for y, name, tag, parts in stack:
        children = [part(p["name"], p["mesh"], p["color"], p["pos"], p["scale"], p["rot"], p["material"])
                    for p in parts]
        out.append(group(name, (x, y, z), children, tag=tag, rot=(0, yaw, 0)))
    return out


def _pick(rng, weights):
    names = sorted(weights)
    return rng.choices(names, [weights[n] for n in names])[0]


def _obstacles(rng, cells, spec, coast):
    theme, mix = spec["theme"], spec["mix"]
    low = {k: v for k, v in mix.items() if k not in nature.TALL} or {"bush": 1}
    tall = {k: v for k, v in mix.items() if k in nature.TALL} or {"tree": 1}
    out = []
    for (x, z) in sorted(cells, key=lambda c: (c[0], c[1])):
        if cells[(x, z)] != "ground" or (x, z) in coast:
            continue
        if z <= FRONT_LOW_Z:
            kind = _pick(rng, low) if rng.random() < spec["p"] * 0.5 else None
        elif z >= BACK_Z:
            kind = _pick(rng, tall) if rng.random() < 0.55 else None
        elif spec.get("orchard") and z >= 2 and (x % 3 == 1) and z % 2 == 0:
            kind = "fruit_tree"
        else:
            kind = _pick(rng, mix) if rng.random() < spec["p"] else None
        if kind:
            out += _obstacle_nodes(x, z, nature.ALL[kind](rng, theme), rng)
    return out


def _coast(cells):
    """The outermost terrain cell of each column on both sides: sand."""
    coast = set()
    for x in {x for (x, _) in cells}:
        zs = [z for (cx, z) in cells if cx == x]
        coast.update({(x, min(zs)), (x, max(zs))})
    return coast


def _terrain(cells, theme, coast, first):
    """Ground, water and pit children; `first` is the cell whose grass block leads "Ground"."""
    # The first block is what the game copies to fill holes and water: one unit deep, so a fill drops as a
    # block, not as a pillar. Its cell still shows earth below from the low view: the next column's face.
    ground = [_ground_block(*first, theme, False, depth=1)]
    water, pits = [], []
    for (x, z) in sorted(cells):
        state = cells[(x, z)]
        if state == "ground":
            if (x, z) != first:
                ground.append(_ground_block(x, z, theme, (x, z) in coast))
        else:
            bed = P.SAND if state == "water" else P.DIRT_DARK
            pits.append(part("Bed", "Cube", bed, (x, -1, z)))
            if state == "water":
                water.append(part("Water", "Slab", P.WATER, (x, 0.1, z), material="Water"))
    return ground, water, pits


def build_region(name):
    spec = REGIONS[name]
    rng = random.Random(seed_of(name))
    cells = _island(rng, (0, WIDTH - 1))
    for cx, cz, rx, rz in spec.get("ponds", []):
        _add_pond(cells, cx, cz, rx, rz)
    for x0, width in spec.get("rivers", []):
        _add_river(rng, cells, x0, width)
    for x0 in spec.get("chasms", []):
        _add_chasm(rng, cells, x0)
    _add_craters(rng, cells, spec.get("craters", 0))
    coast = _coast(cells)
    first = next(c for c in sorted(cells) if cells[c] == "ground" and c not in coast)
    ground, water, pits = _terrain(cells, spec["theme"], coast, first)
    obstacles = _obstacles(rng, cells, spec, coast)
    return group(name, children=[group("Ground", children=ground), group("Obstacle", children=obstacles),
                                 group("water", children=water), group("Pit", children=pits)])


def build_start_region():
    """The region the railway starts from: laid rails, a platform and a little park, nothing to smash."""
    rng = random.Random(seed_of(START))
    cells = _island(rng, START_X)
    _add_pond(cells, -9, 7, 2.5, 1.8)
    coast = _coast(cells)
    first = (0, 4)
    ground, water, pits = _terrain(cells, MEADOW, coast, first)
    decor_spec = dict(theme=MEADOW, p=0.25, mix=dict(bush=3, flowers=4, tree=2))
    park = {c: s for c, s in cells.items() if c[1] >= 3 or c[1] <= FRONT_LOW_Z}
    obstacles = _obstacles(rng, park, decor_spec, coast)
    rails = [track.rail_cell(x) for x in range(START_X[0], START_X[1] + 1)]
    lamps = {-4: [track.lamp()], 0: [track.bench()], 4: [track.lamp()], 2: [track.planter()]}
    decor = [track.buffer_stop(START_X[0])]
    decor += [track.platform(x, 1, lamps.get(x, ())) for x in range(-6, 7)]
    decor += [track.signal(7, -1, clear=True), track.water_tower(-9, 1)]
    return group(START, children=[group("Ground", children=ground), group("Obstacle", children=obstacles),
                                  group("water", children=water), group("Pit", children=pits),
                                  group("Rails", children=rails), group("Decor", children=decor)])


def templates():
    """(package path, template) of every region."""
    out = [(catalogue.path_of(START), build_start_region())]
    out += [(catalogue.path_of(name), build_region(name)) for name in REGIONS]
    return out
