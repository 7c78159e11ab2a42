"""Preview sheets of a generated skin, to look at after a change:
- a contact sheet of every image of the skin folder, enlarged;
- a mock-up that puts the pieces together the way the windows draw them
  (frame composition, client area, three-slice buttons and rows, the caption
  buttons, a popup menu, the buddy card), read back from the skin.xml, so
  what it shows is what the skin says. Text uses Tahoma when it is installed."""

import glob
import os
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw, ImageFont

from .canvas import MAGENTA

DESKTOP = (96, 110, 128)
FONTS = {
    False: ["/usr/share/fonts/truetype/wine/tahoma.ttf", "/usr/share/wine/fonts/tahoma.ttf",
            "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"],
    True: ["/usr/share/fonts/truetype/wine/tahomabd.ttf", "/usr/share/wine/fonts/tahomabd.ttf",
           "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"],
}


def _font(points, bold=False):
    px = int(round(points * 96 / 72.0))
    for path in FONTS[bold]:
        if os.path.exists(path):
            return ImageFont.truetype(path, px)
    return ImageFont.load_default()


class Skin:
    """The values of a skin.xml, read the way the engine reads sections."""

    def __init__(self, folder):
        self.folder = folder
        self.values = {}
        root = ET.parse(os.path.join(folder, "skin.xml")).getroot()
        for sec in root:
            if sec.tag in ("SMILEYS", "AVATARSET", "LAYOUT"):
                continue
            for el in sec:
                if "value" in el.attrib:
                    self.values[sec.tag + "_" + el.tag] = el.attrib["value"]
        self._images = {}

    def rect(self, key):
        return tuple(int(v) for v in self.values[key].split(","))

    def size(self, key):
        return tuple(int(v) for v in self.values[key].lower().split("x"))

    def color(self, key):
        v = self.values[key]
        return tuple(int(v[i:i + 2], 16) for i in (0, 2, 4))

    def font(self, key):
        face, pts, styles = self.values[key].split(",", 2)
        return _font(int(pts), "BOLD" in styles.upper())

    def image(self, key_or_file):
        name = self.values.get(key_or_file, key_or_file)
        if name not in self._images:
            self._images[name] = Image.open(os.path.join(self.folder, *name.split("\\"))).convert("RGBA")
        return self._images[name]


def _crop(img, r):
    return img.crop(r)


def _keyed(img):
    """Magenta pixels of an RGB-drawn image made transparent."""
    img = img.convert("RGBA")
    px = img.load()
    for y in range(img.size[1]):
        for x in range(img.size[0]):
            if px[x, y][:3] == MAGENTA:
                px[x, y] = (0, 0, 0, 0)
    return img


def three_slice(img, src, w):
    """Mode-1 three-slice of the piece src of img into width w (own height)."""
    piece = img.crop(src)
    pw, ph = piece.size
    hw = pw // 2
    out = Image.new("RGBA", (w, ph), (0, 0, 0, 0))
    first, mid, last = piece.crop((0, 0, hw, ph)), piece.crop((hw, 0, hw + 1, ph)), piece.crop((pw - hw, 0, pw, ph))
    out.paste(first, (0, 0))
    if first.size[0] + last.size[0] < w:
        out.paste(mid.resize((w - 2 * hw, ph)), (hw, 0))
    out.paste(last, (w - last.size[0], 0))
    return out


def nine_slice(img, w, h):
    pw, ph = img.size
    hw, hh = pw // 2, ph // 2
    out = Image.new("RGBA", (w, h))
    cols = [(0, hw, 0, hw), (hw, hw + 1, hw, w - (pw - hw - 1)), (hw + 1, pw, w - (pw - hw - 1), w)]
    rows = [(0, hh, 0, hh), (hh, hh + 1, hh, h - (ph - hh - 1)), (hh + 1, ph, h - (ph - hh - 1), h)]
    for sx0, sx1, dx0, dx1 in cols:
        for sy0, sy1, dy0, dy1 in rows:
            if dx1 > dx0 and dy1 > dy0:
                out.paste(img.crop((sx0, sy0, sx1, sy1)).resize((dx1 - dx0, dy1 - dy0)), (dx0, dy0))
    return out


def window(skin, w, h, title, menu=None, active=True, hot=None):
    """The composite of a skinned dialog as the frame code builds it."""
    st = "A" if active else "I"
    frame = skin.image("WINDOW_IMAGE")
    p = {k: skin.rect("WINDOW_%s%s_RECT" % (st, k)) for k in ("TL", "TC", "TR", "SL", "SR", "BL", "BR", "BC")}
    out = Image.new("RGBA", (w, h), (0, 0, 0, 255))

    def wh(r):
        return r[2] - r[0], r[3] - r[1]
    tcw, tch = wh(p["TC"])
    for x in range(0, w, tcw):
        out.paste(frame.crop(p["TC"]).crop((0, 0, min(tcw, w - x), tch)), (x, 0))
    out.paste(frame.crop(p["TL"]), (0, 0))
    out.paste(frame.crop(p["TR"]), (w - wh(p["TR"])[0], 0))
    out.paste(frame.crop(p["SL"]).resize((wh(p["SL"])[0], h - wh(p["BL"])[1]), Image.NEAREST), (0, p["TL"][3] - p["TL"][1]))
    out.paste(frame.crop(p["SR"]).resize((wh(p["SR"])[0], h - wh(p["BR"])[1]), Image.NEAREST), (w - wh(p["SR"])[0],
                                                                                  p["TR"][3] - p["TR"][1]))
    out.paste(frame.crop(p["BC"]).resize((w, wh(p["BC"])[1]), Image.NEAREST), (0, h - wh(p["BC"])[1]))
    out.paste(frame.crop(p["BL"]), (0, h - wh(p["BL"])[1]))
    out.paste(frame.crop(p["BR"]), (w - wh(p["BR"])[0], h - wh(p["BR"])[1]))
    xb = yb = 4
    cap_bottom = p["TL"][3] - p["TL"][1]
    top = cap_bottom
    d = ImageDraw.Draw(out)
    if menu:
        mb = skin.image("WINDOW_MENUBAR_IMAGE")
        row = skin.rect("WINDOW_MENUBAR_BACK_LEFT_RECT")
        rh = row[3] - row[1]
        center = mb.crop(skin.rect("WINDOW_MENUBAR_BACK_CENTER_RECT"))
        for x in range(xb, w - xb, center.size[0]):
            out.paste(center.crop((0, 0, min(center.size[0], w - xb - x), rh)), (x, top))
        f = skin.font("WINDOW_MENUBAR_ITEM_FONT")
        x = xb
        for i, item in enumerate(menu):
            iw = int(d.textlength(item, font=f)) + 13 + 1
            state = "HOVER" if i == 1 else "NORMAL"
            piece = mb.crop(skin.rect("WINDOW_MENUBAR_%s_RECT" % state))
            half = piece.size[0] // 2
            out.paste(piece.resize((iw, rh)), (x, top))
            out.paste(piece.crop((0, 0, half, rh)), (x, top))
            out.paste(piece.crop((piece.size[0] - half, 0, piece.size[0], rh)), (x + iw - half, top))
            c = skin.color("WINDOW_MENUBAR_ITEM_%s_FONT_COLOR" % ("HOVER" if i == 1 else "NORMAL"))
            d.text((x + iw // 2, top + rh // 2), item, font=f, fill=c, anchor="mm")
            x += iw
        top += rh
    # client area
    inner = skin.image("WINDOW_INNER_IMAGE")
    ip = {k: skin.rect("WINDOW_%s_RECT" % k) for k in ("IATL", "IATC", "IATR", "IASL", "IASR", "IABL", "IABR",
                                                        "IABC", "IAC")}
    L, T, R, B = xb, top, w - xb, h - yb
    out.paste(inner.crop(ip["IAC"]).resize((R - L, B - T)), (L, T))
    tc = inner.crop(ip["IATC"])
    for x in range(L + wh(ip["IATL"])[0], R, tc.size[0]):
        out.paste(tc.crop((0, 0, min(tc.size[0], R - x), tc.size[1])), (x, T))
    out.paste(inner.crop(ip["IATL"]), (L, T))
    out.paste(inner.crop(ip["IATR"]), (R - wh(ip["IATR"])[0], T))
    # caption buttons
    cell = skin.size("WINDOW_MINMAX_ICON_SIZE")
    pad = skin.rect("WINDOW_CAPTION_PAD_RECT")
    btns = skin.image("WINDOW_MINMAX_IMAGE")
    cap_right, cap_top, cap_h = w - xb, yb, cap_bottom - yb
    close = (cap_right - cell[0] - 1, cap_top, cap_right - 1, cap_top + cell[1])
    maxr = (cap_right - 2 * (cell[0] + 1), cap_top, cap_right - cell[0] - 1, cap_top + cell[1])
    minr = (cap_right - 3 * (cell[0] + 1), cap_top, cap_right - 2 * (cell[0] + 1), cap_top + cell[1])
    for col, r in ((2, close), (1, maxr), (0, minr)):
        r = (r[0] - pad[2], r[1] + pad[1], r[2] - pad[2], r[3] + pad[1])
        y = r[1] + (cap_h // 2 - pad[3]) - cell[1] // 2 + pad[1]
        row = 1 if hot == col else 0
        src = btns.crop((col * cell[0], row * cell[1], (col + 1) * cell[0], (row + 1) * cell[1]))
        src = _keyed(src.resize((r[2] - r[0], cell[1]), Image.NEAREST))
        out.alpha_composite(src, (r[0], y))
    # icon and title
    icon_r = skin.rect("WINDOW_ICON_RECT")
    out.alpha_composite(_keyed(skin.image("WINDOW_ICON_IMAGE")), (icon_r[0], icon_r[1]))
    f = skin.font("WINDOW_ACTIVE_FONT" if active else "WINDOW_INACTIVE_FONT")
    c = skin.color("WINDOW_ACTIVE_COLOR" if active else "WINDOW_INACTIVE_COLOR")
    tx = icon_r[2] + 1 + pad[0]
    d.text((tx, (-3 + cap_bottom) / 2.0), title, font=f, fill=c, anchor="lm")
    # region: magenta cut out
    px = out.load()
    for y in range(h):
        for x in range(w):
            if px[x, y][:3] == MAGENTA:
                px[x, y] = (0, 0, 0, 0)
    return out, (L, T, R, B)


def _text(img, xy, text, f, color, anchor="lm"):
    ImageDraw.Draw(img).text(xy, text, font=f, fill=color, anchor=anchor)


def button(skin, img, x, y, w, label, state="NORMAL"):
    b = three_slice(skin.image("BUTTON_IMAGE"), skin.rect("BUTTON_%s_RECT" % state), w)
    img.alpha_composite(b, (x, y))
    _text(img, (x + w // 2, y + b.size[1] // 2), label, skin.font("BUTTON_LABEL_%s_FONT" % state),
          skin.color("BUTTON_LABEL_%s_COLOR" % state), "mm")


def default_button(skin, img, x, y, w, label, icon, state="NORMAL"):
    b = three_slice(skin.image("BUTTON_IMAGE"), skin.rect("BUTTON_%s_RECT" % state), w)
    img.alpha_composite(b, (x, y))
    f = skin.font("BUTTON_LABEL_%s_FONT" % state)
    tw = ImageDraw.Draw(img).textlength(label, font=f)
    ix = int(x + (w - 16 - 3 - tw) / 2)
    img.alpha_composite(skin.image("BUTTON_DEFAULT_%s_IMAGE" % icon), (ix, y + (b.size[1] - 16) // 2))
    _text(img, (ix + 19, y + b.size[1] // 2), label, f, skin.color("BUTTON_LABEL_%s_COLOR" % state))


def check(skin, img, x, y, label, fam="CHECKBOX", checked=False, state="NORMAL"):
    r = skin.rect("%s_%s_RECT" % (fam, state))
    cx = skin.size(fam + "_ICON_SIZE")[0]
    if fam == "CHECKBOX":
        r = (r[0] + cx, r[1], r[2] - cx, r[3]) if checked else (r[0], r[1], r[2] - 2 * cx, r[3])
    else:
        r = (r[0] + cx, r[1], r[2], r[3]) if checked else (r[0], r[1], r[2] - cx, r[3])
    img.alpha_composite(skin.image(fam + "_IMAGE").crop(r), (x + 2, y))
    _text(img, (x + 2 + cx + 7, y + cx // 2), label, skin.font("%s_LABEL_%s_FONT" % (fam, state)),
          skin.color("%s_LABEL_%s_COLOR" % (fam, state)))


def field(skin, img, x, y, w, h, text=None, combo=False):
    d = ImageDraw.Draw(img)
    d.rectangle([x, y, x + w - 1, y + h - 1], fill=skin.color("DEFAULT_EDIT_BACK_ENABLED_COLOR"),
                outline=skin.color("DEFAULT_ENABLED_BORDER_COLOR"))
    if text:
        _text(img, (x + 5, y + h // 2), text, skin.font("DEFAULT_EDIT_FONT"), (0, 0, 0))
    if combo:
        cw, ch = skin.size("COMBOBOX_ARROW_SIZE")
        arrow = _keyed(skin.image("COMBOBOX_ARROW_IMAGE").crop((0, 0, cw, ch)).convert("RGB"))
        img.alpha_composite(arrow, (x + w - 1 - 17, y + h // 2 - ch // 2))


def buddy_list(skin, img, x, y, w, h, rows):
    d = ImageDraw.Draw(img)
    d.rectangle([x, y, x + w - 1, y + h - 1], fill=(255, 255, 255),
                outline=skin.color("DEFAULT_ENABLED_BORDER_COLOR"))
    rh = skin.rect("LISTBTNCTRL_NORMAL_RECT")[3]
    bg = skin.image("LISTBTNCTRL_BUDDYLISTITEM_BG_IMAGE")
    for i, (name, status, state, look) in enumerate(rows):
        ry = y + 1 + i * (rh + 1)
        if ry + rh > y + h:
            break
        strip = three_slice(bg, skin.rect("LISTBTNCTRL_%s_RECT" % look), w - 2)
        img.alpha_composite(strip, (x + 1, ry))
        if state == "group":
            _text(img, (x + 6, ry + rh // 2), name, skin.font("LISTBTNCTRL_BUDDYLISTITEM_LABEL_GROUPITEM_FONT"),
                  skin.color("LISTBTNCTRL_BUDDYLISTITEM_LABEL_NORMAL_COLOR"))
            continue
        img.alpha_composite(skin.image("STATE_%s_IMAGE" % state.upper()), (x + 3, ry + (rh - 16) // 2))
        f = skin.font("LISTBTNCTRL_BUDDYLISTITEM_LABEL_%s_FONT" % look)
        _text(img, (x + 1 + 20, ry + rh // 2), name, f, skin.color("LISTBTNCTRL_BUDDYLISTITEM_LABEL_%s_COLOR" % look))
        tw = ImageDraw.Draw(img).textlength(name, font=f)
        _text(img, (x + 21 + tw + 2, ry + rh // 2), "  " + status,
              skin.font("LISTBTNCTRL_BUDDYLISTITEM_STATUS_LABEL_FONT"),
              skin.color("LISTBTNCTRL_BUDDYLISTITEM_STATUS_LABEL_COLOR"))


def popup_menu(skin, items):
    f = skin.font("DEFAULT_MENU_NORMAL_FONT")
    iw = 150
    ih = 16 + 4
    h = 3 + sum(5 if it == "-" else ih for it in items) + 3
    img = Image.new("RGBA", (iw + 6, h), skin.color("MENU_BORDER_COLOR") + (255,))
    d = ImageDraw.Draw(img)
    d.rectangle([1, 1, iw + 4, h - 2], fill=skin.color("MENU_NORMALBG_COLOR"))
    y = 3
    for i, it in enumerate(items):
        if it == "-":
            d.line([(3, y + 2), (iw + 2, y + 2)], fill=skin.color("MENU_BORDER_COLOR"))
            y += 5
            continue
        if i == 1:
            d.rectangle([3, y, iw + 2, y + ih - 1], fill=skin.color("MENU_HOVERBG_COLOR"))
            c = skin.color("MENU_HOVER_FONT_COLOR")
        elif it.startswith("~"):
            c = skin.color("MENU_DISABLED_FONT_COLOR")
        else:
            c = skin.color("MENU_NORMAL_FONT_COLOR")
        _text(img, (3 + 13 + 1 + 2, y + ih // 2), it.lstrip("~"), f, c)
        y += ih
    return img


def card(skin, name, status, ident):
    wr = skin.rect("TOOLTIP_WINDOW_RECT")
    img = nine_slice(skin.image("TOOLTIP_BACKGROUND_IMAGE"), wr[2] - wr[0], wr[3] - wr[1])
    nr = skin.rect("TOOLTIP_BUTTON_NAME_RECT")
    img.alpha_composite(skin.image("STATE_AVAILABLE_IMAGE"), (nr[0] + 2, nr[1] + (nr[3] - nr[1] - 16) // 2))
    _text(img, (nr[0] + 2 + 16 + 7, (nr[1] + nr[3]) // 2), name, skin.font("TOOLTIP_LABEL_SCRNAME_FONT"),
          skin.color("TOOLTIP_LABEL_NORMAL_COLOR"))
    sr = skin.rect("TOOLTIP_LABEL_STATUS_RECT")
    _text(img, (sr[0], (sr[1] + sr[3]) // 2), status, skin.font("TOOLTIP_LABEL_NORMAL_FONT"),
          skin.color("TOOLTIP_LABEL_STATUS_COLOR"))
    ir = skin.rect("TOOLTIP_LABEL_TAVUROID_RECT")
    _text(img, (ir[0], (ir[1] + ir[3]) // 2), ident, skin.font("TOOLTIP_LABEL_NORMAL_FONT"),
          skin.color("STATIC_NORMAL_COLOR"))
    br = skin.rect("TOOLTIP_BUTTON_SENDMSG_RECT")
    button(skin, img, br[0], br[1], br[2] - br[0], "Send message")
    return img


def mock(skin, t):
    W, H = 900, 560
    sheet = Image.new("RGBA", (W, H), DESKTOP + (255,))
    # main window
    main, (L, T, R, B) = window(skin, 255, 415, "Tavuro", menu=["Tavuro", "Contacts", "Help"])
    me = skin.image("STATE_AVAILABLE_IMAGE")
    main.alpha_composite(me, (L + 8, T + 10))
    _text(main, (L + 30, T + 18), "Alex Morgan", skin.font("LISTBTNCTRL_BUDDYLISTITEM_LABEL_NORMAL_FONT"),
          skin.color("BUTTON_LABEL_NORMAL_COLOR"))
    _text(main, (L + 30, T + 33), "Available", skin.font("STATIC_NORMAL_FONT"), skin.color("BUTTON_LABEL_LINK_COLOR"))
    sf = three_slice(skin.image("SEARCHBAR_BACKGROUND_IMAGE"), (0, 0) + skin.image("SEARCHBAR_BACKGROUND_IMAGE").size,
                     R - L - 16)
    main.alpha_composite(sf, (L + 8, T + 46))
    _text(main, (L + 8 + 24, T + 46 + 12), "Search Buddy List", skin.font("SEARCHBAR_DEFAULT_BUTTON_FONT"),
          skin.color("SEARCHBAR_DEFAULT_BUTTON_COLOR"))
    rows = [("Friends", "", "group", "NORMAL"), ("Bea Lindqvist", "At the office", "available", "NORMAL"),
            ("Chen Wei", "Busy", "busy", "HOVER"), ("Dana Okafor", "Away", "away", "PRESS"),
            ("Emil Novak", "Idle", "idle", "NORMAL"), ("Farah Haddad", "I'm Mobile", "mobile", "NORMAL"),
            ("Gus Ortega", "Offline", "offline", "NORMAL")]
    buddy_list(skin, main, L + 8, T + 78, R - L - 16, 226, rows)
    tb_y = T + 312
    tbg = three_slice(skin.image("TOOLBAR_BACKGROUND_IMAGE"), (0, 0) + skin.image("TOOLBAR_BACKGROUND_IMAGE").size,
                      R - L)
    main.alpha_composite(tbg, (L, tb_y))
    cells = skin.image("TOOLBAR_BUTTON_BG_IMAGE")
    for i, name in enumerate(("add-buddy", "send-to", "services")):
        x = L + 8 + i * 37
        look = "HOVER" if i == 1 else "NORMAL"
        main.alpha_composite(cells.crop(skin.rect("TOOLBAR_%s_RECT" % look)), (x, tb_y + 4))
        icon = skin.image("icons\\toolbar-%s.png" % name)
        col = 1 if i == 1 else 0
        main.alpha_composite(icon.crop((col * 32, 0, col * 32 + 32, 32)), (x, tb_y + 4))
    main.alpha_composite(skin.image("RESIZER_GRIP_IMAGE"), (R - 11, B - 11))
    sheet.alpha_composite(main, (16, 16))

    # a dialog with controls
    dlg, (L, T, R, B) = window(skin, 360, 250, "Add a buddy", hot=2)
    f = skin.font("DEFAULT_LABEL_FONT")
    lc = skin.color("DEFAULT_LABEL_FONT_COLOR")
    _text(dlg, (L + 12, T + 20), "Tavuro id or e-mail:", f, lc)
    field(skin, dlg, L + 130, T + 10, 200, 21, "bea@tavuro.net")
    _text(dlg, (L + 12, T + 50), "Group:", f, lc)
    field(skin, dlg, L + 130, T + 40, 200, 21, "Friends", combo=True)
    check(skin, dlg, L + 12, T + 76, "Send a greeting", checked=True)
    check(skin, dlg, L + 12, T + 96, "Show in buddy list", checked=False, state="HOVER")
    check(skin, dlg, L + 180, T + 76, "Desktop", fam="RADIOBUTTON", checked=True)
    check(skin, dlg, L + 180, T + 96, "Mobile", fam="RADIOBUTTON", checked=False)
    d = ImageDraw.Draw(dlg)
    d.line([(L + 12, T + 124), (R - 12, T + 124)], fill=skin.color("DEFAULT_ENABLED_BORDER_COLOR"))
    d.line([(L + 12, T + 125), (R - 12, T + 125)], fill=skin.color("DEFAULT_ENABLED_SHADOW_COLOR"))
    button(skin, dlg, L + 12, T + 136, 75, "Normal")
    button(skin, dlg, L + 92, T + 136, 75, "Hover", "HOVER")
    button(skin, dlg, L + 172, T + 136, 75, "Pressed", "PRESS")
    button(skin, dlg, L + 252, T + 136, 75, "Disabled", "DISABLED")
    default_button(skin, dlg, R - 170, B - 33, 75, "OK", "OK")
    default_button(skin, dlg, R - 87, B - 33, 75, "Cancel", "CANCEL", "HOVER")
    sheet.alpha_composite(dlg, (290, 16))

    inactive, _ = window(skin, 360, 70, "Inactive window", active=False)
    sheet.alpha_composite(inactive, (290, 280))
    sheet.alpha_composite(popup_menu(skin, ["Send message", "View profile", "Rename...", "-", "Block buddy",
                                            "~Remove buddy"]), (290, 366))
    sheet.alpha_composite(card(skin, "Bea Lindqvist", "At the office", "bea"), (470, 366))
    # transcript mock: bubbles by the style texts' colours
    sheet.alpha_composite(_transcript(skin, t), (670, 16))
    # voice strip, smileys
    strip = three_slice(skin.image("VOIPCONTROL_BACKGROUND_IMAGE"),
                        (0, 0) + skin.image("VOIPCONTROL_BACKGROUND_IMAGE").size, 250)
    vy = 300
    sheet.alpha_composite(strip, (640, vy))
    sheet.alpha_composite(skin.image("VOIPCONTROL_CALLACTIVE_ICON_IMAGE"), (645, vy + 4))
    for i, k in enumerate(("ACCEPT", "REJECT")):
        bg = skin.image("VOIPCONTROL_%s_BG_IMAGE" % k).crop((0, 0, 37, 16))
        x = 640 + 250 - 4 - 1 - 37 - i * 38
        sheet.alpha_composite(bg, (x, vy + 9))
        _text(sheet, (x + 18, vy + 17), k.title(), _font(8), (38, 49, 60), "mm")
    return sheet


def _transcript(skin, t):
    img = Image.new("RGBA", (214, 270), (255, 255, 255, 255))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 213, 269], fill=_hex(t.body_bg), outline=skin.color("DEFAULT_ENABLED_BORDER_COLOR"))
    f, fb = _font(9), _font(8, True)
    y = 8
    for sent, name, text in ((False, "Bea", "Lunch at noon? :)"), (True, "Me", "Sounds good!"),
                             (False, "Bea", "See you there <3")):
        bg = _hex(t.sent_bg if sent else t.recv_bg)
        x0, x1 = (56, 206) if sent else (8, 158)
        d.rounded_rectangle([x0, y, x1, y + 38], radius=8, fill=bg)
        d.text((x0 + 9, y + 5), name, font=fb, fill=_hex(t.sent_name if sent else t.recv_name))
        d.text((x0 + 9, y + 19), text.replace(" :)", "").replace(" <3", ""), font=f, fill=(38, 49, 60))
        if ":)" in text or "<3" in text:
            code = ":)" if ":)" in text else "<3"
            name_ = "smile" if code == ":)" else "heart"
            sm = Image.open(os.path.join(skin.folder, "smileys", name_ + ".png")).convert("RGBA")
            tw = d.textlength(text.replace(" :)", "").replace(" <3", ""), font=f)
            img.alpha_composite(sm, (int(x0 + 9 + tw + 4), y + 17))
        y += 44
    note = "Bea is away"
    d.rounded_rectangle([8, y + 4, 206, y + 24], radius=4, fill=(238, 241, 244), outline=(217, 222, 228))
    d.text((16, y + 8), note, font=_font(8), fill=(78, 89, 103))
    return img


def _hex(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def contact_sheet(folder):
    files = sorted(p for p in glob.glob(os.path.join(folder, "**", "*.png"), recursive=True)
                   if "avatars" not in p)
    avatars = sorted(glob.glob(os.path.join(folder, "avatars", "*.png")))
    f = _font(7)
    cols, cw, ch = 6, 150, 120
    rows = (len(files) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * cw, rows * ch + 110), (200, 204, 210))
    for i, path in enumerate(files):
        img = Image.open(path).convert("RGBA")
        scale = max(1, min(4, 100 // max(img.size)))
        img = img.resize((img.size[0] * scale, img.size[1] * scale), Image.NEAREST)
        if img.size[0] > cw - 8 or img.size[1] > ch - 20:
            img.thumbnail((cw - 8, ch - 20))
        x, y = (i % cols) * cw, (i // cols) * ch
        tile = Image.new("RGBA", (cw - 4, ch - 4), (0, 0, 0, 0))
        for ty in range(0, ch, 8):
            for tx in range(0, cw, 8):
                c = (236, 238, 241, 255) if (tx // 8 + ty // 8) % 2 else (250, 250, 251, 255)
                ImageDraw.Draw(tile).rectangle([tx, ty, tx + 7, ty + 7], fill=c)
        tile.alpha_composite(img, ((cw - 4 - img.size[0]) // 2, (ch - 20 - img.size[1]) // 2))
        sheet.paste(tile.convert("RGB"), (x + 2, y + 2))
        ImageDraw.Draw(sheet).text((x + 4, y + ch - 16), os.path.relpath(path, folder), font=f, fill=(30, 30, 30))
    y = rows * ch + 5
    for i, path in enumerate(avatars):
        if i * 74 + 96 < sheet.size[0]:
            sheet.paste(Image.open(path).convert("RGB"), (5 + i * 74, y))
    return sheet


def write(t, folder, out_dir):
    skin = Skin(folder)
    a = os.path.join(out_dir, "%s-mock.png" % t.folder)
    mock(skin, t).convert("RGB").save(a)
    b = os.path.join(out_dir, "%s-images.png" % t.folder)
    contact_sheet(folder).save(b)
    return [a, b]

