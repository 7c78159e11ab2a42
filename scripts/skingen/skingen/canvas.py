"""Drawing helpers for skin images: shapes are drawn on an oversampled RGBA
canvas and reduced, so curves are smooth while straight edges that lie on
pixel boundaries stay one pixel crisp.

Two kinds of output exist because the engine draws images two ways:
- alpha images (RGBA PNG): three-slice pieces, icons and buttons, which the
  engine alpha-blends over what lies beneath;
- keyed images (RGB PNG): nine-slice pieces, frames, caption buttons and
  anything copied or blitted with magenta as the transparent colour. Their
  soft edges are blended against the colour they will be seen on (the
  matte), and what is mostly transparent becomes pure magenta."""

from PIL import Image, ImageDraw

MAGENTA = (255, 0, 255)
SS = 4  # oversampling factor


def rgb(hexcolor):
    h = hexcolor.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgba(hexcolor, alpha=255):
    return rgb(hexcolor) + (alpha,)


def mix(a, b, t):
    """Colour between a (t=0) and b (t=1); both '#rrggbb' or tuples."""
    a = rgb(a) if isinstance(a, str) else a
    b = rgb(b) if isinstance(b, str) else b
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def hexof(color):
    return "%02X%02X%02X" % tuple(color[:3])


class Canvas:
    """An oversampled RGBA drawing surface of w x h final pixels."""

    def __init__(self, w, h, fill=(0, 0, 0, 0), ss=SS):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (w * ss, h * ss), fill)
        self.draw = ImageDraw.Draw(self.img)

    def _box(self, x0, y0, x1, y1):
        s = self.ss
        return [x0 * s, y0 * s, x1 * s - 1, y1 * s - 1]

    def _col(self, c):
        if isinstance(c, str):
            return rgba(c)
        return c if len(c) == 4 else tuple(c) + (255,)

    def rect(self, x0, y0, x1, y1, fill):
        self.draw.rectangle(self._box(x0, y0, x1, y1), fill=self._col(fill))

    def rrect(self, x0, y0, x1, y1, r, fill):
        if r <= 0:
            return self.rect(x0, y0, x1, y1, fill)
        self.draw.rounded_rectangle(self._box(x0, y0, x1, y1), radius=r * self.ss, fill=self._col(fill))

    def rrect_border(self, x0, y0, x1, y1, r, border, fill, width=1):
        """A rounded rectangle with a border of `width` pixels inside its box."""
        self.rrect(x0, y0, x1, y1, r, border)
        self.rrect(x0 + width, y0 + width, x1 - width, y1 - width, max(r - width, 0), fill)

    def ellipse(self, x0, y0, x1, y1, fill):
        s = self.ss
        self.draw.ellipse([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], fill=self._col(fill))

    def circle(self, cx, cy, r, fill):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, fill)

    def ring(self, cx, cy, r, width, color):
        s = self.ss
        self.draw.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s - 1, (cy + r) * s - 1],
                          outline=self._col(color), width=max(1, int(round(width * s))))

    def line(self, points, color, width=1.0):
        s = self.ss
        pts = [(x * s, y * s) for x, y in points]
        self.draw.line(pts, fill=self._col(color), width=max(1, int(round(width * s))), joint="curve")
        # round caps
        r = width * s / 2.0
        for x, y in (pts[0], pts[-1]):
            self.draw.ellipse([x - r, y - r, x + r, y + r], fill=self._col(color))

    def polygon(self, points, fill):
        s = self.ss
        self.draw.polygon([(x * s, y * s) for x, y in points], fill=self._col(fill))

    def arc(self, cx, cy, r, start, end, color, width=1.0):
        s = self.ss
        self.draw.arc([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], start, end,
                      fill=self._col(color), width=max(1, int(round(width * s))))

    def pieslice(self, cx, cy, r, start, end, fill):
        s = self.ss
        self.draw.pieslice([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], start, end,
                           fill=self._col(fill))

    def image(self):
        """The reduced RGBA image."""
        return self.img.resize((self.w, self.h), Image.LANCZOS if self.ss > 1 else Image.NEAREST)


def keyed(rgba_img, matte, threshold=0.5):
    """Turns an RGBA image into an RGB image for magenta-keyed drawing: pixels
    at least `threshold` opaque are blended over `matte`, the others become
    magenta. Magenta that a blend happens to produce is nudged off the key."""
    matte = rgb(matte) if isinstance(matte, str) else matte
    src = rgba_img.convert("RGBA")
    out = Image.new("RGB", src.size, MAGENTA)
    sp, op = src.load(), out.load()
    for y in range(src.size[1]):
        for x in range(src.size[0]):
            r, g, b, a = sp[x, y]
            if a >= threshold * 255:
                t = a / 255.0
                c = tuple(int(round(v * t + m * (1 - t))) for v, m in zip((r, g, b), matte))
                if c == MAGENTA:
                    c = (254, 0, 254)
                op[x, y] = c
    return out


def over(base, top, x=0, y=0):
    """Pastes RGBA `top` over RGBA `base` at (x, y) with alpha compositing."""
    layer = Image.new("RGBA", base.size, (0, 0, 0, 0))
    layer.paste(top, (x, y))
    return Image.alpha_composite(base, layer)


def flatten(rgba_img, matte):
    """RGBA over an opaque matte colour, as RGB."""
    matte = rgb(matte) if isinstance(matte, str) else matte
    bg = Image.new("RGBA", rgba_img.size, matte + (255,))
    return Image.alpha_composite(bg, rgba_img.convert("RGBA")).convert("RGB")


class Sheet:
    """Places pieces side by side into one image and remembers each piece's
    rectangle (left, top, right, bottom) by name."""

    def __init__(self, mode="RGBA", fill=(0, 0, 0, 0)):
        self.mode, self.fill = mode, fill
        self.items = []
        self.rects = {}

    def add(self, name, img, x, y):
        self.items.append((img, x, y))
        self.rects[name] = (x, y, x + img.size[0], y + img.size[1])

    def build(self):
        w = max(r[2] for r in self.rects.values())
        h = max(r[3] for r in self.rects.values())
        out = Image.new(self.mode, (w, h), self.fill)
        for img, x, y in self.items:
            out.paste(img.convert(self.mode), (x, y))
        return out
