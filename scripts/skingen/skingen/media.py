"""Pictures and sounds of a shipped skin: smileys, avatars, logos, the
connecting animation and the message sounds."""

import io
import math
import struct
import wave

from PIL import Image, ImageFont, ImageDraw

from .canvas import Canvas, rgb, mix, flatten
from . import parts

# --- smileys --------------------------------------------------------------------------------

# (code as typed, file name, drawer). No code may contain another one, nor
# occur in the image markup that replaces a code (a path or "border=0").
SMILEYS = [
    (":)", "smile"), (":(", "sad"), (";)", "wink"), (":D", "grin"), (":P", "tongue"), (":O", "surprised"),
    (":|", "neutral"), (":'(", "cry"), ("B)", "cool"), (":*", "kiss"), ("<3", "heart"), (":@", "angry"),
    ("(y)", "thumbsup"), ("(n)", "thumbsdown"), (":S", "confused"), ("XD", "laugh"),
]

FACE, FACE_EDGE, FEATURE = "#FFCC4D", "#E0A526", "#5A3A1E"


def _face(cv):
    cv.circle(9, 9, 8.2, FACE_EDGE)
    cv.circle(9, 9, 7.4, FACE)


def _eyes(cv, left="dot", right="dot"):
    for x, kind in ((6.2, left), (11.8, right)):
        if kind == "dot":
            cv.ellipse(x - 1.0, 5.6, x + 1.0, 8.4, FEATURE)
        elif kind == "wink":
            cv.line([(x - 1.4, 7.2), (x + 1.4, 7.2)], FEATURE, 1.1)
        elif kind == "shut":
            cv.arc(x, 8.0, 1.6, 200, 340, FEATURE, 1.0)
        elif kind == "x":
            cv.line([(x - 1.3, 5.8), (x + 1.3, 8.2)], FEATURE, 1.0)
            cv.line([(x + 1.3, 5.8), (x - 1.3, 8.2)], FEATURE, 1.0)


def smiley(name):
    cv = Canvas(18, 18, ss=8)
    if name == "heart":
        cv.circle(6.0, 7.0, 4.2, "#E5484D")
        cv.circle(12.0, 7.0, 4.2, "#E5484D")
        cv.polygon([(2.0, 8.6), (16.0, 8.6), (9.0, 16.2)], "#E5484D")
        cv.circle(5.4, 5.8, 1.2, "#F59A9D")
        return cv.image()
    if name in ("thumbsup", "thumbsdown"):
        cv2 = Canvas(18, 18, ss=8)
        cv2.rrect(2, 8, 6, 16, 1, "#3B7DDD")
        cv2.rrect(6, 8, 15, 16, 2.5, FACE_EDGE)
        cv2.rrect(7, 9, 14, 15, 2, FACE)
        cv2.polygon([(7, 9), (9.5, 2.5), (11.5, 3.2), (11, 9)], FACE_EDGE)
        cv2.polygon([(7.8, 9), (9.8, 3.6), (10.6, 4.0), (10.2, 9)], FACE)
        img = cv2.image()
        return img if name == "thumbsup" else img.transpose(Image.FLIP_TOP_BOTTOM)
    _face(cv)
    if name == "smile":
        _eyes(cv)
        cv.arc(9, 9.6, 4.2, 25, 155, FEATURE, 1.2)
    elif name == "sad":
        _eyes(cv)
        cv.arc(9, 15.2, 4.0, 215, 325, FEATURE, 1.2)
    elif name == "wink":
        _eyes(cv, "dot", "wink")
        cv.arc(9, 9.6, 4.2, 25, 155, FEATURE, 1.2)
    elif name == "grin":
        _eyes(cv)
        cv.pieslice(9, 10.0, 4.4, 0, 180, FEATURE)
        cv.pieslice(9, 10.0, 3.4, 0, 180, "#FFFFFF")
    elif name == "tongue":
        _eyes(cv)
        cv.line([(5.6, 11.4), (12.4, 11.4)], FEATURE, 1.2)
        cv.ellipse(8.6, 11.0, 12.0, 15.0, "#E86A6E")
    elif name == "surprised":
        _eyes(cv)
        cv.ellipse(7.2, 10.6, 10.8, 14.6, FEATURE)
    elif name == "neutral":
        _eyes(cv)
        cv.line([(5.8, 12.0), (12.2, 12.0)], FEATURE, 1.2)
    elif name == "cry":
        _eyes(cv)
        cv.arc(9, 15.2, 4.0, 215, 325, FEATURE, 1.2)
        cv.polygon([(4.6, 9.2), (3.4, 12.6), (5.8, 12.6)], "#5AA9E6")
        cv.circle(4.6, 12.6, 1.2, "#5AA9E6")
    elif name == "cool":
        cv.rrect(3, 5, 8.4, 9, 1.5, "#2B2F36")
        cv.rrect(9.6, 5, 15, 9, 1.5, "#2B2F36")
        cv.line([(8, 6.2), (10, 6.2)], "#2B2F36", 1.0)
        cv.arc(9, 9.8, 4.0, 25, 155, FEATURE, 1.2)
    elif name == "kiss":
        _eyes(cv, "shut", "shut")
        cv.circle(9.2, 12.4, 1.4, "#D9434A")
        cv.circle(13.6, 11.6, 1.6, "#E5484D")
    elif name == "angry":
        cv.circle(9, 9, 7.4, "#F28B4B")
        _eyes(cv)
        cv.line([(4.4, 4.6), (7.6, 5.8)], FEATURE, 1.2)
        cv.line([(13.6, 4.6), (10.4, 5.8)], FEATURE, 1.2)
        cv.arc(9, 15.2, 4.0, 215, 325, FEATURE, 1.2)
    elif name == "confused":
        _eyes(cv)
        cv.line([(5.6, 12.6), (7.4, 11.4), (9.0, 12.6), (10.6, 11.4), (12.4, 12.6)], FEATURE, 1.1)
    elif name == "laugh":
        _eyes(cv, "x", "x")
        cv.pieslice(9, 10.2, 4.6, 0, 180, FEATURE)
        cv.pieslice(9, 10.2, 3.6, 0, 180, "#E86A6E")
    return cv.image()


# --- avatars --------------------------------------------------------------------------------

AVATAR_SIZE = 96


def _avatar_base(bg, bg2):
    cv = Canvas(AVATAR_SIZE, AVATAR_SIZE, ss=3)
    cv.rect(0, 0, 96, 96, bg)
    cv.circle(78, 14, 34, bg2)
    return cv


def av_cat(cv):
    c = "#5B6673"
    cv.polygon([(24, 40), (30, 14), (46, 32)], c)
    cv.polygon([(72, 40), (66, 14), (50, 32)], c)
    cv.ellipse(20, 26, 76, 80, c)
    for x in (37, 59):
        cv.ellipse(x - 5, 44, x + 5, 56, "#D8F0A8")
        cv.ellipse(x - 2, 46, x + 2, 54, "#2B2F36")
    cv.polygon([(44, 60), (52, 60), (48, 65)], "#F2A7B0")
    for dy in (0, 5):
        cv.line([(30, 62 + dy), (16, 60 + dy * 1.6)], "#E8ECF0", 1.2)
        cv.line([(66, 62 + dy), (80, 60 + dy * 1.6)], "#E8ECF0", 1.2)


def av_fox(cv):
    cv.polygon([(18, 22), (40, 34), (26, 52)], "#E8743B")
    cv.polygon([(78, 22), (56, 34), (70, 52)], "#E8743B")
    cv.polygon([(16, 34), (80, 34), (48, 84)], "#E8743B")
    cv.polygon([(22, 50), (48, 84), (48, 56)], "#FFF3E6")
    cv.polygon([(74, 50), (48, 84), (48, 56)], "#FFF3E6")
    cv.circle(36, 48, 3.5, "#2B2F36")
    cv.circle(60, 48, 3.5, "#2B2F36")
    cv.circle(48, 82, 4.5, "#2B2F36")


def av_owl(cv):
    cv.ellipse(20, 18, 76, 88, "#8B6B4E")
    cv.ellipse(30, 52, 66, 86, "#D9C2A3")
    for x in (36, 60):
        cv.circle(x, 40, 12, "#FFFFFF")
        cv.circle(x, 40, 6, "#2B2F36")
        cv.circle(x + 2, 38, 2, "#FFFFFF")
    cv.polygon([(44, 50), (52, 50), (48, 60)], "#F0A020")
    cv.polygon([(20, 22), (30, 14), (34, 26)], "#8B6B4E")
    cv.polygon([(76, 22), (66, 14), (62, 26)], "#8B6B4E")


def av_bear(cv):
    c = "#9C6B45"
    cv.circle(26, 28, 11, c)
    cv.circle(70, 28, 11, c)
    cv.circle(26, 28, 6, "#D9A47A")
    cv.circle(70, 28, 6, "#D9A47A")
    cv.circle(48, 54, 30, c)
    cv.ellipse(34, 56, 62, 80, "#D9A47A")
    cv.circle(38, 46, 3.5, "#2B2F36")
    cv.circle(58, 46, 3.5, "#2B2F36")
    cv.ellipse(43, 58, 53, 65, "#2B2F36")


def av_robot(cv):
    cv.line([(48, 14), (48, 26)], "#5B6673", 3)
    cv.circle(48, 13, 5, "#E5484D")
    cv.rrect(20, 26, 76, 78, 12, "#B8C4D2")
    cv.rrect(28, 36, 68, 60, 8, "#2B3440")
    cv.circle(39, 48, 5, "#5BE3D0")
    cv.circle(57, 48, 5, "#5BE3D0")
    for x in (34, 44, 54):
        cv.rect(x, 66, x + 7, 71, "#5B6673")


def av_penguin(cv):
    cv.ellipse(22, 16, 74, 92, "#2B3440")
    cv.ellipse(30, 34, 66, 90, "#FFFFFF")
    cv.circle(40, 40, 4, "#2B3440")
    cv.circle(56, 40, 4, "#2B3440")
    cv.polygon([(42, 50), (54, 50), (48, 60)], "#F0A020")


def av_sun(cv):
    for i in range(12):
        a = i * math.pi / 6
        cv.line([(48 + 24 * math.cos(a), 52 + 24 * math.sin(a)), (48 + 36 * math.cos(a), 52 + 36 * math.sin(a))],
                "#F5B833", 5)
    cv.circle(48, 52, 19, "#F5B833")


def av_moon(cv):
    cv.circle(50, 50, 28, "#F3E7B3")
    cv.circle(64, 40, 24, "#2E3A59")
    for (x, y, r) in ((22, 22, 2.5), (74, 72, 2), (30, 76, 1.8), (80, 20, 1.6), (16, 50, 1.5)):
        cv.circle(x, y, r, "#FFFFFF")


def av_mountain(cv):
    cv.polygon([(0, 84), (34, 34), (60, 70), (72, 52), (96, 84)], "#4F6D7A")
    cv.polygon([(34, 34), (26, 46), (34, 44), (42, 48)], "#FFFFFF")
    cv.rect(0, 82, 96, 96, "#3E8E6B")
    cv.circle(70, 26, 8, "#FFE08A")


def av_wave(cv):
    for i, col in enumerate(("#5AA9E6", "#3B7DDD", "#2D66BC")):
        pts = [(x, 50 + i * 14 + 7 * math.sin((x + i * 20) / 12.0)) for x in range(0, 97, 4)]
        cv.polygon(pts + [(96, 96), (0, 96)], col)


def av_leaf(cv):
    cv.ellipse(22, 18, 74, 82, "#4CAF6E")
    cv.polygon([(22, 50), (48, 18), (74, 50), (48, 82)], "#4CAF6E")
    cv.line([(30, 74), (66, 26)], "#DDF3E3", 2.5)
    for t in (0.3, 0.5, 0.7):
        x, y = 30 + 36 * t, 74 - 48 * t
        cv.line([(x, y), (x - 12, y - 6)], "#DDF3E3", 1.6)
        cv.line([(x, y), (x + 6, y + 10)], "#DDF3E3", 1.6)


def av_rocket(cv):
    cv.polygon([(48, 10), (62, 34), (62, 66), (34, 66), (34, 34)], "#E8ECF0")
    cv.polygon([(34, 52), (22, 70), (34, 66)], "#E5484D")
    cv.polygon([(62, 52), (74, 70), (62, 66)], "#E5484D")
    cv.circle(48, 40, 7, "#3B7DDD")
    cv.polygon([(38, 66), (58, 66), (48, 88)], "#F5B833")


AVATARS = [
    ("cat", "#DDE7F3", "#C9D7EA", av_cat), ("fox", "#FCE8D8", "#F8D9C0", av_fox),
    ("owl", "#E8F0D8", "#D8E6BF", av_owl), ("bear", "#F3E6D8", "#E9D4BE", av_bear),
    ("robot", "#E3E8EE", "#D2DAE3", av_robot), ("penguin", "#D8EEF6", "#C3E3F0", av_penguin),
    ("sun", "#FFF4D6", "#FDE9B0", av_sun), ("moon", "#2E3A59", "#36446A", av_moon),
    ("mountain", "#D6EAF8", "#C4E0F4", av_mountain), ("wave", "#E0F2FB", "#CDE9F7", av_wave),
    ("leaf", "#E6F5EA", "#D3EDD9", av_leaf), ("rocket", "#26324A", "#2E3C57", av_rocket),
]


def avatar(entry):
    name, bg, bg2, fn = entry
    cv = _avatar_base(bg, bg2)
    fn(cv)
    return cv.image().convert("RGB")


# --- logos --------------------------------------------------------------------------------------

FONT_CANDIDATES = [
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
]


def _font(px):
    for path in FONT_CANDIDATES:
        try:
            return ImageFont.truetype(path, px)
        except OSError:
            continue
    return ImageFont.load_default()


def wordmark(t, w, h, text, sub=None):
    """The mark and the product name on a transparent ground; the text is
    made smaller until it fits the width."""
    ss = 3
    img = Image.new("RGBA", (w * ss, h * ss), (0, 0, 0, 0))
    mark = parts.logo_mark(h - 8, t.accent, ss=4).resize(((h - 8) * ss, (h - 8) * ss), Image.LANCZOS)
    img.paste(mark, (2 * ss, 4 * ss), mark)
    d = ImageDraw.Draw(img)
    x = (h + 2) * ss
    scale = 1.0
    while True:
        font, f2 = _font(int(h * 0.5 * scale * ss)), _font(int(h * 0.3 * scale * ss))
        tw = d.textlength(text, font=font)
        total = tw + (6 * ss + d.textlength(sub, font=f2) if sub else 0)
        if x + total <= (w - 2) * ss or scale < 0.5:
            break
        scale -= 0.05
    base = int(h * 0.5 * ss + h * 0.5 * scale * 0.36 * ss)
    d.text((x, base), text, font=font, fill=rgb(t.title) + (255,), anchor="ls")
    if sub:
        d.text((x + tw + 6 * ss, base), sub, font=f2, fill=rgb(t.accent) + (255,), anchor="ls")
    return img.resize((w, h), Image.LANCZOS)


def about_logo(t):
    return flatten(wordmark(t, 240, 64, "Tavuro", "messenger"), t.surface)


def wallet_logo(t):
    return wordmark(t, 150, 36, "Tavuro", "wallet")


# --- connecting animation ---------------------------------------------------------------------

def loader_frames(t, size=32, count=12):
    frames = []
    for f in range(count):
        cv = Canvas(size, size, ss=4)
        cv.rect(0, 0, size, size, t.surface)
        for i in range(count):
            a = 2 * math.pi * i / count - math.pi / 2
            age = (f - i) % count
            k = max(0.0, 1.0 - age / 7.0)
            col = mix(t.separator, t.accent, k)
            r = 1.7 + 1.0 * k
            cv.circle(size / 2 + 11 * math.cos(a), size / 2 + 11 * math.sin(a), r, col + (255,))
        frames.append(cv.image().convert("RGB"))
    return frames


def save_loader(t, path):
    frames = loader_frames(t)
    pal = [f.convert("P", palette=Image.ADAPTIVE, colors=64) for f in frames]
    pal[0].save(path, save_all=True, append_images=pal[1:], duration=80, loop=0, disposal=1, optimize=False)


# --- sounds ---------------------------------------------------------------------------------------

RATE = 22050


def _tone(freq, dur, bright, start=0.0, amp=0.5):
    """A soft bell: a sine with one overtone and an exponential decay."""
    n = int(dur * RATE)
    out = []
    for i in range(n):
        tt = i / RATE
        env = math.exp(-tt * 7.0) * min(1.0, tt * 400.0)
        v = math.sin(2 * math.pi * freq * tt) + bright * math.sin(2 * math.pi * freq * 2.0 * tt) * math.exp(-tt * 12)
        out.append(amp * env * v / (1 + bright))
    return int(start * RATE), out


def _mix_tones(tones, dur):
    buf = [0.0] * int(dur * RATE)
    for offset, samples in tones:
        for i, v in enumerate(samples):
            if offset + i < len(buf):
                buf[offset + i] += v
    fade = int(0.02 * RATE)
    for i in range(fade):
        buf[-1 - i] *= i / fade
    return buf


def _wav_bytes(buf):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in buf)
    bio = io.BytesIO()
    with wave.open(bio, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)
    return bio.getvalue()


def sound(t, kind):
    """receive: two rising bell notes; send: a short soft tick; online: a
    gentle three-note arpeggio."""
    f, b = t.chime_base, t.chime_bright
    if kind == "receive":
        buf = _mix_tones([_tone(f, 0.5, b, 0.0, 0.45), _tone(f * 1.335, 0.5, b, 0.11, 0.45)], 0.6)
    elif kind == "send":
        buf = _mix_tones([_tone(f * 1.5, 0.16, b * 0.5, 0.0, 0.35)], 0.18)
    else:
        buf = _mix_tones([_tone(f * 0.75, 0.45, b, 0.0, 0.35), _tone(f * 0.945, 0.45, b, 0.09, 0.35),
                          _tone(f * 1.125, 0.5, b, 0.18, 0.35)], 0.7)
    return _wav_bytes(buf)
