#!/usr/bin/env python3
"""Draws the application icon: PNGs at the desktop's usual sizes and an SVG.

Usage: gen_icon.py --out ASSETDIR
Writes ASSETDIR/Icons/trackfall-N.png for each size in SIZES and ASSETDIR/Icons/trackfall.svg.
The picture: a sky tile with a green hill, a curving track and a golden block dropping onto it.
Every shape is given once, in 256-unit coordinates, and drawn both by the sprite canvas (PNG) and as
SVG elements, so the two cannot drift apart.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sprites import motifs  # noqa: E402
from sprites.canvas import Canvas, gradient_image  # noqa: E402
from sprites.colors import GOLD, GOLD_DARK, GOLD_LIGHT, OUTLINE, STEEL, WOOD, hexc  # noqa: E402

SIZES = (48, 64, 128, 256)
UNIT = 256
SKY_TOP, SKY_BOTTOM = hexc("3f8ee8"), hexc("bfe6ff")
HILL, HILL_DARK = hexc("5fbf6a"), hexc("3f8f55")
TILE = (12, 12, 244, 244, 48)
HILL_PTS = [(12, 168), (60, 150), (110, 146), (160, 156), (210, 150), (244, 140), (244, 244),
            (12, 244)]
# The track: sleepers along a gentle rise, two rails over them.
RAIL = [(30, 214), (80, 206), (128, 202), (176, 204), (226, 212)]
SLEEPERS = [(48, 211), (84, 205), (120, 202), (156, 202), (192, 206), (222, 211)]
# The block as three faces of an isometric cube, centred above the track.
CUBE_TOP = [(128, 54), (170, 76), (128, 98), (86, 76)]
CUBE_LEFT = [(86, 76), (128, 98), (128, 146), (86, 124)]
CUBE_RIGHT = [(128, 98), (170, 76), (170, 124), (128, 146)]
SPEED_LINES = [((96, 26), (96, 50)), ((128, 14), (128, 42)), ((160, 26), (160, 50))]
SPARKLE = (196, 60, 16)


def _lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def paint_png(size):
    c = Canvas(size, size, unit=UNIT, outline=3.0 * size / UNIT)
    x0, y0, x1, y1, r = TILE
    tile = c.rrect(x0, y0, x1, y1, r)
    sky = gradient_image(c.im.size, [(0.0, SKY_TOP), (1.0, SKY_BOTTOM)])
    mask = Canvas(size, size, unit=UNIT)
    mask.flat(mask.rrect(x0, y0, x1, y1, r), (255, 255, 255))
    c.im.paste(sky, (0, 0), mask.im.getchannel("A"))
    c.flat(c.poly(HILL_PTS), HILL, clip=tile)
    c.flat(c.poly(HILL_PTS[:6] + [(244, 180), (12, 190)]), HILL_DARK, 0.25, clip=tile)
    for sx, sy in SLEEPERS:
        c.part(c.rrect(sx - 5, sy - 10, sx + 5, sy + 10, 3), WOOD, ow=1.0, gloss=0, shade=0.2)
    for dy in (-5, 5):
        c.part(c.line([(x, y + dy) for x, y in RAIL], 4), STEEL, ow=1.0, gloss=0, shade=0)
    for a, b in SPEED_LINES:
        c.flat(c.line([a, b], 6), (255, 255, 255), 0.8)
    c.part(c.poly(CUBE_LEFT), GOLD_DARK, line=OUTLINE, gloss=0, shade=0.2)
    c.part(c.poly(CUBE_RIGHT), GOLD, line=OUTLINE, gloss=0, shade=0.2)
    c.part(c.poly(CUBE_TOP), GOLD_LIGHT, line=OUTLINE, gloss=0.3, shade=0)
    motifs.sparkle(c, *SPARKLE)
    return c.finish(outer=0.6, shadow_alpha=0.3)


def _hex(color):
    return "#%02x%02x%02x" % tuple(color[:3])


def _points(pts):
    return " ".join("%g,%g" % p for p in pts)


def _polyline(pts, width, color, opacity=1.0):
    return ('<polyline points="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" '
            'stroke-linejoin="round" opacity="%g"/>' % (_points(pts), _hex(color), width, opacity))


def svg():
    x0, y0, x1, y1, r = TILE
    outline = _hex(OUTLINE)
    cx, cy, s = SPARKLE
    w = s * 0.22
    sparkle = [(cx, cy - s), (cx + w, cy - w), (cx + s, cy), (cx + w, cy + w), (cx, cy + s),
               (cx - w, cy + w), (cx - s, cy), (cx - w, cy - w)]
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
        % (UNIT, UNIT, UNIT, UNIT),
        '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
        '<clipPath id="tile"><rect x="%g" y="%g" width="%g" height="%g" rx="%g"/></clipPath></defs>'
        % (_hex(SKY_TOP), _hex(SKY_BOTTOM), x0, y0, x1 - x0, y1 - y0, r),
        '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="url(#sky)" stroke="%s" '
        'stroke-width="3"/>' % (x0, y0, x1 - x0, y1 - y0, r, outline),
        '<g clip-path="url(#tile)"><polygon points="%s" fill="%s"/></g>' % (_points(HILL_PTS),
                                                                        _hex(HILL)),
    ]
    for sx, sy in SLEEPERS:
        parts.append('<rect x="%g" y="%g" width="10" height="20" rx="3" fill="%s" stroke="%s" '
                     'stroke-width="1"/>' % (sx - 5, sy - 10, _hex(WOOD), outline))
    for dy in (-5, 5):
        parts.append(_polyline([(x, y + dy) for x, y in RAIL], 4, STEEL))
    for a, b in SPEED_LINES:
        parts.append(_polyline([a, b], 6, (255, 255, 255), 0.8))
    for face, color in ((CUBE_LEFT, GOLD_DARK), (CUBE_RIGHT, GOLD), (CUBE_TOP, GOLD_LIGHT)):
        parts.append('<polygon points="%s" fill="%s" stroke="%s" stroke-width="3" '
                     'stroke-linejoin="round"/>' % (_points(face), _hex(color), outline))
    parts.append('<polygon points="%s" fill="#ffffff" opacity="0.95"/>' % _points(sparkle))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="asset folder")
    args = ap.parse_args()
    folder = os.path.join(args.out, "Icons")
    os.makedirs(folder, exist_ok=True)
    for size in SIZES:
        paint_png(size).save(os.path.join(folder, "trackfall-%d.png" % size), "PNG")
    with open(os.path.join(folder, "trackfall.svg"), "w", encoding="utf-8") as f:
        f.write(svg())
    print("gen_icon: %d sizes and an SVG" % len(SIZES))


if __name__ == "__main__":
    main()
