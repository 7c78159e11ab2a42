#!/usr/bin/env python3
"""Writes data/Images/Legends.bmp: the status legend's icons, nine cells of
16 x 16 pixels side by side on magenta (the transparent colour), as a 24-bit
BMP file. Cells: 0 busy, 1 away, 2 available, 3 blocked, 4 invisible,
5 offline, 6 idle, 7 unused, 8 on the mobile phone."""
import importlib.util
import os

MAGENTA = (255, 0, 255)
CELL = 16


def disc(colour, ring=None):
    def paint(x, y):
        d = (x - 7.5) ** 2 + (y - 7.5) ** 2
        if d <= 36:
            return colour
        if ring is not None and d <= 49:
            return ring
        return None
    return paint


def blocked(x, y):
    if 6 <= y <= 9 and 3 <= x <= 12:
        return (255, 255, 255)
    return disc((200, 30, 30))(x, y)


def invisible(x, y):
    d = (x - 7.5) ** 2 + (y - 7.5) ** 2
    return (150, 150, 150) if 25 <= d <= 49 else None


def mobile(x, y):
    if 4 <= x <= 11 and 1 <= y <= 14:
        if 5 <= x <= 10 and 3 <= y <= 9:
            return (200, 230, 255)
        return (40, 90, 200)
    return None


CELLS = [
    disc((220, 40, 40)),          # 0 busy
    disc((240, 190, 20)),         # 1 away
    disc((40, 180, 60)),          # 2 available
    blocked,                      # 3 blocked
    invisible,                    # 4 invisible
    disc((160, 160, 160)),        # 5 offline
    disc((240, 140, 30)),         # 6 idle
    lambda x, y: None,            # 7 unused
    mobile,                       # 8 on the mobile phone
]


def load_bmp_writer(here):
    # The chevrons' script writes 24-bit BMP files; its writer serves here too.
    path = os.path.join(here, "..", "..", "Sabrel", "res", "make_chevrons.py")
    spec = importlib.util.spec_from_file_location("make_chevrons", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.write_bmp


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    rows = []
    for y in range(CELL):
        row = []
        for cell in CELLS:
            for x in range(CELL):
                row.append(cell(x, y) or MAGENTA)
        rows.append(row)
    write_bmp = load_bmp_writer(here)
    write_bmp(os.path.join(here, "..", "..", "data", "Images", "Legends.bmp"), rows)


if __name__ == "__main__":
    main()
