"""Builds one shipped skin from a theme: every image, sound and picture, and
the skin.xml that names them with every key the windows read.

The registered keys it leaves unset on purpose are listed, with the reason,
in coverage.LEFT_TO_DEFAULTS; the asset check holds both skins to that list."""

import glob
import os
import xml.etree.ElementTree as ET

from . import parts, icons, media
from .skinxml import SkinWriter, rect, size, font, color


def _read_layouts(layouts_dir, folder):
    frags = []
    for sub in ("common", folder):
        for path in sorted(glob.glob(os.path.join(layouts_dir, sub, "*.xml"))):
            text = open(path, encoding="utf-8").read()
            root = ET.fromstring(text)   # a fragment is one DIALOG element
            if root.tag.upper() != "DIALOG":
                raise ValueError("%s: a layout fragment holds one DIALOG element" % path)
            frags.append(("%s/%s" % (sub, os.path.basename(path)), text))
    return frags


def build(t, out_dir, layouts_dir):
    w = SkinWriter(out_dir, {
        "name": t.name, "author": t.author, "copyright": t.copyright, "version": t.version,
        "display_name": t.display_name, "display_image": "preview.png", "category": t.category,
    })
    w.save_image("preview.png", parts.preview(t))
    face = t.face
    f8, f8b, f9, f9b = font(face, 8), font(face, 8, "BOLD"), font(face, 9), font(face, 9, "BOLD")

    # --- frame, caption, client area ------------------------------------------------------
    img, r = parts.frame(t)
    w.set("WINDOW_IMAGE", w.save_image("frame/frame.png", img))
    for st in ("A", "I"):
        for piece in ("TL", "TC", "TR", "SL", "SR", "BL", "BC", "BR"):
            w.set("WINDOW_%s%s_RECT" % (st, piece), rect(r[st + piece]))
    img, p = parts.inner(t)
    w.set("WINDOW_INNER_IMAGE", w.save_image("frame/inner.png", img))
    inner_keys = {"TL": ("IATL", "IITL"), "TC": ("IATC", "IAST"), "TR": ("IATR", "IITR"), "SL": ("IASL", "IISL"),
                  "SR": ("IASR", "IISR"), "BL": ("IABL", "IIBL"), "BC": ("IABC", "IIBC"), "BR": ("IABR", "IIBR"),
                  "C": ("IAC", "IIC")}
    for piece, names in inner_keys.items():
        for name in names:
            w.set("WINDOW_%s_RECT" % name, rect(p[piece]))
    w.set("WINDOW_ACTIVE_FONT", f9b)
    w.set("WINDOW_INACTIVE_FONT", f9b)
    w.set("WINDOW_ACTIVE_COLOR", color(t.title))
    w.set("WINDOW_INACTIVE_COLOR", color(t.title_inactive))
    w.set("WINDOW_TRANS_COLOR", "FF00FF")
    w.set("WINDOW_ICON_IMAGE", w.save_image("frame/caption-icon.png", parts.caption_icon(t)))
    w.set("WINDOW_ICON_RECT", rect((9, 5, 25, 21)))
    # Title starts 6 pixels in; buttons sit 4 pixels from the right border
    # and 4 pixels above the caption's middle, level with the title.
    w.set("WINDOW_CAPTION_PAD_RECT", rect((6, 0, 4, 4)))
    w.set("WINDOW_SHOWCAPTION_NUM", 1)
    w.set("WINDOW_CAPTION_ALIGN_NUM", 0)
    w.set("WINDOW_BG_COLOR", color(t.surface))

    w.set("WINDOW_MINMAX_IMAGE", w.save_image("frame/caption-buttons.png", parts.caption_buttons(t)))
    w.set("WINDOW_MINMAX_TRANS_COLOR", "FF00FF")
    w.set("WINDOW_MINMAX_ICON_SIZE", size(*parts.CAPBTN))
    w.set("WINDOW_MINMAX_PXGAP_NUM", 0)

    img, r = parts.menubar(t)
    w.set("WINDOW_MENUBAR_IMAGE", w.save_image("frame/menubar.png", img))
    for k in ("NORMAL", "HOVER", "PRESS", "SELECT", "BAR", "BACK_LEFT", "BACK_RIGHT", "BACK_CENTER"):
        w.set("WINDOW_MENUBAR_%s_RECT" % k, rect(r[k]))
    w.set("WINDOW_MENUBAR_ITEM_FONT", f8)
    w.set("WINDOW_MENUBAR_ITEM_NORMAL_FONT_COLOR", color(t.text))
    w.set("WINDOW_MENUBAR_ITEM_HOVER_FONT_COLOR", color(t.btn_label_hover if not t.dark else t.text))
    w.set("WINDOW_MENUBAR_ITEM_PRESS_FONT_COLOR", color(t.btn_label_press if not t.dark else "#FFFFFF"))

    w.set("RESIZER_GRIP_IMAGE", w.save_image("frame/grip.png", parts.grip(t)))

    # --- push buttons, check boxes, radio buttons ---------------------------------------
    img, r = parts.push_button(t)
    w.set("BUTTON_IMAGE", w.save_image("controls/button.png", img))
    for k in ("NORMAL", "HOVER", "PRESS", "DISABLED"):
        w.set("BUTTON_%s_RECT" % k, rect(r[k]))
    for name, fn in icons.DEFAULT_IMAGES:
        w.set("BUTTON_DEFAULT_%s_IMAGE" % name,
              w.save_image("icons/default-%s.png" % name.lower(), icons.glyph(fn, t.glyph)))
    _button_family(w, t, "BUTTON", f8)
    w.set("BUTTON_LABEL_LINK_COLOR", color(t.accent if not t.dark else "#4FD1C1"))
    w.set("BUTTON_ENABLE_ALPHABLEND_NUM", 0)
    w.set("BUTTON_ICON_SIZE", size(16, 16))

    for fam, radio in (("CHECKBOX", False), ("RADIOBUTTON", True)):
        img, r = parts.check_box(t, radio)
        w.set(fam + "_IMAGE", w.save_image("controls/%s.png" % ("radio" if radio else "checkbox"), img))
        for k in ("NORMAL", "HOVER", "PRESS", "DISABLED"):
            w.set("%s_%s_RECT" % (fam, k), rect(r[k]))
        _button_family(w, t, fam, f8)
        w.set(fam + "_ENABLE_ALPHABLEND_NUM", 0)
        w.set(fam + "_ICON_SIZE", size(parts.CHECK, parts.CHECK))

    # --- combo box, static, edit, group box, defaults ------------------------------------
    w.set("COMBOBOX_ARROW_IMAGE", w.save_image("controls/combo-arrow.png", parts.combo_arrow(t)))
    w.set("COMBOBOX_ARROW_SIZE", size(*parts.COMBO_ARROW))
    w.set("COMBOBOX_AUTOHILITE_NUM", 1)
    w.set("STATIC_NORMAL_COLOR", color(t.label))
    w.set("STATIC_NORMAL_FONT", f8)

    d = {
        "ACTIVE_FONT": f8, "INACTIVE_FONT": f8,
        "ACTIVE_FONT_COLOR": color(t.text), "INACTIVE_FONT_COLOR": color(t.text_muted),
        "ENABLED_BORDER_COLOR": color(t.ctl_border), "DISABLED_BORDER_COLOR": color(t.ctl_border_disabled),
        "EDIT_BACK_ENABLED_COLOR": color(t.field), "EDIT_BACK_DISABLED_COLOR": color(t.field_disabled),
        "ENABLED_SHADOW_COLOR": color(t.ctl_shadow), "DISABLED_SHADOW_COLOR": color(t.ctl_shadow_disabled),
        "CLIENT_AREA_COLOR": color(t.surface), "PROGRESS_BAR_COLOR": color(t.accent),
        "TREEITEM_L1_ACTIVE_FONT": f9b, "TREEITEM_L1_INACTIVE_FONT": f9b,
        "TREEITEM_L2_ACTIVE_FONT": f8b, "TREEITEM_L2_INACTIVE_FONT": f8b,
        "TREEITEM_L3_ACTIVE_FONT": f8, "TREEITEM_L3_INACTIVE_FONT": f8,
        "TREEITEM_TIPTEXT_ACTIVE_FONT": f8, "TREEITEM_TIPTEXT_INACTIVE_FONT": f8,
        "TREEITEM_TIPTEXT_SEPARATOR_TEXT": " - ",
        "ENABLEDMENU_FONT": f8, "DISABLEDMENU_FONT": f8,
        "ENABLEDMENU_FONT_COLOR": color(t.menu_text), "DISABLEDMENU_FONT_COLOR": color(t.menu_disabled_text),
        "ENABLEDMENU_BACK_COLOR": color(t.menu_bg), "DISABLEDMENU_BACK_COLOR": color(t.menu_bg),
        "COMBOBOX_BACK_COLOR": color(t.field), "DROPARROW_COLOR": color(t.glyph),
        "MENU_NORMAL_FONT": f8, "MENU_HOVER_FONT": f8, "MENU_DISABLED_FONT": f8,
        "MENU_NORMAL_FONT_COLOR": color(t.menu_text), "MENU_HOVER_FONT_COLOR": color(t.menu_hover_text),
        "MENU_DISABLED_FONT_COLOR": color(t.menu_disabled_text),
        "MENU_NORMALBG_COLOR": color(t.menu_bg), "MENU_HOVERBG_COLOR": color(t.menu_hover_bg),
        "MENU_DISABLEDBG_COLOR": color(t.menu_bg),
        "LABEL_FONT_COLOR": color(t.label), "LABEL_FONT": f8, "EDIT_FONT": f8,
    }
    for k, v in d.items():
        w.set("DEFAULT_" + k, v)
    w.set("DEFAULT_PROGRESS_BAR_IMAGE", w.save_image("controls/progress.png", parts.progress_bar(t)))

    # --- popup menus -------------------------------------------------------------------------
    w.set("MENU_CHECK_MARK_IMAGE", w.save_image("icons/menu-check.png", icons.check_mark(t.menu_text)))
    w.set("MENU_BULLET_MARK_IMAGE", w.save_image("icons/menu-bullet.png", icons.bullet_mark(t.menu_text)))
    w.set("MENU_ICON_SIZE", size(16, 16))
    for k in ("NORMAL", "HOVER", "DISABLED"):
        w.set("MENU_%s_FONT" % k, f8)
    w.set("MENU_NORMAL_FONT_COLOR", color(t.menu_text))
    w.set("MENU_HOVER_FONT_COLOR", color(t.menu_hover_text))
    w.set("MENU_DISABLED_FONT_COLOR", color(t.menu_disabled_text))
    w.set("MENU_NORMALBG_COLOR", color(t.menu_bg))
    w.set("MENU_HOVERBG_COLOR", color(t.menu_hover_bg))
    w.set("MENU_DISABLEDBG_COLOR", color(t.menu_bg))
    w.set("MENU_BORDER_COLOR", color(t.menu_border))

    # --- toolbar --------------------------------------------------------------------------------
    w.set("TOOLBAR_BACKGROUND_IMAGE", w.save_image("controls/toolbar.png", parts.toolbar_background(t)))
    img, r = parts.toolbar_cells(t)
    w.set("TOOLBAR_BUTTON_BG_IMAGE", w.save_image("controls/toolbar-button.png", img))
    for k in ("NORMAL", "HOVER", "PRESS", "DISABLED"):
        w.set("TOOLBAR_%s_RECT" % k, rect(r[k]))
    w.set("TOOLBAR_ORIENTATION_NUM", 1)
    w.set("TOOLBAR_BUTTON_SIZE", size(parts.TOOLBAR_CELL, parts.TOOLBAR_CELL))
    # Icon strips for the toolbars and buttons that dialog layouts set up per
    # control (32 x 32 cells: normal, hover, pressed, disabled).
    for name, fn in icons.TOOLBAR_GLYPHS:
        w.save_image("icons/toolbar-%s.png" % name, parts.toolbar_icon(t, fn))

    # --- button list, buddy list, presence ---------------------------------------------------
    w.set("LISTBTNCTRL_BACKGROUND_IMAGE", w.save_image("controls/list-background.png", parts.list_background(t)))
    img, r = parts.list_rows(t, selected_bar=False)
    w.set("LISTBTNCTRL_BUTTONS_BG_IMAGE", w.save_image("controls/list-row.png", img))
    img, r2 = parts.list_rows(t, selected_bar=True)
    w.set("LISTBTNCTRL_BUDDYLISTITEM_BG_IMAGE", w.save_image("controls/buddy-row.png", img))
    w.set("LISTBTNCTRL_CHECKLISTITEM_BG_IMAGE", "controls\\list-row.png")
    assert r == r2
    for k in ("NORMAL", "HOVER", "PRESS", "DISABLED"):
        w.set("LISTBTNCTRL_%s_RECT" % k, rect(r[k]))
    w.set("LISTBTNCTRL_INNER_RECT", rect((0, 0, 0, 0)))
    w.set("LISTBTNCTRL_BTN_GAP_NUM", 1)
    states = (("NORMAL", t.row_text), ("HOVER", t.row_text), ("PRESS", t.row_text_select),
              ("DISABLED", t.text_disabled if not t.dark else "#A3ACB6"))
    for prefix in ("LISTBTNCTRL_", "LISTBTNCTRL_BUDDYLISTITEM_"):
        for k, c in states:
            w.set("%sLABEL_%s_FONT" % (prefix, k), f9 if "BUDDY" in prefix else f8)
            w.set("%sLABEL_%s_COLOR" % (prefix, k), color(c))
    for k, _ in states:
        w.set("LISTBTNCTRL_CHECKLISTITEM_LABEL_%s_FONT" % k, f8)
    w.set("LISTBTNCTRL_BUDDYLISTITEM_LABEL_GROUPITEM_FONT", f8b)
    w.set("LISTBTNCTRL_BUDDYLISTITEM_LABEL_GROUPITEM_STATUS_FONT", f8)
    w.set("LISTBTNCTRL_CHECKLISTITEM_LABEL_GROUPITEM_FONT", f8b)
    w.set("LISTBTNCTRL_BUDDYLISTITEM_STATUS_LABEL_FONT", f8)
    w.set("LISTBTNCTRL_BUDDYLISTITEM_STATUS_LABEL_COLOR", color(t.row_status))
    for kind in icons.STATES:
        w.set("STATE_%s_IMAGE" % kind.upper(), w.save_image("icons/state-%s.png" % kind, icons.state_icon(kind, t)))

    # --- search bar -------------------------------------------------------------------------
    w.set("SEARCHBAR_BACKGROUND_IMAGE", w.save_image("controls/search.png", parts.search_field(t)))
    img, r = parts.search_clear(t)
    w.set("SEARCHBAR_CLEAR_BUTTON_IMAGE", w.save_image("controls/search-clear.png", img))
    for k in ("NORMAL", "HOVER", "PRESS", "DISABLED"):
        w.set("SEARCHBAR_CLEAR_BUTTON_%s_RECT" % k, rect(r[k]))
    w.set("SEARCHBAR_DEFAULT_BUTTON_FONT", f8)
    w.set("SEARCHBAR_EDIT_FONT", f8)
    w.set("SEARCHBAR_DEFAULT_BUTTON_COLOR", color("#8A94A0"))
    w.set("SEARCHBAR_EDIT_COLOR", color("#26313C"))

    # --- buddy card ---------------------------------------------------------------------------
    w.set("TOOLTIP_BACKGROUND_IMAGE", w.save_image("controls/card.png", parts.card_background(t)))
    w.set("TOOLTIP_WINDOW_RECT", rect((0, 0, 232, 96)))
    w.set("TOOLTIP_BUTTON_NAME_RECT", rect((8, 5, 224, 25)))
    w.set("TOOLTIP_LABEL_STATUS_RECT", rect((10, 36, 224, 52)))
    w.set("TOOLTIP_LABEL_TAVUROID_RECT", rect((10, 54, 140, 68)))
    w.set("TOOLTIP_BUTTON_SENDMSG_RECT", rect((144, 66, 224, 89)))
    w.set("TOOLTIP_LABEL_SCRNAME_FONT", f9b)
    w.set("TOOLTIP_LABEL_NORMAL_FONT", f8)
    w.set("TOOLTIP_LABEL_NORMAL_COLOR", color(t.card_name))
    w.set("TOOLTIP_LABEL_STATUS_COLOR", color(t.card_status))
    w.set("TOOLTIP_STATUS_COLOR", color(t.card_status))

    # --- header, archive marks ----------------------------------------------------------------
    w.set("HEADERCTRL_BACKGROUND_IMAGE", w.save_image("controls/header.png", parts.header_background(t)))
    w.set("HEADERCTRL_LABEL_FONT", f8b)
    for kind in ("sent", "rcvd", "hdr"):
        w.set("MSGARCHIVE_%s_IMAGE" % kind.upper(), w.save_image("icons/archive-%s.png" % kind,
                                                                  icons.archive_mark(kind, t)))

    # --- voice-call strip ------------------------------------------------------------------------
    w.set("VOIPCONTROL_BACKGROUND_IMAGE", w.save_image("voip/strip.png", parts.voip_background(t)))
    empty = w.save_image("voip/empty.png", parts.voip_icon(t, "none"))
    w.set("VOIPCONTROL_CALL_BG_IMAGE", empty)
    w.set("VOIPCONTROL_CALLACTIVE_BG_IMAGE", empty)
    w.set("VOIPCONTROL_CALL_ICON_IMAGE", w.save_image("voip/call.png", parts.voip_icon(t, "call")))
    w.set("VOIPCONTROL_CALLACTIVE_ICON_IMAGE", w.save_image("voip/call-active.png", parts.voip_icon(t, "callactive")))
    w.set("VOIPCONTROL_VOLUME_ICON_IMAGE", w.save_image("voip/volume.png", parts.voip_icon(t, "volume")))
    w.set("VOIPCONTROL_VOLUME_BG_IMAGE", w.save_image("voip/volume-bg.png", parts.voip_volume_bg(t)[0]))
    green = ("#DDF4E7", t.st_available)
    red = ("#FCE3E4", t.st_busy)
    grey = ("#EEF1F4", "#B4BDC8")
    for key, file, look in (("ACCEPT", "accept", green), ("REJECT", "reject", red), ("CANCEL", "cancel", grey),
                            ("MUTE", "mute", grey), ("END", "end", red)):
        w.set("VOIPCONTROL_%s_BG_IMAGE" % key, w.save_image("voip/%s.png" % file, parts.voip_text_bg(t, *look)[0]))
    w.set("VOIPCONTROL_BUTTON_FONT", font("Arial", 8))
    w.set("VOIPCONTROL_BUTTON_FONT_COLOR", color("#26313C"))
    w.set("VOIPCONTROL_TIMER_FONT", font("Arial", 8, "BOLD"))
    w.set("VOIPCONTROL_TIMER_FONT_COLOR", color(t.text))

    # --- transcript, themes page -------------------------------------------------------------------
    for k, v in transcript_css(t).items():
        w.set("MESSAGE_CSS_" + k, v)
    for k, v in themes_css(t).items():
        w.set("THEMES_CSS_" + k, v)

    # --- sounds ---------------------------------------------------------------------------------------
    w.set("SOUNDS_MESSAGE_RECV_SOUND", w.save_bytes("sounds/receive.wav", media.sound(t, "receive")))
    w.set("SOUNDS_SEND_SOUND", w.save_bytes("sounds/send.wav", media.sound(t, "send")))
    w.set("SOUNDS_ONLINE_SOUND", w.save_bytes("sounds/online.wav", media.sound(t, "online")))

    # --- smileys, avatars, pictures the windows load by file name ---------------------------------------
    for code, name in media.SMILEYS:
        w.smileys.append((code, w.save_image("smileys/%s.png" % name, media.smiley(name))))
    for i, entry in enumerate(media.AVATARS):
        w.avatars.append(("avatar%02d" % (i + 1), w.save_image("avatars/%s.png" % entry[0], media.avatar(entry))))
    w.save_with("loader.gif", lambda path: media.save_loader(t, path))
    w.save_image("tavuro-wallet-logo.png", media.wallet_logo(t))
    w.save_image("about-logo.png", media.about_logo(t))

    w.layouts = _read_layouts(layouts_dir, t.folder)
    w.write("Generated by scripts/skingen/generate.py; change the generator and run it again.")
    return w


def _button_family(w, t, fam, f):
    """Label fonts and colours, border colours and the key colour of a
    button family (BUTTON_, CHECKBOX_, RADIOBUTTON_)."""
    light_label = fam != "BUTTON"
    labels = {
        "NORMAL": t.label if light_label else t.btn_label,
        "HOVER": t.label if light_label else t.btn_label_hover,
        "PRESS": t.label if light_label else t.btn_label_press,
        "DISABLED": t.text_disabled if light_label else t.btn_label_disabled,
    }
    for k, c in labels.items():
        w.set("%s_LABEL_%s_FONT" % (fam, k), f)
        w.set("%s_LABEL_%s_COLOR" % (fam, k), color(c))
    w.set(fam + "_BORDER_NORMAL_COLOR", color(t.ctl_border))
    w.set(fam + "_BORDER_HOVER_COLOR", color(t.accent))
    w.set(fam + "_BORDER_PRESS_COLOR", color(t.accent_dark))
    w.set(fam + "_BORDER_DISABLED_COLOR", color(t.ctl_border_disabled))
    w.set(fam + "_TRANS_COLOR", "FF00FF")
    w.set(fam + "_HOVERBORDER_COLOR", color(t.accent))
    w.set(fam + "_NORMALBORDER_COLOR", color(t.ctl_border))
    w.set(fam + "_SHOWPOPUP_ARROW_NUM", 0)


def transcript_css(t):
    base = "font-family: Tahoma, Arial, sans-serif; font-size: 9pt;"
    note = "margin: 4px 0px; padding: 3px 8px; font-size: 8pt; font-family: Tahoma, Arial, sans-serif; border-radius: 4px;"
    return {
        "BODY_TEXT": "margin: 0px; padding: 6px 8px; background-color: %s; color: %s; %s"
                     % (t.body_bg, "#26313C", base),
        # The gap between blocks is a border in the page's colour, not a
        # margin: the view lays out an appended block on its own only when
        # blocks have no vertical margins, so a long transcript stays fast.
        "SENDER_BG_TEXT": "margin: 0px 0px 0px 48px; border-top: 3px solid %s; border-bottom: 3px solid %s; "
                          "padding: 5px 9px 6px 9px; background-color: %s; border-radius: 8px;"
                          % (t.body_bg, t.body_bg, t.sent_bg),
        "SENDER_TEXT": "font-weight: bold; font-size: 8pt; color: %s; padding-bottom: 1px; cursor: pointer;"
                       % t.sent_name,
        "SENDER_MESSAGE_TEXT": "color: #26313C; %s" % base,
        "RECIPIENT_BG_TEXT": "margin: 0px 48px 0px 0px; border-top: 3px solid %s; border-bottom: 3px solid %s; "
                             "padding: 5px 9px 6px 9px; background-color: %s; border-radius: 8px;"
                             % (t.body_bg, t.body_bg, t.recv_bg),
        "RECIPIENT_TEXT": "font-weight: bold; font-size: 8pt; color: %s; padding-bottom: 1px; cursor: pointer;"
                          % t.recv_name,
        "RECIPIENT_MESSAGE_TEXT": "color: #26313C; %s" % base,
        "BUDDYSTATE_MESSAGE_TEXT": "margin: 4px 0px; font-size: 8pt; font-style: italic; color: #7A8591; "
                                   "text-align: center;",
        "URLSTYLE_TEXT": "color: %s; text-decoration: underline; cursor: pointer;" % t.accent_dark,
        "NOTE_ALERTS_TEXT": "%s background-color: #E8F1FD; border: 1px solid #B9D2F5; color: #1F4F91;" % note,
        "NOTE_WARNING_TEXT": "%s background-color: #FFF4E0; border: 1px solid #F2CF8C; color: #7A4B00;" % note,
        "NOTE_STATUS_TEXT": "%s background-color: #EEF1F4; border: 1px solid #D9DEE4; color: #4E5967;" % note,
    }


def themes_css(t):
    return {
        "NORMAL_TEXT": "background-color: %s; color: #26313C; border: 1px solid %s;"
                       % ("#F3F5F8", "#F3F5F8"),
        "HOVER_TEXT": "background-color: %s; color: #26313C; border: 1px solid %s;" % (t.accent_tint, t.accent),
        "SELECTED_TEXT": "background-color: %s; color: #FFFFFF; border: 1px solid %s;" % (t.accent, t.accent_dark),
    }
