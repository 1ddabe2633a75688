"""Supersampled drawing surface for cartoon sprites.

Shapes are drawn as hard masks at SS times the final size; every part gets a
dark outline, a vertical gradient, a top gloss band and a bottom shade band.
`finish` adds a thicker silhouette outline, downsamples with LANCZOS (which
gives the anti-aliasing) and puts a soft drop shadow under the result.
"""
import math
from contextlib import contextmanager

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

from .colors import OUTLINE, darken, lighten, line_for

SS = 4
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def _threshold(mask, level):
    return mask.point([255 if v >= level else 0 for v in range(256)])


def dilate(mask, radius):
    """Grows a hard mask by about `radius` pixels with round corners."""
    if radius <= 0:
        return mask
    return _threshold(mask.filter(ImageFilter.GaussianBlur(radius / 2.0)), 6)


def erode(mask, radius):
    if radius <= 0:
        return mask
    return _threshold(mask.filter(ImageFilter.GaussianBlur(radius / 2.0)), 250)


def scaled(mask, factor):
    if factor >= 1.0:
        return mask
    return mask.point([int(v * factor + 0.5) for v in range(256)])


def shifted(mask, dy, dx=0):
    out = Image.new("L", mask.size, 0)
    out.paste(mask, (dx, dy))
    return out


def rotated(pts, cx, cy, deg):
    """Points turned by `deg` degrees (clockwise on screen) about (cx, cy)."""
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca)
            for x, y in pts]


def oval_pts(cx, cy, rx, ry, a0=0.0, a1=360.0, steps=48):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))
            for i in range(steps + 1)]


def gradient_image(size, stops, axis=1):
    """RGBA image of colour stops [(t, (r, g, b[, a])), ...] along one axis."""
    w, h = size
    n = h if axis == 1 else w
    t = np.linspace(0.0, 1.0, n, dtype=np.float64)
    ts = [s[0] for s in stops]
    cols = np.array([tuple(s[1]) + (255,) * (4 - len(s[1])) for s in stops], np.float64)
    line = np.stack([np.interp(t, ts, cols[:, i]) for i in range(4)], axis=1)
    line = (line + 0.5).astype(np.uint8)
    arr = (np.repeat(line[:, None, :], w, axis=1) if axis == 1
           else np.repeat(line[None, :, :], h, axis=0))
    return Image.fromarray(arr, "RGBA")


class Shape:
    """A region in supersampled pixels: a bbox and a painter."""

    def __init__(self, bbox, paint):
        self.bbox = bbox
        self.paint = paint  # paint(draw, ox, oy, fill)


def _union_bbox(boxes):
    return (min(b[0] for b in boxes), min(b[1] for b in boxes),
            max(b[2] for b in boxes), max(b[3] for b in boxes))


def _mask_shape(mask, org):
    """Shape painted from a ready L mask placed at supersampled `org`."""
    x0, y0 = org

    def paint(d, ox, oy, fill):
        d.bitmap((x0 - ox, y0 - oy), mask, fill=fill)
    bb = mask.getbbox() or (0, 0, 1, 1)
    return Shape((x0 + bb[0], y0 + bb[1], x0 + bb[2], y0 + bb[3]), paint)


class Canvas:
    """Drawing surface in user units: `unit` user units span the width."""

    def __init__(self, width, height, unit=None, outline=3.0, ss=SS):
        self.width = width
        self.height = height
        self.ss = ss
        self.k = ss * width / (unit if unit else width)
        self._a, self._bx, self._by = 1.0, 0.0, 0.0  # zoom: x' = a x + bx
        self.ow = outline * ss  # inner line width, supersampled pixels
        self.im = Image.new("RGBA", (width * ss, height * ss), (0, 0, 0, 0))

    # ---- placement ----------------------------------------------------
    @contextmanager
    def zoom(self, s, cx, cy):
        """Draws the block scaled by `s` about (cx, cy); line widths stay."""
        saved = self._a, self._bx, self._by
        a, bx, by = saved
        self._a, self._bx, self._by = a * s, a * cx * (1 - s) + bx, a * cy * (1 - s) + by
        try:
            yield self
        finally:
            self._a, self._bx, self._by = saved

    def _x(self, v):
        return (self._a * v + self._bx) * self.k

    def _y(self, v):
        return (self._a * v + self._by) * self.k

    def _l(self, v):
        return self._a * v * self.k

    def _pt(self, pt):
        return self._x(pt[0]), self._y(pt[1])

    # ---- shapes -------------------------------------------------------

    def rrect(self, x0, y0, x1, y1, r=0.0):
        b = [self._x(x0), self._y(y0), self._x(x1), self._y(y1)]
        rad = max(0.0, min(self._l(r), (b[2] - b[0]) / 2, (b[3] - b[1]) / 2))

        def paint(d, ox, oy, fill):
            box = (b[0] - ox, b[1] - oy, b[2] - ox - 1, b[3] - oy - 1)
            if rad >= 1:
                d.rounded_rectangle(box, radius=rad, fill=fill)
            else:
                d.rectangle(box, fill=fill)
        return Shape(tuple(b), paint)

    def ellipse(self, cx, cy, rx, ry=None):
        ry = rx if ry is None else ry
        b = (self._x(cx - rx), self._y(cy - ry), self._x(cx + rx), self._y(cy + ry))

        def paint(d, ox, oy, fill):
            d.ellipse((b[0] - ox, b[1] - oy, b[2] - ox, b[3] - oy), fill=fill)
        return Shape(b, paint)

    def pie(self, cx, cy, rx, ry, a0, a1):
        b = (self._x(cx - rx), self._y(cy - ry), self._x(cx + rx), self._y(cy + ry))

        def paint(d, ox, oy, fill):
            d.pieslice((b[0] - ox, b[1] - oy, b[2] - ox, b[3] - oy), a0, a1, fill=fill)
        return Shape(b, paint)

    def poly(self, pts):
        p = [self._pt(q) for q in pts]
        b = (min(x for x, _ in p), min(y for _, y in p),
             max(x for x, _ in p), max(y for _, y in p))

        def paint(d, ox, oy, fill):
            d.polygon([(x - ox, y - oy) for x, y in p], fill=fill)
        return Shape(b, paint)

    def line(self, pts, width):
        """Polyline with round caps and joints."""
        p = [self._pt(q) for q in pts]
        w = self._l(width)
        h = w / 2
        b = (min(x for x, _ in p) - h, min(y for _, y in p) - h,
             max(x for x, _ in p) + h, max(y for _, y in p) + h)

        def paint(d, ox, oy, fill):
            q = [(x - ox, y - oy) for x, y in p]
            d.line(q, fill=fill, width=int(round(w)), joint="curve")
            for x, y in q:
                d.ellipse((x - h, y - h, x + h, y + h), fill=fill)
        return Shape(b, paint)

    def arc(self, cx, cy, r, a0, a1, width):
        """Circular arc stroke with round caps; angles in degrees, clockwise."""
        steps = max(8, int(abs(a1 - a0) / 6))
        return self.line(oval_pts(cx, cy, r, r, a0, a1, steps), width)

    def star(self, cx, cy, r_out, r_in, points=5, rot=-90.0):
        pts = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = math.radians(rot + i * 180.0 / points)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self.poly(pts)

    def text(self, cx, cy, s, size, rot=0.0, font=FONT):
        """Text centred on (cx, cy), turned `rot` degrees clockwise; `size` is
        the em size in user units."""
        f = ImageFont.truetype(font, max(1, int(round(self._l(size)))))
        x, y = self._x(cx), self._y(cy)
        l, t, r, b = f.getbbox(s, anchor="mm")
        if not rot:
            def paint(d, ox, oy, fill):
                d.text((x - ox, y - oy), s, font=f, fill=fill, anchor="mm")
            return Shape((x + l, y + t, x + r, y + b), paint)
        m = Image.new("L", (int(r - l) + 8, int(b - t) + 8), 0)
        ImageDraw.Draw(m).text((4 - l, 4 - t), s, font=f, fill=255, anchor="mm")
        m = _threshold(m.rotate(-rot, resample=Image.BICUBIC, expand=True), 128)
        mx, my = x + (l + r) / 2, y + (t + b) / 2
        return _mask_shape(m, (int(round(mx - m.width / 2)), int(round(my - m.height / 2))))

    @staticmethod
    def union(*shapes):
        def paint(d, ox, oy, fill):
            for s in shapes:
                s.paint(d, ox, oy, fill)
        return Shape(_union_bbox([s.bbox for s in shapes]), paint)

    @staticmethod
    def cut(base, *holes):
        def paint(d, ox, oy, fill):
            base.paint(d, ox, oy, fill)
            for h in holes:
                h.paint(d, ox, oy, 0)
        return Shape(base.bbox, paint)

    def smooth(self, shape, radius):
        """The shape with its corners rounded by about `radius` user units."""
        r = self._l(radius)
        pad = int(r * 2) + 4
        m, org = self._mask(shape, pad)
        m = _threshold(m.filter(ImageFilter.GaussianBlur(r / 2.0)), 128)
        return _mask_shape(m, org)

    def outset(self, shape, amount):
        """The shape grown by `amount` user units (a rim or halo)."""
        r = self._l(amount)
        m, org = self._mask(shape, int(r * 1.5) + 4)
        return _mask_shape(dilate(m, r), org)

    # ---- masks --------------------------------------------------------
    def _mask(self, shape, pad):
        x0, y0, x1, y1 = shape.bbox
        w, h = self.im.size
        X0 = max(0, int(math.floor(x0)) - pad)
        Y0 = max(0, int(math.floor(y0)) - pad)
        X1 = min(w, int(math.ceil(x1)) + pad)
        Y1 = min(h, int(math.ceil(y1)) + pad)
        m = Image.new("L", (max(1, X1 - X0), max(1, Y1 - Y0)), 0)
        shape.paint(ImageDraw.Draw(m), X0, Y0, 255)
        return m, (X0, Y0)

    def _clip(self, m, org, clip):
        if clip is None:
            return m
        cm = Image.new("L", m.size, 0)
        clip.paint(ImageDraw.Draw(cm), org[0], org[1], 255)
        return ImageChops.multiply(m, cm)

    def _gradient(self, size, org, top_y, bot_y, c0, c1):
        h = size[1]
        ys = np.arange(h, dtype=np.float32) + org[1]
        t = np.clip((ys - top_y) / max(1.0, bot_y - top_y), 0.0, 1.0)[:, None]
        a = np.array(c0 + (255,), np.float32)
        b = np.array(c1 + (255,), np.float32)
        col = (a * (1 - t) + b * t + 0.5).astype(np.uint8).reshape(h, 1, 4)
        return Image.fromarray(col, "RGBA").resize(size, Image.NEAREST)

    # ---- painting -----------------------------------------------------
    def part(self, shape, color, line=None, ow=None, grad=0.16, gloss=0.45,
             shade=0.22, clip=None):
        """A cartoon part: outline, gradient fill, gloss and shade bands."""
        ow = self.ow if ow is None else ow * self.ss
        pad = int(ow * 1.6) + 4
        m, org = self._mask(shape, pad)
        m = self._clip(m, org, clip)
        if ow > 0:
            lc = line_for(color) if line is None else line
            self.im.paste(lc, (org[0], org[1]), dilate(m, ow))
        top, bot = shape.bbox[1], shape.bbox[3]
        if grad:
            fill = self._gradient(m.size, org, top, bot, lighten(color, grad),
                                  darken(color, grad * 0.8))
            self.im.paste(fill, org, m)
        else:
            self.im.paste(color, org, m)
        height = bot - top
        band = int(min(max(height * 0.16, 3 * self.ss), 9 * self.ss))
        wide = shape.bbox[2] - shape.bbox[0] > 6 * self.ss
        if (gloss or shade) and height > 6 * self.ss and wide:
            inner = erode(m, min(ow * 0.9 + self.ss, height * 0.12))
            if gloss:
                g = ImageChops.subtract(inner, shifted(inner, band))
                g = g.filter(ImageFilter.GaussianBlur(self.ss * 0.6))
                self.im.paste((255, 255, 255), org, scaled(ImageChops.multiply(g, m), gloss))
            if shade:
                s = ImageChops.subtract(inner, shifted(inner, -band))
                s = s.filter(ImageFilter.GaussianBlur(self.ss * 0.6))
                self.im.paste(darken(color, 0.45), org, scaled(ImageChops.multiply(s, m), shade))
        return self

    def flat(self, shape, color, alpha=1.0, clip=None):
        """A plain fill without outline, e.g. a pattern line or a shine."""
        m, org = self._mask(shape, 2)
        m = self._clip(m, org, clip)
        self.im.paste(color[:3], org, scaled(m, alpha))
        return self

    def shine(self, shape, alpha=0.55, clip=None):
        return self.flat(shape, (255, 255, 255), alpha, clip)

    def soft(self, shape, color, alpha=1.0, blur=2.0, clip=None):
        """A blurred fill: glows, soft shadows and ambient shading."""
        r = self._l(blur)
        m, org = self._mask(shape, int(r * 3) + 4)
        m = m.filter(ImageFilter.GaussianBlur(r))
        m = self._clip(m, org, clip)
        layer = Image.new("RGBA", m.size, tuple(color[:3]) + (0,))
        layer.putalpha(scaled(m, alpha))
        self.im.alpha_composite(layer, org)
        return self

    def recolor(self, dark, light):
        """Maps everything drawn so far onto a two-colour ramp by brightness."""
        a = np.asarray(self.im).astype(np.float32)
        lum = (a[..., 0] * 0.3 + a[..., 1] * 0.59 + a[..., 2] * 0.11) / 255.0
        lum = np.clip(lum * 1.15, 0.0, 1.0)[..., None]
        d = np.array(dark, np.float32)
        li = np.array(light, np.float32)
        rgb = d * (1.0 - lum) + li * lum
        out = np.concatenate([rgb, a[..., 3:4]], axis=2)
        self.im = Image.fromarray((out + 0.5).astype(np.uint8), "RGBA")
        return self

    # ---- output -------------------------------------------------------
    def finish(self, outer=1.4, shadow=True, shadow_alpha=0.35, shadow_color=(20, 10, 40)):
        """Silhouette outline, LANCZOS downsample and a soft drop shadow."""
        im = self.im
        if outer > 0:
            alpha = im.getchannel("A")
            sil = dilate(_threshold(alpha, 128), self.ow * outer)
            base = Image.new("RGBA", im.size, OUTLINE + (0,))
            base.putalpha(sil)
            base.alpha_composite(im)
            im = base
        small = im.resize((self.width, self.height), Image.LANCZOS)
        if not shadow:
            return small
        s = max(1.0, min(self.width, self.height) / 64.0)
        a = small.getchannel("A").filter(ImageFilter.GaussianBlur(s * 1.2))
        a = scaled(a, shadow_alpha)
        shade = Image.new("RGBA", small.size, tuple(shadow_color) + (0,))
        moved = Image.new("L", small.size, 0)
        moved.paste(a, (0, int(round(s * 1.6))))
        shade.putalpha(moved)
        shade.alpha_composite(small)
        return shade

