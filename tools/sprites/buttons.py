"""Buttons, fill bars, row bars and the option toggles.

Buttons and bars are 9-slice friendly: everything between the rounded ends
is uniform along x, so the middle can be stretched.
"""
from functools import partial

import asset_catalogue

from . import motifs
from .canvas import Canvas, oval_pts, rotated
from .colors import GOLD, GOLD_LIGHT, WHITE, darken, hexc, lighten

BUTTON = (360, 140)
FILL = (512, 48)
ROW = (640, 160)
TOGGLE = 160

BUTTON_COLORS = {
    "green": hexc("5cd13a"),
    "blue": hexc("35a8f5"),
    "orange": hexc("ffa21f"),
    "red": hexc("f5534a"),
    "gray": hexc("a4a7b8"),
    "purple": hexc("b052f0"),
}

ROW_COLORS = [hexc("5ab8f5"), hexc("6ed36a"), hexc("ffb43c"), hexc("b184f0"), hexc("ff8a9e")]


def button_image(color, rim=None, sparkles=False, size=BUTTON):
    """A chunky pill button: a darker lip below a glossy face."""
    w, h = size
    c = Canvas(w, h, outline=3.5)
    r = h * 0.3
    lip = darken(color, 0.32)
    c.part(c.rrect(7, 12, w - 7, h - 12, r), lip, grad=0.05, gloss=0, shade=0)
    face = c.rrect(7, 7, w - 7, h - 20, r)
    if rim:
        c.part(c.rrect(7, 7, w - 7, h - 20, r), rim, grad=0.2, gloss=0, shade=0)
        face = c.rrect(15, 14, w - 15, h - 27, r - 8)
    c.part(face, color, ow=0 if rim else None, grad=0.2, gloss=0, shade=0)
    x0, y0, x1, y1 = (15, 14, w - 15, h - 27) if rim else (7, 7, w - 7, h - 20)
    c.soft(c.rrect(x0 + 4, y1 - 16, x1 - 4, y1 + 2, r * 0.5), darken(color, 0.2), 0.5, blur=5,
           clip=c.rrect(x0, y0, x1, y1, r))
    c.flat(c.rrect(x0 + 10, y0 + 5, x1 - 10, y0 + (y1 - y0) * 0.45, r * 0.6), WHITE, 0.28)
    c.flat(c.rrect(x0 + 18, y0 + 6, x1 - 18, y0 + 12, 3), WHITE, 0.55)
    if sparkles:
        for x, y, s in ((28, 26, 9), (44, 46, 5), (w - 30, h - 50, 8), (w - 46, 28, 5)):
            motifs.sparkle(c, x, y, s)
    return c.finish(outer=1.3, shadow_alpha=0.3)


def fill_bar(color, glint=None):
    w, h = FILL
    c = Canvas(w, h, outline=2.5)
    body = c.rrect(4, 4, w - 4, h - 6, (h - 10) / 2)
    c.part(body, color, grad=0.25, gloss=0, shade=0.25)
    for x in range(-40, w + 40, 34):
        c.flat(c.poly([(x, h), (x + 14, h), (x + 44, 0), (x + 30, 0)]), WHITE, 0.16, clip=body)
    c.flat(c.rrect(14, 8, w - 14, 16, 4), WHITE, 0.5)
    if glint:
        c.flat(c.rrect(14, h - 16, w - 14, h - 13, 1.5), glint, 0.8)
    return c.finish(outer=1.0, shadow=False)


def row_bar(color):
    w, h = ROW
    c = Canvas(w, h, outline=3.0)
    c.part(c.rrect(6, 6, w - 6, h - 10, 34), color, grad=0.12, gloss=0.45, shade=0.2)
    inner = c.rrect(18, 18, w - 18, h - 24, 24)
    c.part(inner, lighten(color, 0.72), line=darken(color, 0.15), ow=2.0, grad=-0.06, gloss=0,
           shade=0)
    c.soft(c.rrect(18, 10, w - 18, 28, 10), darken(color, 0.25), 0.35, blur=4, clip=inner)
    return c.finish(outer=1.2, shadow_alpha=0.25)


# ---- option toggles ----------------------------------------------------------------
def _note(c):
    note = hexc("ffd23a")
    c.part(c.poly([(38, 22), (78, 12), (78, 22), (42, 32)]), note, gloss=0.3, shade=0)
    c.part(c.rrect(38, 24, 44, 72, 2), note, gloss=0, shade=0)
    c.part(c.rrect(72, 14, 78, 62, 2), note, gloss=0, shade=0)
    for x, y in ((30, 72), (64, 62)):
        c.part(c.poly(rotated(oval_pts(x, y, 12, 8.5), x, y, -22)), note, gloss=0.45, shade=0.25)
        c.shine(c.ellipse(x - 3, y - 3, 4, 2.2), 0.7)


def _speaker(c):
    body = hexc("f2f4ff")
    c.part(c.rrect(14, 38, 32, 62, 3), body, gloss=0.4, shade=0.25)
    c.part(c.poly([(28, 38), (50, 20), (54, 22), (54, 78), (50, 80), (28, 62)]), body, gloss=0.4,
           shade=0.25)
    wave = hexc("5ae06a")
    for r, wid in ((14, 5), (26, 5)):
        c.part(c.arc(50, 50, r, -50, 50, wid), wave, gloss=0, shade=0)


def _phone(c):
    c.part(c.rrect(33, 16, 67, 84, 7), hexc("4a5070"), gloss=0.3, shade=0.2)
    c.part(c.rrect(37, 24, 63, 72, 2), hexc("6fd8ff"), ow=1.5, grad=-0.25, gloss=0, shade=0)
    c.flat(c.line([(40, 56), (52, 28)], 4), WHITE, 0.5, clip=c.rrect(37, 24, 63, 72, 2))
    c.flat(c.ellipse(50, 78, 2.6), hexc("a0a8c8"))
    buzz = hexc("ffd23a")
    for sign in (-1, 1):
        x = 50 + sign * 25
        c.part(c.line([(x, 30), (x + sign * 5, 38), (x, 46), (x + sign * 5, 54), (x, 62),
                       (x + sign * 5, 70)], 3.2), buzz, gloss=0, shade=0)


GLYPHS = {"music": _note, "sound": _speaker, "vibrate": _phone}


def toggle(glyph, on):
    c = Canvas(TOGGLE, TOGGLE, unit=100)
    GLYPHS[glyph](c)
    if not on:
        c.recolor((70, 72, 90), (200, 202, 214))
        c.part(c.line([(18, 84), (82, 16)], 9), hexc("f24a44"), gloss=0.35, shade=0.2)
    return c.finish()


def sprites():
    col = BUTTON_COLORS
    keyed = [
        ("Button", partial(button_image, col["green"])),
        ("ButtonLock", partial(button_image, col["gray"])),
        ("OnButton", partial(button_image, col["blue"])),
        ("OffButton", partial(button_image, col["red"])),
        ("ButtonEvolve", partial(button_image, col["purple"], GOLD, True)),
        ("UpgradeBuildFill", partial(fill_bar, hexc("5cd13a"))),
        ("UpgradeBuildFillEvolve", partial(fill_bar, hexc("c05af5"), GOLD_LIGHT)),
    ]
    for glyph in ("Music", "Sound", "Vibrate"):
        keyed.append(("Off" + glyph, partial(toggle, glyph.lower(), False)))
        keyed.append(("On" + glyph, partial(toggle, glyph.lower(), True)))
    for i, color in enumerate(ROW_COLORS):
        keyed.append(("BuildBar%d" % (i + 1), partial(row_bar, color)))
    return [(asset_catalogue.path("sprites", key), paint) for key, paint in keyed]
