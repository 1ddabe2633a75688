"""Small pictograms that several sprite families share.

Every function draws onto a Canvas in its user units around a centre and a
size `s` (roughly the half width of the motif).
"""
import math

from .canvas import rotated
from .colors import (BLUE, GOLD, GOLD_DARK, GOLD_LIGHT, GREEN, OUTLINE, RED, STEEL, WHITE, darken,
                     hexc, lighten, mix)


def sparkle(c, cx, cy, r, alpha=0.95, color=WHITE):
    """A four-pointed twinkle."""
    w = r * 0.22
    pts = [(cx, cy - r), (cx + w, cy - w), (cx + r, cy), (cx + w, cy + w),
           (cx, cy + r), (cx - w, cy + w), (cx - r, cy), (cx - w, cy - w)]
    c.flat(c.poly(pts), color, alpha)


def coin(c, cx, cy, r, face=GOLD, rim=GOLD_DARK, tilt=1.0, emblem=True):
    """A thick gold coin with an embossed star; `tilt` squashes it vertically."""
    ry = r * tilt
    c.part(c.ellipse(cx, cy + r * 0.16, r, ry), darken(rim, 0.08), grad=0.05, gloss=0)
    c.part(c.ellipse(cx, cy, r, ry), face, grad=0.12, gloss=0.35, shade=0.0)
    c.part(c.ellipse(cx, cy, r * 0.74, ry * 0.74), mix(face, rim, 0.55), ow=max(1.2, r * 0.05),
           grad=-0.12, gloss=0, shade=0)
    c.part(c.ellipse(cx, cy + r * 0.03, r * 0.66, ry * 0.66), face, ow=0, grad=0.18,
           gloss=0, shade=0.25)
    if emblem:
        st = c.smooth(c.star(cx, cy + r * 0.02, r * 0.46, r * 0.21), r * 0.04)
        c.part(st, GOLD_LIGHT, line=darken(rim, 0.25), ow=max(1.0, r * 0.04), grad=0.1,
               gloss=0, shade=0)
    c.shine(c.ellipse(cx - r * 0.38, cy - ry * 0.45, r * 0.22, ry * 0.13), 0.7)
    sparkle(c, cx + r * 0.52, cy - ry * 0.55, r * 0.22)


def star(c, cx, cy, r, color=GOLD, line=None):
    st = c.smooth(c.star(cx, cy, r, r * 0.5), r * 0.1)
    c.part(st, color, line=line, gloss=0.5, shade=0.25)
    c.shine(c.ellipse(cx - r * 0.22, cy - r * 0.3, r * 0.16, r * 0.1), 0.7)


def padlock(c, cx, cy, s, body=GOLD, shackle=STEEL):
    """A padlock whose body spans about 2.4 s wide and s up and down from cy."""
    c.part(c.arc(cx, cy - s * 0.1, s * 0.52, 180, 360, s * 0.26), shackle, gloss=0.35)
    c.part(c.line([(cx - s * 0.52, cy - s * 0.1), (cx - s * 0.52, cy + s * 0.2)], s * 0.26),
           shackle, gloss=0)
    c.part(c.line([(cx + s * 0.52, cy - s * 0.1), (cx + s * 0.52, cy + s * 0.2)], s * 0.26),
           shackle, gloss=0)
    c.part(c.rrect(cx - s * 0.85, cy, cx + s * 0.85, cy + s * 1.15, s * 0.24), body,
           gloss=0.5, shade=0.3)
    hole = darken(body, 0.65)
    c.flat(c.ellipse(cx, cy + s * 0.48, s * 0.17), hole)
    c.flat(c.poly([(cx - s * 0.09, cy + s * 0.52), (cx + s * 0.09, cy + s * 0.52),
                   (cx + s * 0.13, cy + s * 0.88), (cx - s * 0.13, cy + s * 0.88)]), hole)
    c.shine(c.rrect(cx - s * 0.68, cy + s * 0.12, cx - s * 0.5, cy + s * 0.7, s * 0.09), 0.45)


def gear_shape(c, cx, cy, r, teeth=8, rot=0.0, hole=0.34, depth=0.22):
    pts = []
    for i in range(teeth):
        a = rot + 360.0 * i / teeth
        half = 360.0 / teeth
        for da, rr in ((-half * 0.5, r - r * depth), (-half * 0.26, r - r * depth),
                       (-half * 0.17, r), (half * 0.17, r), (half * 0.26, r - r * depth),
                       (half * 0.5, r - r * depth)):
            t = math.radians(a + da)
            pts.append((cx + rr * math.cos(t), cy + rr * math.sin(t)))
    body = c.smooth(c.poly(pts), r * 0.05)
    return c.cut(body, c.ellipse(cx, cy, r * hole)) if hole else body


def gear(c, cx, cy, r, color=STEEL, teeth=8, rot=0.0):
    c.part(gear_shape(c, cx, cy, r, teeth, rot), color, gloss=0.45, shade=0.3)
    c.part(c.cut(c.ellipse(cx, cy, r * 0.58), c.ellipse(cx, cy, r * 0.34)),
           lighten(color, 0.18), ow=max(1.0, r * 0.04), gloss=0, shade=0, grad=-0.1)


def gift(c, cx, cy, s, box=RED, ribbon=GOLD):
    """A wrapped present; the box spans cx +- s and cy - 0.4 s to cy + 0.9 s."""
    for sign in (-1, 1):
        loop = rotated([(cx, cy - s * 0.42), (cx + sign * s * 0.62, cy - s * 0.95),
                        (cx + sign * s * 0.78, cy - s * 0.62), (cx + sign * s * 0.5, cy - s * 0.4)],
                       cx, cy - s * 0.42, 0)
        c.part(c.smooth(c.poly(loop), s * 0.12), ribbon, gloss=0.3, shade=0.1)
    c.part(c.rrect(cx - s * 0.86, cy - s * 0.05, cx + s * 0.86, cy + s * 0.9, s * 0.1), box,
           gloss=0.2, shade=0.3)
    c.part(c.rrect(cx - s * 0.16, cy - s * 0.05, cx + s * 0.16, cy + s * 0.9, 0), ribbon,
           ow=max(1.0, s * 0.04), gloss=0, shade=0.2)
    c.part(c.rrect(cx - s, cy - s * 0.42, cx + s, cy + s * 0.08, s * 0.12), lighten(box, 0.08),
           gloss=0.5, shade=0.2)
    c.part(c.rrect(cx - s * 0.19, cy - s * 0.42, cx + s * 0.19, cy + s * 0.08, 0), ribbon,
           ow=max(1.0, s * 0.04), gloss=0.4, shade=0)
    c.part(c.ellipse(cx, cy - s * 0.46, s * 0.2, s * 0.15), lighten(ribbon, 0.1), gloss=0.4)
    c.shine(c.rrect(cx - s * 0.84, cy - s * 0.34, cx - s * 0.4, cy - s * 0.24, s * 0.05), 0.55)


def diamond(c, cx, cy, s, color=hexc("3fd0ff")):
    top, mid, bot = cy - s * 0.7, cy - s * 0.22, cy + s * 0.9
    outline = [(cx - s * 0.55, top), (cx + s * 0.55, top), (cx + s, mid), (cx, bot), (cx - s, mid)]
    c.part(c.poly(outline), color, grad=0.2, gloss=0, shade=0)
    shape = c.poly(outline)
    light, dark = lighten(color, 0.55), darken(color, 0.25)
    c.flat(c.poly([(cx - s * 0.55, top), (cx + s * 0.55, top), (cx + s * 0.32, mid),
                   (cx - s * 0.32, mid)]), light, 0.65, clip=shape)
    c.flat(c.poly([(cx - s, mid), (cx - s * 0.32, mid), (cx, bot)]), lighten(color, 0.25), 0.6,
           clip=shape)
    c.flat(c.poly([(cx + s, mid), (cx + s * 0.32, mid), (cx, bot)]), dark, 0.6, clip=shape)
    c.flat(c.poly([(cx - s * 0.32, mid), (cx + s * 0.32, mid), (cx, bot)]), color, 0.5, clip=shape)
    c.shine(c.poly([(cx - s * 0.5, top + s * 0.08), (cx - s * 0.2, top + s * 0.08),
                    (cx - s * 0.42, mid - s * 0.05), (cx - s * 0.72, mid - s * 0.05)]), 0.75)
    sparkle(c, cx + s * 0.55, cy - s * 0.55, s * 0.32)


def clock(c, cx, cy, r, rim=BLUE, hands=OUTLINE, hour=300.0, minute=30.0):
    c.part(c.ellipse(cx, cy, r), rim, gloss=0.5, shade=0.3)
    c.part(c.ellipse(cx, cy, r * 0.76), WHITE, ow=max(1.0, r * 0.05), grad=0.06, gloss=0,
           shade=0.15)
    for i in range(12):
        a = math.radians(i * 30)
        l0 = r * (0.56 if i % 3 else 0.5)
        c.flat(c.line([(cx + l0 * math.cos(a), cy + l0 * math.sin(a)),
                       (cx + r * 0.64 * math.cos(a), cy + r * 0.64 * math.sin(a))],
                      r * (0.08 if i % 3 else 0.11)), mix(hands, WHITE, 0.35))
    for ang, ln, w in ((hour, 0.36, 0.13), (minute, 0.52, 0.09)):
        a = math.radians(ang - 90)
        c.flat(c.line([(cx, cy), (cx + r * ln * math.cos(a), cy + r * ln * math.sin(a))], r * w),
               hands)
    c.flat(c.ellipse(cx, cy, r * 0.1), RED)


def lightning(c, cx, cy, s, color=GOLD):
    pts = [(cx + s * 0.25, cy - s), (cx - s * 0.6, cy + s * 0.15), (cx - s * 0.02, cy + s * 0.15),
           (cx - s * 0.3, cy + s), (cx + s * 0.62, cy - s * 0.2), (cx + s * 0.04, cy - s * 0.2),
           (cx + s * 0.38, cy - s)]
    c.part(c.smooth(c.poly(pts), s * 0.05), color, gloss=0.5, shade=0.25)


def check(c, cx, cy, s, color=GREEN):
    pts = [(cx - s * 0.7, cy), (cx - s * 0.2, cy + s * 0.5), (cx + s * 0.75, cy - s * 0.55)]
    c.part(c.line(pts, s * 0.36), color, gloss=0.4, shade=0.2)


def cross(c, cx, cy, s, color=RED):
    c.part(c.union(c.line([(cx - s * 0.6, cy - s * 0.6), (cx + s * 0.6, cy + s * 0.6)], s * 0.36),
                   c.line([(cx + s * 0.6, cy - s * 0.6), (cx - s * 0.6, cy + s * 0.6)], s * 0.36)),
           color, gloss=0.4, shade=0.2)


def hammer(c, cx, cy, s, head=STEEL, handle=hexc("c8843e")):
    """A hammer leaning to the right, centred on (cx, cy)."""
    shaft = rotated([(cx - s * 0.12, cy - s * 0.45), (cx + s * 0.12, cy - s * 0.45),
                     (cx + s * 0.12, cy + s * 1.0), (cx - s * 0.12, cy + s * 1.0)], cx, cy, 35)
    c.part(c.smooth(c.poly(shaft), s * 0.08), handle, gloss=0.4)
    head_pts = rotated([(cx - s * 0.7, cy - s * 0.85), (cx + s * 0.55, cy - s * 0.85),
                        (cx + s * 0.7, cy - s * 0.7), (cx + s * 0.7, cy - s * 0.38),
                        (cx + s * 0.55, cy - s * 0.25), (cx - s * 0.7, cy - s * 0.25)], cx, cy, 35)
    c.part(c.smooth(c.poly(head_pts), s * 0.06), head, gloss=0.5, shade=0.3)


def play_triangle(c, cx, cy, s, color=WHITE, line=None):
    tri = c.smooth(c.poly([(cx - s * 0.5, cy - s * 0.7), (cx + s * 0.75, cy),
                           (cx - s * 0.5, cy + s * 0.7)]), s * 0.12)
    c.part(tri, color, line=line, gloss=0.2, shade=0.15)


def up_arrow(c, cx, cy, s, color=GREEN):
    pts = [(cx, cy - s), (cx + s * 0.85, cy - s * 0.05), (cx + s * 0.38, cy - s * 0.05),
           (cx + s * 0.38, cy + s * 0.9), (cx - s * 0.38, cy + s * 0.9),
           (cx - s * 0.38, cy - s * 0.05),
           (cx - s * 0.85, cy - s * 0.05)]
    c.part(c.smooth(c.poly(pts), s * 0.1), color, gloss=0.5, shade=0.25)

