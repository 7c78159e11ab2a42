#!/usr/bin/python3
"""Draws the client's own pictures that no skin holds: the application icon,
the notification-area icons of the sign-in states, the status legend's
strip and the message box's three icons.

Run with Debian's python3 and python3-pil:
    /usr/bin/python3 scripts/icongen/generate.py [--preview DIR]
The generated files are committed; the build does not run this script.
--preview writes one PNG sheet of every picture at every size it has, over
a light and a dark ground, to look at after a change.

What goes where (data/ is copied into the application folder):
    data/Tavuro.ico                       the application icon
    data/Images/Tray/tavuro_off.ico       signed out
    data/Images/Tray/tavuro_on.ico        signed in
    data/Images/Tray/tavuro_msg.ico       a message waits
    data/Images/Legends.bmp               the status legend's 16 x 16 cells
    UI/Shell/res/SysMsgInfo.ico           the message box's icons, built
    UI/Shell/res/SysMsgError.ico          into the UI library
    UI/Shell/res/SysMsgQuestion.ico

The pictures use the default skin's palette (skingen.themes.DEFAULT), and
the legend's presence marks are the skins' own presence images."""

import argparse
import io
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "scripts", "skingen"))

from PIL import Image  # noqa: E402

from skingen import icons, themes  # noqa: E402
from skingen.canvas import Canvas, keyed, mix  # noqa: E402

T = themes.DEFAULT
WHITE = "#FFFFFF"

# The status legend: which presence each 16 x 16 cell shows, by cell index.
# Cell 7 is not used by the legend and stays empty (all transparent).
LEGEND_CELLS = ["busy", "away", "available", "blocked", "invisible", "offline", "idle", None, "mobile"]
LEGEND_MATTE = WHITE  # the list the legend is drawn in is light in every skin


# --- the Tavuro mark: a speech bubble with a T --------------------------------
#
# Drawn on a 16-unit grid; s is pixels per unit. Small sizes leave the T's
# stem a little thicker so that it does not fade at 16 pixels.

def _bubble(cv, s, x0, y0, x1, y1, fill, tail=True):
    r = (y1 - y0) * 0.34
    cv.rrect(x0 * s, y0 * s, x1 * s, y1 * s, r * s, fill)
    if tail:
        h = y1 - y0
        tx = x0 + (x1 - x0) * 0.22
        cv.polygon([(tx * s, (y1 - 0.6) * s), (tx * s, (y1 + h * 0.36) * s),
                    ((tx + h * 0.42) * s, (y1 - 0.6) * s)], fill)


def _letter_t(cv, s, cx, top, height, color, bold):
    w = height * 0.95
    bar = height * (0.26 if bold else 0.22)
    stem = height * (0.30 if bold else 0.24)
    cv.rrect((cx - w / 2) * s, top * s, (cx + w / 2) * s, (top + bar) * s, bar * 0.3 * s, color)
    cv.rrect((cx - stem / 2) * s, top * s, (cx + stem / 2) * s, (top + height) * s, stem * 0.3 * s, color)


def mark(size, body, letter, ground=None):
    """The bubble with its T at one size; ground is the rounded square behind
    the bubble (the application icon) or None (the notification area)."""
    s = size / 16.0
    cv = Canvas(size, size, ss=8 if size <= 32 else 4)
    bold = size <= 24
    if ground is not None:
        top, bottom = ground
        steps = 24
        # a soft vertical gradient on a rounded square
        for i in range(steps):
            c = mix(top, bottom, i / (steps - 1.0))
            y0 = 0.6 + 14.8 * i / steps
            y1 = 0.6 + 14.8 * (i + 1) / steps
            cv.rect(0.6 * s, y0 * s, 15.4 * s, y1 * s, c + (255,))
        mask = Canvas(size, size, ss=cv.ss)
        mask.rrect(0.6 * s, 0.6 * s, 15.4 * s, 15.4 * s, 3.6 * s, WHITE)
        base = cv.img
        alpha = mask.img.getchannel("A")
        base.putalpha(alpha)
        _bubble(cv, s, 3.0, 3.4, 13.0, 10.6, body)
        _letter_t(cv, s, 8.0, 4.9, 4.3, letter, bold)
    else:
        _bubble(cv, s, 0.8, 1.2, 15.2, 11.6, body)
        _letter_t(cv, s, 8.0, 3.2, 6.4, letter, bold)
    return cv.image()


def badge(img, color):
    """A round badge at the bottom right, ringed so it stands off the mark."""
    size = img.size[0]
    s = size / 16.0
    cv = Canvas(size, size, ss=8 if size <= 32 else 4)
    cv.img.paste(img.resize((size * cv.ss, size * cv.ss), Image.LANCZOS), (0, 0))
    cv.circle(12.2 * s, 12.2 * s, 3.8 * s, WHITE)
    cv.circle(12.2 * s, 12.2 * s, 2.8 * s, color)
    return cv.image()


def app_icon(size):
    return mark(size, WHITE, T.accent, ground=("#5A97EA", T.accent_dark))


def tray_icon(state, size):
    if state == "off":
        return mark(size, T.title_inactive, WHITE)
    on = mark(size, T.accent, WHITE)
    return badge(on, T.st_available if state == "on" else T.st_away)


# --- the status legend -------------------------------------------------------

def _legend_extra(kind):
    """The two presences the skins have no image for."""
    cv = Canvas(16, 16, ss=8)
    if kind == "blocked":
        cv.circle(8, 8, 6.5, WHITE)
        cv.circle(8, 8, 5.5, "#5B6673")
        cv.line([(4.7, 11.3), (11.3, 4.7)], WHITE, 1.6)
    elif kind == "invisible":
        # a dashed ring: present, but not to be seen
        cv.circle(8, 8, 6.5, WHITE)
        for start in range(0, 360, 45):
            cv.arc(8, 8, 5.0, start + 6, start + 32, T.row_status, 1.7)
    return cv.image()


def legend_cell(kind):
    if kind is None:
        return Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    if kind in icons.STATES:
        return icons.state_icon(kind, T)
    return _legend_extra(kind)


def legend_strip():
    strip = Image.new("RGBA", (16 * len(LEGEND_CELLS), 16), (0, 0, 0, 0))
    for i, kind in enumerate(LEGEND_CELLS):
        strip.paste(legend_cell(kind), (16 * i, 0))
    return keyed(strip, LEGEND_MATTE)


# --- the message box's icons -------------------------------------------------

def sysmsg_icon(kind, size):
    s = size / 32.0
    cv = Canvas(size, size, ss=8 if size <= 32 else 4)
    color = {"info": T.accent, "error": T.st_busy, "question": "#5B6673"}[kind]
    cv.circle(16 * s, 16 * s, 14.5 * s, color)
    if kind == "info":
        cv.circle(16 * s, 9.6 * s, 2.2 * s, WHITE)
        cv.rrect(14.1 * s, 13.4 * s, 17.9 * s, 24.4 * s, 1.6 * s, WHITE)
    elif kind == "error":
        cv.rrect(14.1 * s, 7.2 * s, 17.9 * s, 19.2 * s, 1.8 * s, WHITE)
        cv.circle(16 * s, 23.4 * s, 2.2 * s, WHITE)
    else:
        cv.arc(16 * s, 12.6 * s, 4.6 * s, 180, 395, WHITE, 3.4 * s)
        cv.line([(17.9 * s, 15.8 * s), (16 * s, 17.6 * s), (16 * s, 19.0 * s)], WHITE, 3.4 * s)
        cv.circle(16 * s, 24.0 * s, 2.2 * s, WHITE)
    return cv.image()


# --- files ----------------------------------------------------------------------

def _dib_entry(img):
    """One icon image as the classic icon-file form: a 32-bit bottom-up DIB
    of twice the height (colour, then the 1-bit AND mask)."""
    w, h = img.size
    px = img.convert("RGBA").load()
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = px[x, y]
            colour += bytes((b, g, r, a))
    stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if px[x, y][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + bytes(colour) + bytes(mask)


def write_ico(path, images):
    """An icon file with one entry per image: DIB entries up to 64 pixels
    (every loader reads those), a PNG entry for 256."""
    entries = []
    for img in images:
        if img.size[0] >= 256:
            buf = io.BytesIO()
            img.save(buf, "PNG", optimize=True)
            entries.append((img.size, buf.getvalue()))
        else:
            entries.append((img.size, _dib_entry(img)))
    out = bytearray(struct.pack("<HHH", 0, 1, len(entries)))
    offset = 6 + 16 * len(entries)
    for (w, h), data in entries:
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in entries:
        out += data
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(bytes(out))


def write_bmp(path, img):
    """A 24-bit bottom-up BMP, as the platform's bitmap loader reads it."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert("RGB").save(path, "BMP")


APP_SIZES = [16, 20, 24, 32, 40, 48, 64, 256]
TRAY_SIZES = [16, 20, 24, 32]
SYSMSG_SIZES = [16, 32, 48]


def build(root):
    written = []

    def out(*parts):
        path = os.path.join(root, *parts)
        written.append(path)
        return path

    write_ico(out("data", "Tavuro.ico"), [app_icon(n) for n in APP_SIZES])
    for state in ("off", "on", "msg"):
        write_ico(out("data", "Images", "Tray", "tavuro_%s.ico" % state), [tray_icon(state, n) for n in TRAY_SIZES])
    write_bmp(out("data", "Images", "Legends.bmp"), legend_strip())
    for kind, name in (("info", "SysMsgInfo"), ("error", "SysMsgError"), ("question", "SysMsgQuestion")):
        write_ico(out("UI", "Shell", "res", name + ".ico"), [sysmsg_icon(kind, n) for n in SYSMSG_SIZES])
    return written


def preview(folder):
    """Every picture at every size over a light and a dark ground, enlarged
    three times so single pixels can be judged."""
    rows = [("app", [app_icon(n) for n in APP_SIZES if n <= 64])]
    for state in ("off", "on", "msg"):
        rows.append(("tray " + state, [tray_icon(state, n) for n in TRAY_SIZES]))
    rows.append(("legend", [legend_cell(k) for k in LEGEND_CELLS]))
    for kind in ("info", "error", "question"):
        rows.append(("box " + kind, [sysmsg_icon(kind, n) for n in SYSMSG_SIZES]))
    zoom = 3
    pad = 6
    width = max(sum(i.size[0] + pad for i in imgs) for _, imgs in rows) * zoom + pad
    height = sum(max(i.size[1] for i in imgs) + pad for _, imgs in rows) * zoom + pad
    sheets = []
    for name, ground in (("light", T.surface), ("dark", themes.GRAPHITE.surface)):
        sheet = Image.new("RGBA", (width, height), ground)
        y = pad
        for _, imgs in rows:
            x = pad
            for img in imgs:
                big = img.resize((img.size[0] * zoom, img.size[1] * zoom), Image.NEAREST)
                sheet.alpha_composite(big, (x, y))
                x += (img.size[0] + pad) * zoom
            y += (max(i.size[1] for i in imgs) + pad) * zoom
        sheets.append(sheet)
    both = Image.new("RGBA", (width * 2, height))
    both.paste(sheets[0], (0, 0))
    both.paste(sheets[1], (width, 0))
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "icons-preview.png")
    both.convert("RGB").save(path)
    # the big application icon at its own size
    big = os.path.join(folder, "icons-app-256.png")
    app_icon(256).save(big)
    return [path, big]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--preview", metavar="DIR", help="also write a preview sheet into DIR")
    ap.add_argument("--root", default=ROOT, help="repository root (default: this checkout)")
    args = ap.parse_args()
    for path in build(args.root):
        print("wrote", os.path.relpath(path, args.root))
    if args.preview:
        for path in preview(args.preview):
            print("preview", path)


if __name__ == "__main__":
    main()
