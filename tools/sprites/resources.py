"""Resource icons: 0 is the locked slot, 1 to 10 the raw materials the buildings produce."""
import math
import sys

import asset_catalogue
import design_data

from . import motifs
from .canvas import Canvas, rotated
from .colors import (BARK, COAL, COPPER, GLASS, STEEL, STEEL_DARK, STONE,
                     WOOD, WOOD_LIGHT, BRICK, darken, hexc, lighten, mix)

SIZE = 256


def _canvas():
    return Canvas(SIZE, SIZE, unit=100)


def locked():
    """A slate padlock: a slot whose resource is not unlocked yet, muted beside the real materials."""
    c = _canvas()
    motifs.padlock(c, 50, 40, 34, body=hexc("8d96ad"), shackle=hexc("d3d9e4"))
    return c.finish()


def _log(c, cx, cy, r, length):
    far = (cx + length, cy - length * 0.3)
    c.part(c.line([(cx, cy), far], r * 2), BARK, gloss=0.3, shade=0.25)
    for t in (0.35, 0.62, 0.85):
        x, y = cx + length * t, cy - length * 0.3 * t
        for a, b in (((x - 1.5, y - r * 0.8), (x + 1.5, y - r * 0.2)),
                     ((x + 2, y + r * 0.25), (x + 4, y + r * 0.75))):
            c.flat(c.line([a, b], 1.6), darken(BARK, 0.3), 0.6)
    c.part(c.ellipse(cx, cy, r * 0.8, r), darken(BARK, 0.1), gloss=0, shade=0)
    c.part(c.ellipse(cx, cy, r * 0.64, r * 0.84), WOOD_LIGHT, ow=1.0, gloss=0.25, shade=0.2)
    ring = darken(WOOD_LIGHT, 0.25)
    for k in (0.62, 0.32):
        c.flat(c.cut(c.ellipse(cx, cy, r * 0.64 * k, r * 0.84 * k),
                     c.ellipse(cx, cy, r * 0.64 * k - 1.1, r * 0.84 * k - 1.1)), ring, 0.8)
    c.flat(c.ellipse(cx, cy, 1.3), ring)


def wood():
    c = _canvas()
    _log(c, 36, 47, 14, 34)
    _log(c, 21, 72, 14, 34)
    _log(c, 49, 72, 14, 34)
    leaf = hexc("6cc84a")
    c.part(c.line([(70, 38), (78, 30)], 1.8), darken(leaf, 0.3), gloss=0)
    c.part(c.smooth(c.poly(rotated([(78, 30), (84, 24), (92, 24), (86, 30)], 78, 30, -10)), 1.5),
           leaf, gloss=0.4)
    return c.finish()


def _boulder(c, pts, color):
    shape = c.smooth(c.poly(pts), 3)
    c.part(shape, color, grad=0.2, gloss=0.35, shade=0.3)
    return shape


def stone():
    c = _canvas()
    back = _boulder(c, [(30, 40), (44, 20), (66, 18), (80, 34), (78, 58), (36, 60)], STONE)
    c.flat(c.poly([(44, 20), (66, 18), (72, 28), (48, 32)]), lighten(STONE, 0.45), 0.7, clip=back)
    c.flat(c.line([(56, 36), (60, 46), (57, 54)], 1.4), darken(STONE, 0.35), 0.8)
    left = _boulder(c, [(10, 74), (18, 52), (38, 46), (52, 58), (50, 84), (16, 86)],
                    mix(STONE, (150, 160, 175), 0.5))
    c.flat(c.poly([(18, 52), (38, 46), (44, 54), (22, 60)]), lighten(STONE, 0.4), 0.65, clip=left)
    right = _boulder(c, [(48, 70), (58, 54), (78, 50), (92, 62), (90, 84), (54, 86)],
                     mix(STONE, (190, 175, 150), 0.4))
    c.flat(c.poly([(58, 54), (78, 50), (84, 58), (62, 62)]), lighten(STONE, 0.4), 0.65, clip=right)
    c.flat(c.line([(70, 66), (74, 74)], 1.4), darken(STONE, 0.35), 0.8)
    return c.finish()


def coal():
    c = _canvas()
    lumps = [[(14, 44), (18, 32), (30, 24), (40, 30), (42, 46)],
             [(34, 34), (40, 18), (52, 10), (66, 20), (64, 44)],
             [(58, 38), (64, 26), (76, 20), (88, 32), (84, 48)],
             [(22, 48), (30, 36), (44, 34), (54, 44), (46, 50)],
             [(46, 44), (54, 32), (68, 34), (76, 46), (64, 50)]]
    for pts in lumps:
        shape = c.smooth(c.poly(pts), 1.5)
        c.part(shape, COAL, grad=0.25, gloss=0.2, shade=0.2)
        (x0, y0), (x1, y1), (x2, y2) = pts[1], pts[2], pts[3]
        cx, cy = sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts)
        c.flat(c.poly([(x0, y0), (x1, y1), (x2, y2), (cx, cy)]), hexc("8fa0c8"), 0.45, clip=shape)
        c.flat(c.poly([(x1, y1), (x2, y2), (cx + 1, cy - 2)]), hexc("c8d4f0"), 0.35, clip=shape)
    cart = hexc("d0483c")
    c.part(c.poly([(10, 46), (90, 46), (80, 78), (20, 78)]), cart, gloss=0.3, shade=0.3)
    c.part(c.rrect(7, 43, 93, 52, 3), lighten(cart, 0.1), gloss=0.5, shade=0.2)
    for x in (30, 50, 70):
        c.flat(c.line([(x, 56), (x - (x - 50) * 0.12, 74)], 1.4), darken(cart, 0.35), 0.7)
    for x in (30, 70):
        c.part(c.ellipse(x, 80, 10), COAL, gloss=0.3)
        c.part(c.ellipse(x, 80, 4.5), STEEL, ow=1.0, gloss=0.4)
    return c.finish()


def _pick_head(cx, cy, half, bulge, width):
    """Crescent head of a pickaxe whose handle runs down to the right from (cx, cy)."""
    k = 0.7071
    along, back = (k, -k), (-k, -k)
    upper, lower = [], []
    for i in range(13):
        t = -1 + i / 6
        bx = cx + along[0] * t * half + back[0] * bulge * (1 - t * t)
        by = cy + along[1] * t * half + back[1] * bulge * (1 - t * t)
        w = width * (1 - 0.75 * abs(t)) / 2
        upper.append((bx + back[0] * w, by + back[1] * w))
        lower.append((bx - back[0] * w, by - back[1] * w))
    return upper + lower[::-1]


def iron_ore():
    c = _canvas()
    c.part(c.line([(22, 20), (62, 60)], 6), WOOD, gloss=0.4)
    c.part(c.smooth(c.poly(_pick_head(22, 20, 17, 7, 5)), 1.2), STEEL, gloss=0.5, shade=0.3)
    rust = hexc("b0603e")
    rock = c.smooth(c.poly([(18, 64), (28, 42), (54, 34), (80, 42), (90, 66), (76, 86),
                            (28, 86)]), 4)
    c.part(rock, rust, grad=0.2, gloss=0.35, shade=0.3)
    c.flat(c.poly([(28, 42), (54, 34), (80, 42), (74, 50), (34, 52)]), lighten(rust, 0.3), 0.55,
           clip=rock)
    nugget = hexc("b8c8de")
    for cx, cy, r, rot in ((40, 62, 8, 10), (64, 56, 10, -20), (58, 76, 6, 30), (78, 70, 5, 0)):
        pts = rotated([(cx - r, cy), (cx - r * 0.3, cy - r * 0.8), (cx + r, cy - r * 0.4),
                       (cx + r * 0.6, cy + r * 0.7), (cx - r * 0.4, cy + r * 0.7)], cx, cy, rot)
        c.part(c.poly(pts), nugget, line=STEEL_DARK, ow=1.6, grad=0.25, gloss=0, shade=0)
        c.flat(c.poly(pts[:3] + [(cx, cy)]), (255, 255, 255), 0.6)
    motifs.sparkle(c, 70, 44, 5)
    return c.finish()


def _brick(c, x, y, w=26, h=12, d=6):
    face = BRICK
    c.part(c.poly([(x + w, y), (x + w + d, y - d), (x + w + d, y + h - d), (x + w, y + h)]),
           darken(face, 0.25), grad=0, gloss=0, shade=0, ow=1.6)
    c.part(c.poly([(x, y), (x + d, y - d), (x + w + d, y - d), (x + w, y)]),
           lighten(face, 0.3), grad=0, gloss=0, shade=0, ow=1.6)
    c.part(c.rrect(x, y, x + w, y + h, 1.5), face, ow=1.6, grad=0.15, gloss=0.35, shade=0.2)
    for hx in (x + w * 0.3, x + w * 0.7):
        c.flat(c.ellipse(hx, y - d * 0.5, 2.4, 1.2), darken(face, 0.35), 0.8)


def bricks():
    c = _canvas()
    for row, xs in enumerate(((8, 34, 60), (21, 47), (34,))):
        for x in xs:
            _brick(c, x, 70 - row * 19, w=26, h=16)
    return c.finish()


def _beam(c, x, y, s, length, color):
    """An I-beam seen end-on at (x, y) whose body runs back and to the right."""
    dx, dy = length, -length * 0.35
    rects = [(x - s, y - s, x + s, y - s * 0.68), (x - s * 0.2, y - s, x + s * 0.2, y + s),
             (x - s, y + s * 0.68, x + s, y + s)]
    hulls = []
    for x0, y0, x1, y1 in rects:
        hulls.append(c.poly([(x0, y0), (x0 + dx, y0 + dy), (x1 + dx, y0 + dy), (x1 + dx, y1 + dy),
                             (x1, y1), (x0, y1)]))
    c.part(c.union(*hulls), darken(color, 0.1), grad=0.25, gloss=0.3, shade=0.25)
    c.flat(c.poly([(x - s, y - s), (x - s + dx, y - s + dy), (x + s + dx, y - s + dy),
                   (x + s, y - s)]), lighten(color, 0.45), 0.6)
    i_shape = c.poly([(x - s, y - s), (x + s, y - s), (x + s, y - s * 0.68),
                      (x + s * 0.2, y - s * 0.68),
                      (x + s * 0.2, y + s * 0.68), (x + s, y + s * 0.68), (x + s, y + s),
                      (x - s, y + s), (x - s, y + s * 0.68), (x - s * 0.2, y + s * 0.68),
                      (x - s * 0.2, y - s * 0.68), (x - s, y - s * 0.68)])
    c.part(i_shape, lighten(color, 0.2), ow=1.6, grad=0.15, gloss=0.2, shade=0)


def steel_beams():
    c = _canvas()
    color = hexc("4f8fe0")
    _beam(c, 34, 46, 12, 36, color)
    _beam(c, 20, 72, 12, 36, color)
    _beam(c, 48, 74, 12, 30, color)
    return c.finish()


def copper():
    c = _canvas()
    disc = WOOD
    c.part(c.ellipse(50, 80, 34, 10), disc, gloss=0, shade=0.2)
    c.part(c.rrect(22, 26, 78, 80, 0), COPPER, grad=0.1, gloss=0, shade=0)
    body = c.rrect(22, 26, 78, 80, 0)
    for i in range(11):
        y = 29 + i * 5
        turn = [(x, y + 2.2 * (1 - ((x - 50) / 28.0) ** 2)) for x in range(20, 81, 4)]
        c.flat(c.line(turn, 1.6), darken(COPPER, 0.3), 0.75, clip=body)
        c.flat(c.line([(x, y - 1.5) for x, y in turn[2:-2]], 1.0), lighten(COPPER, 0.45), 0.6,
               clip=body)
    c.soft(c.rrect(62, 26, 80, 80), darken(COPPER, 0.4), 0.5, blur=3, clip=body)
    c.soft(c.rrect(28, 26, 38, 80), (255, 230, 200), 0.5, blur=2, clip=body)
    c.part(c.ellipse(50, 26, 34, 10), lighten(disc, 0.1), gloss=0.3, shade=0.1)
    c.part(c.ellipse(50, 26, 10, 3.2), darken(disc, 0.35), ow=1.2, gloss=0, shade=0)
    loose = [(78 + 10 * t, 40 + 26 * t + 5 * math.sin(t * 7.0))
             for t in (i / 12 for i in range(13))]
    c.part(c.line(loose, 2.6), COPPER, ow=1.4, gloss=0)
    return c.finish()


def _pane(c, cx, cy, w, h, rot, color):
    pts = rotated([(cx - w, cy - h), (cx + w, cy - h), (cx + w, cy + h), (cx - w, cy + h)],
                  cx, cy, rot)
    shape = c.smooth(c.poly(pts), 1.5)
    c.part(shape, color, grad=0.28, gloss=0.3, shade=0.25, line=hexc("2c6a9a"))
    for off, width in ((-0.5, 5), (-0.1, 2.5), (0.45, 3.5)):
        a = rotated([(cx + w * off - 10, cy + h + 5), (cx + w * off + 14, cy - h - 5)], cx, cy, rot)
        c.flat(c.line(a, width), (255, 255, 255), 0.55, clip=shape)
    return shape


def glass():
    c = _canvas()
    _pane(c, 60, 46, 22, 32, 12, mix(GLASS, (170, 240, 255), 0.3))
    _pane(c, 40, 56, 22, 32, -8, GLASS)
    motifs.sparkle(c, 26, 28, 7)
    return c.finish()


def gears():
    c = _canvas()
    motifs.gear(c, 30, 32, 19, hexc("f2b63a"), teeth=8, rot=12)
    motifs.gear(c, 60, 62, 31, STEEL, teeth=10)
    c.part(c.ellipse(60, 62, 7), darken(STEEL, 0.4), ow=1.2, gloss=0, shade=0)
    return c.finish()


def _crystal(c, cx, by, w, h, rot, color):
    pts = rotated([(cx - w, by), (cx - w, by - h * 0.62), (cx, by - h), (cx + w, by - h * 0.62),
                   (cx + w, by)], cx, by, rot)
    shape = c.poly(pts)
    c.part(shape, color, grad=0.25, gloss=0, shade=0)
    left = rotated([(cx - w, by), (cx - w, by - h * 0.62), (cx, by - h), (cx - w * 0.15, by)],
                   cx, by, rot)
    c.flat(c.poly(left), lighten(color, 0.45), 0.55, clip=shape)
    right = rotated([(cx + w * 0.4, by), (cx + w * 0.4, by - h * 0.7), (cx + w, by - h * 0.62),
                     (cx + w, by)], cx, by, rot)
    c.flat(c.poly(right), darken(color, 0.3), 0.5, clip=shape)
    streak = rotated([(cx - w * 0.65, by - h * 0.15), (cx - w * 0.65, by - h * 0.6)], cx, by, rot)
    c.flat(c.line(streak, w * 0.22), (255, 255, 255), 0.75)


def crystal():
    c = _canvas()
    color = hexc("b45cf0")
    _crystal(c, 30, 80, 11, 44, -24, mix(color, (255, 110, 200), 0.4))
    _crystal(c, 70, 80, 11, 46, 22, mix(color, (90, 140, 255), 0.35))
    _crystal(c, 50, 82, 15, 72, 0, color)
    c.part(c.smooth(c.poly([(14, 86), (26, 74), (74, 72), (88, 86), (80, 92), (20, 92)]), 3),
           hexc("8a7c9a"), gloss=0.3, shade=0.2)
    motifs.sparkle(c, 72, 22, 7)
    motifs.sparkle(c, 24, 40, 4.5)
    return c.finish()


# Resource id order: the locked slot first, then what building kinds 1..10 produce.
# The picture of each resource, by the name the game shows for it; resource 0 marks a locked slot.
PAINTERS_BY_NAME = {"Timber": wood, "Stone": stone, "Bricks": bricks, "Coal": coal, "Iron": iron_ore,
                    "Steel": steel_beams, "Glass": glass, "Copper": copper, "Engines": gears,
                    "Crystal": crystal}


def painters():
    """Resource id → painter, following the design data, so a reordered or renamed resource cannot show
    another's picture; a resource whose name has no picture stops the build."""
    out = {0: locked}
    for resource_id, name in design_data.resource_names().items():
        if name not in PAINTERS_BY_NAME:
            sys.exit("gen_sprites: no picture for resource %d %r (add it to PAINTERS_BY_NAME)"
                     % (resource_id, name))
        out[resource_id] = PAINTERS_BY_NAME[name]
    return out


def sprites():
    return [(asset_catalogue.path("sprites", "Resources%d" % i), p) for i, p in sorted(painters().items())]
