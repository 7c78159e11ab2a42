"""Small glyph icons: the sixteen default button images, the presence
images, menu marks, archive marks and the bigger toolbar glyphs. Each glyph
is drawn on a 16-unit grid and can be made at any multiple of 16 pixels."""

import math

from .canvas import Canvas, rgba


def _ln(cv, s, pts, c, w):
    cv.line([(x * s, y * s) for x, y in pts], c, w * s)


def g_ok(cv, s, c):
    _ln(cv, s, [(3.2, 8.4), (6.6, 11.6), (12.8, 4.6)], c, 1.9)


def g_cancel(cv, s, c):
    _ln(cv, s, [(4, 4), (12, 12)], c, 1.8)
    _ln(cv, s, [(12, 4), (4, 12)], c, 1.8)


def g_close(cv, s, c):
    cv.ring(8 * s, 8 * s, 6.6 * s, 1.4 * s, c)
    _ln(cv, s, [(5.7, 5.7), (10.3, 10.3)], c, 1.5)
    _ln(cv, s, [(10.3, 5.7), (5.7, 10.3)], c, 1.5)


def g_clear(cv, s, c):
    # a backspace key: a tag pointing left with a cross inside
    pts = [(1.5, 8), (5.5, 3.5), (14.5, 3.5), (14.5, 12.5), (5.5, 12.5), (1.5, 8)]
    _ln(cv, s, pts, c, 1.3)
    _ln(cv, s, [(7.8, 6), (11.6, 10)], c, 1.3)
    _ln(cv, s, [(11.6, 6), (7.8, 10)], c, 1.3)


def g_update(cv, s, c):
    cv.arc(8 * s, 8 * s, 5.3 * s, 200, 470, c, 1.7 * s)
    cv.polygon([(x * s, y * s) for x, y in [(10.2, 1.2), (14.2, 3.4), (10.6, 6.2)]], c)


def g_reply(cv, s, c):
    cv.polygon([(x * s, y * s) for x, y in [(1.5, 7.0), (6.5, 2.5), (6.5, 11.5)]], c)
    cv.arc(11 * s, 13.5 * s, 6.5 * s, 180, 270, c, 1.8 * s)
    _ln(cv, s, [(6.0, 7.0), (11.0, 7.0)], c, 1.8)
    cv.arc(11 * s, 12.0 * s, 5.0 * s, 270, 360, c, 1.8 * s)


def g_forward(cv, s, c):
    cv.polygon([(x * s, y * s) for x, y in [(14.5, 7.0), (9.5, 2.5), (9.5, 11.5)]], c)
    _ln(cv, s, [(10.0, 7.0), (5.0, 7.0)], c, 1.8)
    cv.arc(5 * s, 12.0 * s, 5.0 * s, 180, 270, c, 1.8 * s)


def g_clearall(cv, s, c):
    _ln(cv, s, [(2.5, 4.2), (13.5, 4.2)], c, 1.5)
    _ln(cv, s, [(6.2, 4.0), (6.6, 2.2), (9.4, 2.2), (9.8, 4.0)], c, 1.3)
    _ln(cv, s, [(4.0, 5.5), (4.8, 14.0), (11.2, 14.0), (12.0, 5.5)], c, 1.4)
    _ln(cv, s, [(6.8, 7.0), (7.0, 12.0)], c, 1.1)
    _ln(cv, s, [(9.2, 7.0), (9.0, 12.0)], c, 1.1)


def g_search(cv, s, c):
    cv.ring(6.8 * s, 6.8 * s, 4.6 * s, 1.7 * s, c)
    _ln(cv, s, [(10.2, 10.2), (14.0, 14.0)], c, 2.0)


def g_send(cv, s, c):
    cv.polygon([(x * s, y * s) for x, y in [(1.5, 7.2), (14.6, 1.6), (9.6, 14.4), (7.4, 9.0)]], c)


def g_save(cv, s, c):
    _ln(cv, s, [(8, 1.8), (8, 9.6)], c, 1.8)
    cv.polygon([(x * s, y * s) for x, y in [(4.4, 6.8), (11.6, 6.8), (8, 10.8)]], c)
    _ln(cv, s, [(2.2, 9.8), (2.2, 13.6), (13.8, 13.6), (13.8, 9.8)], c, 1.6)


def g_sendgroup(cv, s, c):
    cv.circle(5.6 * s, 5.2 * s, 2.4 * s, c)
    cv.pieslice(5.6 * s, 14.6 * s, 5.0 * s, 180, 360, c)
    cv.circle(11.4 * s, 5.8 * s, 2.0 * s, c)
    cv.pieslice(11.6 * s, 14.6 * s, 4.2 * s, 180, 360, c)


def g_sendpicture(cv, s, c):
    _ln(cv, s, [(1.8, 3.0), (14.2, 3.0), (14.2, 13.0), (1.8, 13.0), (1.8, 3.0)], c, 1.4)
    cv.polygon([(x * s, y * s) for x, y in [(3.0, 12.0), (6.5, 7.2), (9.0, 10.0), (10.6, 8.4), (13.0, 12.0)]], c)
    cv.circle(10.8 * s, 5.8 * s, 1.2 * s, c)


def g_browse(cv, s, c):
    cv.polygon([(x * s, y * s) for x, y in [(1.5, 3.0), (6.0, 3.0), (7.5, 4.6), (14.5, 4.6), (14.5, 13.2),
                                            (1.5, 13.2)]], c)


def g_signin(cv, s, c):
    _ln(cv, s, [(9.5, 2.2), (13.6, 2.2), (13.6, 13.8), (9.5, 13.8)], c, 1.6)
    _ln(cv, s, [(1.8, 8.0), (9.2, 8.0)], c, 1.8)
    cv.polygon([(x * s, y * s) for x, y in [(6.6, 4.2), (11.0, 8.0), (6.6, 11.8)]], c)


def g_archive(cv, s, c):
    _ln(cv, s, [(1.8, 2.8), (14.2, 2.8), (14.2, 5.6), (1.8, 5.6), (1.8, 2.8)], c, 1.4)
    _ln(cv, s, [(2.8, 5.8), (2.8, 13.4), (13.2, 13.4), (13.2, 5.8)], c, 1.4)
    _ln(cv, s, [(6.2, 8.4), (9.8, 8.4)], c, 1.6)


# The default button images in their index order.
DEFAULT_IMAGES = [
    ("OK", g_ok), ("CANCEL", g_cancel), ("CLOSE", g_close), ("CLEAR", g_clear), ("UPDATE", g_update),
    ("REPLY", g_reply), ("FORWARD", g_forward), ("CLEARALL", g_clearall), ("SEARCH", g_search),
    ("SEND", g_send), ("SAVE", g_save), ("SENDGROUP", g_sendgroup), ("SENDPICTURE", g_sendpicture),
    ("BROWSE", g_browse), ("SIGNIN", g_signin), ("ARCHIVE", g_archive),
]


def glyph(fn, color, size=16):
    s = size / 16.0
    cv = Canvas(size, size, ss=8 if size <= 16 else 4)
    fn(cv, s, rgba(color) if isinstance(color, str) else color)
    return cv.image()


# --- presence images --------------------------------------------------------

def state_icon(kind, t):
    cv = Canvas(16, 16, ss=8)
    white = "#FFFFFF"
    ring = "#FFFFFF" if not t.dark else "#FFFFFF"
    if kind == "available":
        cv.circle(8, 8, 6.5, ring)
        cv.circle(8, 8, 5.5, t.st_available)
        _ln(cv, 1, [(5.3, 8.2), (7.3, 10.1), (10.8, 6.2)], white, 1.5)
    elif kind == "mobile":
        cv.rrect(4, 1, 12, 15, 2, t.st_available)
        cv.rrect(5, 3, 11, 12, 1, white)
        cv.circle(8, 13.5, 0.8, white)
    elif kind == "busy":
        cv.circle(8, 8, 6.5, ring)
        cv.circle(8, 8, 5.5, t.st_busy)
        _ln(cv, 1, [(5.2, 8), (10.8, 8)], white, 1.8)
    elif kind == "away":
        cv.circle(8, 8, 6.5, ring)
        cv.circle(8, 8, 5.5, t.st_away)
        _ln(cv, 1, [(8, 4.8), (8, 8.3), (10.4, 9.6)], white, 1.4)
    elif kind == "idle":
        cv.circle(8, 8, 6.5, ring)
        cv.circle(8, 8, 5.5, t.st_idle)
        # a crescent moon
        cv.circle(8.6, 7.6, 3.2, white)
        cv.circle(10.2, 6.4, 2.8, t.st_idle)
    elif kind == "offline":
        cv.circle(8, 8, 6.5, ring)
        cv.ring(8, 8, 5.0, 1.6, t.st_offline)
    return cv.image()


STATES = ["available", "mobile", "busy", "away", "idle", "offline"]


# --- marks ---------------------------------------------------------------------

def check_mark(color):
    return glyph(g_ok, color)


def bullet_mark(color):
    cv = Canvas(16, 16, ss=8)
    cv.circle(8, 8, 3, color)
    return cv.image()


def archive_mark(kind, t):
    cv = Canvas(16, 16, ss=8)
    if kind == "sent":
        _ln(cv, 1, [(4, 12), (12, 4)], t.accent, 1.8)
        _ln(cv, 1, [(6.5, 4), (12, 4), (12, 9.5)], t.accent, 1.8)
    elif kind == "rcvd":
        _ln(cv, 1, [(12, 4), (4, 12)], t.st_available, 1.8)
        _ln(cv, 1, [(4, 6.5), (4, 12), (9.5, 12)], t.st_available, 1.8)
    else:  # header: a small envelope
        _ln(cv, 1, [(2, 4), (14, 4), (14, 12), (2, 12), (2, 4)], t.glyph, 1.3)
        _ln(cv, 1, [(2.4, 4.6), (8, 8.8), (13.6, 4.6)], t.glyph, 1.3)
    return cv.image()


# --- toolbar glyphs (drawn at 24 px inside 32 px cells) ------------------------------

def t_add_buddy(cv, s, c):
    cv.circle(6.2 * s, 5.2 * s, 2.9 * s, c)
    cv.pieslice(6.2 * s, 15.4 * s, 5.6 * s, 180, 360, c)
    _ln(cv, s, [(12.6, 4.2), (12.6, 9.8)], c, 1.6)
    _ln(cv, s, [(9.8, 7.0), (15.4, 7.0)], c, 1.6)


def t_send_to(cv, s, c):
    cv.rrect(3.5 * s, 1.0 * s, 10.5 * s, 15.0 * s, 1.6 * s, c)
    cv.rrect(4.7 * s, 2.8 * s, 9.3 * s, 12.0 * s, 0.6 * s, (0, 0, 0, 0))
    _ln(cv, s, [(11.6, 6.4), (15.2, 6.4)], c, 1.4)
    cv.polygon([(x * s, y * s) for x, y in [(13.8, 4.4), (15.8, 6.4), (13.8, 8.4)]], c)


def t_services(cv, s, c):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 7.0 if i % 2 == 0 else 3.0
        pts.append((8 * s + r * s * math.cos(a), 8.6 * s + r * s * math.sin(a)))
    cv.polygon(pts, c)


def t_pc(cv, s, c):
    _ln(cv, s, [(1.8, 2.6), (14.2, 2.6), (14.2, 10.6), (1.8, 10.6), (1.8, 2.6)], c, 1.4)
    _ln(cv, s, [(8, 10.8), (8, 13.4)], c, 1.5)
    _ln(cv, s, [(4.8, 13.6), (11.2, 13.6)], c, 1.5)


def t_mobile(cv, s, c):
    _ln(cv, s, [(4.6, 1.6), (11.4, 1.6), (11.4, 14.4), (4.6, 14.4), (4.6, 1.6)], c, 1.4)
    cv.circle(8 * s, 12.2 * s, 0.9 * s, c)


def t_smiley(cv, s, c):
    cv.ring(8 * s, 8 * s, 6.6 * s, 1.4 * s, c)
    cv.circle(5.8 * s, 6.4 * s, 1.0 * s, c)
    cv.circle(10.2 * s, 6.4 * s, 1.0 * s, c)
    cv.arc(8 * s, 8.2 * s, 3.8 * s, 25, 155, c, 1.4 * s)


TOOLBAR_GLYPHS = [
    ("add-buddy", t_add_buddy), ("send-to", t_send_to), ("services", t_services), ("send", g_send),
    ("pc", t_pc), ("mobile", t_mobile), ("smiley", t_smiley), ("search", g_search), ("archive", g_archive),
]
