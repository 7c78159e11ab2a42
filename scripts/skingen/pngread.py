"""A small PNG, GIF and WAV reader on the standard library alone, so the asset
check runs where no imaging library is installed. PNG: every chunk's CRC,
the header, the compressed data and the five row filters are checked and
the pixels returned as RGBA tuples. Pictures beyond a size limit are refused
before any pixel memory is taken."""

import struct
import wave
import zlib

MAX_PIXELS = 4096 * 4096


class BadImage(Exception):
    pass


class Png:
    def __init__(self, width, height, color_type, has_alpha, pixels):
        self.width, self.height = width, height
        self.color_type = color_type
        self.has_alpha = has_alpha      # an alpha channel or a transparency chunk
        self.pixels = pixels            # rows of (r, g, b, a)

    @property
    def size(self):
        return self.width, self.height

    def pixel(self, x, y):
        return self.pixels[y][x]


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise BadImage("not a PNG signature")
    pos, ihdr, idat, plte, trns = 8, None, [], None, None
    while True:
        if pos + 8 > len(data):
            raise BadImage("file ends inside a chunk header")
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = data[pos + 8 + length:pos + 12 + length]
        if len(body) != length or len(crc) != 4:
            raise BadImage("file ends inside chunk %r" % kind)
        if struct.unpack(">I", crc)[0] != zlib.crc32(kind + body) & 0xFFFFFFFF:
            raise BadImage("bad CRC in chunk %r" % kind)
        pos += 12 + length
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            plte = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if not ihdr:
        raise BadImage("no header")
    w, h, depth, ctype, comp, filt, interlace = ihdr
    if w == 0 or h == 0 or w * h > MAX_PIXELS:
        raise BadImage("unreasonable size %d x %d" % (w, h))
    if depth != 8 or ctype not in (0, 2, 3, 4, 6) or interlace != 0 or comp or filt:
        raise BadImage("unsupported form (depth %d, colour type %d, interlace %d)" % (depth, ctype, interlace))
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    stride = w * channels
    expect = h * (stride + 1)
    try:
        raw = zlib.decompressobj().decompress(b"".join(idat), expect + 1)
    except zlib.error as e:
        raise BadImage("bad image data: %s" % e)
    if len(raw) != expect:
        raise BadImage("image data holds %d bytes, %d expected" % (len(raw), expect))
    rows, prev = [], bytearray(stride)
    for y in range(h):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if ft == 1:
                line[i] = (line[i] + a) & 255
            elif ft == 2:
                line[i] = (line[i] + b) & 255
            elif ft == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ft == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
            elif ft != 0:
                raise BadImage("bad row filter %d" % ft)
        rows.append(line)
        prev = line
    pixels = []
    for line in rows:
        if ctype == 6:
            pixels.append([tuple(line[i:i + 4]) for i in range(0, stride, 4)])
        elif ctype == 2:
            pixels.append([tuple(line[i:i + 3]) + (255,) for i in range(0, stride, 3)])
        elif ctype == 0:
            pixels.append([(v, v, v, 255) for v in line])
        elif ctype == 4:
            pixels.append([(line[i], line[i], line[i], line[i + 1]) for i in range(0, stride, 2)])
        else:
            if plte is None:
                raise BadImage("palette image without a palette")
            out = []
            for v in line:
                if 3 * v + 3 > len(plte):
                    raise BadImage("palette index out of range")
                alpha = trns[v] if trns and v < len(trns) else 255
                out.append(tuple(plte[3 * v:3 * v + 3]) + (alpha,))
            pixels.append(out)
    return Png(w, h, ctype, ctype in (4, 6) or trns is not None, pixels)


def read_gif_frames(path):
    """The number of image frames of a GIF file (its blocks are walked)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:6] not in (b"GIF87a", b"GIF89a"):
        raise BadImage("not a GIF signature")
    flags = data[10]
    pos = 13 + (3 * (2 << (flags & 7)) if flags & 0x80 else 0)
    frames = 0

    def skip_sub_blocks(p):
        while True:
            if p >= len(data):
                raise BadImage("file ends inside a block")
            n = data[p]
            p += 1
            if n == 0:
                return p
            p += n
    while pos < len(data):
        b = data[pos]
        if b == 0x3B:
            return frames
        if b == 0x21:
            pos = skip_sub_blocks(pos + 2)
        elif b == 0x2C:
            frames += 1
            lflags = data[pos + 9]
            pos += 10 + (3 * (2 << (lflags & 7)) if lflags & 0x80 else 0)
            pos = skip_sub_blocks(pos + 1)
        else:
            raise BadImage("unknown block 0x%02x" % b)
    raise BadImage("no trailer")


def read_wav(path):
    """(channels, sample width, rate, seconds) of a PCM WAV file."""
    try:
        with wave.open(path, "rb") as w:
            return w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes() / float(w.getframerate())
    except (wave.Error, EOFError) as e:
        raise BadImage("not a PCM WAV file: %s" % e)


def write_png(path, width, height, pixel, alpha=False):
    """Writes a small 8-bit RGB or RGBA PNG whose pixel (x, y) is
    pixel(x, y); used by the check's own tests to make fixtures."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(bytes(pixel(x, y)[:4 if alpha else 3]) for x in range(width))
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
