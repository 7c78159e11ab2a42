"""Writes a skin folder: its files and its skin.xml.

skin.xml as the engine reads it: the root SKIN element carries the header
attributes; each section element (WINDOW, BUTTON, ...) holds one element per
key whose name is the key without the section and whose value attribute is
the value text; SMILEYS holds ICON elements (tag, image), AVATARSET holds
AVATAR elements (tag, src); LAYOUT holds DIALOG elements. File names are
relative to the skin folder and written with backslashes."""

import os
from xml.sax.saxutils import quoteattr, escape

from . import vocabulary


class SkinWriter:
    def __init__(self, folder, header):
        self.folder = folder
        self.header = header            # attribute name -> text
        self.sections = []              # [(section, [(element, value)])]
        self.smileys = []               # [(tag, file)]
        self.avatars = []               # [(tag, file)]
        self.layouts = []               # [(source name, DIALOG xml text)]
        self.files = []                 # relative paths written
        os.makedirs(folder, exist_ok=True)

    # --- files ---
    def _path(self, rel):
        path = os.path.join(self.folder, *rel.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.files.append(rel)
        return path

    def save_image(self, rel, img):
        img.save(self._path(rel), optimize=True)
        return rel.replace("/", "\\")

    def save_bytes(self, rel, data):
        with open(self._path(rel), "wb") as f:
            f.write(data)
        return rel.replace("/", "\\")

    def save_with(self, rel, saver):
        saver(self._path(rel))
        return rel.replace("/", "\\")

    # --- values ---
    def section(self, name):
        for sec, items in self.sections:
            if sec == name:
                return items
        items = []
        self.sections.append((name, items))
        return items

    def set(self, key, value):
        """Sets a key by its full name; the section is the longest section
        name that prefixes it (WINDOW_MINMAX_IMAGE goes to WINDOW_MINMAX)."""
        sec = max((s for s in vocabulary.SECTIONS if key.startswith(s + "_")), key=len)
        self.section(sec).append((key[len(sec) + 1:], str(value)))

    def keys(self):
        return [sec + "_" + el for sec, items in self.sections for el, _ in items]

    # --- xml ---
    def xml(self, comment):
        out = ['<?xml version="1.0" encoding="utf-8"?>', "<!-- %s -->" % escape(comment)]
        attrs = " ".join("%s=%s" % (k, quoteattr(v)) for k, v in self.header.items())
        out.append("<SKIN %s>" % attrs)
        for sec, items in self.sections:
            out.append("  <%s>" % sec)
            for el, value in items:
                out.append("    <%s value=%s/>" % (el, quoteattr(value)))
            out.append("  </%s>" % sec)
        if self.smileys:
            out.append("  <SMILEYS>")
            for tag, image in self.smileys:
                out.append("    <ICON tag=%s image=%s/>" % (quoteattr(tag), quoteattr(image)))
            out.append("  </SMILEYS>")
        if self.avatars:
            out.append("  <AVATARSET>")
            for tag, src in self.avatars:
                out.append("    <AVATAR tag=%s src=%s/>" % (quoteattr(tag), quoteattr(src)))
            out.append("  </AVATARSET>")
        out.append("  <LAYOUT>")
        for name, text in self.layouts:
            out.append("    <!-- %s -->" % escape(name))
            out.extend("    " + line if line.strip() else "" for line in text.strip("\n").splitlines())
        out.append("  </LAYOUT>")
        out.append("</SKIN>")
        return "\n".join(out) + "\n"

    def write(self, comment):
        with open(os.path.join(self.folder, "skin.xml"), "w", encoding="utf-8", newline="\r\n") as f:
            f.write(self.xml(comment))


def rect(r):
    return "%d,%d,%d,%d" % tuple(r)


def size(w, h):
    return "%dx%d" % (w, h)


def font(face, points, styles=""):
    return "%s,%d,%s" % (face, points, styles)


def color(c):
    return c.lstrip("#").upper() if isinstance(c, str) else "%02X%02X%02X" % tuple(c[:3])
