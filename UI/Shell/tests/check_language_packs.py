#!/usr/bin/env python3
"""Checks the shipped language packs, their system messages and ui.ini.

Every pack (a folder of data/Language with a Language.xml) is read the way the
language store reads it, checked for what the dialogs, menus and preference
pages need of it, and compared with the English pack: the same dialogs with
the same number of strings and the same control ids, the same buttons, menus,
setting items and message keys, and sysmsgs.json files with the same keys.
The dialog table of data/Language/README.md must list every dialog id.

    check_language_packs.py DATA_DIR          check the shipped data
    check_language_packs.py --self-test DATA_DIR
        also check that damaged copies of the data are refused
"""
import json
import os
import re
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET

REFERENCE = "English"

# Section names, compared exactly.
LIST_SECTIONS = {"MENUS", "BUTTONS", "SYSMSGHDR", "SYSMSG", "SETTINGS"}
MENU_ROOTS = {"MAINMENU_NEW": 1000, "BUDDYLISTMENU": 2000, "SYSTRAYMENU": 3000}

# The dialog registry's keys, the chat window (14), the message box (15) and
# the preference pages: each has a DIALOG entry.
DIALOG_KEYS = {1, 2, 3, 5, 6, 8, 9, 10, 11, 12, 14, 15, 17, 19, 30, 31, 32, 33, 34, 40, 42,
               50, 53, 54, 55, 56, 57, 60, 61, 63, 64, 65, 66, 19197, 19201}
PAGE_IDS = {55, 56, 57, 19, 65}

# Least number of strings (caption included) a dialog reads by position.
MIN_STRINGS = {1: 3, 2: 20, 3: 4, 5: 5, 6: 9, 8: 28, 9: 9, 11: 3, 12: 13, 14: 14, 15: 29, 17: 3, 19: 5,
               32: 3, 33: 8, 40: 2, 42: 3, 50: 5, 53: 6, 60: 3, 64: 5}
# Dialogs that put string i on control base + i for every string they hold:
# more strings than the labels would overwrite buttons and edit fields.
OFFSET_LABELS = {2: (199, 20), 3: (299, 4), 11: (1099, 3), 42: (4199, 3)}
# Positions that a dialog's code fills into a given control: the entry there
# must carry that control id, so that the control map says the same.
POSITION_CONTROLS = {
    8: {16: 840, 17: 841, 18: 842, 19: 843, 20: 844, 21: 845, 22: 846, 25: 847, 26: 848},
    17: {1: 1700, 2: 1701},
    19: {1: 19300, 2: 1902, 3: 1903},
    32: {1: 3200, 2: 3235},
    33: {1: 3301, 2: 3302, 3: 3303, 4: 3304, 5: 19262, 6: 19263, 7: 19264},
    50: {1: 5000, 2: 5001},
    53: {1: 5301, 2: 5302, 3: 5315, 4: 5316, 5: 5329},
    64: {1: 6401, 2: 6403, 3: 6402, 4: 6406},
}
# Control texts read by control id.
REQUIRED_CONTROLS = {9: {1001, 1002, 1003, 1004}, 12: {1200, 1201, 1202, 1203}, 34: {0, 1},
                     54: {5402, 5404, 5406, 5407, 5408}, 63: {6302, 6303}, 19201: {19343}}
# Texts that may be empty: the archive's icon column has no header text.
EMPTY_ALLOWED = {(9, 1001)}
# Captions every pack must give as they are: a second copy of the client
# finds the first one's main window by this title.
FIXED_CAPTIONS = {8: "Tavuro Talk"}
# Positions of the message box's strings that the dialogs show.
MESSAGE_BOX_STRINGS = {6, 12, 15, 24, 26, 28}
MIN_BUTTONS = 30

APP_COMMANDS = {"WM_XMLSTATIC_COMMAND_WALLETLOGIN", "WM_XMLSTATIC_COMMAND_WALLETLOGOUT",
                "WM_POS_SHOWCREDITS"}
# Keys of the setting items that the UI asks for by name.
REQUIRED_SETTING_KEYS = {"idle", "sound", "popup", "mobile_fwd", "email_fwd"}
# System messages the UI takes from the pack itself.
PACK_MESSAGES = {"PC-LOGOUT-OK", "PC-BLOCK-Q", "PC-DEL-Q"}

# Command ids the main window hands to the menu manager, and the ids of the
# status menu's fixed items in their order.
ROUTED_COMMANDS = [(1160, 1170), (11100, 11119), (11200, 11201), (11300, 11305), (11401, 11401),
                   (11500, 11510), (12001, 12016), (13001, 13005), (20001, 20007),
                   (30001, 30004), (19204, 19204)]
STATUS_MENU = [11100, 11106, 11112, 11119, 11118]
# The menu manager's default status texts, looked up in the status menu.
ENGLISH_STATUS_CAPS = {11100: "Available", 11106: "Busy", 11112: "Away"}
MENU_ATTRIBUTES = {"cap", "id", "menuconst", "dlgid", "iconized"}

UI_INI_INTEGERS = {
    "char_limits": ["PASSWORD_MIN_CHARS", "PASSWORD_MAX_CHARS", "FIRSTNAME_MAX_CHARS",
                    "LASTNAME_MAX_CHARS", "EMAIL_MAX_CHARS"],
    "char_masks": ["FIRSTNAME_CHAR_MASK", "LASTNAME_CHAR_MASK", "EMAIL_CHAR_MASK"],
}
UI_INI_TEXTS = {"char_masks": ["FIRSTNAME_VALID_CHARS", "LASTNAME_VALID_CHARS", "EMAIL_VALID_CHARS"]}

PLACEHOLDER = re.compile(r"\[B_[A-Z]+\]|<B_[A-Z]+>")
APP_LINK = re.compile(r'<a href="APP:([A-Z_]+)">', re.IGNORECASE)


def atoi(text):
    """The C library's atoi: blanks, a sign, digits up to the first other character."""
    match = re.match(r"\s*([+-]?\d+)", text or "")
    return int(match.group(1)) if match else 0


def text_of(element):
    return "".join(element.itertext())


class Pack:
    """One Language.xml, read section by section as the language store does."""

    def __init__(self, path, problems):
        self.path = path
        self.problems = problems
        self.dialogs = {}       # id -> list of (control id or None, text); element 0 is the caption
        self.buttons = []
        self.settings = {}      # id -> (page, keyed, key, label)
        self.headers = {}
        self.messages = {}      # key -> (type, header, text)
        self.menus = {}         # root name -> element
        self.legacy = {}        # list name -> list of texts
        root = ET.parse(path).getroot()
        attributes = list(root.attrib.values())
        if not attributes:
            self.fail("the root element has no attribute holding the language's name")
        self.name = attributes[0] if attributes else ""
        for element in root.iter():
            if element is not root:
                self.dispatch(element)

    def fail(self, text):
        self.problems.append("%s: %s" % (self.path, text))

    def dispatch(self, element):
        tag = element.tag
        if tag in LIST_SECTIONS:
            getattr(self, "parse_" + tag.lower())(element)
        elif tag in MENU_ROOTS:
            self.menus[tag] = element
        elif tag == "DIALOG" and element.attrib:
            self.parse_dialog(element)

    def parse_buttons(self, element):
        self.buttons = [text_of(child) for child in element]
        for position, child in enumerate(element):
            index = child.get("index")
            if index is not None and atoi(index) != position:
                self.fail("BUTTONS entry %d is marked as index %s" % (position, index))

    def parse_sysmsghdr(self, element):
        self.headers = {}
        for child in element:
            attributes = list(child.attrib.values())
            if not attributes:
                self.fail("SYSMSGHDR entry without a header key")
                continue
            self.headers[attributes[0]] = text_of(child)

    def parse_sysmsg(self, element):
        self.messages = {}
        for child in element:
            attributes = list(child.attrib.values())
            if len(attributes) != 3 or not attributes[0]:
                self.fail("SYSMSG entry %r needs exactly a key, a type and a header key"
                          % (attributes[:1],))
                continue
            key, kind, header = attributes
            self.messages[key] = (atoi(kind), header or "PC-HDR-DEFAULT", text_of(child))

    def parse_settings(self, element):
        for child in element:
            attributes = list(child.attrib.values())
            if len(attributes) != 4:
                self.fail("SETTINGS entry %r needs an id, a page, a keyed flag and a key"
                          % (attributes,))
                continue
            ident = atoi(attributes[0])
            if ident in self.settings:
                self.fail("setting id %d is given twice" % ident)
            self.settings[ident] = (atoi(attributes[1]), attributes[2].upper() == "TRUE",
                                    attributes[3], text_of(child))

    def parse_dialog(self, element):
        attributes = list(element.attrib.values())
        if len(attributes) < 2:
            self.fail("DIALOG %r needs an id and a caption" % (attributes,))
            return
        ident = atoi(attributes[0])
        if ident in self.dialogs:
            self.fail("DIALOG %d is given twice" % ident)
        strings = [(None, attributes[1])]
        for child in element:
            child_attributes = list(child.attrib.values())
            control = atoi(child_attributes[0]) if child_attributes else None
            strings.append((control, text_of(child)))
        self.dialogs[ident] = strings

    def parse_menus(self, element):
        self.legacy = {}
        for child in element:
            if child.tag == "MAINMENU":
                for group in child:
                    if group.tag.upper() in ("TAVURO", "OPTIONS", "HELP", "UPDATES"):
                        first = list(group.attrib.values())[:1]
                        self.legacy["MAINMENU/" + group.tag.upper()] = first + [text_of(item) for item in group]
            elif child.tag in ("BUDDYLIST", "SYSTRAY", "GROUP"):
                self.legacy[child.tag] = [text_of(item) for item in child]


def menu_entries(root):
    """(entry, parent) pairs of a menu definition, in document order."""
    for parent in root.iter():
        for child in parent:
            yield child, parent


def menu_attributes(entry):
    return {name.lower(): value for name, value in entry.attrib.items()}


def menu_signature(root):
    """The structure of a menu definition without its texts."""
    signature = []
    for entry, parent in menu_entries(root):
        attributes = menu_attributes(entry)
        separator = attributes.get("cap", "").lower() in ("~", "separator")
        kind = "popup" if len(entry) else ("separator" if separator else "item")
        signature.append((kind, attributes.get("id"), attributes.get("menuconst"),
                          attributes.get("dlgid", "0"), attributes.get("iconized")))
    return signature


def check_menus(pack, english):
    for name, menu_id in MENU_ROOTS.items():
        root = pack.menus.get(name)
        if root is None:
            pack.fail("no %s section" % name)
            continue
        if atoi(list(root.attrib.values())[0] if root.attrib else "") != menu_id:
            pack.fail("%s must be menu %d" % (name, menu_id))
    commands, popups, status = {}, {}, []
    for name, root in pack.menus.items():
        for entry, parent in menu_entries(root):
            attributes = menu_attributes(entry)
            names = [key.lower() for key in entry.attrib]
            unknown = set(names) - MENU_ATTRIBUTES
            if unknown:
                pack.fail("menu entry %r has unknown attributes %s" % (attributes, sorted(unknown)))
            if "iconized" in names and names[-1] != "iconized":
                pack.fail("menu entry %r: iconized counts only as the last attribute" % (attributes,))
            cap = attributes.get("cap", "")
            if not cap.strip() or cap != cap.strip() or len(cap) > 255:
                pack.fail("menu entry %r has an empty, padded or overlong caption" % (attributes,))
            dialog = atoi(attributes.get("dlgid", "0"))
            if dialog and dialog not in DIALOG_KEYS:
                pack.fail("menu entry %r opens unknown dialog %d" % (attributes, dialog))
            if len(entry):
                if names[:2] != ["cap", "menuconst"]:
                    pack.fail("popup %r: its first two attributes must be cap and MenuConst" % (attributes,))
                const = atoi(attributes.get("menuconst"))
                if const in popups:
                    pack.fail("popup menu %d is given twice" % const)
                popups[const] = (entry, parent)
                continue
            if cap.lower() in ("~", "separator"):
                continue
            if "id" not in attributes or not attributes["id"].isdigit():
                pack.fail("menu item %r has no command id" % (attributes,))
                continue
            command = int(attributes["id"])
            if command in commands:
                pack.fail("command %d is in the menus twice" % command)
            commands[command] = (name, attributes)
            if 65001 <= command <= 65512:
                pack.fail("command %d lies in the plug-in menu range" % command)
            if not any(low <= command <= high for low, high in ROUTED_COMMANDS):
                pack.fail("command %d is not one the main window hands on" % command)
            if name == "BUDDYLISTMENU" and dialog not in (2, 14, 40) and command not in (20005, 20007):
                pack.fail("buddy menu item %d does nothing" % command)
    for const in (1100, 1300):
        entry_parent = popups.get(const)
        if entry_parent is None or entry_parent[1] is not pack.menus.get("MAINMENU_NEW"):
            pack.fail("popup %d must sit on the main menu (the signed-out menu bar shows it)" % const)
    status_popup = popups.get(1110)
    if status_popup is None:
        pack.fail("no status menu 1110")
    else:
        items = [menu_attributes(item) for item in status_popup[0]]
        ids = [atoi(item.get("id")) for item in items]
        if ids != STATUS_MENU:
            pack.fail("the status menu must hold exactly the items %s, got %s" % (STATUS_MENU, ids))
        if pack.name == english.name:
            for item in items:
                wanted = ENGLISH_STATUS_CAPS.get(atoi(item.get("id")))
                if wanted and item.get("cap") != wanted:
                    pack.fail("status item %s must read %r" % (item.get("id"), wanted))
    tray = pack.menus.get("SYSTRAYMENU")
    if tray is not None and len(tray) and menu_attributes(tray[0]).get("cap", "~").lower() in ("~", "separator"):
        pack.fail("the notification-area menu's first item must show the main window")


def check_dialogs(pack):
    missing = DIALOG_KEYS - set(pack.dialogs)
    if missing:
        pack.fail("no DIALOG for %s" % sorted(missing))
    for ident, strings in pack.dialogs.items():
        if ident not in DIALOG_KEYS:
            pack.fail("DIALOG %d is no dialog of the UI" % ident)
        if len(strings) < MIN_STRINGS.get(ident, 1):
            pack.fail("DIALOG %d has %d strings, needs %d" % (ident, len(strings), MIN_STRINGS[ident]))
        if ident in FIXED_CAPTIONS and strings and strings[0][1] != FIXED_CAPTIONS[ident]:
            pack.fail("DIALOG %d must be captioned %r" % (ident, FIXED_CAPTIONS[ident]))
        if ident in OFFSET_LABELS:
            base, most = OFFSET_LABELS[ident]
            if len(strings) > most:
                pack.fail("DIALOG %d has %d strings: more than %d would label controls %d and on"
                          % (ident, len(strings), most, base + most))
            for position, (control, _) in enumerate(strings[1:], 1):
                if control != base + position:
                    pack.fail("DIALOG %d string %d must carry control id %d" % (ident, position, base + position))
        for position, control in POSITION_CONTROLS.get(ident, {}).items():
            if position < len(strings) and strings[position][0] != control:
                pack.fail("DIALOG %d string %d must carry control id %d" % (ident, position, control))
        controls = [control for control, _ in strings[1:] if control is not None]
        if len(controls) != len(set(controls)):
            pack.fail("DIALOG %d labels a control twice" % ident)
        missing = REQUIRED_CONTROLS.get(ident, set()) - set(controls)
        if missing:
            pack.fail("DIALOG %d has no text for controls %s" % (ident, sorted(missing)))
        for position, (control, text) in enumerate(strings):
            where = "DIALOG %d string %d" % (ident, position)
            if text != text.strip():
                pack.fail("%s has blanks around it" % where)
            if not text and (ident, control) not in EMPTY_ALLOWED:
                pack.fail("%s is empty" % where)
            for command in APP_LINK.findall(text):
                if command.upper() not in APP_COMMANDS:
                    pack.fail("%s links to unknown command %s" % (where, command))
    box = pack.dialogs.get(15, [])
    for position in MESSAGE_BOX_STRINGS:
        if position >= len(box) or not box[position][1]:
            pack.fail("message-box string %d is missing" % position)


def check_buttons(pack):
    if len(pack.buttons) < MIN_BUTTONS:
        pack.fail("BUTTONS has %d texts, needs %d" % (len(pack.buttons), MIN_BUTTONS))
    for index, text in enumerate(pack.buttons):
        if not text or text != text.strip():
            pack.fail("BUTTONS text %d is empty or padded" % index)


def check_settings(pack):
    keys = set()
    for ident, (page, keyed, key, label) in pack.settings.items():
        if page not in (55, 56, 57):
            pack.fail("setting %d is on page %d; only the general, messaging and archive pages "
                      "show items (items on the themes page would stop its skin choice)" % (ident, page))
        if not label or label != label.strip():
            pack.fail("setting %d has an empty or padded label" % ident)
        if keyed:
            keys.add(key.lower())
            if ident < 5:
                pack.fail("keyed setting %d has an id below 5, which is saved as a bit of the flag word" % ident)
        elif ident >= 5 or not key.isdigit() or int(key) <= 0:
            pack.fail("bit setting %d needs an id below 5 and a decimal bit mask" % ident)
    if not any(not keyed and key == "1" for _, keyed, key, _ in pack.settings.values()):
        pack.fail("no auto-start setting (the bit item with mask 1)")
    missing = REQUIRED_SETTING_KEYS - keys
    if missing:
        pack.fail("no setting items for %s" % sorted(missing))


def read_sysmsgs(path, problems):
    raw = open(path, "rb").read()
    try:
        raw.decode("ascii")
    except UnicodeDecodeError:
        problems.append("%s: is read in the ANSI code page, write other characters as \\u escapes" % path)
    data = json.loads(raw.decode("utf-8"))
    messages = {m["event"]: (m["type"], m["header"], m["message"]) for m in data.get("messages", [])}
    headers = {h["id"]: h["header"] for h in data.get("headers", [])}
    return data.get("name"), messages, headers


def check_messages(pack, sysmsgs_path):
    name, messages, headers = read_sysmsgs(sysmsgs_path, pack.problems)
    if name != pack.name:
        pack.fail("named %r, its sysmsgs.json %r" % (pack.name, name))
    if "PC-HDR-DEFAULT" not in headers:
        pack.fail("sysmsgs.json has no PC-HDR-DEFAULT header")
    for key, (_, header, text) in messages.items():
        if header not in headers:
            pack.fail("sysmsgs.json: %s names header %s, which it lacks" % (key, header))
        if not text:
            pack.fail("sysmsgs.json: %s has no text" % key)
    missing = PACK_MESSAGES - set(pack.messages)
    if missing:
        pack.fail("SYSMSG lacks %s" % sorted(missing))
    if pack.messages != messages:
        differ = sorted(k for k in set(pack.messages) | set(messages) if pack.messages.get(k) != messages.get(k))
        pack.fail("SYSMSG and sysmsgs.json differ for %s" % differ)
    if pack.headers != headers:
        pack.fail("SYSMSGHDR and the headers of sysmsgs.json differ")
    return messages, headers


def compare(pack, english, messages, english_messages, headers, english_headers):
    if pack.name == english.name:
        pack.fail("carries the same name as the English pack")
    if set(pack.dialogs) != set(english.dialogs):
        pack.fail("DIALOG ids differ from English: %s"
                  % sorted(set(pack.dialogs) ^ set(english.dialogs)))
    for ident in set(pack.dialogs) & set(english.dialogs):
        mine = [control for control, _ in pack.dialogs[ident]]
        theirs = [control for control, _ in english.dialogs[ident]]
        if len(mine) != len(theirs):
            pack.fail("DIALOG %d has %d strings, English %d" % (ident, len(mine), len(theirs)))
        elif mine != theirs:
            pack.fail("DIALOG %d labels other controls than English" % ident)
        else:
            for position, ((_, text), (_, english_text)) in enumerate(zip(pack.dialogs[ident], english.dialogs[ident])):
                if APP_LINK.findall(text) != APP_LINK.findall(english_text):
                    pack.fail("DIALOG %d string %d links differently from English" % (ident, position))
    if len(pack.buttons) != len(english.buttons):
        pack.fail("%d BUTTONS texts, English %d" % (len(pack.buttons), len(english.buttons)))
    for name in MENU_ROOTS:
        if name in pack.menus and name in english.menus and \
                menu_signature(pack.menus[name]) != menu_signature(english.menus[name]):
            pack.fail("%s is built differently from English" % name)
    if {k: len(v) for k, v in pack.legacy.items()} != {k: len(v) for k, v in english.legacy.items()}:
        pack.fail("the MENUS lists differ from English")
    shape = lambda settings: {i: s[:3] for i, s in settings.items()}
    if shape(pack.settings) != shape(english.settings):
        pack.fail("SETTINGS differ from English in ids, pages or keys")
    for label, mine, theirs in (("sysmsgs.json messages", messages, english_messages),
                                ("sysmsgs.json headers", headers, english_headers)):
        if set(mine) != set(theirs):
            pack.fail("%s: keys differ from English: %s" % (label, sorted(set(mine) ^ set(theirs))))
    for key in set(messages) & set(english_messages):
        if messages[key][:2] != english_messages[key][:2]:
            pack.fail("sysmsgs.json: %s has another type or header than in English" % key)
        for pattern in (PLACEHOLDER, APP_LINK):
            if sorted(pattern.findall(messages[key][2])) != sorted(pattern.findall(english_messages[key][2])):
                pack.fail("sysmsgs.json: %s keeps other placeholders or links than in English" % key)


def check_ui_ini(path, problems):
    sections, section = {}, None
    raw = open(path, "rb").read()
    try:
        text = raw.decode("ascii")
    except UnicodeDecodeError:
        problems.append("%s: is read in the ANSI code page; keep it ASCII" % path)
        text = raw.decode("utf-8", "replace")
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("[") and line.endswith("]"):
            section = sections.setdefault(line[1:-1].lower(), {})
        elif "=" in line and section is not None:
            key, value = line.split("=", 1)
            section[key.strip().upper()] = value.strip()
    for name, keys in UI_INI_INTEGERS.items():
        for key in keys:
            value = sections.get(name, {}).get(key)
            if value is None or not value.isdigit():
                problems.append("%s: [%s] %s must be a number" % (path, name, key))
    for name, keys in UI_INI_TEXTS.items():
        for key in keys:
            value = sections.get(name, {}).get(key)
            if value is None or len(value) > 255:
                problems.append("%s: [%s] %s must be there, at most 255 characters" % (path, name, key))
    limits, masks = sections.get("char_limits", {}), sections.get("char_masks", {})
    if atoi(limits.get("PASSWORD_MIN_CHARS")) > atoi(limits.get("PASSWORD_MAX_CHARS")):
        problems.append("%s: the least password length is above the greatest" % path)
    for field in ("FIRSTNAME", "LASTNAME", "EMAIL"):
        mask = atoi(masks.get(field + "_CHAR_MASK"))
        if not 0 <= mask <= 255:
            problems.append("%s: %s_CHAR_MASK holds bits no field knows" % (path, field))
        if mask & 128 and not masks.get(field + "_VALID_CHARS"):
            problems.append("%s: %s_CHAR_MASK accepts listed characters but lists none" % (path, field))


def check_readme(path, english, problems):
    if not os.path.isfile(path):
        problems.append("%s: missing; it documents what each dialog's strings are for" % path)
        return
    listed = set()
    in_table = False
    for line in open(path, encoding="utf-8"):
        if line.startswith("## "):
            in_table = line.strip().lower() == "## dialogs"
        elif in_table:
            match = re.match(r"\|\s*(\d+)\s*\|", line)
            if match:
                listed.add(int(match.group(1)))
    if listed != set(english.dialogs):
        problems.append("%s: the dialog table lists %s, the packs hold %s"
                        % (path, sorted(listed), sorted(english.dialogs)))


def check(data_dir):
    """All problems of the data in data_dir, as a list of texts."""
    problems = []
    language_dir = os.path.join(data_dir, "Language")
    folders = sorted(f for f in os.listdir(language_dir)
                     if os.path.isfile(os.path.join(language_dir, f, "Language.xml")))
    if REFERENCE not in folders or len(folders) < 2:
        return ["%s: needs the English pack and at least one other" % language_dir]
    packs, messages = {}, {}
    for folder in folders:
        try:
            pack = Pack(os.path.join(language_dir, folder, "Language.xml"), problems)
            sysmsgs = os.path.join(language_dir, folder, "sysmsgs.json")
            packs[folder] = pack
            messages[folder] = check_messages(pack, sysmsgs)
        except (ET.ParseError, OSError, ValueError, KeyError) as error:
            problems.append("%s: %s" % (os.path.join(language_dir, folder), error))
    english = packs.get(REFERENCE)
    if english is None:
        return problems
    for folder, pack in packs.items():
        check_dialogs(pack)
        check_buttons(pack)
        check_settings(pack)
        check_menus(pack, english)
        if folder != REFERENCE:
            compare(pack, english, messages[folder][0], messages[REFERENCE][0],
                    messages[folder][1], messages[REFERENCE][1])
    names = [pack.name for pack in packs.values()]
    if len(names) != len(set(names)):
        problems.append("two packs carry the same language name")
    check_ui_ini(os.path.join(data_dir, "ui.ini"), problems)
    check_readme(os.path.join(language_dir, "README.md"), english, problems)
    return problems


def edit(path, old, new):
    text = open(path, encoding="utf-8").read()
    if old not in text:
        raise AssertionError("self-test: %r not found in %s" % (old, path))
    open(path, "w", encoding="utf-8").write(text.replace(old, new, 1))


# Damaged copies that the check must refuse: (what, file, text, replacement).
DAMAGES = [
    ("a string less in the second pack", "Language/Deutsch/Language.xml",
     "<STRING>Unsichtbar</STRING>\n  </DIALOG>", "</DIALOG>"),
    ("a control id moved", "Language/Deutsch/Language.xml",
     '<CONTROL id="6402">', '<CONTROL id="6405">'),
    ("a DIALOG missing", "Language/Deutsch/Language.xml",
     '<DIALOG id="66" caption="Bezahldienste">\n  </DIALOG>', ""),
    ("the main window captioned otherwise", "Language/Deutsch/Language.xml",
     '<DIALOG id="8" caption="Tavuro Talk">', '<DIALOG id="8" caption="Tavuro">'),
    ("a button less", "Language/Deutsch/Language.xml", '<BUTTON index="29">Speichern</BUTTON>', ""),
    ("a menu item less", "Language/Deutsch/Language.xml",
     '<ITEM cap="&amp;Blockieren" id="20003" DlgID="40"/>', ""),
    ("a setting's key changed", "Language/Deutsch/Language.xml", 'key="popup"', 'key="pop"'),
    ("a message only in one pack", "Language/Deutsch/sysmsgs.json",
     '"event": "PC-SEARCH-INV"', '"event": "PC-SEARCH-INVALID"'),
    ("a lost placeholder", "Language/Deutsch/sysmsgs.json", "[B_TAVUROID] ist offline", "Er ist offline"),
    ("a character the code page would garble", "Language/Deutsch/sysmsgs.json",
     "sp\\u00e4ter", "sp\u00e4ter"),
    ("broken XML", "Language/English/Language.xml", "</BUTTONS>", "</BUTTON>"),
    ("a bit setting with a high id", "Language/English/Language.xml",
     '<SETTING id="4" page="55" keyed="FALSE"', '<SETTING id="40" page="55" keyed="FALSE"'),
    ("a label past the buttons", "Language/English/Language.xml",
     '<CONTROL id="302">New password again:</CONTROL>',
     '<CONTROL id="302">New password again:</CONTROL><CONTROL id="303">Old</CONTROL>'),
    ("a renamed status item", "Language/English/Language.xml",
     '<ITEM cap="Busy" id="11106"/>', '<ITEM cap="Occupied" id="11106"/>'),
    ("a popup whose second attribute is not MenuConst", "Language/English/Language.xml",
     'cap="&amp;Messages" MenuConst="1120"', 'MenuConst="1120" cap="&amp;Messages"'),
    ("a missing ui.ini key", "ui.ini", "EMAIL_MAX_CHARS=100", ""),
    ("a dialog left out of the README", "Language/README.md", "| 19201 |", "| x |"),
]


def self_test(data_dir):
    failures = []
    for what, relative, old, new in DAMAGES:
        scratch = tempfile.mkdtemp()
        try:
            copy_dir = os.path.join(scratch, "data")
            shutil.copytree(data_dir, copy_dir)
            edit(os.path.join(copy_dir, relative), old, new)
            if not check(copy_dir):
                failures.append("self-test: %s passed the check" % what)
        finally:
            shutil.rmtree(scratch)
    return failures


def main(arguments):
    run_self_test = "--self-test" in arguments
    paths = [a for a in arguments if a != "--self-test"]
    if len(paths) != 1:
        print(__doc__)
        return 2
    problems = check(paths[0])
    if run_self_test and not problems:
        problems = self_test(paths[0])
    for problem in problems:
        print(problem)
    print("language packs: %s" % ("%d problems" % len(problems) if problems else "all checks passed"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
