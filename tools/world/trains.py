"""Train parts "Train/Locomotive1..10" and "Train/Cabin0..10", origin on the rails at the part's coupling point.

The game places the newest cabin 1 unit behind the locomotive's origin and older cabins 1.1 apart,
so cabins stay within x = -0.5 .. 0.5 and locomotives start at x >= -0.45 and grow forward (+x).
"""
from . import catalogue
from . import palette as P
from .heights import RAIL_TOP
from .nodes import group, part

LOCO_REAR = -0.42
CABIN_HALF = 0.45
DECK = RAIL_TOP + 0.38


def _axle_rot():
    return (90, 0, 0)  # cylinder axis across the line


def _along_x():
    return (0, 0, 90)  # cylinder axis along the line


def wheels(xs, radius, color=P.IRON, hub=None):
    out = []
    for i, x in enumerate(xs):
        for side in (-1, 1):
            out.append(part("Wheel", "Cylinder", color, (x, RAIL_TOP + radius, side * 0.29),
                            (radius * 2, 0.07, radius * 2), _axle_rot(), material="Metal"))
            if hub:
                out.append(part("Hub", "Cylinder", hub, (x, RAIL_TOP + radius, side * 0.33),
                                (radius * 0.8, 0.02, radius * 0.8), _axle_rot()))
    return out


def locomotive(lid):
    livery = P.LIVERY[lid]
    trim = P.GOLD if lid >= 6 else P.darken(livery, 0.45)
    front = 1.25 + 0.07 * lid
    radius = 0.25 + 0.007 * lid
    driver = 0.14 + 0.006 * lid
    drivers = 2 if lid <= 3 else 3 if lid <= 7 else 4
    cab_len = 0.62
    boiler_from, boiler_to = LOCO_REAR + cab_len, front - 0.12
    boiler_y = DECK + radius + 0.02
    span = (front - 0.45) - (LOCO_REAR + 0.2)
    driver_x = [LOCO_REAR + 0.2 + span * i / max(1, drivers - 1) for i in range(drivers)]

    mid, length = (LOCO_REAR + front) / 2, front - LOCO_REAR
    parts = [
        part("Frame", "Cube", P.IRON, (mid, DECK - 0.08, 0), (length, 0.12, 0.48)),
        part("Deck", "Cube", P.darken(livery, 0.25), (mid, DECK, 0), (length, 0.04, 0.74)),
        part("Cab", "Cube", livery, (LOCO_REAR + cab_len / 2, DECK + 0.34, 0), (cab_len, 0.66, 0.66)),
        part("CabRoof", "Cube", trim, (LOCO_REAR + cab_len / 2 + 0.03, DECK + 0.7, 0), (cab_len + 0.06, 0.06, 0.78)),
        part("Boiler", "Cylinder", livery, ((boiler_from + boiler_to) / 2, boiler_y, 0),
             (radius * 2, boiler_to - boiler_from, radius * 2), _along_x()),
        part("Smokebox", "Cylinder", P.IRON, (boiler_to + 0.06, boiler_y, 0), (radius * 2, 0.14, radius * 2),
             _along_x(), material="Metal"),
        part("Chimney", "Cylinder", P.IRON, (front - 0.24, boiler_y + radius + 0.14 + 0.01 * lid, 0),
             (0.15, 0.3 + 0.02 * lid, 0.15), material="Metal"),
        part("ChimneyCap", "Cylinder", trim, (front - 0.24, boiler_y + radius + 0.3 + 0.02 * lid, 0),
             (0.21, 0.06, 0.21), material="Metal"),
        part("Dome", "Sphere", trim, ((boiler_from + boiler_to) / 2, boiler_y + radius, 0), (0.22, 0.2, 0.22),
             material="Metal" if lid >= 6 else None),
        part("Lamp", "Sphere", P.LAMP, (front + 0.02, boiler_y + radius * 0.6, 0), (0.12, 0.12, 0.12),
             material="Emissive", emission=P.LAMP),
        part("BufferBeam", "Cube", P.SIGNAL_RED, (front, DECK - 0.06, 0), (0.06, 0.16, 0.74)),
    ]
    for side in (-1, 1):
        parts.append(part("CabWindow", "Cube", P.WINDOW, (LOCO_REAR + cab_len / 2 + 0.08, DECK + 0.46, side * 0.335),
                          (0.26, 0.22, 0.02), material="Glass"))
        parts.append(part("Buffer", "Cylinder", P.IRON, (front + 0.06, DECK - 0.06, side * 0.24), (0.07, 0.08, 0.07),
                          _along_x(), material="Metal"))
        parts.append(part("Rod", "Cube", P.METAL, ((driver_x[0] + driver_x[-1]) / 2, RAIL_TOP + driver, side * 0.34),
                          (driver_x[-1] - driver_x[0] + 0.08, 0.03, 0.02), material="Metal"))
    for i, x in enumerate((boiler_from + 0.12, boiler_to - 0.1)):
        parts.append(part("Band", "Cylinder", trim, (x, boiler_y, 0), (radius * 2 + 0.02, 0.04, radius * 2 + 0.02),
                          _along_x(), material="Metal" if lid >= 6 else None))
    parts += wheels(driver_x, driver, hub=P.SIGNAL_RED if lid < 9 else P.GOLD)
    if lid >= 4:
        parts += wheels([front - 0.1], 0.09)
    if lid >= 3:
        parts.append(part("Pilot", "Cube", P.IRON, (front + 0.08, RAIL_TOP + 0.1, 0), (0.12, 0.14, 0.56),
                          (0, 0, 35), material="Metal"))
    if lid >= 9:
        parts.append(part("Nose", "Sphere", livery, (boiler_to + 0.1, boiler_y, 0), (0.36, radius * 2.1, radius * 2.1)))
        for side in (-1, 1):
            parts.append(part("Skirt", "Cube", livery, ((LOCO_REAR + cab_len + front) / 2, DECK - 0.08, side * 0.37),
                              (front - LOCO_REAR - cab_len, 0.16, 0.02)))
            parts.append(part("Stripe", "Cube", P.GOLD, ((LOCO_REAR + front) / 2, DECK + 0.02, side * 0.375),
                              (front - LOCO_REAR, 0.03, 0.01), material="Metal"))
    return group("Locomotive%d" % lid, children=parts)


def cabin(cid):
    livery = P.LIVERY[cid]
    decks = 2 if 7 <= cid <= 9 else 1
    body_h = 0.58 if decks == 1 else 0.92
    bottom = RAIL_TOP + 0.3
    roof_color = P.GLASS if cid == 10 else (P.IRON if cid == 0 else P.darken(livery, 0.4))
    stripe = P.GOLD if cid >= 8 or cid == 0 else P.CREAM
    length = CABIN_HALF * 2
    parts = [
        part("Frame", "Cube", P.IRON, (0, bottom - 0.05, 0), (length - 0.06, 0.1, 0.5)),
        part("Body", "Cube", livery, (0, bottom + body_h / 2, 0), (length, body_h, 0.64)),
        part("Roof", "Cylinder", roof_color, (0, bottom + body_h, 0), (0.26, length + 0.04, 0.7), _along_x(),
             material="Glass" if cid == 10 else None),
    ]
    for side in (-1, 1):
        for row in range(decks):
            y = bottom + 0.32 + row * 0.38
            for i, x in enumerate((-0.27, 0.0, 0.27)):
                parts.append(part("Window", "Cube", P.WINDOW, (x, y, side * 0.325), (0.19, 0.2, 0.02),
                                  material="Glass"))
        parts.append(part("Stripe", "Cube", stripe, (0, bottom + 0.1, side * 0.324), (length, 0.05, 0.01)))
        parts.append(part("Coupler", "Cube", P.IRON, (side * (CABIN_HALF + 0.03), bottom - 0.02, 0),
                          (0.06, 0.08, 0.16), material="Metal"))
    parts += wheels((-0.28, 0.28), 0.12)
    return group("Cabin%d" % cid, children=parts)


def templates():
    out = [(catalogue.path_of("Locomotive%d" % i), locomotive(i)) for i in range(1, 11)]
    out += [(catalogue.path_of("Cabin%d" % i), cabin(i)) for i in range(0, 11)]
    return out
