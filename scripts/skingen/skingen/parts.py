"""The chrome and control images of a shipped skin, each with the piece
rectangles the skin names for it. Geometry follows how the engine draws:

- Frame: composed by plain copies (top-centre tiled, sides and bottom
  stretched, corners at their own size); magenta pixels of the composite are
  cut out of the window region, which rounds the corners. The caption is the
  height of the top-left piece; the visible side and bottom border is the
  frame width the window style gives (4 pixels under Wine), so the side and
  bottom pieces are that wide and the bottom radius fits in it.
- Client area: the inner image's centre is stretched over the client area,
  its top row is the line under the caption or menu bar. No magenta here, or
  the window region would get holes.
- Menu bar: plain copies, no magenta; an item's piece is stretched over the
  item and its two halves copied at the ends, so the pill's ends are short.
- Caption buttons: a grid of cells, column = button (minimize, maximize,
  close, restore), row = state (normal, hover, pressed, disabled), copied
  with magenta transparent.
- Buttons, check boxes, list rows, toolbar cells: three-slice pieces (each
  half a cap, the middle column stretched) drawn with per-pixel alpha. They
  are not stretched vertically, so each strip is as high as its control."""

from PIL import Image

from .canvas import Canvas, Sheet, keyed, rgb, mix, flatten, MAGENTA
from . import icons

# Frame geometry (pixels).
CAPTION_H = 30      # caption band height = bottom of the top-left piece
CORNER_W = 10
TOPMID_W = 16
SIDE_W = 4          # visible frame width under Wine (SM_CXFRAME, capped at 4)
BOTTOM_H = 4
RADIUS_TOP = 8
RADIUS_BOTTOM = 4
MATTE_DESKTOP = "#8C939B"   # what antialiased outer edges are blended against

CAPBTN = (24, 20)   # caption button cell
BUTTON_H = 23       # push buttons: 14 dialog units of the Tahoma 8 dialog font
ROW_H = 24          # button-list rows
MENUBAR_H = 22
CHECK = 13          # check box and radio cell
TOOLBAR_CELL = 32
SEARCH_H = 24
COMBO_ARROW = (17, 18)


def _window_shape(w, h, rt, rb, border, fill):
    """A window outline: radius rt at the top corners, rb at the bottom."""
    tall = h + 2 * (rt + rb)
    top = Canvas(w, tall)
    top.rrect_border(0, 0, w, tall, rt, border, fill)
    bottom = Canvas(w, tall)
    bottom.rrect_border(0, 0, w, tall, rb, border, fill)
    a, b = top.image(), bottom.image()
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    split = h // 2
    out.paste(a.crop((0, 0, w, split)), (0, 0))
    out.paste(b.crop((0, tall - (h - split), w, tall)), (0, split))
    return out


def frame(t):
    """WINDOW_IMAGE: active pieces on top, inactive pieces below."""
    w = 2 * CORNER_W + TOPMID_W
    h = CAPTION_H + 1 + BOTTOM_H
    gap = 2
    out = Image.new("RGB", (w, 2 * h + gap), MAGENTA)
    rects = {}
    for i, (state, border) in enumerate((("A", t.border_active), ("I", t.border_inactive))):
        shape = _window_shape(w, h, RADIUS_TOP, RADIUS_BOTTOM, border, t.chrome)
        oy = i * (h + gap)
        out.paste(keyed(shape, MATTE_DESKTOP), (0, oy))
        x1, x2 = CORNER_W, CORNER_W + TOPMID_W
        rects[state + "TL"] = (0, oy, x1, oy + CAPTION_H)
        rects[state + "TC"] = (x1, oy, x2, oy + CAPTION_H)
        rects[state + "TR"] = (x2, oy, w, oy + CAPTION_H)
        rects[state + "SL"] = (0, oy + CAPTION_H, SIDE_W, oy + CAPTION_H + 1)
        rects[state + "SR"] = (w - SIDE_W, oy + CAPTION_H, w, oy + CAPTION_H + 1)
        rects[state + "BL"] = (0, oy + CAPTION_H + 1, x1, oy + h)
        rects[state + "BC"] = (x1, oy + CAPTION_H + 1, x2, oy + h)
        rects[state + "BR"] = (x2, oy + CAPTION_H + 1, w, oy + h)
    return out, rects


def inner(t):
    """WINDOW_INNER_IMAGE: the client background, with the separator line on
    its top row. Active and inactive share the pieces."""
    img = Image.new("RGB", (7, 7), rgb(t.surface))
    for x in range(7):
        img.putpixel((x, 0), rgb(t.separator))
    p = {"TL": (0, 0, 3, 3), "TC": (3, 0, 4, 3), "TR": (4, 0, 7, 3), "SL": (0, 3, 3, 4), "C": (3, 3, 4, 4),
         "SR": (4, 3, 7, 4), "BL": (0, 4, 3, 7), "BC": (3, 4, 4, 7), "BR": (4, 4, 7, 7)}
    return img, p


def caption_buttons(t):
    """WINDOW_MINMAX_IMAGE: 4 columns (minimize, maximize, close, restore) by
    4 rows (normal, hover, pressed, disabled)."""
    cw, ch = CAPBTN
    out = Image.new("RGB", (4 * cw, 4 * ch), MAGENTA)
    for col in range(4):
        for row in range(4):
            cv = Canvas(cw, ch, ss=8)
            glyph = t.caption_glyph if row != 3 else mix(t.caption_glyph, t.chrome, 0.6)
            if row in (1, 2):
                if col == 2:
                    bg = t.close_hover if row == 1 else t.close_press
                    glyph = "#FFFFFF"
                else:
                    bg = t.caption_btn_hover if row == 1 else t.caption_btn_press
                cv.rrect(0, 0, cw, ch, 4, bg)
            cx, cy = cw / 2.0, ch / 2.0
            if col == 0:
                cv.line([(cx - 5, cy + 0.5), (cx + 5, cy + 0.5)], glyph, 1.2)
            elif col == 1:
                cv.rrect(int(cx - 5), int(cy - 5), int(cx + 5), int(cy + 5), 1, glyph)
                cv.rrect(int(cx - 4), int(cy - 4), int(cx + 4), int(cy + 4), 0,
                         (0, 0, 0, 0) if row in (0, 3) else _col(bg))
            elif col == 2:
                cv.line([(cx - 4.5, cy - 4.5), (cx + 4.5, cy + 4.5)], glyph, 1.3)
                cv.line([(cx + 4.5, cy - 4.5), (cx - 4.5, cy + 4.5)], glyph, 1.3)
            else:
                hole = (0, 0, 0, 0) if row in (0, 3) else _col(bg)
                cv.rrect(int(cx - 3), int(cy - 5), int(cx + 5), int(cy + 3), 1, glyph)
                cv.rrect(int(cx - 2), int(cy - 4), int(cx + 4), int(cy + 2), 0, hole)
                cv.rrect(int(cx - 5), int(cy - 3), int(cx + 3), int(cy + 5), 1, hole)
                cv.rrect(int(cx - 5), int(cy - 3), int(cx + 3), int(cy + 5), 1, glyph)
                cv.rrect(int(cx - 4), int(cy - 2), int(cx + 2), int(cy + 4), 0, hole)
            out.paste(keyed(cv.image(), t.chrome), (col * cw, row * ch))
    return out


def _col(c):
    return rgb(c) + (255,) if isinstance(c, str) else c


def caption_icon(t):
    """WINDOW_ICON_IMAGE: the application mark, 16 x 16, keyed on the caption."""
    return keyed(logo_mark(16, t.accent), t.chrome)


def logo_mark(size, color, ss=8):
    """The Tavuro mark: a rounded speech bubble holding a 't'."""
    cv = Canvas(size, size, ss=ss)
    s = size / 16.0
    cv.rrect(0.8 * s, 1.2 * s, 15.2 * s, 12.6 * s, 4.0 * s, color)
    cv.polygon([(3.6 * s, 11.0 * s), (3.2 * s, 15.2 * s), (7.8 * s, 11.8 * s)], color)
    white = (255, 255, 255, 255)
    cv.line([(8.0 * s, 3.4 * s), (8.0 * s, 9.0 * s), (8.6 * s, 9.9 * s), (10.6 * s, 9.9 * s)], white, 1.7 * s)
    cv.line([(5.6 * s, 5.6 * s), (10.6 * s, 5.6 * s)], white, 1.6 * s)
    return cv.image()


def menubar(t):
    """WINDOW_MENUBAR_IMAGE and its rectangles."""
    h = MENUBAR_H
    sheet = Sheet("RGB", rgb(t.chrome))
    plain = Image.new("RGB", (24, h), rgb(t.chrome))
    sheet.add("NORMAL", plain, 0, 0)
    for name, color, x in (("HOVER", t.accent_tint if not t.dark else t.caption_btn_hover, 24),
                           ("PRESS", t.accent_tint2 if not t.dark else t.caption_btn_press, 48)):
        cv = Canvas(24, h)
        cv.rect(0, 0, 24, h, t.chrome)
        cv.rrect(0, 2, 24, h - 2, 3, color)
        sheet.add(name, cv.image().convert("RGB"), x, 0)
    sheet.add("BACK_LEFT", Image.new("RGB", (4, h), rgb(t.chrome)), 72, 0)
    sheet.add("BACK_CENTER", Image.new("RGB", (8, h), rgb(t.chrome)), 76, 0)
    sheet.add("BACK_RIGHT", Image.new("RGB", (4, h), rgb(t.chrome)), 84, 0)
    img = sheet.build()
    rects = dict(sheet.rects)
    rects["BAR"] = (72, 0, 88, h)
    rects["SELECT"] = rects["PRESS"]
    return img, rects


def _strip(states, w, h, horizontal=True):
    """Lays out per-state RGBA pieces (normal, hover, press, disabled)."""
    sheet = Sheet()
    for i, (name, img) in enumerate(states):
        sheet.add(name, img, i * w if horizontal else 0, 0 if horizontal else i * h)
    return sheet.build(), sheet.rects


def push_button(t):
    """BUTTON_IMAGE: 4 states of 16 x 23, side by side."""
    w, h = 16, BUTTON_H
    looks = (("NORMAL", t.ctl_border, t.btn_fill, t.btn_fill2),
             ("HOVER", t.accent, t.btn_hover, t.btn_hover),
             ("PRESS", t.accent_dark, t.btn_press, t.btn_press),
             ("DISABLED", t.ctl_border_disabled, t.btn_disabled, t.btn_disabled))
    states = []
    for name, border, fill, fill2 in looks:
        cv = Canvas(w, h)
        cv.rrect(0, 0, w, h, 4, border)
        cv.rrect(1, 1, w - 1, h - 1, 3, fill)
        cv.rrect(1, h // 2, w - 1, h - 1, 3, fill2)
        cv.rect(1, h // 2, w - 1, h // 2 + 3, fill2)
        states.append((name, cv.image()))
    return _strip(states, w, h)


def check_box(t, radio=False):
    """CHECKBOX_IMAGE (3 cells: unchecked, checked, mixed) or RADIOBUTTON_IMAGE
    (2 cells: unchecked, checked); states stacked, normal first."""
    n = 2 if radio else 3
    c = CHECK
    looks = (("NORMAL", t.check_border, t.check_fill, t.accent),
             ("HOVER", t.accent, t.check_fill if not t.dark else "#242930", t.accent),
             ("PRESS", t.accent_dark, t.accent_tint if not t.dark else "#23403D", t.accent_dark),
             ("DISABLED", t.ctl_border_disabled, t.btn_disabled, t.ctl_border_disabled))
    sheet = Sheet()
    for row, (name, border, fill, on) in enumerate(looks):
        strip = Image.new("RGBA", (n * c, c), (0, 0, 0, 0))
        for cell in range(n):
            cv = Canvas(c, c, ss=8)
            if radio:
                if cell == 0:
                    cv.circle(6.5, 6.5, 6.5, border)
                    cv.circle(6.5, 6.5, 5.5, fill)
                else:
                    cv.circle(6.5, 6.5, 6.5, on)
                    cv.circle(6.5, 6.5, 5.5, on)
                    cv.circle(6.5, 6.5, 2.5, "#FFFFFF" if name != "DISABLED" else t.btn_disabled)
            else:
                if cell == 0:
                    cv.rrect_border(0, 0, c, c, 3, border, fill)
                else:
                    cv.rrect(0, 0, c, c, 3, on)
                    mark = "#FFFFFF" if name != "DISABLED" else t.btn_disabled
                    if cell == 1:
                        cv.line([(3.2, 6.8), (5.6, 9.2), (9.9, 4.2)], mark, 1.7)
                    else:
                        cv.line([(3.5, 6.5), (9.5, 6.5)], mark, 1.8)
            strip.paste(cv.image(), (cell * c, 0))
        sheet.add(name, strip, 0, row * c)
    return sheet.build(), sheet.rects


def list_rows(t, selected_bar=True):
    """Button-list row backgrounds: normal (clear), hover, selected, disabled;
    16 x 24 each, side by side. Row height is the normal piece's bottom."""
    w, h = 16, ROW_H
    states = []
    for name in ("NORMAL", "HOVER", "PRESS", "DISABLED"):
        cv = Canvas(w, h)
        if name == "HOVER":
            cv.rrect(1, 1, w - 1, h - 1, 4, t.row_hover)
        elif name == "PRESS":
            cv.rrect(1, 1, w - 1, h - 1, 4, t.row_select)
            if selected_bar:
                cv.rrect(1, 4, 4, h - 4, 1.5, t.accent)
        states.append((name, cv.image()))
    return _strip(states, w, h)


def list_background(t):
    """LISTBTNCTRL_BACKGROUND_IMAGE (nine-slice, keyed): a flat surface."""
    return Image.new("RGB", (9, 9), rgb(t.surface))


def toolbar_background(t):
    """TOOLBAR_BACKGROUND_IMAGE: clear, with a hairline on its top row, so it
    suits a bar of any height."""
    cv = Canvas(32, 40, ss=1)
    cv.rect(0, 0, 32, 1, t.separator)
    return cv.image()


def toolbar_cells(t):
    """TOOLBAR_BUTTON_BG_IMAGE: 4 states of 32 x 32."""
    n = TOOLBAR_CELL
    states = []
    for name, color in (("NORMAL", None), ("HOVER", t.caption_btn_hover if t.dark else t.accent_tint),
                        ("PRESS", t.caption_btn_press if t.dark else t.accent_tint2), ("DISABLED", None)):
        cv = Canvas(n, n)
        if color:
            cv.rrect(0, 0, n, n, 6, color)
        states.append((name, cv.image()))
    return _strip(states, n, n)


def toolbar_icon(t, fn):
    """A 4-state toolbar icon strip (normal, hover, pressed, disabled) of
    32 x 32 cells with a 22-pixel glyph centred in each."""
    n = TOOLBAR_CELL
    out = Image.new("RGBA", (4 * n, n), (0, 0, 0, 0))
    for i, color in enumerate((t.glyph, t.accent, t.accent_dark, t.glyph_disabled)):
        g = icons.glyph(fn, color, 22)
        out.paste(g, (i * n + (n - g.size[0]) // 2, (n - g.size[1]) // 2), g)
    return out


def search_field(t):
    """SEARCHBAR_BACKGROUND_IMAGE: a rounded white field with a magnifier on
    its left cap (the default text starts at x 24)."""
    w, h = 48, SEARCH_H
    cv = Canvas(w, h)
    cv.rrect_border(0, 0, w, h, 6, t.ctl_border, t.field)
    img = cv.image()
    g = icons.glyph(icons.g_search, t.glyph_disabled if not t.dark else "#7D8794", 12)
    img.paste(g, (6, (h - 12) // 2), g)
    return img


def search_clear(t):
    """SEARCHBAR_CLEAR_BUTTON_IMAGE: 4 states of 16 x 16."""
    states = []
    for name, bg, fg in (("NORMAL", t.glyph_disabled if not t.dark else "#A3ACB6", "#FFFFFF"),
                         ("HOVER", t.glyph, "#FFFFFF"), ("PRESS", t.accent_dark, "#FFFFFF"),
                         ("DISABLED", t.ctl_border_disabled, "#FFFFFF")):
        cv = Canvas(16, 16, ss=8)
        cv.circle(8, 8, 6, bg)
        cv.line([(5.6, 5.6), (10.4, 10.4)], fg, 1.4)
        cv.line([(10.4, 5.6), (5.6, 10.4)], fg, 1.4)
        states.append((name, cv.image()))
    return _strip(states, 16, 16)


def card_background(t):
    """TOOLTIP_BACKGROUND_IMAGE (nine-slice, no magenta: the card has no
    region): 21 x 61, a tinted 30-pixel header band above a plain body."""
    w, h = 21, 61
    img = Image.new("RGB", (w, h), rgb(t.card_bg))
    for y in range(30):
        for x in range(w):
            img.putpixel((x, y), rgb(t.card_band))
    for x in range(w):
        img.putpixel((x, 29), mix(t.card_band, t.card_border, 0.35))
    for x in range(w):
        img.putpixel((x, 0), rgb(t.card_border))
        img.putpixel((x, h - 1), rgb(t.card_border))
    for y in range(h):
        img.putpixel((0, y), rgb(t.card_border))
        img.putpixel((w - 1, y), rgb(t.card_border))
    return img


def header_background(t):
    """HEADERCTRL_BACKGROUND_IMAGE: opaque (each item is drawn into a fresh
    bitmap), 32 high so it covers the header, separator on the right cap."""
    w, h = 16, 32
    img = Image.new("RGB", (w, h), rgb(t.header_bg))
    for y in range(3, h - 3):
        img.putpixel((w - 1, y), rgb(t.header_line))
    for x in range(w):
        img.putpixel((x, 0), mix(t.header_bg, "#FFFFFF", 0.5))
    return img


def combo_arrow(t):
    """COMBOBOX_ARROW_IMAGE: 4 cells of 17 x 18 stacked (normal, hover,
    pressed, disabled), keyed on the combo box's back colour."""
    cw, ch = COMBO_ARROW
    out = Image.new("RGB", (cw, 4 * ch), MAGENTA)
    back = t.field
    for row, (bg, fg) in enumerate(((None, t.glyph if not t.dark else "#4E5967"),
                                    ("#E9EEF5" if not t.dark else "#DDE2E7", "#2D66BC" if not t.dark else "#1F7F74"),
                                    ("#D6E1F0" if not t.dark else "#C9D0D7", "#1A4F9E" if not t.dark else "#15665D"),
                                    (None, "#B6BEC7"))):
        cv = Canvas(cw, ch, ss=8)
        if bg:
            cv.rrect(1, 1, cw - 1, ch - 1, 3, bg)
        cx, cy = cw / 2.0, ch / 2.0
        cv.line([(cx - 3.6, cy - 1.6), (cx, cy + 2.0), (cx + 3.6, cy - 1.6)], fg, 1.5)
        out.paste(keyed(cv.image(), back), (0, row * ch))
    return out


def grip(t):
    """RESIZER_GRIP_IMAGE: 11 x 11 dots."""
    cv = Canvas(11, 11, ss=8)
    c = t.text_disabled if not t.dark else "#6E7782"
    for (x, y) in ((9, 9), (5.6, 9), (2.2, 9), (9, 5.6), (5.6, 5.6), (9, 2.2)):
        cv.circle(x, y, 1.0, c)
    return cv.image()


def progress_bar(t):
    """DEFAULT_PROGRESS_BAR_IMAGE: a pill of the accent colour."""
    cv = Canvas(16, 8)
    cv.rrect(0, 0, 16, 8, 4, t.accent)
    return cv.image()


# --- voice-call strip -------------------------------------------------------------------

def voip_background(t):
    cv = Canvas(35, 34)
    cv.rrect_border(0, 2, 35, 32, 15, t.ctl_border if not t.dark else "#3A414B",
                    t.field if not t.dark else "#30363E")
    return cv.image()


def voip_icon(t, kind, size=25):
    cv = Canvas(size, size, ss=8)
    c = size / 2.0
    if kind in ("call", "callactive"):
        cv.circle(c, c, 11.5, t.st_available)
        img = cv.image()
        img.alpha_composite(handset(size, "#FFFFFF", waves=kind == "callactive"))
        return img
    if kind == "volume":
        g = t.glyph if not t.dark else "#D5DBE1"
        cv.polygon([(5, 10), (9, 10), (14, 5.5), (14, 19.5), (9, 15), (5, 15)], g)
        cv.arc(14, 12.5, 4.5, -50, 50, g, 1.6)
        cv.arc(14, 12.5, 8.0, -50, 50, g, 1.6)
    return cv.image()


def handset(size, color, waves=False):
    """A telephone handset, earpiece up-left and mouthpiece down-right, as a
    quarter ring with a rounded pad at each end."""
    cv = Canvas(size, size, ss=8)
    k = size / 25.0
    ox, oy = 15.5 * k, 9.5 * k           # centre of the ring, up and right of the middle
    r_out, r_in = 9.5 * k, 6.4 * k
    cv.pieslice(ox, oy, r_out, 90, 180, color)
    cv.pieslice(ox, oy, r_in, 90, 180, (0, 0, 0, 0))
    cv.rrect(ox - r_out - 0.6 * k, oy - 4.2 * k, ox - r_in + 0.8 * k, oy + 0.8 * k, 1.6 * k, color)
    cv.rrect(ox - 0.8 * k, oy + r_in - 0.8 * k, ox + 4.2 * k, oy + r_out + 0.6 * k, 1.6 * k, color)
    if waves:
        for r in (3.0 * k, 5.6 * k):
            cv.arc(ox + 0.6 * k, oy - 0.6 * k, r, 280, 350, color, 1.3 * k)
    return cv.image()


def voip_volume_bg(t):
    states = []
    for name, color in (("NORMAL", None), ("HOVER", t.caption_btn_hover), ("PRESS", t.caption_btn_press),
                        ("DISABLED", None)):
        cv = Canvas(32, 32)
        if color:
            cv.circle(16, 16, 15, color)
        states.append((name, cv.image()))
    return _strip(states, 32, 32)


def voip_text_bg(t, fill, border):
    states = []
    for name, f, b in (("NORMAL", fill, border), ("HOVER", mix(fill, border, 0.25), border),
                       ("PRESS", mix(fill, border, 0.45), border), ("DISABLED", t.btn_disabled, t.ctl_border_disabled)):
        cv = Canvas(37, 16)
        cv.rrect_border(0, 0, 37, 16, 8, b, f)
        states.append((name, cv.image()))
    return _strip(states, 37, 16)


def preview(t):
    """The skin's picture for the themes page: a miniature main window."""
    w, h = 64, 48
    cv = Canvas(w, h)
    cv.rrect(0, 0, w, h, 6, "#FFFFFF" if not t.dark else "#1A1D22")
    cv.rrect(6, 4, 58, 46, 4, t.border_active)
    cv.rrect(7, 5, 57, 45, 3, t.chrome)
    cv.rect(7, 13, 57, 14, t.separator)
    cv.rrect(10, 7, 14, 11, 1, t.accent)
    cv.rect(16, 8, 34, 10, t.title)
    cv.rrect(10, 16, 54, 42, 2, t.list_bg)
    for i, col in enumerate((t.st_available, t.st_away, t.st_busy, t.st_available)):
        y = 19 + i * 6
        if i == 1:
            cv.rrect(11, y - 1, 53, y + 5, 2, t.row_select)
            cv.rect(11, y, 12, y + 4, t.accent)
        cv.circle(15, y + 2, 1.6, col)
        cv.rect(19, y + 1, 19 + [22, 18, 26, 15][i], y + 3, t.row_text)
    return flatten(cv.image(), "#FFFFFF" if not t.dark else "#1A1D22")
