#!/usr/bin/env python3
"""Writes the pictures and sounds of the fixture skins, and the skin.xml of
the "Full" skin, which sets every registered key of Shared/SkinKeys.h.

Every picture is made of solid, distinct colours, so that pixel probes can
tell each piece of a drawing apart. Magenta (FF00FF) is the transparent
colour of the skins and appears only where a picture means "not drawn".
Run it from anywhere; it writes beside itself. Needs only Python 3.
"""
import os
import re
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

RED = (255, 0, 0)
GREEN = (0, 255, 0)
BLUE = (0, 0, 255)
YELLOW = (255, 255, 0)
CYAN = (0, 255, 255)
MAROON = (128, 0, 0)
DARKGREEN = (0, 128, 0)
NAVY = (0, 0, 128)
OLIVE = (128, 128, 0)
MAGENTA = (255, 0, 255)
WHITE = (255, 255, 255)


def write(path, data):
    full = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'wb') as f:
        f.write(data)


def png(pixels, alpha=False):
    """pixels: rows (top first) of (r, g, b) or (r, g, b, a) tuples."""
    height = len(pixels)
    width = len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for p in row:
            raw.extend(p[:4] if alpha else p[:3])

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)
    header = struct.pack('>IIBBBBB', width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) +
            chunk(b'IEND', b''))


def bmp(pixels):
    """A 24-bit bottom-up BMP."""
    height = len(pixels)
    width = len(pixels[0])
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line.extend((b, g, r))
        line.extend(b'\0' * (stride - len(line)))
        body.extend(line)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return b'BM' + struct.pack('<IHHI', 14 + len(info) + len(body), 0, 0, 14 + len(info)) + info + bytes(body)


def ico(colour, size=16):
    """A 32-bit icon of one colour."""
    xor = bytearray()
    for _ in range(size):
        for _ in range(size):
            xor.extend((colour[2], colour[1], colour[0], 255))
    mask_stride = ((size + 31) // 32) * 4
    mask = b'\0' * (mask_stride * size)
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + bytes(xor) + mask
    entry = struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), 6 + 16)
    return struct.pack('<HHH', 0, 1, 1) + entry + image


def wav(samples=800):
    data = b'\x80' * samples
    fmt = struct.pack('<HHIIHH', 1, 1, 8000, 8000, 1, 8)
    return (b'RIFF' + struct.pack('<I', 4 + 8 + len(fmt) + 8 + len(data)) + b'WAVE' + b'fmt ' +
            struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(data)) + data)


def solid(width, height, colour):
    return [[colour] * width for _ in range(height)]


def hslice(left, middle, right, half=10, height=10):
    """A picture 2 * half + 1 wide: left half, one middle column, right half."""
    return [[left] * half + [middle] + [right] * half for _ in range(height)]


def vslice(top, middle, bottom, half=10, width=10):
    return [[top] * width] * half + [[middle] * width] + [[bottom] * width] * half


def nine(colours, half=10):
    """A picture 2 * half + 1 square whose nine pieces (as the drawing splits
    it: half, one, half) have the nine colours in row order."""
    def band(row_colours):
        return [row_colours[0]] * half + [row_colours[1]] + [row_colours[2]] * half
    rows = []
    for r in range(2 * half + 1):
        third = 0 if r < half else (1 if r == half else 2)
        rows.append(band(colours[third * 3:third * 3 + 3]))
    return rows


def keyed_shape():
    """Magenta around a 6 x 4 block: the region of the block, and one
    magenta hole in its middle."""
    rows = []
    for y in range(8):
        row = []
        for x in range(10):
            inside = 2 <= x < 8 and 2 <= y < 6
            hole = (x, y) == (4, 3)
            row.append(BLUE if inside and not hole else MAGENTA)
        rows.append(row)
    rows[0][0] = RED  # a pure red pixel outside the block
    return rows


def solid_skin(folder, palette):
    write(folder + '/hslice.bmp', bmp(hslice(palette[0], palette[1], palette[2])))
    write(folder + '/vslice.bmp', bmp(vslice(palette[0], palette[1], palette[2])))
    write(folder + '/nine.bmp', bmp(nine(palette)))
    write(folder + '/keyed.bmp', bmp(keyed_shape()))
    write(folder + '/opaque.png', png(hslice(palette[3], palette[4], palette[5])))
    # Opaque left half, half-transparent middle column, clear right half.
    write(folder + '/halpha.png', png(hslice(palette[0] + (255,), palette[1] + (128,), palette[2] + (0,)),
                                      alpha=True))
    write(folder + '/premultiply.png', png([[(200, 100, 50, 128), (10, 20, 30, 255)]], alpha=True))
    write(folder + '/preview.png', png(solid(8, 8, palette[4])))
    write(folder + '/smile.png', png(solid(16, 16, YELLOW)))
    write(folder + '/avatars/cat.png', png(solid(32, 32, palette[6])))
    write(folder + '/check.ico', ico(palette[7]))
    write(folder + '/recv.wav', wav())
    write(folder + '/send.mp3', b'ID3\x03\x00\x00\x00\x00\x00\x00' + b'\0' * 64)
    write(folder + '/notanimage.png', b'this is text, not a picture\n')


def registered_keys():
    header = open(os.path.join(ROOT, 'Shared', 'SkinKeys.h')).read()
    registered = ['MSGARCHIVE', 'HEADERCTRL', 'TOOLTIP', 'SEARCHBAR', 'STATE', 'LISTBTNCTRL', 'WINDOW_MENUBAR',
                  'BUTTON', 'WINDOW', 'WINDOW_MINMAX', 'CHECKBOX', 'RADIOBUTTON', 'COMBOBOX', 'STATIC',
                  'MESSAGE_CSS', 'SOUNDS', 'DEFAULT', 'TOOLBAR', 'MENU', 'VOIPCONTROL', 'THEMES_CSS', 'RESIZER_GRIP']
    keys = []
    for table in registered:
        body = re.search(r'SKINKEYS_%s\[\] = \{(.*?)\};' % table, header, re.S).group(1)
        keys += [k for k in re.findall(r'[A-Z][A-Z0-9_]+', body)]
    return keys


def full_skin():
    """Every registered key set, forty pictures of realistic sizes, layouts
    for thirty dialogs: the load benchmark's skin until the shipped one
    exists."""
    folder = 'Full'
    # Forty pictures of the sizes a messenger skin has (frames, bars,
    # button strips, icons), most of them PNGs with alpha.
    pictures = {}
    sizes = [(240, 120), (300, 24), (96, 96), (16, 16), (200, 40), (64, 24), (32, 32), (120, 30)]
    for i in range(40):
        w, h = sizes[i % len(sizes)]
        shade = (40 + 5 * i, 120 + 3 * i, 200 - 4 * i)
        if i % 4 == 3:
            pictures['picture%02d.bmp' % i] = bmp([[shade] * w for _ in range(h)])
        else:
            pictures['picture%02d.png' % i] = png([[shade + ((x * 7 + y) % 256,) for x in range(w)] for y in range(h)],
                                                 alpha=True)
    for name, data in pictures.items():
        write(folder + '/' + name, data)
    write(folder + '/recv.wav', wav())
    names = list(pictures)
    sections = ['WINDOW_MINMAX', 'WINDOW_MENUBAR', 'RESIZER_GRIP', 'MSGARCHIVE', 'HEADERCTRL', 'TOOLTIP',
                'SEARCHBAR', 'STATE', 'LISTBTNCTRL', 'BUTTON', 'WINDOW', 'CHECKBOX', 'RADIOBUTTON', 'COMBOBOX',
                'STATIC', 'SOUNDS', 'DEFAULT', 'TOOLBAR', 'MENU', 'VOIPCONTROL']
    by_section = {}
    for key in registered_keys():
        if key.startswith('MESSAGE_CSS_'):
            section, name = 'MESSAGE', key[len('MESSAGE_'):]
        elif key.startswith('THEMES_CSS_'):
            section, name = 'THEMES', key[len('THEMES_'):]
        else:
            section = max((s for s in sections if key.startswith(s + '_')), key=len)
            name = key[len(section) + 1:]
        by_section.setdefault(section, []).append((key, name))
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<SKIN name="Full" author="Tavuro tests" version="1.0" display_name="Every key" '
           'display_image="picture03.bmp" category="test">']
    n = 0
    for section, keys in by_section.items():
        out.append('  <%s>' % section)
        for key, name in keys:
            n += 1
            if key.endswith('COLOR'):
                value = '%02X%02X%02X' % ((n * 37) % 256, (n * 91) % 256, (n * 53) % 256)
            elif key.endswith('IMAGE'):
                value = names[n % len(names)]
            elif key.endswith('FONT'):
                value = ['Arial,9,', 'Arial,10,BOLD', 'Tahoma,8,ITALIC', 'Arial,12,SEMIBOLD'][n % 4]
            elif key.endswith('RECT'):
                value = '%d,%d,%d,%d' % (n % 10, n % 7, 10 + n % 30, 8 + n % 20)
            elif key.endswith('SIZE'):
                value = '16x16'
            elif key.endswith('NUM'):
                value = str(n % 5)
            elif key.endswith('SOUND'):
                value = 'recv.wav'
            elif key.endswith('TEXT'):
                value = 'color: #%06X; font-family: Arial; font-size: 9pt;' % (n * 4099 % 0xFFFFFF)
            else:
                continue
            out.append('    <%s value="%s"/>' % (name, value))
        out.append('  </%s>' % section)
    out.append('  <LAYOUT>')
    for dialog in range(100, 130):
        out.append('    <DIALOG id="%d" max_size="1024x768" min_size="300x200" custom="true">' % dialog)
        out.append('      <LAYER zorder_num="1" rect="0,0,300,200" bg_color="F0F0F4" border_color="C0C0C8"/>')
        out.append('      <LAYER zorder_num="2" rect="0,0,300,24" bg_image="picture01.png" options="WSTRETCH"/>')
        for control in range(8):
            cid = 1000 + control
            out.append('      <CONTROL id="%d" rect="%d,%d,%d,%d" custom="true">' %
                       (cid, 10, 30 + 22 * control, 290, 50 + 22 * control))
            for side, anchor, sizing in (('LEFT', 1, 1), ('TOP', 1, 2), ('RIGHT', 1, 3), ('BOTTOM', 3 + 1, 4)):
                out.append('        <RESIZER side="%s" anchor="%d" control_id="0" sizing="%d"/>' %
                           (side, anchor, sizing))
            out.append('        <TEXT_ANCHOR value="VCENTER,LEFT"/>')
            out.append('        <BACKGROUND_COLOR value="FAFAFA"/>')
            out.append('      </CONTROL>')
        out.append('    </DIALOG>')
    out.append('  </LAYOUT>')
    out.append('  <SMILEYS>')
    for i in range(40):
        out.append('    <ICON tag=":s%d:" image="picture03.bmp"/>' % i)
    out.append('  </SMILEYS>')
    out.append('</SKIN>')
    write(folder + '/skin.xml', ('\n'.join(out) + '\n').encode('utf-8'))


def main():
    solid_skin('Solid', [RED, GREEN, BLUE, YELLOW, CYAN, MAROON, DARKGREEN, NAVY, OLIVE])
    solid_skin('Second', [NAVY, OLIVE, MAROON, DARKGREEN, YELLOW, CYAN, BLUE, GREEN, RED])
    full_skin()


if __name__ == '__main__':
    main()
