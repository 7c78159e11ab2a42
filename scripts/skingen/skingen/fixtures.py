"""Fixture skins for tests, in testing/skins/:

- Pieces/: every piece and state of every image is one solid colour of its
  own, so a pixel probe tells which piece the engine drew where. The
  geometry matches the shipped skins (caption 30, frame 4, buttons 23 high,
  rows 24 high, caption buttons 16 x 16 cells).
- SolidMinimal/: the header and the frame only; everything else is left to
  the engine's defaults.
- SolidBroken/: a skin.xml that is cut off in the middle of an element and
  names missing, damaged and non-image files and invalid values; what it
  sets before the cut is valid where the README says so.

Each folder's README.md lists colour -> piece (written from the same data
as the images, so the table cannot drift from them)."""

import io
import os
import shutil
import struct
import wave
import zlib

from PIL import Image

from .canvas import MAGENTA
from .skinxml import SkinWriter, rect, size, font, color

RESERVED = {(255, 0, 255), (0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 255, 0), (0, 0, 255), (128, 128, 128),
            (192, 192, 192)}


class Palette:
    """Hands out distinct colours in a fixed order and records what each is.
    The colours are points of a 7 x 7 x 7 grid of the colour cube (levels 40
    apart), taken in a scrambled but fixed order; none is magenta, black,
    white or a neighbour of magenta."""

    LEVELS = (0x10, 0x38, 0x60, 0x88, 0xB0, 0xD8, 0xF8)

    def __init__(self):
        n = len(self.LEVELS)
        grid = [(self.LEVELS[i // (n * n)], self.LEVELS[(i // n) % n], self.LEVELS[i % n]) for i in range(n ** 3)]
        order = [grid[(j * 97) % len(grid)] for j in range(len(grid))]
        self.free = [c for c in order if _dist(c, MAGENTA) >= 60 and c not in RESERVED]
        self.rows = []   # (hex, file, piece)

    def take(self, file, piece):
        c = self.free.pop(0)
        self.rows.append(("%02X%02X%02X" % c, file, piece))
        return c


def _dist(a, b):
    return sum(abs(x - y) for x, y in zip(a, b))


def _blocks(pal, file, pieces, mode="RGB"):
    """An image made of solid rectangles: pieces = [(name, (l, t, r, b))]."""
    w = max(r[2] for _, r in pieces)
    h = max(r[3] for _, r in pieces)
    img = Image.new(mode, (w, h), MAGENTA if mode == "RGB" else (0, 0, 0, 0))
    for name, r in pieces:
        c = pal.take(file, name)
        img.paste(c if mode == "RGB" else c + (255,), r)
    return img


def _row(names, w, h, vertical=False):
    return [(n, (0, i * h, w, (i + 1) * h) if vertical else (i * w, 0, (i + 1) * w, h)) for i, n in enumerate(names)]


STATES = ["NORMAL", "HOVER", "PRESS", "DISABLED"]


def _silence(seconds=0.05):
    bio = io.BytesIO()
    with wave.open(bio, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(8000)
        w.writeframes(b"\0\0" * int(8000 * seconds))
    return bio.getvalue()


def solid(root):
    folder = os.path.join(root, "Pieces")
    pal = Palette()
    w = SkinWriter(folder, {"name": "Solid Fixture", "author": "tests", "copyright": "tests", "version": "1",
                            "display_name": "Solid", "display_image": "preview.png", "category": "fixture"})

    def image(key, rel, img):
        w.set(key, w.save_image(rel, img))

    w.save_image("preview.png", _blocks(pal, "preview.png", [("display image", (0, 0, 32, 24))]))

    # Frame: active block on top, inactive 37 pixels lower; a 3 x 3 magenta
    # square sits in the outer corner of each top corner piece.
    frame_pieces = []
    for st, oy in (("A", 0), ("I", 37)):
        for name, r in (("TL", (0, 0, 10, 30)), ("TC", (10, 0, 26, 30)), ("TR", (26, 0, 36, 30)),
                        ("SL", (0, 30, 4, 31)), ("SR", (32, 30, 36, 31)), ("BL", (0, 31, 10, 35)),
                        ("BC", (10, 31, 26, 35)), ("BR", (26, 31, 36, 35))):
            frame_pieces.append((st + name, (r[0], r[1] + oy, r[2], r[3] + oy)))
    img = _blocks(pal, "frame.png", [("%s frame piece %s" % ("active" if n[0] == "A" else "inactive", n[1:]), r)
                                     for n, r in frame_pieces])
    for oy in (0, 37):
        img.paste(MAGENTA, (0, oy, 3, oy + 3))
        img.paste(MAGENTA, (33, oy, 36, oy + 3))
    pal.rows.append(("FF00FF", "frame.png", "3 x 3 outer corner of TL and TR (both states): cut from the region"))
    image("WINDOW_IMAGE", "frame.png", img)
    for n, r in frame_pieces:
        w.set("WINDOW_%s_RECT" % n, rect(r))

    inner_geo = [("TL", (0, 0, 4, 4)), ("TC", (4, 0, 5, 4)), ("TR", (5, 0, 9, 4)), ("SL", (0, 4, 4, 5)),
                 ("C", (4, 4, 5, 5)), ("SR", (5, 4, 9, 5)), ("BL", (0, 5, 4, 9)), ("BC", (4, 5, 5, 9)),
                 ("BR", (5, 5, 9, 9))]
    pieces = [("active inner %s" % n, r) for n, r in inner_geo]
    pieces += [("inactive inner %s" % n, (r[0] + 9, r[1], r[2] + 9, r[3])) for n, r in inner_geo]
    image("WINDOW_INNER_IMAGE", "inner.png", _blocks(pal, "inner.png", pieces))
    active = {"TL": "IATL", "TC": "IATC", "TR": "IATR", "SL": "IASL", "SR": "IASR", "BL": "IABL", "BR": "IABR",
              "BC": "IABC", "C": "IAC"}
    inactive = {"TL": "IITL", "TC": "IAST", "TR": "IITR", "SL": "IISL", "SR": "IISR", "BL": "IIBL", "BR": "IIBR",
                "BC": "IIBC", "C": "IIC"}
    for n, r in inner_geo:
        w.set("WINDOW_%s_RECT" % active[n], rect(r))
        w.set("WINDOW_%s_RECT" % inactive[n], rect((r[0] + 9, r[1], r[2] + 9, r[3])))

    cells = [("caption button col %d (%s) row %d (%s)" % (c, ("min", "max", "close", "restore")[c], r,
                                                           STATES[r].lower()), (c * 16, r * 16, c * 16 + 16, r * 16 + 16))
             for r in range(4) for c in range(4)]
    image("WINDOW_MINMAX_IMAGE", "caption-buttons.png", _blocks(pal, "caption-buttons.png", cells))
    w.set("WINDOW_MINMAX_ICON_SIZE", size(16, 16))
    w.set("WINDOW_MINMAX_PXGAP_NUM", 0)
    w.set("WINDOW_MINMAX_TRANS_COLOR", "FF00FF")

    mb = [("NORMAL", (0, 0, 16, 22)), ("HOVER", (16, 0, 32, 22)), ("PRESS", (32, 0, 48, 22)),
          ("BACK_LEFT", (48, 0, 52, 22)), ("BACK_CENTER", (52, 0, 60, 22)), ("BACK_RIGHT", (60, 0, 64, 22))]
    image("WINDOW_MENUBAR_IMAGE", "menubar.png", _blocks(pal, "menubar.png", [("menu bar " + n, r) for n, r in mb]))
    for n, r in mb:
        w.set("WINDOW_MENUBAR_%s_RECT" % n, rect(r))
    w.set("WINDOW_MENUBAR_SELECT_RECT", rect(mb[2][1]))
    w.set("WINDOW_MENUBAR_BAR_RECT", rect((48, 0, 64, 22)))

    for key, what in (("WINDOW_ACTIVE_COLOR", "caption text, active"), ("WINDOW_INACTIVE_COLOR", "caption text, inactive"),
                      ("WINDOW_BG_COLOR", "window background colour"),
                      ("WINDOW_MENUBAR_ITEM_NORMAL_FONT_COLOR", "menu bar text, normal"),
                      ("WINDOW_MENUBAR_ITEM_HOVER_FONT_COLOR", "menu bar text, hover"),
                      ("WINDOW_MENUBAR_ITEM_PRESS_FONT_COLOR", "menu bar text, pressed")):
        w.set(key, color(pal.take("(colour)", "%s (%s)" % (key, what))))
    w.set("WINDOW_TRANS_COLOR", "FF00FF")
    w.set("WINDOW_ACTIVE_FONT", font("Arial", 9, "BOLD"))
    w.set("WINDOW_INACTIVE_FONT", font("Arial", 9))
    w.set("WINDOW_MENUBAR_ITEM_FONT", font("Arial", 8))
    image("WINDOW_ICON_IMAGE", "caption-icon.png", _blocks(pal, "caption-icon.png", [("caption icon", (0, 0, 16, 16))]))
    w.set("WINDOW_ICON_RECT", rect((6, 7, 22, 23)))
    w.set("WINDOW_SHOWCAPTION_NUM", 1)
    w.set("WINDOW_CAPTION_ALIGN_NUM", 0)
    image("RESIZER_GRIP_IMAGE", "grip.png", _blocks(pal, "grip.png", [("resizer grip", (0, 0, 11, 11))]))

    # Three-slice strips: each state one colour.
    for key, rel, fam, pw, ph in (("BUTTON_IMAGE", "button.png", "BUTTON", 16, 23),
                                  ("LISTBTNCTRL_BUDDYLISTITEM_BG_IMAGE", "buddy-row.png", "LISTBTNCTRL", 16, 24),
                                  ("TOOLBAR_BUTTON_BG_IMAGE", "toolbar-button.png", "TOOLBAR", 32, 32),
                                  ("SEARCHBAR_CLEAR_BUTTON_IMAGE", "search-clear.png", "SEARCHBAR_CLEAR_BUTTON", 16, 16)):
        geo = _row(STATES, pw, ph)
        image(key, rel, _blocks(pal, rel, [("%s state %s" % (fam, n.lower()), r) for n, r in geo]))
        for n, r in geo:
            w.set("%s_%s_RECT" % (fam, n), rect(r))
    w.set("LISTBTNCTRL_BUTTONS_BG_IMAGE", "buddy-row.png")
    w.set("LISTBTNCTRL_CHECKLISTITEM_BG_IMAGE", "buddy-row.png")
    for fam, cellsn, rel in (("CHECKBOX", 3, "checkbox.png"), ("RADIOBUTTON", 2, "radio.png")):
        pieces = []
        for r, st in enumerate(STATES):
            for c in range(cellsn):
                pieces.append(("%s %s cell %d (%s)" % (fam.lower(), st.lower(), c, ("unchecked", "checked", "mixed")[c]),
                               (c * 13, r * 13, c * 13 + 13, r * 13 + 13)))
        image(fam + "_IMAGE", rel, _blocks(pal, rel, pieces))
        for r, st in enumerate(STATES):
            w.set("%s_%s_RECT" % (fam, st), rect((0, r * 13, cellsn * 13, r * 13 + 13)))
        w.set(fam + "_ICON_SIZE", size(13, 13))
    for fam in ("BUTTON", "CHECKBOX", "RADIOBUTTON"):
        for st in STATES:
            w.set("%s_LABEL_%s_COLOR" % (fam, st), color(pal.take("(colour)", "%s label, %s" % (fam, st.lower()))))
            w.set("%s_LABEL_%s_FONT" % (fam, st), font("Arial", 8))
        w.set(fam + "_TRANS_COLOR", "FF00FF")
        w.set(fam + "_ENABLE_ALPHABLEND_NUM", 0)
    w.set("BUTTON_LABEL_LINK_COLOR", color(pal.take("(colour)", "link text (BUTTON_LABEL_LINK_COLOR)")))
    names = ["OK", "CANCEL", "CLOSE", "CLEAR", "UPDATE", "REPLY", "FORWARD", "CLEARALL", "SEARCH", "SEND", "SAVE",
             "SENDGROUP", "SENDPICTURE", "BROWSE", "SIGNIN", "ARCHIVE"]
    for n in names:
        rel = "default-%s.png" % n.lower()
        image("BUTTON_DEFAULT_%s_IMAGE" % n, rel, _blocks(pal, rel, [("default image " + n, (0, 0, 16, 16))]))

    for key, rel, w_, h_ in (("TOOLBAR_BACKGROUND_IMAGE", "toolbar.png", 32, 40),
                             ("SEARCHBAR_BACKGROUND_IMAGE", "search.png", 48, 24),
                             ("HEADERCTRL_BACKGROUND_IMAGE", "header.png", 16, 32),
                             ("VOIPCONTROL_BACKGROUND_IMAGE", "voip-strip.png", 35, 34)):
        hw = w_ // 2
        image(key, rel, _blocks(pal, rel, [("%s first cap" % key, (0, 0, hw, h_)),
                                           ("%s middle column" % key, (hw, 0, hw + 1, h_)),
                                           ("%s last cap" % key, (hw + 1, 0, w_, h_))]))
    for key, rel in (("TOOLTIP_BACKGROUND_IMAGE", "card.png"), ("LISTBTNCTRL_BACKGROUND_IMAGE", "list-background.png")):
        nine = [("TL", (0, 0, 4, 4)), ("TC", (4, 0, 5, 4)), ("TR", (5, 0, 9, 4)), ("ML", (0, 4, 4, 5)),
                ("C", (4, 4, 5, 5)), ("MR", (5, 4, 9, 5)), ("BL", (0, 5, 4, 9)), ("BC", (4, 5, 5, 9)),
                ("BR", (5, 5, 9, 9))]
        image(key, rel, _blocks(pal, rel, [("%s nine-slice %s" % (key, n), r) for n, r in nine]))
    cw = _row(STATES, 17, 18, vertical=True)
    image("COMBOBOX_ARROW_IMAGE", "combo-arrow.png", _blocks(pal, "combo-arrow.png",
                                                              [("combo arrow " + n.lower(), r) for n, r in cw]))
    w.set("COMBOBOX_ARROW_SIZE", size(17, 18))
    w.set("COMBOBOX_AUTOHILITE_NUM", 1)

    singles = [("STATE_%s_IMAGE" % s, "state-%s.png" % s.lower(), 16, 16)
               for s in ("AVAILABLE", "MOBILE", "BUSY", "AWAY", "IDLE", "OFFLINE")]
    singles += [("MSGARCHIVE_%s_IMAGE" % s, "archive-%s.png" % s.lower(), 16, 16) for s in ("SENT", "RCVD", "HDR")]
    singles += [("MENU_CHECK_MARK_IMAGE", "menu-check.png", 16, 16), ("MENU_BULLET_MARK_IMAGE", "menu-bullet.png", 16, 16),
                ("DEFAULT_PROGRESS_BAR_IMAGE", "progress.png", 16, 8),
                ("VOIPCONTROL_CALL_ICON_IMAGE", "voip-call.png", 25, 25),
                ("VOIPCONTROL_CALLACTIVE_ICON_IMAGE", "voip-callactive.png", 25, 25),
                ("VOIPCONTROL_VOLUME_ICON_IMAGE", "voip-volume.png", 25, 25),
                ("VOIPCONTROL_CALL_BG_IMAGE", "voip-call-bg.png", 25, 25),
                ("VOIPCONTROL_CALLACTIVE_BG_IMAGE", "voip-callactive-bg.png", 25, 25)]
    for key, rel, w_, h_ in singles:
        image(key, rel, _blocks(pal, rel, [(key, (0, 0, w_, h_))]))
    for key, rel, pw, ph in (("VOIPCONTROL_VOLUME_BG_IMAGE", "voip-volume-bg.png", 32, 32),
                             ("VOIPCONTROL_ACCEPT_BG_IMAGE", "voip-accept.png", 37, 16),
                             ("VOIPCONTROL_REJECT_BG_IMAGE", "voip-reject.png", 37, 16),
                             ("VOIPCONTROL_CANCEL_BG_IMAGE", "voip-cancel.png", 37, 16),
                             ("VOIPCONTROL_MUTE_BG_IMAGE", "voip-mute.png", 37, 16),
                             ("VOIPCONTROL_END_BG_IMAGE", "voip-end.png", 37, 16)):
        image(key, rel, _blocks(pal, rel, [("%s %s" % (key, n.lower()), r) for n, r in _row(STATES, pw, ph)]))

    colours = ["DEFAULT_ENABLED_BORDER_COLOR", "DEFAULT_DISABLED_BORDER_COLOR", "DEFAULT_EDIT_BACK_ENABLED_COLOR",
               "DEFAULT_EDIT_BACK_DISABLED_COLOR", "DEFAULT_ENABLED_SHADOW_COLOR", "DEFAULT_DISABLED_SHADOW_COLOR",
               "DEFAULT_COMBOBOX_BACK_COLOR", "DEFAULT_DROPARROW_COLOR", "DEFAULT_LABEL_FONT_COLOR",
               "STATIC_NORMAL_COLOR", "MENU_NORMAL_FONT_COLOR", "MENU_HOVER_FONT_COLOR", "MENU_DISABLED_FONT_COLOR",
               "MENU_NORMALBG_COLOR", "MENU_HOVERBG_COLOR", "MENU_DISABLEDBG_COLOR", "MENU_BORDER_COLOR",
               "LISTBTNCTRL_BUDDYLISTITEM_LABEL_NORMAL_COLOR", "LISTBTNCTRL_BUDDYLISTITEM_LABEL_HOVER_COLOR",
               "LISTBTNCTRL_BUDDYLISTITEM_LABEL_PRESS_COLOR", "LISTBTNCTRL_BUDDYLISTITEM_LABEL_DISABLED_COLOR",
               "LISTBTNCTRL_BUDDYLISTITEM_STATUS_LABEL_COLOR", "LISTBTNCTRL_LABEL_NORMAL_COLOR",
               "LISTBTNCTRL_LABEL_HOVER_COLOR", "LISTBTNCTRL_LABEL_PRESS_COLOR", "LISTBTNCTRL_LABEL_DISABLED_COLOR",
               "SEARCHBAR_DEFAULT_BUTTON_COLOR", "SEARCHBAR_EDIT_COLOR", "TOOLTIP_LABEL_NORMAL_COLOR",
               "TOOLTIP_LABEL_STATUS_COLOR", "TOOLTIP_STATUS_COLOR", "VOIPCONTROL_BUTTON_FONT_COLOR",
               "VOIPCONTROL_TIMER_FONT_COLOR"]
    for key in colours:
        w.set(key, color(pal.take("(colour)", key)))
    for key in ("DEFAULT_LABEL_FONT", "DEFAULT_EDIT_FONT", "DEFAULT_MENU_NORMAL_FONT", "DEFAULT_MENU_HOVER_FONT",
                "DEFAULT_MENU_DISABLED_FONT", "STATIC_NORMAL_FONT", "LISTBTNCTRL_BUDDYLISTITEM_LABEL_NORMAL_FONT",
                "LISTBTNCTRL_BUDDYLISTITEM_LABEL_HOVER_FONT", "LISTBTNCTRL_BUDDYLISTITEM_LABEL_PRESS_FONT",
                "LISTBTNCTRL_BUDDYLISTITEM_LABEL_DISABLED_FONT", "LISTBTNCTRL_BUDDYLISTITEM_LABEL_GROUPITEM_FONT",
                "LISTBTNCTRL_BUDDYLISTITEM_STATUS_LABEL_FONT", "SEARCHBAR_DEFAULT_BUTTON_FONT", "SEARCHBAR_EDIT_FONT",
                "TOOLTIP_LABEL_NORMAL_FONT", "TOOLTIP_LABEL_SCRNAME_FONT", "HEADERCTRL_LABEL_FONT"):
        w.set(key, font("Arial", 8))
    w.set("MENU_ICON_SIZE", size(16, 16))
    w.set("TOOLBAR_BUTTON_SIZE", size(32, 32))
    w.set("TOOLBAR_ORIENTATION_NUM", 1)
    w.set("LISTBTNCTRL_BTN_GAP_NUM", 1)
    w.set("LISTBTNCTRL_INNER_RECT", rect((2, 2, 2, 2)))
    for key, r in (("TOOLTIP_WINDOW_RECT", (0, 0, 200, 90)), ("TOOLTIP_BUTTON_NAME_RECT", (5, 5, 195, 25)),
                   ("TOOLTIP_LABEL_STATUS_RECT", (5, 30, 195, 46)), ("TOOLTIP_LABEL_TAVUROID_RECT", (5, 48, 100, 62)),
                   ("TOOLTIP_BUTTON_SENDMSG_RECT", (110, 62, 190, 85))):
        w.set(key, rect(r))
    for kind, name in (("receive", "SOUNDS_MESSAGE_RECV_SOUND"), ("send", "SOUNDS_SEND_SOUND")):
        w.set(name, w.save_bytes("%s.wav" % kind, _silence()))
    for key in ("SENDER_BG", "SENDER", "SENDER_MESSAGE", "RECIPIENT_BG", "RECIPIENT", "RECIPIENT_MESSAGE"):
        c = pal.take("(css)", "MESSAGE_CSS_%s_TEXT background-color" % key)
        w.set("MESSAGE_CSS_%s_TEXT" % key, "background-color: #%s;" % color(c))
    w.set("MESSAGE_CSS_BODY_TEXT", "background-image: url([SKIN_PATH]/inner.png);")
    for tag, name in ((":)", "smile"), ("<3", "heart")):
        rel = "smiley-%s.png" % name
        w.smileys.append((tag, w.save_image(rel, _blocks(pal, rel, [("smiley " + tag, (0, 0, 18, 18))]))))
    for i in (1, 2):
        rel = "avatar%d.png" % i
        w.avatars.append(("avatar%02d" % i, w.save_image(rel, _blocks(pal, rel, [("avatar %d" % i, (0, 0, 32, 32))]))))
    # One dialog layout: two layers, a custom control and a control with a
    # resize rule on all four sides.
    for z in (1, 2):
        rel = "layer%d.png" % z
        w.save_image(rel, _blocks(pal, rel, [("layout 1001 layer %d" % z, (0, 0, 8, 8))]))
    w.layouts.append(("test dialog 1001", """<DIALOG id="1001" max_size="800x600" min_size="200x150" custom="true">
  <WINDOW_IMAGE value="frame.png"/>
  <LAYER zorder_num="1" rect="0,0,200,20" bg_image="layer1.png" options="WSTRETCH"/>
  <LAYER zorder_num="2" rect="0,20,20,150" bg_image="layer2.png" options="HSTRETCH"/>
  <CONTROL id="1002" rect="10,30,110,53" custom="true">
    <BACKGROUND_COLOR value="%s"/>
    <TEXT_ANCHOR value="VCENTER,HCENTER"/>
    <RESIZER side="LEFT" anchor="1" control_id="0" sizing="1"/>
    <RESIZER side="TOP" anchor="1" control_id="0" sizing="2"/>
    <RESIZER side="RIGHT" anchor="1" control_id="0" sizing="3"/>
    <RESIZER side="BOTTOM" anchor="4" control_id="0" sizing="2"/>
  </CONTROL>
  <CONTROL id="1003" rect="10,60,190,140"/>
</DIALOG>""" % color(pal.take("(colour)", "1002_BACKGROUND_COLOR (layout 1001)"))))
    w.write("Fixture skin for tests: every piece one solid colour. Generated by scripts/skingen/generate.py.")
    _readme(folder, "Pieces", "Solid Fixture", SOLID_INTRO, pal.rows)
    return folder


SOLID_INTRO = """Every piece and state of every image is one solid colour of its own, so
a pixel probe can tell which piece was drawn where. Geometry follows the
shipped skins: caption 30 pixels (bottom of the top-left piece), frame
pieces 4 pixels wide and high at the sides and bottom, buttons 23 and rows
24 pixels high. Images are 24-bit (no alpha), so three-slice drawing uses
transparent blits with magenta; the only magenta pixels are the 3 x 3
squares in the outer corners of the top corner pieces."""


def minimal(root):
    folder = os.path.join(root, "SolidMinimal")
    pal = Palette()
    w = SkinWriter(folder, {"name": "Solid Minimal", "display_name": "Minimal"})
    geo = [("TL", (0, 0, 10, 30)), ("TC", (10, 0, 26, 30)), ("TR", (26, 0, 36, 30)), ("SL", (0, 30, 4, 31)),
           ("SR", (32, 30, 36, 31)), ("BL", (0, 31, 10, 35)), ("BC", (10, 31, 26, 35)), ("BR", (26, 31, 36, 35))]
    img = _blocks(pal, "frame.png", [("frame piece " + n, r) for n, r in geo])
    w.set("WINDOW_IMAGE", w.save_image("frame.png", img))
    for n, r in geo:
        w.set("WINDOW_A%s_RECT" % n, rect(r))
    w.write("Fixture skin for tests: the frame only. Generated by scripts/skingen/generate.py.")
    _readme(folder, "SolidMinimal", "Solid Minimal", MINIMAL_INTRO, pal.rows)
    return folder


MINIMAL_INTRO = """The header (name and display name only: no author, no picture) and the
active frame: WINDOW_IMAGE with its eight active piece rectangles. Every
other key is left unset, so windows take their built-in defaults (white
caption text, 16 x 16 caption buttons without an image, no menu-bar or
inner image, a white edit background)."""


def _png_with_huge_header():
    """A PNG whose header claims 20000 x 20000 pixels and whose data stops
    after a few bytes: it must be refused without allocating the picture."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", 20000, 20000, 8, 2, 0, 0, 0)
    idat = zlib.compress(b"\0" * 4096)[:40]
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", idat)


BROKEN_XML = """<?xml version="1.0" encoding="utf-8"?>
<!-- Fixture skin for tests: damaged on purpose; see README.md. Generated by scripts/skingen/generate.py. -->
<SKIN name="Solid Broken" display_name="Broken" display_image="missing-preview.png">
  <WINDOW>
    <BG_COLOR value="12AB34"/>
    <ACTIVE_COLOR value="12AB3"/>
    <INACTIVE_COLOR value="GG0000"/>
    <TRANS_COLOR value="ff00ff"/>
    <IMAGE value="missing.png"/>
    <INNER_IMAGE value="not-an-image.png"/>
    <ICON_IMAGE value="huge-header.png"/>
    <MENUBAR_IMAGE value="empty.png"/>
    <ATL_RECT value="0,0,-5,10"/>
    <ATR_RECT value="1,2,3"/>
    <ATC_RECT value="0,0,16,30"/>
    <ACTIVE_FONT value="Arial,9"/>
    <INACTIVE_FONT value="Arial,-2,"/>
    <MENUBAR_ITEM_FONT value="Arial,8,"/>
    <SHOWCAPTION_NUM value="abc"/>
    <MADE_UP_COLOR value="FFFFFF"/>
    <MINMAX_ICON_SIZE value="16"/>
  </WINDOW>
  <SOUNDS>
    <MESSAGE_RECV_SOUND value="missing.wav"/>
    <SEND_SOUND value="empty.wav"/>
  </SOUNDS>
  <LAYOUT>
    <DIALOG id="0" max_size="800x600" min_size="100x100">
      <CONTROL id="5" rect="0,0,10,10"/>
    </DIALOG>
    <DIALOG id="77" max_size="800x600">
      <CONTROL id="6" rect="0,0,10,10"/>
    </DIALOG>
    <DIALOG id="78" max_size="800x600" min_size="100x100">
      <LAYER zorder_num="1" rect="0,0,10,10" bg_color="FF0000"/>
      <CONTROL id="0" rect="0,0,10,10"/>
      <CONTROL id="7" rect="0,0,10"/>
      <CONTROL id="8" rect="0,0,20,20">
        <RESIZER side="LEFT" anchor="9" control_id="0" sizing="1"/>
        <RESIZER side="MIDDLE" anchor="1" control_id="0" sizing="1"/>
        <RESIZER side="TOP" anchor="1" control_id="-1" sizing="2"/>
        <RESIZER side="RIGHT" anchor="1" control_id="0" sizing="7"/>
      </CONTROL>
    </DIALOG>
  </LAYOUT>
  <BUTTON>
    <NORMAL_RECT value="0,0,16,23"/>
    <LABEL_NORMAL_FONT value="Arial,9,BOLD"/>
    <IMAGE value="not-an-image.png"
"""

BROKEN_README = """The skin.xml is cut off inside the BUTTON section's IMAGE element (the file
ends in the middle of a start tag), so it is not well-formed; a reader
delivers the elements before the cut. The header has a name but names a
display picture that does not exist.

| element (section WINDOW unless said) | value | what a loader must do |
|---|---|---|
| BG_COLOR | 12AB34 | store WINDOW_BG_COLOR = RGB(0x12, 0xAB, 0x34) |
| ACTIVE_COLOR | 12AB3 (five digits) | refuse |
| INACTIVE_COLOR | GG0000 (not hexadecimal) | refuse |
| TRANS_COLOR | ff00ff (lower case) | store magenta |
| IMAGE | missing.png (no such file) | refuse |
| INNER_IMAGE | not-an-image.png (a text file) | refuse |
| ICON_IMAGE | huge-header.png (header claims 20000 x 20000, data stops after 40 bytes) | refuse, without allocating the picture |
| MENUBAR_IMAGE | empty.png (0 bytes) | refuse |
| ATL_RECT | 0,0,-5,10 (negative) | refuse |
| ATR_RECT | 1,2,3 (three numbers) | refuse |
| ATC_RECT | 0,0,16,30 | store |
| ACTIVE_FONT | Arial,9 (one comma) | refuse |
| INACTIVE_FONT | Arial,-2, (negative size) | refuse |
| MENUBAR_ITEM_FONT | Arial,8, | store |
| SHOWCAPTION_NUM | abc | store 0 (a number without digits is 0) |
| MADE_UP_COLOR | FFFFFF | not stored: the key is not registered |
| MINMAX_ICON_SIZE | 16 (no x) | store 0 x 0 |
| SOUNDS: MESSAGE_RECV_SOUND | missing.wav | refuse |
| SOUNDS: SEND_SOUND | empty.wav (0 bytes, opens for reading) | store the path |
| LAYOUT: DIALOG id 0 | | refuse the dialog; its CONTROL adds nothing |
| LAYOUT: DIALOG id 77 | no min_size | refuse the dialog; its CONTROL adds nothing |
| LAYOUT: DIALOG id 78 | | keep; its LAYER (bg_color without border_color) is refused; CONTROL id 0 and CONTROL 7 (three numbers) add nothing; CONTROL 8 is added without a resize rule (anchor 9, side MIDDLE, control_id -1 and sizing 7 are each refused, so no side is given) |
| BUTTON: NORMAL_RECT | 0,0,16,23 | store BUTTON_NORMAL_RECT |
| BUTTON: LABEL_NORMAL_FONT | Arial,9,BOLD | store a bold 9-point Arial |
| BUTTON: IMAGE | (cut off) | nothing |
"""


def broken(root):
    folder = os.path.join(root, "SolidBroken")
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    with open(os.path.join(folder, "skin.xml"), "w", encoding="utf-8", newline="\r\n") as f:
        f.write(BROKEN_XML.rstrip("\n"))
    with open(os.path.join(folder, "not-an-image.png"), "w") as f:
        f.write("This is a text file with an image file's name.\n")
    with open(os.path.join(folder, "huge-header.png"), "wb") as f:
        f.write(_png_with_huge_header())
    open(os.path.join(folder, "empty.png"), "wb").close()
    open(os.path.join(folder, "empty.wav"), "wb").close()
    with open(os.path.join(folder, "README.md"), "w") as f:
        f.write("# SolidBroken: a damaged skin (\"Solid Broken\")\n\n" + BROKEN_README)
    return folder


def _readme(folder, title, name, intro, rows):
    lines = ["# %s: fixture skin \"%s\"" % (title, name), "", intro, "", "| colour | file | piece |", "|---|---|---|"]
    for hexc, file, piece in rows:
        lines.append("| %s | %s | %s |" % (hexc, file, piece.replace("|", "\\|")))
    with open(os.path.join(folder, "README.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


def build_all(root):
    for sub in ("Pieces", "SolidMinimal"):
        path = os.path.join(root, sub)
        if os.path.isdir(path):
            shutil.rmtree(path)
    return [solid(root), minimal(root), broken(root)]
