#!/usr/bin/env python3
"""Writes the toolbar's overflow chevrons: ChevronRight.bmp (11 x 8, two
right-pointing chevrons) and ChevronDown.bmp (8 x 11, two down-pointing),
black on magenta (the transparent colour), as 24-bit BMP files."""
import os
import struct

BLACK = (0, 0, 0)
MAGENTA = (255, 0, 255)


def right_chevrons():
    # Two strokes two pixels wide, meeting at rows 3 and 4.
    columns = [1, 2, 3, 4, 4, 3, 2, 1]
    pixels = [[MAGENTA] * 11 for _ in range(8)]
    for y, x in enumerate(columns):
        for start in (x, x + 5):
            pixels[y][start] = BLACK
            pixels[y][start + 1] = BLACK
    return pixels


def write_bmp(path, pixels):
    height = len(pixels)
    width = len(pixels[0])
    row_size = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(pixels):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (row_size - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    right = right_chevrons()
    down = [[right[x][y] for x in range(len(right))] for y in range(len(right[0]))]
    write_bmp(os.path.join(here, "ChevronRight.bmp"), right)
    write_bmp(os.path.join(here, "ChevronDown.bmp"), down)


if __name__ == "__main__":
    main()
