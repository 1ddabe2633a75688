"""The station square: paving laid in "Layer1" around and behind the building, with lamps, benches,
planters and trees. The camera frames a station from a distance that grows with its first layer's cell
count (a tenth of it, plus 3), so the square also sets how much of the work around a station is in view:
grander kinds get wider squares and are seen from further away."""
import math

from . import palette as P
from .heights import GROUND_TOP
from .nodes import group, part
from .regions import WIDTH
from . import track

# The camera distance wanted for each kind's station view.
DISTANCE = {0: 5, 1: 5, 2: 5, 3: 6, 4: 6, 5: 7, 6: 7, 7: 8, 8: 9, 9: 10, 10: 11}
MAX_Z = 9                  # the square's back row stays inside the terrain the sites may use
PAVING = ((0.86, 0.83, 0.77), (0.78, 0.75, 0.69))
KERB = (0.70, 0.67, 0.62)
THICK = 0.1                # paving slab thickness, on the turf


def square(kind, rect):
    """(x0, z0, w, d) of the square holding the station rect: one or two rows behind it, and as many
    columns either side as the kind's cell count needs."""
    x0, z0, w, d = rect
    back = max(0, min(2 if d < 5 else 1, MAX_Z - (z0 + d - 1)))
    depth = d + back
    wanted = (DISTANCE[kind] - 3) * 10
    side = max(1, math.ceil((wanted - w * depth) / (2 * depth)))
    left = max(1, x0 - side)
    right = min(WIDTH - 2, x0 + w - 1 + side)
    return (left, z0, right - left + 1, depth)


def _decor(x, z, sq, variant):
    """Corners get trees, the outer ring alternates lamps, benches and planters; the rest is open paving."""
    x0, z0, w, d = sq
    outer_x = x in (x0, x0 + w - 1)
    back_row = z == z0 + d - 1
    if outer_x and back_row:
        return [group("Tree", (0, THICK / 2, 0), [
            part("Bed", "Cylinder", P.WOOD_DARK, (0, 0.06, 0), (0.5, 0.12, 0.5)),
            part("Trunk", "Cylinder", P.WOOD, (0, 0.35, 0), (0.1, 0.5, 0.1)),
            part("Crown", "Sphere", P.LEAF, (0, 0.78, 0), (0.62, 0.56, 0.62))])]
    if outer_x and (z - z0) % 2 == 0:
        return [track.lamp(0, 0, THICK / 2)]
    if back_row and (x - x0) % 3 == 1:
        return [track.bench(0, 0.1, THICK / 2)]
    if back_row and (x - x0) % 3 == 2:
        return [track.planter(0, 0.2, THICK / 2, flower=P.BLOSSOM[(x + variant) % len(P.BLOSSOM)])]
    return []


def slab(x, z, sq, variant):
    x0, z0, w, d = sq
    edge = x in (x0, x0 + w - 1) or z == z0 + d - 1
    color = KERB if edge else PAVING[(x + z) % 2]
    return group("Paving", (0, GROUND_TOP + THICK / 2, 0), [
        part("Body", "Slab", color, (0, 0, 0), (1.0, THICK / 0.25, 1.0)), *_decor(x, z, sq, variant)],
        tag="BuildStone")


def pave(station, kind, variant, rect):
    """Adds the square's paving to the first layer, around the cells the building stands on."""
    sq = square(kind, rect)
    x0, z0, w, d = sq
    taken = set(station.layers[0]) if station.layers else set()
    for x in range(x0, x0 + w):
        for z in range(z0, z0 + d):
            if (x, z) not in taken:
                station.put(0, x, z, slab(x, z, sq, variant))
