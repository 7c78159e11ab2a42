#!/usr/bin/env python3
"""Checks the shipped skins (data/Skins/*) and the fixture skins
(testing/skins/*) the way the skin engine will read them, with the standard
library alone:

- skin.xml is walked element by element with the engine's section rules; an
  element the engine would drop (an unregistered key in a window section, a
  value its type refuses, a layout element out of place) is an error;
- every image, sound and picture a skin names exists and decodes; images the
  engine draws with magenta as the transparent colour have no alpha channel,
  those copied as they are hold no magenta, and every piece rectangle lies
  inside its image;
- every registered key is set in both shipped skins, except the documented
  list of keys left to the windows' defaults, which must stay unset;
- the fixtures are what their READMEs say (the solid skin's table names every
  colour of its images; the broken skin is damaged as described).

Usage: check_skins.py [repository root]. Exit status 1 on any error."""

import os
import re
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import pngread  # noqa: E402
from skingen import vocabulary as V  # noqa: E402
from skingen.coverage import LEFT_TO_DEFAULTS  # noqa: E402

DEFAULT_SKIN_NAME = "Default V.5 Tavuro Theme"
FONT_FACES = {"Tahoma", "Arial", "Liberation Sans", "MS Sans Serif", "MS Shell Dlg"}
MAGENTA = (255, 0, 255)

# Images drawn by plain or magenta-keyed copies (nine-slice, frame, caption
# buttons, combo arrow, header items): an alpha channel would be lost or turn
# transparent pixels black.
NO_ALPHA = {"WINDOW_IMAGE", "WINDOW_INNER_IMAGE", "WINDOW_MENUBAR_IMAGE", "WINDOW_MINMAX_IMAGE", "WINDOW_ICON_IMAGE",
            "TOOLTIP_BACKGROUND_IMAGE", "LISTBTNCTRL_BACKGROUND_IMAGE", "HEADERCTRL_BACKGROUND_IMAGE",
            "COMBOBOX_ARROW_IMAGE"}
# Images whose magenta would punch holes: the window region is cut from the
# composite, the card and header draw into fresh bitmaps, the menu bar is copied.
NO_MAGENTA = {"WINDOW_INNER_IMAGE", "WINDOW_MENUBAR_IMAGE", "TOOLTIP_BACKGROUND_IMAGE", "HEADERCTRL_BACKGROUND_IMAGE"}
# image key -> the rectangle keys that cut pieces out of it
PIECES = {
    "WINDOW_IMAGE": ["WINDOW_%s%s_RECT" % (s, p) for s in "AI" for p in ("TL", "TC", "TR", "SL", "SR", "BL", "BC",
                                                                         "BR")],
    "WINDOW_INNER_IMAGE": ["WINDOW_%s_RECT" % k for k in ("IATL", "IATC", "IATR", "IASL", "IASR", "IABL", "IABR",
                                                          "IABC", "IAC", "IITL", "IAST", "IITR", "IISL", "IISR",
                                                          "IIBL", "IIBR", "IIBC", "IIC")],
    "WINDOW_MENUBAR_IMAGE": ["WINDOW_MENUBAR_%s_RECT" % k for k in ("NORMAL", "HOVER", "PRESS", "SELECT", "BAR",
                                                                    "BACK_LEFT", "BACK_RIGHT", "BACK_CENTER")],
    "BUTTON_IMAGE": ["BUTTON_%s_RECT" % s for s in ("NORMAL", "HOVER", "PRESS", "DISABLED")],
    "CHECKBOX_IMAGE": ["CHECKBOX_%s_RECT" % s for s in ("NORMAL", "HOVER", "PRESS", "DISABLED")],
    "RADIOBUTTON_IMAGE": ["RADIOBUTTON_%s_RECT" % s for s in ("NORMAL", "HOVER", "PRESS", "DISABLED")],
    "LISTBTNCTRL_BUDDYLISTITEM_BG_IMAGE": ["LISTBTNCTRL_%s_RECT" % s for s in ("NORMAL", "HOVER", "PRESS", "DISABLED")],
    "LISTBTNCTRL_BUTTONS_BG_IMAGE": ["LISTBTNCTRL_%s_RECT" % s for s in ("NORMAL", "HOVER", "PRESS", "DISABLED")],
    "LISTBTNCTRL_CHECKLISTITEM_BG_IMAGE": ["LISTBTNCTRL_%s_RECT" % s for s in ("NORMAL", "HOVER", "PRESS",
                                                                               "DISABLED")],
    "TOOLBAR_BUTTON_BG_IMAGE": ["TOOLBAR_%s_RECT" % s for s in ("NORMAL", "HOVER", "PRESS", "DISABLED")],
    "SEARCHBAR_CLEAR_BUTTON_IMAGE": ["SEARCHBAR_CLEAR_BUTTON_%s_RECT" % s for s in ("NORMAL", "HOVER", "PRESS",
                                                                                    "DISABLED")],
}
# Files the windows load from the skin folder by name.
NAMED_FILES = ["loader.gif", "tavuro-wallet-logo.png", "about-logo.png"]


class Report:
    def __init__(self):
        self.errors = []

    def error(self, where, text):
        self.errors.append("%s: %s" % (where, text))


# --- value syntax (what the engine accepts for each last word) ------------------------

def parse_color(t):
    return t if re.fullmatch(r"[0-9A-Fa-f]{6}", t) else None


def parse_rect(t):
    parts = t.split(",")
    if len(parts) != 4 or not all(re.fullmatch(r"\d+", p.strip()) for p in parts):
        return None
    return tuple(int(p) for p in parts)


def parse_size(t):
    m = re.fullmatch(r"(\d+)[xX](\d+)", t)
    return (int(m.group(1)), int(m.group(2))) if m else None


def parse_font(t):
    parts = t.split(",", 2)
    if len(parts) != 3 or not re.fullmatch(r"\d+", parts[1]):
        return None
    return parts[0], int(parts[1]), parts[2]


def parse_anchor(t):
    words = [w for w in t.strip().upper().split(",") if w]
    return words if words and all(w in ("TOP", "BOTTOM", "LEFT", "RIGHT", "VCENTER", "HCENTER") for w in words) \
        else None


class Skin:
    """One skin folder as the engine would load it."""

    def __init__(self, folder, report, strict=True):
        self.folder, self.r, self.strict = folder, report, strict
        self.name = os.path.basename(folder)
        self.header = {}
        self.values = {}                 # key -> text, as stored
        self.smileys, self.avatars = [], []
        self.dialogs = {}                # id -> {"controls": [...], "layers": {...}, "custom": bool}
        self.images = {}

    def where(self):
        return "skin %s" % self.name

    def path_of(self, rel):
        return os.path.join(self.folder, *re.split(r"[\\/]", rel))

    def image(self, rel, key=None):
        if rel in self.images:
            return self.images[rel]
        path = self.path_of(rel)
        img = None
        if not os.path.isfile(path):
            self.r.error(self.where(), "%s names %s, which does not exist" % (key or "it", rel))
        else:
            try:
                img = pngread.read_png(path)
            except (pngread.BadImage, OSError) as e:
                self.r.error(self.where(), "%s: %s does not decode: %s" % (key or "image", rel, e))
        self.images[rel] = img
        return img

    # --- loading ---
    def load(self):
        path = os.path.join(self.folder, "skin.xml")
        try:
            events = list(ET.iterparse(path, events=("start", "end")))
        except ET.ParseError as e:
            self.r.error(self.where(), "skin.xml is not well-formed: %s" % e)
            return False
        section, dialog, control = None, None, None
        custom, cur_id = False, -1
        for ev, el in events:
            tag = el.tag.upper()
            a = el.attrib
            if ev == "end":
                if tag in V.CLEARING_END_TAGS:
                    section = None
                if tag == "DIALOG":
                    dialog = None
                if tag == "CONTROL" and control is not None:
                    control = None
                    cur_id = -1
                continue
            if tag in V.SECTIONS:
                section = tag
            if section == "SKIN":
                for k in ("name", "author", "copyright", "version", "display_name", "display_image", "category"):
                    if k in a:
                        self.header[k] = a[k]
                if tag != "SKIN":
                    self.drop(tag, "stands before every section, where only header attributes count")
                continue
            if section is None:
                self.drop(tag, "stands outside every section")
            elif section in V.WINDOW_SECTIONS:
                if tag == section:
                    continue
                if "value" not in a:
                    self.drop(tag, "has no value attribute")
                    continue
                key = section + "_" + tag
                if key not in REGISTERED:
                    self.drop(tag, "would set %s, which is not registered" % key)
                    continue
                self.store(key, a["value"])
            elif section in V.OPEN_SECTIONS:
                if "value" not in a:
                    if tag != section:
                        self.drop(tag, "has no value attribute")
                    continue
                key = section + "_" + tag
                if V.table_of(key) is None:
                    self.drop(tag, "names no value table")
                    continue
                self.store(key, a["value"])
            elif section in ("SMILEYS", "AVATARSET"):
                if tag == section:
                    continue
                want, attr = ("ICON", "image") if section == "SMILEYS" else ("AVATAR", "src")
                if tag != want or "tag" not in a or attr not in a:
                    self.drop(tag, "is not a complete %s element" % want)
                    continue
                (self.smileys if section == "SMILEYS" else self.avatars).append((a["tag"], a[attr]))
            elif section == "LAYOUT":
                if tag == "LAYOUT":
                    continue
                if tag == "DIALOG":
                    dialog = self.dialog(a)
                    custom = a.get("custom") == "true"
                    cur_id = int(a["id"]) if dialog is not None else -1
                elif dialog is None:
                    self.drop(tag, "stands in LAYOUT outside a valid DIALOG")
                elif tag == "LAYER":
                    self.layer(dialog, a)
                elif tag == "CONTROL":
                    control = self.control(dialog, a)
                    custom = a.get("custom") == "true"
                    cur_id = int(a["id"]) if control is not None else cur_id
                elif tag == "RESIZER":
                    if control is None:
                        self.drop(tag, "stands outside a CONTROL")
                    else:
                        self.resizer(dialog, control, a)
                elif custom:
                    key = "%d_%s" % (cur_id, tag)
                    if V.table_of(key) is None or "value" not in a:
                        self.drop(tag, "is a custom property without a value table or value")
                    else:
                        self.store(key, a["value"])
                else:
                    self.drop(tag, "is a layout element the engine does not know (custom properties are off)")
            else:
                self.drop(tag, "stands in section %s, which holds no values" % section)
        return True

    def drop(self, tag, why):
        if self.strict:
            self.r.error(self.where(), "element %s %s" % (tag, why))

    def store(self, key, text):
        ok = self.valid(key, text)
        if ok:
            self.values[key] = text
        elif self.strict:
            self.r.error(self.where(), "%s = %r is refused by its type" % (key, text))

    def valid(self, key, text):
        table = V.table_of(key)
        if key.endswith("COLOR"):
            return parse_color(text) is not None
        if key.endswith("IMAGE") or key.endswith("ICON"):
            return self.image(text, key) is not None
        if key.endswith("SIZE"):
            return parse_size(text) is not None
        if key.endswith("FONT"):
            f = parse_font(text)
            if f and f[0] not in FONT_FACES:
                self.r.error(self.where(), "%s names the face %r, which Wine does not have" % (key, f[0]))
            if f and not 6 <= f[1] <= 24:
                self.r.error(self.where(), "%s has an odd size %d" % (key, f[1]))
            return f is not None
        if key.endswith("RECT"):
            return parse_rect(text) is not None
        if key.endswith("NUM"):
            return re.fullmatch(r"\d+", text) is not None
        if key.endswith("ANCHOR"):
            return parse_anchor(text) is not None
        if key.endswith("SOUND"):
            path = self.path_of(text)
            try:
                ch, width, rate, secs = pngread.read_wav(path)
            except (pngread.BadImage, OSError) as e:
                self.r.error(self.where(), "%s: %s is not a playable sound: %s" % (key, text, e))
                return False
            if not 0.05 <= secs <= 3.0:
                self.r.error(self.where(), "%s: %s lasts %.2f s" % (key, text, secs))
            return True
        return table == "text"

    # --- layouts ---
    def dialog(self, a):
        if not re.fullmatch(r"\d+", a.get("id", "")) or int(a["id"]) == 0 or \
                parse_size(a.get("max_size", "")) is None or parse_size(a.get("min_size", "")) is None:
            self.drop("DIALOG", "is refused (id, max_size and min_size are required)")
            return None
        d = {"controls": [], "layers": {}, "ruled": set()}
        self.dialogs[int(a["id"]) & 0xFFFF] = d
        return d

    def layer(self, d, a):
        rect = parse_rect(a.get("rect", ""))
        img = a.get("bg_image")
        ok_img = img is not None and self.image(img, "LAYER bg_image") is not None
        ok_col = parse_color(a.get("bg_color", "")) and parse_color(a.get("border_color", ""))
        if not re.fullmatch(r"\d+", a.get("zorder_num", "")) or rect is None or not (ok_img or ok_col):
            self.drop("LAYER", "is refused (zorder_num, rect and an image or both colours are required)")
            return
        d["layers"][int(a["zorder_num"])] = a

    def control(self, d, a):
        if not re.fullmatch(r"\d+", a.get("id", "")) or int(a["id"]) == 0 or parse_rect(a.get("rect", "")) is None:
            self.drop("CONTROL", "is refused (id and rect are required)")
            return None
        c = {"id": int(a["id"]), "sides": {}}
        d["controls"].append(c)
        return c

    def resizer(self, d, c, a):
        side = a.get("side", "").upper()
        ok = side in ("TOP", "LEFT", "BOTTOM", "RIGHT") and a.get("anchor", "") in "1234" and \
            len(a.get("anchor", "")) == 1 and re.fullmatch(r"\d+", a.get("control_id", "")) and \
            a.get("sizing", "") in ("1", "2", "3", "4", "5", "6")
        if not ok:
            self.drop("RESIZER", "is refused (side, anchor 1-4, control_id >= 0, sizing 1-6)")
            return
        ref = int(a["control_id"])
        if ref != 0 and ref != c["id"] and ref not in d["ruled"] and self.strict:
            self.r.error(self.where(), "a resize rule of control %d refers to %d, which has no earlier rule"
                         % (c["id"], ref))
        c["sides"][side] = a
        if len(c["sides"]) == 4:
            d["ruled"].add(c["id"])

    # --- checks after loading ---
    def check_images(self):
        for key, text in self.values.items():
            if not (key.endswith("IMAGE") or key.endswith("ICON")):
                continue
            plain = re.sub(r"^\d+_", "", key)
            img = self.image(text, key)
            if img is None:
                continue
            if plain in NO_ALPHA and img.has_alpha:
                self.r.error(self.where(), "%s (%s) has an alpha channel; it is drawn magenta-keyed" % (key, text))
            if plain in NO_MAGENTA and any(p[:3] == MAGENTA for row in img.pixels for p in row):
                self.r.error(self.where(), "%s (%s) holds magenta, which would be cut out" % (key, text))
            for rk in PIECES.get(plain, []):
                if rk in self.values:
                    l, t, r, b = parse_rect(self.values[rk])
                    if not (0 <= l < r <= img.width and 0 <= t < b <= img.height):
                        self.r.error(self.where(), "%s %s lies outside %s (%d x %d)"
                                     % (rk, self.values[rk], text, img.width, img.height))
        grid = [("WINDOW_MINMAX_IMAGE", "WINDOW_MINMAX_ICON_SIZE", 4, 3), ("COMBOBOX_ARROW_IMAGE", "COMBOBOX_ARROW_SIZE",
                                                                          1, 4)]
        for ik, sk, cols, rows in grid:
            if ik in self.values and sk in self.values:
                img = self.image(self.values[ik])
                cw, ch = parse_size(self.values[sk])
                gap = int(self.values.get("WINDOW_MINMAX_PXGAP_NUM", "0")) if ik.startswith("WINDOW") else 0
                if img and (img.width < cols * cw + (cols - 1) * gap or img.height < rows * ch + (rows - 1) * gap):
                    self.r.error(self.where(), "%s is %d x %d, smaller than %d x %d cells of %d x %d"
                                 % (ik, img.width, img.height, cols, rows, cw, ch))
        for tag, rel in self.smileys + self.avatars:
            self.image(rel, "smiley/avatar %s" % tag)
        if "display_image" in self.header:
            self.image(self.header["display_image"], "display_image")

    def check_layouts(self):
        for did, d in self.dialogs.items():
            z = sorted(d["layers"])
            if z and z != list(range(1, len(z) + 1)):
                self.r.error(self.where(), "dialog %d numbers its layers %s; only 1, 2, 3 ... without gaps are drawn"
                             % (did, z))
            for c in d["controls"]:
                if 0 < len(c["sides"]) < 4:
                    self.r.error(self.where(), "control %d of dialog %d gives %d sides; a rule needs all four"
                                 % (c["id"], did, len(c["sides"])))


def shipped_checks(skin, r):
    w = skin.where()
    keys = set(skin.values)
    registered_set = set(k for k in keys if k in REGISTERED)
    missing = [k for k in REGISTERED if k not in keys and k not in LEFT_TO_DEFAULTS]
    for k in missing:
        r.error(w, "does not set %s" % k)
    for k in LEFT_TO_DEFAULTS:
        if k in keys:
            r.error(w, "sets %s, which the shipped skins leave to the defaults" % k)
        if k not in REGISTERED:
            r.error(w, "the list of keys left to defaults names %s, which is not registered" % k)
    for f in NAMED_FILES:
        path = skin.path_of(f)
        if not os.path.isfile(path):
            r.error(w, "lacks %s, which the windows load by name" % f)
        elif f.endswith(".gif"):
            try:
                if pngread.read_gif_frames(path) < 2:
                    r.error(w, "%s is not animated" % f)
            except pngread.BadImage as e:
                r.error(w, "%s: %s" % (f, e))
        else:
            skin.image(f, f)
    for k in ("name", "display_name", "display_image"):
        if not skin.header.get(k):
            r.error(w, "has no %s" % k)
    if len(skin.smileys) < 12 or len(skin.avatars) < 8:
        r.error(w, "has %d smileys and %d avatars" % (len(skin.smileys), len(skin.avatars)))
    codes = [c for c, _ in skin.smileys]
    for a in codes:
        for b in codes:
            if a != b and a in b:
                r.error(w, "smiley code %r lies inside %r, so one would break the other" % (a, b))
    for c in codes:
        for _, rel in skin.smileys:
            markup = '<img src="C:\\Program Files (x86)\\Tavuro\\Skins\\%s\\%s" border=0>' % (skin.name, rel)
            if c in markup:
                r.error(w, "smiley code %r occurs in the markup that replaces a code (%s)" % (c, markup))
                break
    return registered_set, missing


def fixture_solid_checks(skin, r):
    """Every colour of the solid skin's images appears in its README."""
    readme = open(os.path.join(skin.folder, "README.md")).read()
    listed = set(re.findall(r"^\| ([0-9A-F]{6}) \|", readme, re.M))
    for rel, img in skin.images.items():
        if img is None:
            continue
        seen = set("%02X%02X%02X" % p[:3] for row in img.pixels for p in row)
        for c in sorted(seen - listed):
            r.error(skin.where(), "%s holds colour %s, which README.md does not list" % (rel, c))


def fixture_broken_checks(folder, r):
    where = "fixture SolidBroken"
    try:
        ET.parse(os.path.join(folder, "skin.xml"))
        r.error(where, "skin.xml parses, but it is meant to be cut off")
    except ET.ParseError:
        pass
    for rel in ("not-an-image.png", "huge-header.png", "empty.png"):
        try:
            pngread.read_png(os.path.join(folder, rel))
            r.error(where, "%s decodes, but it is meant to be damaged" % rel)
        except pngread.BadImage:
            pass
    for rel in ("missing.png", "missing.wav", "missing-preview.png"):
        if os.path.exists(os.path.join(folder, rel)):
            r.error(where, "%s exists, but it is meant to be missing" % rel)
    if os.path.getsize(os.path.join(folder, "empty.wav")) != 0:
        r.error(where, "empty.wav is meant to be empty")


def header_keys_check(root, r):
    """The vocabulary here must be the one the engine compiles."""
    path = os.path.join(root, "Shared", "SkinKeys.h")
    if not os.path.isfile(path):
        return
    text = open(path, encoding="utf-8").read()
    names = set(re.findall(r'wchar_t\s+(\w+)\[\]\s*=\s*L"(\w+)"', text))
    for name, value in names:
        if name != value:
            r.error("Shared/SkinKeys.h", "%s holds %s" % (name, value))
    have = set(n for n, _ in names)
    want = set(V.all_keys())
    for k in sorted(want - have):
        r.error("Shared/SkinKeys.h", "lacks %s" % k)
    for k in sorted(have - want):
        r.error("Shared/SkinKeys.h", "has %s, which the skin generator does not know" % k)


def settings_default_check(root, r):
    path = os.path.join(root, "Controller", "CSettingsFile.cpp")
    if os.path.isfile(path) and DEFAULT_SKIN_NAME not in open(path, encoding="utf-8").read():
        r.error("Controller/CSettingsFile.cpp", "the built-in settings no longer name %r" % DEFAULT_SKIN_NAME)


REGISTERED = V.registered_keys()


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", ".."))
    r = Report()
    header_keys_check(root, r)
    settings_default_check(root, r)

    shipped = {}
    skins_dir = os.path.join(root, "data", "Skins")
    for folder in sorted(glob_dirs(skins_dir)):
        skin = Skin(folder, r)
        if skin.load():
            skin.check_images()
            skin.check_layouts()
            shipped[skin.header.get("name", skin.name)] = skin
    if DEFAULT_SKIN_NAME not in shipped:
        r.error("data/Skins", "no skin is named %r (the settings file's default)" % DEFAULT_SKIN_NAME)
    if len(shipped) < 2:
        r.error("data/Skins", "fewer than two skins")
    sets = {}
    for name, skin in shipped.items():
        sets[name], missing = shipped_checks(skin, r)
    if len(set(frozenset(s) for s in sets.values())) > 1:
        names = list(sets)
        for n in names[1:]:
            diff = sets[names[0]] ^ sets[n]
            r.error("data/Skins", "%s and %s set different keys: %s" % (names[0], n, ", ".join(sorted(diff))))

    fixtures = os.path.join(root, "testing", "skins")
    for sub in ("Pieces", "SolidMinimal"):
        skin = Skin(os.path.join(fixtures, sub), r)
        if skin.load():
            skin.check_images()
            skin.check_layouts()
            if sub == "Pieces":
                fixture_solid_checks(skin, r)
    fixture_broken_checks(os.path.join(fixtures, "SolidBroken"), r)

    for name, skin in shipped.items():
        print("%-28s %3d keys set, %d smileys, %d avatars, %d dialog layouts"
              % (name, len(skin.values), len(skin.smileys), len(skin.avatars), len(skin.dialogs)))
    print("registered keys left to the windows' defaults (%d):" % len(LEFT_TO_DEFAULTS))
    for k, why in LEFT_TO_DEFAULTS.items():
        print("  %-32s %s" % (k, why))
    if r.errors:
        print("\n%d error(s):" % len(r.errors))
        for e in r.errors:
            print("  " + e)
        return 1
    print("skin assets OK")
    return 0


def glob_dirs(d):
    if not os.path.isdir(d):
        return []
    return [os.path.join(d, n) for n in os.listdir(d) if os.path.isfile(os.path.join(d, n, "skin.xml"))]


if __name__ == "__main__":
    sys.exit(main())
