"""Building icons: kind 0 is the free gift shop, kinds 1 to 10 railway
buildings that grow grander with the kind. Grades 1 to 4 of a kind grow in
size, gain details (grade 2), a floor and gold trim (grade 3), flags (grade 4)
and show as many stars as the grade.
"""
import math
from functools import lru_cache, partial

import asset_catalogue

from . import motifs
from .canvas import Canvas
from .colors import (BLUE, BRICK, COAL, GLASS, GOLD, GOLD_DARK, GRASS, NAVY, ORANGE, PINK, PURPLE,
                     RED, SOIL, STEEL, STEEL_DARK, WHITE, WOOD, WOOD_LIGHT, darken, hexc, lighten)

SIZE = 256
CX = 50.0
BASE = 77.0        # ground line the buildings stand on
FH = 12.0          # height of one floor
GRADE_SCALE = {1: 0.84, 2: 0.9, 3: 0.95, 4: 1.0}
MAX_KIND_SCALE = 1.3
TOP_MARGIN = 4.0   # room above the tallest grade
SIDE_ROOM = 46.0   # half width the widest grade may take
LOCKED_KINDS = range(1, 6)
LEAF = hexc("4cb844")
FRAME = hexc("fdf6e8")


class Style:
    """What a grade adds to a building."""

    def __init__(self, grade):
        self.grade = grade
        self.extra_floor = 1 if grade >= 3 else 0
        self.details = grade >= 2
        self.flags = grade >= 4
        self.trim = GOLD if grade >= 3 else FRAME


# ---- scenery ----------------------------------------------------------------
def _island(c):
    c.part(c.ellipse(50, 84.5, 45, 11.5), SOIL, grad=0.1, gloss=0, shade=0.35)
    c.part(c.ellipse(50, 79, 46, 11), GRASS, grad=0.12, gloss=0.3, shade=0)
    for x, y, r in ((14, 76, 1.2), (84, 78, 1.2), (22, 86, 1.0), (80, 87, 1.0)):
        c.flat(c.ellipse(x, y, r * 2.2, r), lighten(GRASS, 0.35), 0.8)


def _track(c):
    y0, y1 = 84.0, 89.0
    for i in range(12):
        x = 18 + i * 5.8
        c.part(c.rrect(x - 1.3, y0 - 1.2, x + 1.3, y1 + 1.2, 0.5), WOOD, ow=1.3, grad=0.1,
               gloss=0, shade=0)
    for y in (y0, y1):
        c.part(c.line([(14, y), (86, y)], 1.4), STEEL, ow=1.3, gloss=0, shade=0)


def _stars(c, count):
    x0 = CX - (count - 1) * 5.6
    for i in range(count):
        motifs.star(c, x0 + i * 11.2, 92.5, 5.6)


def _bush(c, x, y, r):
    leaves = c.union(c.ellipse(x - r * 0.6, y - r * 0.35, r * 0.75),
                     c.ellipse(x + r * 0.5, y - r * 0.3, r * 0.8),
                     c.ellipse(x, y - r * 0.8, r * 0.8))
    c.part(leaves, LEAF, ow=2.0, gloss=0.35, shade=0.15)


def _lamp(c, x, y):
    c.part(c.line([(x, y), (x, y - 13)], 1.1), STEEL_DARK, ow=1.4, gloss=0, shade=0)
    c.soft(c.ellipse(x, y - 14, 4), hexc("fff2a0"), 0.5, blur=1.5)
    c.part(c.rrect(x - 1.8, y - 16.5, x + 1.8, y - 12, 0.8), hexc("ffe066"), ow=1.4, gloss=0.4,
           shade=0)
    c.part(c.poly([(x - 2.6, y - 16.5), (x, y - 18.5), (x + 2.6, y - 16.5)]), STEEL_DARK, ow=1.2,
           gloss=0, shade=0)


def _flag(c, x, y, color=RED):
    c.part(c.line([(x, y), (x, y - 11)], 0.9), STEEL_DARK, ow=1.2, gloss=0, shade=0)
    c.part(c.poly([(x + 0.4, y - 11), (x + 7.5, y - 9.8), (x + 6.5, y - 8.2), (x + 8, y - 6.5),
                   (x + 0.4, y - 7)]), color, ow=1.4, grad=0.15, gloss=0, shade=0)
    c.part(c.ellipse(x, y - 11.5, 1.1), GOLD, ow=1.0, gloss=0, shade=0)


def _crate(c, x, y, s, color=WOOD_LIGHT):
    c.part(c.rrect(x, y - s, x + s, y, 0.6), color, ow=2.0, gloss=0.25, shade=0.2)
    c.flat(c.line([(x + 1.2, y - 1.2), (x + s - 1.2, y - s + 1.2)], 1.0), darken(color, 0.3), 0.8)
    c.flat(c.line([(x + 1.2, y - s + 1.2), (x + s - 1.2, y - 1.2)], 1.0), darken(color, 0.3), 0.8)


# ---- walls, openings, roofs -----------------------------------------------------
def _wall(c, x0, y0, x1, y1, color, texture=None):
    shape = c.rrect(x0, y0, x1, y1, 0.8)
    c.part(shape, color, grad=0.14, gloss=0.22, shade=0.22)
    line = darken(color, 0.22)
    if texture == "planks":
        y = y0 + 2.6
        while y < y1 - 0.5:
            c.flat(c.line([(x0, y), (x1, y)], 0.55), line, 0.55, clip=shape)
            y += 2.6
    elif texture in ("bricks", "stone"):
        h = 2.4 if texture == "bricks" else 4.0
        w = 4.8 if texture == "bricks" else 8.0
        row, y = 0, y0 + h
        while y < y1:
            c.flat(c.line([(x0, y), (x1, y)], 0.45), line, 0.45, clip=shape)
            x = x0 + (w / 2 if row % 2 else 0)
            while x < x1:
                c.flat(c.line([(x, y - h), (x, y)], 0.45), line, 0.4, clip=shape)
                x += w
            row, y = row + 1, y + h
    elif texture == "ribs":
        x = x0 + 2.2
        while x < x1 - 0.5:
            c.flat(c.line([(x, y0), (x, y1)], 0.6), line, 0.5, clip=shape)
            x += 2.2
    return shape


def _opening(c, x0, y0, x1, y1, arch):
    if not arch:
        return c.rrect(x0, y0, x1, y1, 0.5)
    r = (x1 - x0) / 2
    return c.union(c.rrect(x0, y0 + r, x1, y1, 0.4), c.ellipse(x0 + r, y0 + r, r))


def _window(c, x0, y0, x1, y1, frame=FRAME, arch=False, cross=True, glass=GLASS):
    shape = _opening(c, x0, y0, x1, y1, arch)
    c.part(c.outset(shape, 0.9), frame, ow=1.8, grad=0.1, gloss=0, shade=0)
    c.part(shape, glass, ow=1.0, line=darken(glass, 0.5), grad=-0.25, gloss=0, shade=0)
    w = x1 - x0
    c.flat(c.line([(x0 + w * 0.15, y1), (x1 + w * 0.3, y0 - w * 0.3)], w * 0.28), WHITE, 0.45,
           clip=shape)
    if cross:
        cx = (x0 + x1) / 2
        c.flat(c.line([(cx, y0), (cx, y1)], 0.7), frame)
        c.flat(c.line([(x0, (y0 + y1) / 2 + (w / 4 if arch else 0)),
                       (x1, (y0 + y1) / 2 + (w / 4 if arch else 0))], 0.7), frame)


def _window_row(c, x0, x1, y0, y1, count, **kw):
    gap = (x1 - x0) / count
    w = gap * 0.56
    for i in range(count):
        cx = x0 + gap * (i + 0.5)
        _window(c, cx - w / 2, y0, cx + w / 2, y1, **kw)


def _door(c, cx, y1, w, h, color=WOOD, frame=FRAME, arch=True):
    shape = _opening(c, cx - w / 2, y1 - h, cx + w / 2, y1, arch)
    c.part(c.outset(shape, 0.9), frame, ow=1.8, gloss=0, shade=0)
    c.part(shape, color, ow=1.2, grad=0.2, gloss=0, shade=0.2)
    c.flat(c.line([(cx, y1 - h + (w / 2 if arch else 0) * 0.4), (cx, y1)], 0.6), darken(color, 0.4))
    c.flat(c.ellipse(cx - w * 0.17, y1 - h * 0.42, 0.7), GOLD)
    c.flat(c.ellipse(cx + w * 0.17, y1 - h * 0.42, 0.7), GOLD)


def _gable(c, x0, x1, y, h, color, trim, over=3.0):
    cx = (x0 + x1) / 2
    roof = c.smooth(c.poly([(x0 - over, y + 1), (cx, y - h), (x1 + over, y + 1)]), 0.5)
    c.part(roof, color, grad=0.2, gloss=0.3, shade=0.15)
    yy = y - h + 3.5
    while yy < y:
        c.flat(c.line([(x0 - over, yy), (x1 + over, yy)], 0.5), darken(color, 0.3), 0.4, clip=roof)
        yy += 3.0
    c.part(c.line([(x0 - over - 0.4, y + 1.3), (cx, y - h - 0.6), (x1 + over + 0.4, y + 1.3)], 1.8),
           trim, ow=1.5, gloss=0, shade=0)


def _hip(c, x0, x1, y, h, color, trim, over=3.0, inset=None):
    inset = h * 0.9 if inset is None else inset
    roof = c.smooth(c.poly([(x0 - over, y + 1), (x0 + inset, y - h), (x1 - inset, y - h),
                            (x1 + over, y + 1)]), 0.5)
    c.part(roof, color, grad=0.2, gloss=0.35, shade=0.15)
    yy = y - h + 3.5
    while yy < y:
        c.flat(c.line([(x0 - over, yy), (x1 + over, yy)], 0.5), darken(color, 0.3), 0.4, clip=roof)
        yy += 3.0
    c.part(c.rrect(x0 - over - 0.6, y - 0.6, x1 + over + 0.6, y + 1.6, 0.8), trim, ow=1.5, gloss=0,
           shade=0)


def _cornice(c, x0, x1, y, color, depth=2.6):
    c.part(c.rrect(x0 - 1.6, y - depth, x1 + 1.6, y + 0.4, 0.7), color, ow=1.8, gloss=0.3,
           shade=0.1)


def _band(c, x0, x1, y, trim):
    c.part(c.rrect(x0 - 0.6, y - 0.8, x1 + 0.6, y + 0.8, 0.4), trim, ow=1.4, gloss=0, shade=0)


def _pyramid(c, cx, y, w, h, color, trim):
    roof = c.smooth(c.poly([(cx - w / 2, y), (cx, y - h), (cx + w / 2, y)]), 0.4)
    c.part(roof, color, grad=0.2, gloss=0.3, shade=0.1)
    c.flat(c.line([(cx, y - h + 1), (cx + w * 0.1, y)], 0.8), lighten(color, 0.35), 0.6, clip=roof)
    c.part(c.line([(cx, y - h), (cx, y - h - 3.5)], 0.7), trim, ow=1.2, gloss=0, shade=0)
    c.part(c.ellipse(cx, y - h - 0.6, 1.1), trim, ow=1.1, gloss=0, shade=0)


def _dome(c, cx, y, r, color, trim):
    shape = c.pie(cx, y, r, r * 0.95, 180, 360)
    c.part(shape, color, grad=0.25, gloss=0.45, shade=0.1)
    for k in (-0.55, 0.0, 0.55):
        c.flat(c.line([(cx + r * k * 0.55, y - r * 0.9), (cx + r * k, y)], 0.7), darken(color, 0.3),
               0.5, clip=shape)
    c.shine(c.ellipse(cx - r * 0.4, y - r * 0.55, r * 0.18, r * 0.3), 0.5)
    c.part(c.rrect(cx - r - 1, y - 0.5, cx + r + 1, y + 1.8, 0.6), trim, ow=1.4, gloss=0, shade=0)
    c.part(c.line([(cx, y - r * 0.95), (cx, y - r * 0.95 - 5)], 0.9), trim, ow=1.2, gloss=0,
           shade=0)
    c.part(c.ellipse(cx, y - r * 0.95 - 1.6, 1.5), trim, ow=1.2, gloss=0.4, shade=0)


def _sign(c, cx, cy, w, color=NAVY, trim=GOLD):
    c.part(c.rrect(cx - w / 2, cy - 2.6, cx + w / 2, cy + 2.6, 1.2), color, ow=1.8, gloss=0.35,
           shade=0)
    c.flat(c.rrect(cx - w / 2 + 1.5, cy - 0.5, cx + w / 2 - 1.5, cy + 0.5, 0.5), trim, 0.9)


def _chimney(c, x, y, h, color=BRICK):
    c.part(c.rrect(x - 2, y - h, x + 2, y, 0.4), color, ow=1.8, gloss=0.3, shade=0.2)
    c.part(c.rrect(x - 2.7, y - h - 1.2, x + 2.7, y - h + 0.8, 0.4), darken(color, 0.15), ow=1.6,
           gloss=0, shade=0)


def _awning(c, x0, x1, y, a=RED, b=WHITE):
    shape = c.poly([(x0 - 1, y), (x1 + 1, y), (x1 + 2, y + 4), (x0 - 2, y + 4)])
    c.part(shape, a, ow=1.8, grad=0.1, gloss=0, shade=0)
    n = max(3, int(round((x1 - x0) / 3.2)))
    step = (x1 - x0 + 4) / n
    for i in range(0, n, 2):
        xa = x0 - 2 + i * step
        c.flat(c.poly([(xa + 1, y), (xa + step + 1, y), (xa + step, y + 4), (xa, y + 4)]), b, 1.0,
               clip=shape)
    for i in range(n):
        xa = x0 - 2 + (i + 0.5) * step
        c.part(c.pie(xa, y + 3.8, step / 2, 1.6, 0, 180), a if i % 2 else b, ow=1.2, gloss=0,
               shade=0)


# ---- the kinds -------------------------------------------------------------------
def gift_shop(c, st):
    body, roof = hexc("ffb3d1"), PURPLE
    floors = 1 + st.extra_floor
    x0, x1 = 30, 70
    top = BASE - FH * floors - 4
    _wall(c, x0, top, x1, BASE, body)
    c.part(c.rrect(47, top, 53, BASE, 0), GOLD, ow=1.6, gloss=0, shade=0.2)
    _door(c, 50, BASE, 8, 11, hexc("b86cf0"))
    for f in range(floors):
        y = BASE - FH * f - 10
        _window(c, 34, y - 5, 42, y + 2, arch=True)
        _window(c, 58, y - 5, 66, y + 2, arch=True)
    if st.details:
        _awning(c, 32, 44, BASE - FH * floors - 1, PINK, WHITE)
        _awning(c, 56, 68, BASE - FH * floors - 1, PINK, WHITE)
    lid = c.rrect(x0 - 3, top - 6, x1 + 3, top + 1, 1.6)
    c.part(lid, roof, gloss=0.45, shade=0.2)
    c.part(c.rrect(46.5, top - 6, 53.5, top + 1, 0), st.trim if st.grade >= 3 else GOLD, ow=1.6,
           gloss=0.3, shade=0)
    bow = 9 + st.grade
    for sign in (-1, 1):
        c.part(c.smooth(c.poly([(50, top - 6), (50 + sign * bow * 0.9, top - 6 - bow * 0.85),
                                (50 + sign * bow * 1.1, top - 6 - bow * 0.3),
                                (50 + sign * bow * 0.4, top - 5)]), 1.5), GOLD, gloss=0.4,
               shade=0.1)
    c.part(c.ellipse(50, top - 7, 3, 2.5), GOLD, gloss=0.4)
    if st.flags:
        motifs.sparkle(c, 28, top - 8, 4)
        motifs.sparkle(c, 74, top - 12, 3)
        _flag(c, x0 + 1, top - 6, PINK)
        _flag(c, x1 - 1, top - 6, PINK)
    if st.details:
        _bush(c, 25, BASE + 1, 5)
        _bush(c, 75, BASE + 1, 5)


def wooden_halt(c, st):
    floors = 1 + st.extra_floor
    x0, x1 = 30, 70
    top = BASE - FH * floors - 2
    _wall(c, x0, top, x1, BASE, WOOD_LIGHT, "planks")
    for f in range(floors):
        y = BASE - FH * f
        if f == 0:
            _door(c, 59, y, 8, 11, hexc("c0502a"), arch=False)
            _window(c, 36, y - 10, 46, y - 3)
        else:
            _window(c, 36, y - 10, 46, y - 3)
            _window(c, 54, y - 10, 64, y - 3)
        if f:
            _band(c, x0, x1, y - 0.5, st.trim)
    _gable(c, x0, x1, top, 14, RED, st.trim)
    _sign(c, 50, top - 4.5, 12, hexc("2f6fb8"), WHITE)
    if st.details:
        _lamp(c, 24, BASE + 1)
        _crate(c, 71, BASE + 1, 6)
    if st.flags:
        _flag(c, 50, top - 14)


def signal_cabin(c, st):
    floors = 2 + st.extra_floor
    x0, x1 = 36, 64
    top = BASE - FH * floors
    _wall(c, x0, BASE - FH, x1, BASE, BRICK, "bricks")
    _door(c, 50, BASE, 7, 9.5, hexc("3f8a56"))
    for f in range(1, floors):
        y = BASE - FH * f
        _wall(c, x0 - 1, y - FH, x1 + 1, y, hexc("f3e2b4"), "planks")
        _window_row(c, x0, x1, y - FH + 2.5, y - 2.5, 3)
        _band(c, x0 - 1, x1 + 1, y, st.trim)
    _hip(c, x0 - 1, x1 + 1, top, 9, hexc("3f9a5a"), st.trim)
    _chimney(c, 58, top - 4, 6)
    if st.details:
        c.part(c.line([(x1 + 1, BASE - FH), (x1 + 8, BASE)], 1.2), WOOD, ow=1.4, gloss=0, shade=0)
        _lamp(c, 30, BASE + 1)
        # signal post beside the cabin
        c.part(c.line([(72, BASE + 1), (72, BASE - 24)], 1.1), STEEL_DARK, ow=1.4, gloss=0, shade=0)
        c.part(c.rrect(69.8, BASE - 25, 74.2, BASE - 15, 1.6), COAL, ow=1.6, gloss=0.3, shade=0)
        c.flat(c.ellipse(72, BASE - 22.5, 1.2), hexc("ff5040"))
        c.flat(c.ellipse(72, BASE - 17.5, 1.2), hexc("60ff70"))
    if st.flags:
        _flag(c, 40, top - 6)


def country_station(c, st):
    floors = 1 + st.extra_floor
    x0, x1 = 20, 80
    top = BASE - FH * floors - 3
    _wall(c, x0, top, x1, BASE, BRICK, "bricks")
    for f in range(floors):
        y = BASE - FH * f
        if f == 0:
            _window_row(c, x0, 42, y - 11, y - 3, 2, arch=True)
            _window_row(c, 58, x1, y - 11, y - 3, 2, arch=True)
            _door(c, 50, y, 9, 12, hexc("5a3a8c"))
        else:
            _window_row(c, x0, x1, y - 10, y - 3, 5)
            _band(c, x0, x1, y, st.trim)
    _hip(c, x0, x1, top, 9, hexc("5a6fb8"), st.trim)
    _chimney(c, 28, top - 4, 7)
    _chimney(c, 72, top - 4, 7)
    c.part(c.poly([(40, top + 1), (50, top - 13), (60, top + 1)]), hexc("5a6fb8"), gloss=0.3)
    c.part(c.line([(39.5, top + 1.3), (50, top - 13.6), (60.5, top + 1.3)], 1.6), st.trim, ow=1.4,
           gloss=0, shade=0)
    motifs.clock(c, 50, top - 3.5, 4.5, rim=st.trim if st.grade >= 3 else WHITE)
    if st.details:
        _awning(c, 22, 42, BASE - 13.5, hexc("3fa4f0"), WHITE)
        _awning(c, 58, 78, BASE - 13.5, hexc("3fa4f0"), WHITE)
        _bush(c, 16, BASE + 1, 5)
        _bush(c, 84, BASE + 1, 5)
    if st.flags:
        _flag(c, 28, top - 11.5)
        _flag(c, 72, top - 11.5)


def freight_depot(c, st):
    floors = 1 + st.extra_floor
    x0, x1 = 24, 70
    h = 20 + FH * st.extra_floor
    top = BASE - h
    wall = hexc("6aa8e0")
    _wall(c, x0, top, x1, BASE, wall, "ribs")
    _gable(c, x0, x1, top, 7, hexc("6b7488"), st.trim, over=2)
    dx = 13
    for cx in (37, 57):
        door = c.rrect(cx - dx / 2 + 0.5, BASE - 15, cx + dx / 2 - 0.5, BASE, 0.5)
        c.part(door, ORANGE, ow=1.8, gloss=0.2, shade=0.2)
        for sign in (-1, 1):
            c.flat(c.line([(cx - 5.5 * sign, BASE - 14), (cx + 5.5 * sign, BASE - 1)], 0.9),
                   darken(ORANGE, 0.35), 0.8)
    if floors > 1:
        _window_row(c, x0, x1, top + 3, top + 9, 4)
        _band(c, x0, x1, top + 11, st.trim)
    _sign(c, 47, top + (13.5 if floors > 1 else 2.5), 18, hexc("e04a3a"), WHITE)
    # crane on the right
    crane = hexc("ffc83a")
    mast_top = top - 12
    c.part(c.rrect(74, mast_top, 78, BASE, 0.5), crane, ow=1.8, gloss=0.3, shade=0.2)
    y = mast_top + 2
    while y < BASE - 2:
        c.flat(c.line([(74.5, y), (77.5, y + 3)], 0.6), darken(crane, 0.4), 0.8)
        y += 3
    c.part(c.rrect(52, mast_top - 3, 84, mast_top + 1, 0.5), crane, ow=1.8, gloss=0.3, shade=0)
    c.part(c.line([(58, mast_top + 1), (58, mast_top + 10)], 0.5), STEEL_DARK, ow=1.0, gloss=0,
           shade=0)
    _crate(c, 54.5, mast_top + 16, 7, hexc("e88a3a"))
    c.part(c.rrect(80, mast_top - 2, 85, mast_top + 3, 0.6), STEEL, ow=1.4, gloss=0, shade=0)
    if st.details:
        _crate(c, 12, BASE + 1, 7)
        _crate(c, 14, BASE - 6, 6, hexc("e88a3a"))
        _crate(c, 19, BASE + 1, 6)
    if st.flags:
        _flag(c, 30, top - 4)
        _flag(c, 64, top - 4)


def engine_shed(c, st):
    x0, x1 = 18, 82
    h = 22 + FH * st.extra_floor
    top = BASE - h
    wall = hexc("f0c080")
    _wall(c, x0, top, x1, BASE, wall, "bricks")
    roof = c.pie(50, top + 3, 36, 12, 180, 360)
    c.part(roof, hexc("3aa88a"), gloss=0.4, shade=0.1)
    for k in (-0.6, -0.2, 0.2, 0.6):
        c.flat(c.line([(50 + 36 * k * 0.8, top - 9), (50 + 36 * k, top + 3)], 0.6),
               darken(hexc("3aa88a"), 0.3), 0.5, clip=roof)
    c.part(c.rrect(x0 - 2, top + 1.5, x1 + 2, top + 4, 0.6), st.trim, ow=1.4, gloss=0, shade=0)
    _window_row(c, 30, 70, top - 6, top - 1, 5, cross=False)
    for cx in (30, 50, 70):
        door = _opening(c, cx - 7, BASE - 17, cx + 7, BASE, True)
        c.part(c.outset(door, 1.2), st.trim, ow=1.8, gloss=0, shade=0)
        c.part(door, hexc("3a3550"), ow=1.2, grad=-0.3, gloss=0, shade=0)
        c.flat(c.line([(cx - 3, BASE - 1), (cx - 2, BASE - 8)], 0.6), STEEL, 0.8)
        c.flat(c.line([(cx + 3, BASE - 1), (cx + 2, BASE - 8)], 0.6), STEEL, 0.8)
    if st.extra_floor:
        _window_row(c, x0 + 2, x1 - 2, top + 6, top + 12, 6)
    motifs.clock(c, 50, top - 2, 4.4, rim=st.trim)
    if st.details:
        _lamp(c, 13, BASE + 1)
        _lamp(c, 87, BASE + 1)
    if st.flags:
        _flag(c, 24, top + 1)
        _flag(c, 76, top + 1)


def town_station(c, st):
    floors = 2 + st.extra_floor
    x0, x1 = 20, 80
    top = BASE - FH * floors
    wall, roof = hexc("f7e4bc"), hexc("e05a4a")
    _wall(c, x0, top, x1, BASE, wall, "stone")
    for f in range(floors):
        y = BASE - FH * f
        _window_row(c, x0, 42, y - 10, y - 3, 2, arch=f == 0)
        _window_row(c, 58, x1, y - 10, y - 3, 2, arch=f == 0)
        if f:
            _band(c, x0, x1, y, st.trim)
    _hip(c, x0, x1, top, 8, roof, st.trim)
    tw0, tw1 = 42, 58
    t_top = top - 16
    _wall(c, tw0, t_top, tw1, BASE, lighten(wall, 0.15), "stone")
    _door(c, 50, BASE, 10, 13, hexc("8a4a2a"))
    for f in range(1, floors):
        _window(c, 46, BASE - FH * f - 10, 54, BASE - FH * f - 3, arch=True)
    motifs.clock(c, 50, t_top + 7, 5.2, rim=st.trim if st.grade >= 3 else hexc("3f6fc0"))
    _cornice(c, tw0, tw1, t_top, st.trim)
    _pyramid(c, 50, t_top - 2.6, 21, 14, roof, st.trim)
    if st.details:
        _awning(c, 22, 40, BASE - 12.5, hexc("3fa060"), WHITE)
        _awning(c, 60, 78, BASE - 12.5, hexc("3fa060"), WHITE)
        _bush(c, 15, BASE + 1, 5)
        _bush(c, 85, BASE + 1, 5)
    if st.flags:
        _flag(c, 24, top - 8)
        _flag(c, 76, top - 8)


def city_station(c, st):
    floors = 2 + st.extra_floor
    wall = hexc("e4dccc")
    top = BASE - FH * floors
    for x0, x1 in ((12, 32), (68, 88)):
        _wall(c, x0, top, x1, BASE, wall, "stone")
        for f in range(floors):
            _window_row(c, x0, x1, BASE - FH * f - 10, BASE - FH * f - 3, 2, arch=f == floors - 1)
        _cornice(c, x0, x1, top, st.trim)
        _dome(c, (x0 + x1) / 2, top - 2.6, 6, hexc("4a7ad0"), st.trim)
    hall_r = 19 + 2 * st.extra_floor
    hall_base = BASE - 6
    shape = c.pie(50, hall_base, hall_r, hall_r * 1.05, 180, 360)
    c.part(c.outset(shape, 1.6), STEEL_DARK, ow=2.0, gloss=0, shade=0)
    c.part(shape, GLASS, ow=1.0, grad=-0.3, gloss=0, shade=0)
    for k in range(1, 6):
        a = 180 + k * 30
        x = 50 + hall_r * math.cos(math.radians(a))
        y = hall_base + hall_r * 1.05 * math.sin(math.radians(a))
        c.flat(c.line([(50, hall_base), (x, y)], 0.8), STEEL_DARK, 0.85, clip=shape)
    for k in (0.45, 0.75):
        c.flat(c.cut(c.ellipse(50, hall_base, hall_r * k, hall_r * 1.05 * k),
                     c.ellipse(50, hall_base, hall_r * k - 0.8, hall_r * 1.05 * k - 0.8)),
               STEEL_DARK, 0.85, clip=shape)
    c.flat(c.line([(36, hall_base - 4), (46, hall_base - 18)], 3), WHITE, 0.45, clip=shape)
    _wall(c, 32, hall_base, 68, BASE, lighten(wall, 0.1), "stone")
    _band(c, 31, 69, hall_base, st.trim)
    for x in (38, 50, 62):
        _door(c, x, BASE, 6.5, 5.5, hexc("3f6fc0"), arch=False)
    _sign(c, 50, hall_base - hall_r * 1.05 - 3.2, 16, NAVY, GOLD)
    if st.details:
        _lamp(c, 8, BASE + 2)
        _lamp(c, 92, BASE + 2)
    if st.flags:
        _flag(c, 22, top - 12.5, BLUE)
        _flag(c, 78, top - 12.5, BLUE)


def grand_terminal(c, st):
    floors = 2 + st.extra_floor
    wall, roof = hexc("ecc78c"), hexc("3a5aa8")
    top = BASE - FH * floors - 2
    _wall(c, 26, top, 74, BASE, wall, "stone")
    for f in range(floors):
        y = BASE - FH * f
        _window_row(c, 26, 40, y - 10, y - 3, 1, arch=True)
        _window_row(c, 60, 74, y - 10, y - 3, 1, arch=True)
        if f:
            _band(c, 26, 74, y, st.trim)
    big = _opening(c, 42, top + 6, 58, BASE - 7, True)
    c.part(c.outset(big, 1.4), st.trim, ow=1.8, gloss=0, shade=0)
    c.part(big, GLASS, ow=1.0, grad=-0.3, gloss=0, shade=0)
    c.flat(c.line([(50, top + 6), (50, BASE - 7)], 0.7), FRAME)
    c.flat(c.line([(42, top + 20), (58, top + 20)], 0.7), FRAME)
    _door(c, 50, BASE, 12, 7, hexc("8a4a2a"), arch=False)
    c.part(c.poly([(24, top + 1), (50, top - 11), (76, top + 1)]), lighten(wall, 0.1), gloss=0.3)
    c.part(c.line([(23.5, top + 1.4), (50, top - 11.8), (76.5, top + 1.4)], 1.8), st.trim, ow=1.4,
           gloss=0, shade=0)
    motifs.clock(c, 50, top - 3.2, 4.2, rim=st.trim if st.grade >= 3 else hexc("c04a3a"))
    t_top = top - 12 - 3 * st.extra_floor
    for cx in (17, 83):
        _wall(c, cx - 8, t_top, cx + 8, BASE, lighten(wall, 0.08), "stone")
        for f in range(floors + 1):
            y = BASE - 4 - (BASE - 4 - t_top - 6) * f / floors
            _window(c, cx - 3, y - 7, cx + 3, y, arch=True, cross=False)
        _cornice(c, cx - 8, cx + 8, t_top, st.trim)
        _pyramid(c, cx, t_top - 2.6, 18, 17, roof, st.trim)
    if st.details:
        _bush(c, 32, BASE + 1.5, 4)
        _bush(c, 68, BASE + 1.5, 4)
    if st.flags:
        _flag(c, 17, t_top - 23, RED)
        _flag(c, 83, t_top - 23, RED)


def modern_hub(c, st):
    floors = 2 + st.extra_floor
    top = BASE - FH * floors - 2
    glass = hexc("44d0e0")
    tower = c.rrect(62, top - 20, 78, top + 2, 1.5)
    c.part(tower, darken(glass, 0.12), line=hexc("1d5a78"), grad=-0.3, gloss=0, shade=0)
    for y in range(int(top - 16), int(top), 4):
        c.flat(c.line([(62, y), (78, y)], 0.7), hexc("e8f8ff"), 0.8, clip=tower)
    c.flat(c.line([(70, top - 20), (70, top)], 0.7), hexc("e8f8ff"), 0.8, clip=tower)
    c.part(c.line([(70, top - 20), (70, top - 27)], 0.8), STEEL_DARK, ow=1.2, gloss=0, shade=0)
    c.flat(c.ellipse(70, top - 27.5, 1.3), hexc("ff5040"))
    body = c.rrect(16, top, 84, BASE, 2.0)
    c.part(body, glass, line=hexc("1d5a78"), grad=-0.35, gloss=0, shade=0)
    x = 16 + 6.8
    while x < 84:
        c.flat(c.line([(x, top), (x, BASE)], 0.7), hexc("e8f8ff"), 0.9, clip=body)
        x += 6.8
    for f in range(1, floors + 1):
        c.flat(c.line([(16, BASE - FH * f + 2), (84, BASE - FH * f + 2)], 0.9), hexc("e8f8ff"), 0.9,
               clip=body)
    for x0, w in ((22, 10), (48, 16), (72, 8)):
        c.flat(c.line([(x0, BASE), (x0 + w, top)], w * 0.35), WHITE, 0.35, clip=body)
    c.part(c.rrect(40, BASE - 10, 60, BASE, 0.6), hexc("1d5a78"), ow=1.6, grad=-0.3, gloss=0,
           shade=0)
    c.flat(c.line([(50, BASE - 10), (50, BASE)], 0.6), hexc("8fe8ff"))
    canopy_top = [(x, top - 5 - 4 * math.sin((x - 8) / 84 * math.pi * 1.6))
                  for x in range(6, 95, 4)]
    canopy = c.smooth(c.poly(canopy_top + [(x, y + 4.5) for x, y in reversed(canopy_top)]), 1.2)
    for x in (24, 50, 76):
        c.part(c.line([(x, top - 2), (x, top + 0.5)], 1.6), STEEL, ow=1.4, gloss=0, shade=0)
    c.part(canopy, WHITE, line=hexc("3a5a7a"), grad=0.12, gloss=0.4, shade=0.3)
    c.flat(c.line([(x, y + 3.4) for x, y in canopy_top[1:-1]], 1.0),
           st.trim if st.grade >= 3 else hexc("ff7ab0"), 0.95, clip=canopy)
    _sign(c, 50, top + 5, 24, hexc("2a3a6a"), hexc("ff7ab0"))
    if st.details:
        _bush(c, 12, BASE + 1.5, 4.5)
        _bush(c, 88, BASE + 1.5, 4.5)
    if st.flags:
        for x, y in (canopy_top[4], canopy_top[17]):
            _flag(c, x, y + 0.5, hexc("ff7ab0"))
        motifs.sparkle(c, 86, top - 14, 3.5)


def royal_station(c, st):
    floors = 2 + st.extra_floor
    wall = hexc("f6f2ff")
    top = BASE - FH * floors - 2
    _wall(c, 14, top, 86, BASE, wall, "stone")
    for f in range(floors):
        y = BASE - FH * f
        _window_row(c, 14, 34, y - 10, y - 3, 2, arch=True, glass=hexc("a8c8ff"))
        _window_row(c, 66, 86, y - 10, y - 3, 2, arch=True, glass=hexc("a8c8ff"))
        if f:
            _band(c, 14, 86, y, GOLD)
    _cornice(c, 14, 86, top, st.trim if st.grade >= 3 else hexc("d8cce8"))
    portico_top = top + 2
    c.part(c.rrect(35, portico_top, 65, BASE, 0.6), lighten(wall, 0.3), ow=2, gloss=0, shade=0.1)
    for x in (38, 44, 50, 56, 62):
        c.part(c.rrect(x - 1.5, portico_top + 4, x + 1.5, BASE - 2, 0.5), WHITE, ow=1.4, grad=0.1,
               gloss=0, shade=0.15)
    c.part(c.rrect(34, BASE - 2.5, 66, BASE + 0.5, 0.5), hexc("d8cce8"), ow=1.5, gloss=0, shade=0)
    c.part(c.poly([(46, BASE + 0.5), (54, BASE + 0.5), (56, BASE + 4), (44, BASE + 4)]), RED,
           ow=1.5,
           gloss=0, shade=0)
    c.part(c.poly([(33, portico_top + 4), (50, portico_top - 7), (67, portico_top + 4)]),
           lighten(wall, 0.2), gloss=0.3)
    c.part(c.line([(32.5, portico_top + 4.4), (50, portico_top - 7.8), (67.5, portico_top + 4.4)],
                  1.8), GOLD, ow=1.4, gloss=0, shade=0)
    dome_r = 13 + 1.5 * st.extra_floor
    c.part(c.rrect(39, portico_top - 13, 61, portico_top - 5, 0.6), wall, ow=2, gloss=0.2,
           shade=0.1)
    _window_row(c, 39, 61, portico_top - 12, portico_top - 7, 4, cross=False, glass=hexc("a8c8ff"))
    _dome(c, 50, portico_top - 13, dome_r, GOLD, GOLD_DARK)
    for cx in (22, 78):
        _wall(c, cx - 6, top - 10, cx + 6, top, wall, "stone")
        _window(c, cx - 2.5, top - 8, cx + 2.5, top - 2, arch=True, cross=False,
                glass=hexc("a8c8ff"))
        _dome(c, cx, top - 10, 6.5, hexc("9b5cf0"), GOLD)
    if st.details:
        _bush(c, 10, BASE + 1.5, 4.5)
        _bush(c, 90, BASE + 1.5, 4.5)
    if st.flags:
        _flag(c, 14.5, top - 1, hexc("9b5cf0"))
        _flag(c, 85.5, top - 1, hexc("9b5cf0"))
        motifs.sparkle(c, 68, portico_top - 28, 3.5)
        motifs.sparkle(c, 32, portico_top - 24, 2.8)


KINDS = [gift_shop, wooden_halt, signal_cabin, country_station, freight_depot, engine_shed,
         town_station, city_station, grand_terminal, modern_hub, royal_station]


@lru_cache(maxsize=None)
def _kind_scale(kind):
    """Scale that makes the grandest grade of a kind fill the icon."""
    probe = Canvas(100, 100, unit=100)
    shrink = 0.5  # so that nothing of the probe falls off its canvas
    with probe.zoom(shrink, CX, BASE):
        KINDS[kind](probe, Style(4))
    x0, y0, x1, _ = probe.im.getchannel("A").getbbox()
    px = probe.k * shrink
    half_width = max(CX * probe.k - x0, x1 - CX * probe.k) / px
    height = (BASE * probe.k - y0) / px
    return min(MAX_KIND_SCALE, (BASE - TOP_MARGIN) / height, SIDE_ROOM / half_width)


def _scene(c, kind, grade):
    _island(c)
    with c.zoom(GRADE_SCALE[grade] * _kind_scale(kind), CX, BASE):
        KINDS[kind](c, Style(grade))
    _track(c)


def icon(kind, grade):
    c = Canvas(SIZE, SIZE, unit=100)
    _scene(c, kind, grade)
    _stars(c, grade)
    return c.finish()


def locked_icon(kind):
    c = Canvas(SIZE, SIZE, unit=100)
    _scene(c, kind, 1)
    c.recolor((44, 48, 72), (140, 148, 180))
    motifs.padlock(c, 50, 44, 17)
    return c.finish()


def sprites():
    out = []
    for kind in range(len(KINDS)):
        for grade in range(1, 5):
            out.append((asset_catalogue.path("sprites", "BuildIcon%d-%d" % (kind, grade)), partial(icon, kind, grade)))
    for kind in LOCKED_KINDS:
        out.append((asset_catalogue.path("sprites", "BuildIconLock%d-1" % kind), partial(locked_icon, kind)))
    return out
