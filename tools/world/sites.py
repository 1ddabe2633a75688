"""Site templates "Build<kind>-<variant>": the finished station and the finished line.

Children the game looks up: "Station" (layers, "Layer1" first) and "Other" with "Tracks" (rail cells
with "Base" and "Track") and "Other" (trackside blocks). The line covers every column of a region,
x = 0 .. WIDTH - 1 at z = 0, so consecutive sites join up and the footprint never skips a column.
"""
from . import catalogue
from . import forecourt
from . import palette as P
from . import track
from .nodes import group
from .regions import WIDTH
from .kinds import KINDS

VARIANTS = (1, 2, 3, 4)
STATION_Z = 2
WIDTH_CHANGE = {1: 0, 2: 1, 3: 0, 4: -1}
SHIFT = {1: 0, 2: -2, 3: 2, 4: -1}


def station_rect(kind, variant):
    _, w, d = KINDS[kind]
    w = max(3, w + WIDTH_CHANGE[variant])
    x0 = (WIDTH - w) // 2 + SHIFT[variant]
    return (x0, STATION_Z, w, d)


def trackside(kind, variant, rect):
    """Platform along the station, with lamps, benches or planters, and a few pieces by the line."""
    x0, _, w, _ = rect
    pieces = []
    for i, x in enumerate(range(x0 - 1, x0 + w + 1)):
        decor = []
        if i % 3 == 1:
            decor = [track.lamp()]
        elif i % 3 == 2 and variant in (1, 3):
            decor = [track.bench()]
        elif i % 3 == 2:
            decor = [track.planter(flower=P.BLOSSOM[(i + variant) % len(P.BLOSSOM)])]
        pieces.append(track.platform(x, 1, decor))
    pieces.append(track.signal(1, -1, clear=True))
    pieces.append(track.signal(WIDTH - 2, -1, clear=variant % 2 == 0))
    if variant == 4 or kind == 1:
        tower_x = x0 - 3 if x0 - 3 >= 1 else x0 + w + 2
        pieces.append(track.water_tower(tower_x, 1))
    if variant == 2:
        pieces += [track.fence(x, -1) for x in range(x0, x0 + w) if x % 2 == 0 and x not in (1, WIDTH - 2)]
    return pieces


def build_site(kind, variant):
    maker, _, _ = KINDS[kind]
    rect = station_rect(kind, variant)
    station = maker(rect, variant)
    forecourt.pave(station, kind, variant, rect)
    rails = [track.rail_cell(x) for x in range(WIDTH)]
    other = group("Other", children=[group("Tracks", children=rails),
                                     group("Other", children=trackside(kind, variant, rect))])
    return group("Build%d-%d" % (kind, variant), children=[station.node(), other]), station.block_count()


def templates():
    """(package path, template) of every site, and the station block count per site."""
    out, counts = [], {}
    for kind in sorted(KINDS):
        for variant in VARIANTS:
            template, count = build_site(kind, variant)
            out.append((catalogue.path_of(template["name"]), template))
            counts[template["name"]] = count
    return out, counts
