"""Interface sprites for the game's screens (Images/ui/)."""
import math
from functools import partial

import numpy as np
from PIL import Image, ImageFont

from . import motifs
from .buttons import BUTTON_COLORS, FILL, button_image, fill_bar
from .canvas import FONT, Canvas, gradient_image, rotated
from .colors import (GOLD, GOLD_DARK, GOLD_LIGHT, OUTLINE, STEEL, STEEL_DARK, WHITE, WOOD, darken,
                     hexc, lighten)

ICON = 128


def _icon_canvas(size=ICON):
    return Canvas(size, size, unit=100, outline=2.4 * size / ICON)


# ---- panels and frames -----------------------------------------------------------
def panel(body, inner, line):
    c = Canvas(256, 256, outline=3.5)
    c.part(c.rrect(6, 6, 250, 244, 44), body, grad=0.1, gloss=0.5, shade=0.3)
    c.part(c.rrect(22, 24, 234, 226, 30), inner, line=line, ow=2.2, grad=-0.05, gloss=0,
           shade=0)
    c.soft(c.rrect(22, 16, 234, 36, 12), darken(inner, 0.3), 0.3, blur=5,
           clip=c.rrect(22, 24, 234, 226, 30))
    return c.finish(outer=1.2, shadow_alpha=0.3)


def header_ribbon():
    w, h = 640, 150
    c = Canvas(w, h, outline=3.5)
    red = hexc("f0485a")
    tail = darken(red, 0.2)
    for sign in (-1, 1):
        def X(x):
            return x if sign < 0 else w - x
        c.part(c.poly([(X(6), 46), (X(96), 46), (X(96), 128), (X(6), 128), (X(34), 87)]), tail,
               gloss=0, shade=0.2)
        c.part(c.poly([(X(60), 112), (X(96), 128), (X(96), 112)]), darken(red, 0.45), ow=2,
               grad=0, gloss=0, shade=0)
    c.part(c.rrect(58, 18, w - 58, 114, 10), red, grad=0.22, gloss=0.5, shade=0.3)
    for y in (28, 103):
        c.flat(c.rrect(70, y - 1.5, w - 70, y + 1.5, 1.5), GOLD_LIGHT, 0.9)
    return c.finish(outer=1.2, shadow_alpha=0.3)


def slot():
    c = Canvas(160, 160, outline=3.0)
    c.part(c.rrect(6, 6, 154, 150, 28), hexc("dce8f8"), grad=0.1, gloss=0.5, shade=0.3)
    inner = c.rrect(20, 20, 140, 136, 18)
    c.part(inner, hexc("8094bc"), ow=2.0, grad=-0.12, gloss=0, shade=0)
    c.soft(c.rrect(20, 8, 140, 34, 12), hexc("3c4a70"), 0.5, blur=6, clip=inner)
    return c.finish(outer=1.2, shadow_alpha=0.3)


def bar_bg():
    w, h = FILL
    c = Canvas(w, h, outline=2.5)
    body = c.rrect(4, 4, w - 4, h - 6, (h - 10) / 2)
    c.part(body, hexc("3a3f5c"), grad=-0.15, gloss=0, shade=0)
    c.soft(c.rrect(4, -6, w - 4, 14, 8), hexc("141628"), 0.6, blur=4, clip=body)
    c.flat(c.rrect(20, h - 11, w - 20, h - 9, 1), WHITE, 0.18)
    return c.finish(outer=1.0, shadow=False)


# ---- icons ------------------------------------------------------------------------
def icon_gold():
    c = _icon_canvas()
    motifs.coin(c, 50, 46, 40)
    return c.finish()


def icon_diamond():
    c = _icon_canvas()
    motifs.diamond(c, 50, 50, 42)
    return c.finish()


def _wrench(c, cx, cy, s, color=STEEL):
    a, b = rotated([(cx, cy - s * 0.7), (cx, cy + s * 0.85)], cx, cy, -40)
    jaw = rotated([(a[0] - s * 0.12, a[1] - s * 0.4), (a[0] + s * 0.12, a[1] - s * 0.4),
                   (a[0] + s * 0.12, a[1]), (a[0] - s * 0.12, a[1])], a[0], a[1], -40)
    head = c.cut(c.ellipse(a[0], a[1], s * 0.34), c.poly(jaw))
    c.part(c.union(head, c.line([a, b], s * 0.24)), color, gloss=0.45, shade=0.3)


def icon_build():
    c = _icon_canvas()
    _wrench(c, 50, 52, 44)
    motifs.hammer(c, 46, 52, 42)
    return c.finish()


def icon_upgrade():
    c = _icon_canvas()
    motifs.up_arrow(c, 50, 48, 42, hexc("5cd13a"))
    return c.finish()


def icon_options():
    c = _icon_canvas()
    motifs.gear(c, 50, 50, 42, hexc("b8c4d8"), teeth=8, rot=22.5)
    return c.finish()


def icon_speedup():
    c = _icon_canvas()
    motifs.lightning(c, 42, 46, 42)
    c.part(c.text(72, 76, "x2", 30), WHITE, line=OUTLINE, ow=3.0, grad=0.08, gloss=0, shade=0.2)
    return c.finish()


def icon_close():
    c = _icon_canvas()
    c.part(c.ellipse(50, 50, 42), hexc("f5534a"), gloss=0.5, shade=0.3)
    motifs.cross(c, 50, 50, 34, WHITE)
    return c.finish()


def icon_lock():
    c = _icon_canvas()
    motifs.padlock(c, 50, 44, 38)
    return c.finish()


def icon_video():
    c = _icon_canvas()
    frame = hexc("9b5cf0")
    c.part(c.rrect(6, 16, 94, 80, 12), frame, gloss=0.45, shade=0.3)
    screen = c.rrect(14, 24, 86, 70, 6)
    c.part(screen, hexc("3a4ab8"), ow=1.8, grad=-0.3, gloss=0, shade=0)
    c.flat(c.line([(20, 72), (48, 20)], 10), WHITE, 0.18, clip=screen)
    motifs.play_triangle(c, 52, 47, 22, WHITE)
    for x in (32, 68):
        c.part(c.line([(x, 80), (x + (x - 50) * 0.25, 90)], 5), darken(frame, 0.2), gloss=0,
               shade=0)
    return c.finish()


def icon_gift():
    c = _icon_canvas()
    motifs.gift(c, 50, 52, 40)
    return c.finish()


def icon_clock():
    c = _icon_canvas()
    for sign in (-1, 1):
        c.part(c.pie(50 + sign * 26, 22, 14, 12, 180, 360), GOLD, gloss=0.4, shade=0)
        c.part(c.line([(50 + sign * 26, 78), (50 + sign * 34, 92)], 5), STEEL_DARK, gloss=0,
               shade=0)
    motifs.clock(c, 50, 54, 38, rim=hexc("f5534a"))
    return c.finish()


def icon_star():
    c = _icon_canvas()
    motifs.star(c, 50, 53, 46)
    return c.finish()


def icon_check():
    c = _icon_canvas()
    motifs.check(c, 50, 52, 46, hexc("5cd13a"))
    return c.finish()


# ---- pointers and pick-ups -----------------------------------------------------------
HAND_TILT = -14.0


def hand():
    """A white glove pointing up, a little to the left; the fingertip is at
    about (33%, 9%) of the sprite."""
    c = Canvas(192, 192, unit=100, outline=3.5)
    glove, crease = hexc("fbfbff"), hexc("c8cce0")

    def R(pts):
        return rotated([(50 + (x - 50) * 0.9, 48 + (y - 50) * 0.9) for x, y in pts], 50, 60,
                       HAND_TILT)
    c.part(c.smooth(c.poly(R([(33, 80), (73, 80), (75, 96), (31, 96)])), 2), hexc("3fa4f0"),
           gloss=0.4, shade=0.2)
    c.part(c.line(R([(44, 54), (44, 12)]), 15), glove, gloss=0.35, shade=0.1)
    c.part(c.smooth(c.poly(R([(34, 50), (72, 48), (76, 64), (72, 82), (36, 82), (32, 66)])), 6),
           glove, gloss=0.2, shade=0.3)
    for x, top in ((56, 48), (65, 50), (73, 54)):
        c.part(c.line(R([(x, top), (x, top + 10)]), 11), glove, gloss=0.3, shade=0.25)
    c.part(c.line(R([(38, 74), (28, 64), (26, 54)]), 12), glove, gloss=0.3, shade=0.2)
    c.flat(c.line(R([(40, 25), (48, 25)]), 1.4), crease, 0.9)
    c.flat(c.line(R([(40, 38), (48, 38)]), 1.4), crease, 0.9)
    return c.finish()


def arrow():
    """A fat arrow pointing down."""
    c = _icon_canvas()
    pts = [(50, 94), (92, 50), (68, 50), (68, 6), (32, 6), (32, 50), (8, 50)]
    c.part(c.smooth(c.poly(pts), 4), hexc("ffb21f"), gloss=0.5, shade=0.3)
    c.shine(c.rrect(37, 12, 45, 46, 4), 0.4)
    return c.finish()


def drone():
    c = Canvas(256, 192, unit=100, outline=3.0)
    body = hexc("f4f6ff")
    accent = hexc("3fa4f0")
    for sign in (-1, 1):
        x = 50 + sign * 31
        c.part(c.line([(50 + sign * 12, 24), (x, 14)], 3.2), STEEL_DARK, gloss=0, shade=0)
        c.part(c.rrect(x - 2.5, 9, x + 2.5, 17, 1.2), STEEL_DARK, gloss=0, shade=0)
        c.soft(c.ellipse(x, 9, 17, 3.4), hexc("d8e8ff"), 0.85, blur=1.0)
        c.part(c.ellipse(x, 9, 17, 2.4), hexc("b8d4f4"), ow=1.4, grad=0, gloss=0, shade=0)
        c.part(c.ellipse(x, 8.5, 3, 2.2), accent, ow=1.4, gloss=0, shade=0)
    for sign in (-1, 1):
        c.part(c.line([(50 + sign * 6, 36), (50 + sign * 9, 48)], 0.9), STEEL_DARK, ow=1.2, gloss=0,
               shade=0)
    motifs.gift(c, 50, 56, 10, hexc("f5534a"), GOLD)
    c.part(c.ellipse(50, 26, 22, 13), body, gloss=0.45, shade=0.3)
    c.part(c.pie(50, 26, 22, 13, 0, 180), accent, gloss=0, shade=0.3)
    visor = c.rrect(35, 17, 65, 31, 7)
    c.part(visor, hexc("283454"), ow=1.6, grad=-0.2, gloss=0, shade=0)
    for x in (43.5, 56.5):
        c.flat(c.ellipse(x, 24, 3.2, 3.8), hexc("7ff0ff"))
        c.flat(c.ellipse(x + 1, 22.6, 1.1), WHITE)
    c.flat(c.arc(50, 25.5, 3.5, 30, 150, 1.1), hexc("7ff0ff"))
    c.flat(c.ellipse(38, 33, 2.4, 1.4), hexc("ff9ab8"), 0.8)
    c.flat(c.ellipse(62, 33, 2.4, 1.4), hexc("ff9ab8"), 0.8)
    return c.finish()


def coin():
    c = Canvas(64, 64, unit=100, outline=1.6)
    motifs.coin(c, 50, 46, 40)
    return c.finish(outer=1.2)


def treasure():
    c = Canvas(256, 256, unit=100, outline=3.2)
    wood = hexc("c0743a")
    for x, y in ((26, 34), (70, 30)):
        motifs.coin(c, x, y, 9)
    c.part(c.rrect(14, 48, 86, 88, 4), wood, gloss=0.2, shade=0.3)
    for y in (60, 72):
        c.flat(c.line([(16, y), (84, y)], 0.8), darken(wood, 0.35), 0.6)
    lid = c.union(c.rrect(12, 34, 88, 50, 3), c.pie(50, 36, 38, 14, 180, 360))
    c.part(lid, lighten(wood, 0.08), gloss=0.45, shade=0.25)
    for x in (24, 76):
        c.part(c.rrect(x - 4, 25, x + 4, 88, 1.5), GOLD, gloss=0.3, shade=0.2)
    c.part(c.rrect(12, 46, 88, 52, 1.5), GOLD, gloss=0, shade=0.2)
    c.part(c.rrect(41, 42, 59, 62, 3), GOLD, gloss=0.4, shade=0.25)
    c.flat(c.ellipse(50, 50, 2.6), darken(GOLD_DARK, 0.5))
    c.flat(c.poly([(48.8, 51), (51.2, 51), (52, 57), (48, 57)]), darken(GOLD_DARK, 0.5))
    for x, y, r in ((88, 24, 6), (12, 58, 4), (60, 16, 4)):
        motifs.sparkle(c, x, y, r)
    return c.finish()


# ---- screens and effects ------------------------------------------------------------
def _hills(xs, base, amps, phases, freqs):
    return [(x, base - sum(a * math.sin(x * f + p) for a, p, f in zip(amps, phases, freqs)))
            for x in xs]


def loading_bg():
    w, h = 1080, 1920
    c = Canvas(w, h, ss=2)
    c.im = gradient_image(c.im.size, [(0.0, hexc("3f8ee8")), (0.42, hexc("8fd0fa")),
                                      (0.62, hexc("fff0c8")), (1.0, hexc("ffe0a8"))])
    c.soft(c.ellipse(760, 1150, 260), hexc("fff6d0"), 0.8, blur=90)
    c.flat(c.ellipse(760, 1150, 110), hexc("fff8e0"), 0.9)
    for cx, cy, s in ((220, 330, 1.0), (820, 560, 0.8), (420, 820, 0.65), (940, 220, 0.6)):
        puffs = [c.ellipse(cx + dx * s, cy + dy * s, r * s) for dx, dy, r in
                 ((-110, 20, 70), (-30, -20, 95), (70, 0, 80), (140, 30, 55))]
        base = c.rrect(cx - 170 * s, cy + 10 * s, cx + 190 * s, cy + 80 * s, 35 * s)
        cloud = c.union(base, *puffs)
        c.flat(cloud, WHITE, 0.9)
        c.soft(c.rrect(cx - 190 * s, cy + 50 * s, cx + 210 * s, cy + 120 * s), hexc("b8d4f0"), 0.6,
               blur=14 * s, clip=cloud)
    xs = list(range(-20, w + 41, 20))
    layers = [(1280, hexc("b4d8c8"), (40, 25), (0.3, 1.7), (0.006, 0.013)),
              (1390, hexc("88c49a"), (50, 20), (1.1, 0.4), (0.005, 0.017)),
              (1520, hexc("5fae6e"), (35, 18), (2.0, 0.9), (0.007, 0.015))]
    for base, color, amps, phases, freqs in layers:
        top = _hills(xs, base, amps, phases, freqs)
        c.flat(c.poly(top + [(w + 40, h), (-20, h)]), color)
    # viaduct with a train on the middle hills
    deck = 1405
    stone = hexc("6f9e7e")
    c.flat(c.rrect(-20, deck, w + 20, deck + 22, 4), stone)
    for i in range(-1, 8):
        x = 40 + i * 150
        c.flat(c.cut(c.rrect(x, deck + 10, x + 150, deck + 170),
                     c.union(c.ellipse(x + 75, deck + 95, 55, 60), c.rrect(x + 20, deck + 95,
                                                                          x + 130, deck + 200))),
               stone)
    train = hexc("4f8a64")
    tx = 150
    c.flat(c.rrect(tx, deck - 58, tx + 120, deck - 4, 10), train)
    c.flat(c.rrect(tx + 86, deck - 96, tx + 120, deck - 50, 6), train)
    c.flat(c.rrect(tx + 10, deck - 90, tx + 30, deck - 56, 4), train)
    c.flat(c.poly([(tx, deck - 4), (tx - 24, deck - 4), (tx, deck - 28)]), train)
    for k in range(3):
        x0 = tx + 130 + k * 118
        c.flat(c.rrect(x0, deck - 60, x0 + 108, deck - 4, 10), train)
    for k in range(10):
        c.flat(c.ellipse(tx + 20 + k * 48, deck - 4, 13), train)
    for i, (dx, dy, r) in enumerate(((0, -112, 18), (-26, -140, 24), (-64, -160, 30))):
        c.flat(c.ellipse(tx + 20 + dx, deck + dy, r), WHITE, 0.75 - i * 0.15)
    # foreground hill with a track running across it
    fg = _hills(xs, 1700, (40, 14), (0.5, 2.2), (0.004, 0.012))
    c.flat(c.poly(fg + [(w + 40, h), (-20, h)]), hexc("3f8f55"))
    rail_y = [(x, y + 70) for x, y in fg]
    for x, y in rail_y[::2]:
        c.flat(c.rrect(x - 7, y - 10, x + 7, y + 18, 3), hexc("2e6e42"))
    c.flat(c.line(rail_y, 6), hexc("2a5a3a"))
    c.flat(c.line([(x, y + 8) for x, y in rail_y], 6), hexc("2a5a3a"))
    for x, y in ((90, 1650), (300, 1700), (990, 1690)):
        c.flat(c.union(c.ellipse(x, y - 50, 50, 60), c.rrect(x - 6, y - 10, x + 6, y + 30)),
               hexc("2e7a48"))
    return c.finish(outer=0, shadow=False)


def logo():
    w, h = 1024, 400
    c = Canvas(w, h, outline=7.0)
    word = "Trackfall"
    size = 208
    track_c, fall_c = hexc("ffc62e"), hexc("4fc8ff")
    font = ImageFont.truetype(FONT, size)
    widths = [font.getlength(ch) * 0.94 for ch in word]
    x = (w - sum(widths)) / 2
    rail = [(x, 322 + 10 * math.sin(x / w * math.pi)) for x in range(80, w - 79, 16)]
    c.part(c.line(rail, 30), hexc("b8a894"), line=OUTLINE, gloss=0.3, shade=0.3)
    for px, py in rail[1:-1:3]:
        c.part(c.rrect(px - 7, py - 25, px + 7, py + 25, 4), WOOD, ow=3.5, gloss=0, shade=0.2)
    for dy in (-11, 11):
        c.part(c.line([(px, py + dy) for px, py in rail], 7), STEEL, ow=3.5, gloss=0, shade=0)
    for i, ch in enumerate(word):
        cx = x + widths[i] / 2
        arc = -38 * math.sin((cx / w) * math.pi)
        bounce = (-1) ** i * 10
        rot = (-1) ** i * 4.0
        shape = c.text(cx, 168 + arc + bounce, ch, size, rot=rot)
        color = track_c if i < 5 else fall_c
        c.part(shape, color, line=OUTLINE, grad=0.28, gloss=0.55, shade=0.35)
        x += widths[i]
    for px, py, r in ((92, 70, 26), (948, 96, 22), (880, 42, 13)):
        motifs.sparkle(c, px, py, r)
    return c.finish(outer=1.4, shadow_alpha=0.4)


def glow():
    n = 256
    y, x = np.mgrid[0:n, 0:n].astype(np.float64)
    r = np.hypot(x - (n - 1) / 2, y - (n - 1) / 2) / (n / 2)
    a = np.clip(1.0 - r, 0.0, 1.0) ** 2.2
    arr = np.zeros((n, n, 4), np.uint8)
    arr[..., :3] = 255
    arr[..., 3] = (a * 255 + 0.5).astype(np.uint8)
    return Image.fromarray(arr, "RGBA")


def white():
    return Image.new("RGBA", (8, 8), (255, 255, 255, 255))


def sprites():
    col = BUTTON_COLORS
    out = [
        ("panel", partial(panel, hexc("fff1d0"), hexc("fffaf0"), hexc("d8b888"))),
        ("panel_dark", partial(panel, hexc("34407a"), hexc("222a52"), hexc("161c3a"))),
        ("header_ribbon", header_ribbon),
        ("button_green", partial(button_image, col["green"])),
        ("button_blue", partial(button_image, col["blue"])),
        ("button_orange", partial(button_image, col["orange"])),
        ("button_red", partial(button_image, col["red"])),
        ("button_gray", partial(button_image, col["gray"])),
        ("slot", slot),
        ("bar_bg", bar_bg),
        ("bar_fill", partial(fill_bar, hexc("ffb21f"))),
        ("icon_gold", icon_gold), ("icon_diamond", icon_diamond), ("icon_build", icon_build),
        ("icon_upgrade", icon_upgrade), ("icon_options", icon_options),
        ("icon_speedup", icon_speedup), ("icon_close", icon_close), ("icon_lock", icon_lock),
        ("icon_video", icon_video), ("icon_gift", icon_gift), ("icon_clock", icon_clock),
        ("icon_star", icon_star), ("icon_check", icon_check),
        ("hand", hand), ("arrow", arrow), ("drone", drone), ("coin", coin),
        ("treasure", treasure), ("loading_bg", loading_bg), ("logo", logo), ("glow", glow),
        ("white", white),
    ]
    return [("Images/ui/" + name, paint) for name, paint in out]
