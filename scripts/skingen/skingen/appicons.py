"""The client's own icons: the application icon (data/Tavuro.ico, which the
main window loads to decide whether it shows a notification-area icon) and
the notification-area icon of each sign-in state (data/Images/Tray/):
signed out (grey), signed in (the default skin's blue) and a message
waiting (blue with an orange badge).

Each file holds 16, 24, 32 and 48 pixel images as 32-bit DIBs with an AND
mask, the classic icon format every Wine version reads."""

import os
import struct

from PIL import Image, ImageDraw

SIZES = (16, 24, 32, 48)
BLUE = (59, 125, 221)
GREY = (150, 158, 168)
ORANGE = (240, 140, 30)


def bubble(color, badge=None, size=256):
    """A rounded speech bubble with a white T, drawn large for scaling."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    s = size / 256.0
    d.rounded_rectangle((16 * s, 24 * s, 240 * s, 196 * s), radius=48 * s, fill=color + (255,))
    d.polygon([(60 * s, 180 * s), (60 * s, 244 * s), (124 * s, 186 * s)], fill=color + (255,))
    white = (255, 255, 255, 255)
    d.rectangle((72 * s, 60 * s, 184 * s, 88 * s), fill=white)
    d.rectangle((114 * s, 60 * s, 142 * s, 164 * s), fill=white)
    if badge is not None:
        d.ellipse((160 * s, 4 * s, 252 * s, 96 * s), fill=badge + (255,), outline=(255, 255, 255, 255),
                  width=int(10 * s))
    return img


def icon_entry(img):
    """One icon image: BITMAPINFOHEADER, bottom-up BGRA pixels, AND mask."""
    w, h = img.size
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = img.getpixel((x, y))
            pixels += bytes((b, g, r, a))
    row = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        bits = bytearray(row)
        for x in range(w):
            if img.getpixel((x, y))[3] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def write_icon(path, big):
    entries = [icon_entry(big.resize((n, n), Image.LANCZOS)) for n in SIZES]
    offset = 6 + 16 * len(entries)
    out = struct.pack("<HHH", 0, 1, len(entries))
    for n, data in zip(SIZES, entries):
        out += struct.pack("<BBBBHHII", n, n, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(out + b"".join(entries))


def build(data_dir):
    """Writes the four icon files; returns their paths."""
    files = {
        os.path.join(data_dir, "Tavuro.ico"): bubble(BLUE),
        os.path.join(data_dir, "Images", "Tray", "tavuro_off.ico"): bubble(GREY),
        os.path.join(data_dir, "Images", "Tray", "tavuro_on.ico"): bubble(BLUE),
        os.path.join(data_dir, "Images", "Tray", "tavuro_msg.ico"): bubble(BLUE, ORANGE),
    }
    for path, img in files.items():
        write_icon(path, img)
    return list(files)
