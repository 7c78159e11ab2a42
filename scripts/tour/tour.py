#!/usr/bin/python3
"""A guided tour of the running client: starts the whole demo (Prosody, the
buddies, the gateway stand-in, the client through its launcher) on a private
Xvfb, drives it with real mouse and key input (xdotool) through the buddy
list, every menu of the main window, the windows those menus open, the
preferences pages, a buddy's menu, a chat and the notification-area menu,
then clicks sign-out, and saves a screenshot of each, plus one contact sheet.

    tour.py [--skin Default|Graphite ...] [--language English|Deutsch ...] [--out DIR] [--docs DIR]

Every skin and language named is toured (default: all of both). The pictures
go to build/tour/<skin>-<language>/; --docs also copies the README's few
pictures there. Exit status 1 when a window the tour expects does not
appear (each is named on the way).
"""
import argparse
import glob
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("TAVURO_BUILD_DIR", os.path.join(ROOT, "build"))
GATEWAY_PORT = 18480

# The main window's menus by position (the packs keep one order), each item
# by its position among the selectable ones, and whether a window must open.
# Items that sign out, end the client, toggle a view or call the web are left
# out of the walk; sign-out and exit end the tour.
MENU_ITEMS = [
    (0, 0, "status-menu", "submenu"),
    (1, 0, "send-message", "window"),
    (2, 0, "add-buddy", "window"),
    (2, 1, "search-buddies", "window"),
    (2, 2, "send-to-group", "any"),
    (3, 0, "my-profile", "window"),
    (3, 1, "change-password", "window"),
    (3, 2, "my-credits", "window"),
    (3, 3, "message-archive", "window"),
    (3, 4, "choose-avatar", "any"),
    (4, 0, "other-networks", "window"),
    (5, 0, "preferences", "window"),
    (5, 1, "themes", "any"),
    (5, 2, "blocked-buddies", "window"),
    (5, 3, "unblock-buddy", "window"),
    (5, 4, "sign-in-alerts", "any"),
    (6, 0, "status-legend", "window"),
    (6, 1, "tutorial", "any"),
    (6, 2, "announcements", "any"),
    (6, 3, "check-for-updates", "any"),
    (6, 4, "about", "window"),
]
MENU_COUNT = 7
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def say(text):
    print("tour: " + text, flush=True)


class Display:
    def __init__(self, name):
        self.name = name
        self.env = dict(os.environ, DISPLAY=name)

    def xdo(self, *args):
        result = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL)
        return result.stdout.decode(errors="replace")

    def windows(self):
        """The visible top-level windows: id -> (name, x, y, w, h)."""
        found = {}
        for line in self.xdo("search", "--onlyvisible", "--name", "").split():
            wid = int(line)
            geometry = self.xdo("getwindowgeometry", wid)
            m = re.search(r"Position: (-?\d+),(-?\d+).*Geometry: (\d+)x(\d+)", geometry, re.S)
            if not m:
                continue
            x, y, w, h = (int(v) for v in m.groups())
            if w >= 1280 and h >= 1024:
                continue  # the root's own child
            found[wid] = (self.xdo("getwindowname", wid).strip(), x, y, w, h)
        return found

    def click(self, x, y, button=1, times=1):
        self.xdo("mousemove", x, y)
        time.sleep(0.15)
        self.xdo("click", "--repeat", times, "--delay", 120, button)

    def keys(self, *names):
        for name in names:
            self.xdo("key", name)
            time.sleep(0.15)

    def type(self, text):
        self.xdo("type", "--delay", 40, text)

    def shot(self, path, box=None):
        full = path + ".full.png"
        subprocess.run(["import", "-display", self.name, "-window", "root", "png:" + full], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if box:
            x, y, w, h = box
            x0, y0 = max(0, x - 8), max(0, y - 8)
            subprocess.run(["convert", full, "-crop", "%dx%d+%d+%d" % (w + 16, h + 16, x0, y0), "+repage",
                            path], check=True)
            os.remove(full)
        else:
            os.replace(full, path)


def union(boxes):
    x0 = min(b[0] for b in boxes)
    y0 = min(b[1] for b in boxes)
    x1 = max(b[0] + b[2] for b in boxes)
    y1 = max(b[1] + b[3] for b in boxes)
    return (x0, y0, x1 - x0, y1 - y0)


def port_free(port):
    with socket.socket() as s:
        s.settimeout(0.5)
        return s.connect_ex(("127.0.0.1", port)) != 0


class Tour:
    def __init__(self, skin, language, out):
        self.skin, self.language, self.out = skin, language, out
        self.faults = []
        self.pictures = []

    def fail(self, text):
        say("MISSING: " + text)
        self.faults.append(text)

    def wait_for(self, test, seconds):
        end = time.time() + seconds
        while time.time() < end:
            value = test()
            if value:
                return value
            time.sleep(0.2)
        return None

    def new_windows(self, before, seconds=5.0):
        def test():
            now = self.d.windows()
            return {k: v for k, v in now.items() if k not in before} or None
        return self.wait_for(test, seconds) or {}

    def picture(self, name, boxes):
        path = os.path.join(self.out, "%02d-%s.png" % (len(self.pictures) + 1, name))
        time.sleep(0.8)  # let the window paint
        self.d.shot(path, union(boxes) if boxes else None)
        self.pictures.append(path)
        say("picture " + os.path.basename(path))
        return path

    def main_window(self):
        for wid, (name, x, y, w, h) in self.d.windows().items():
            if name and name != "Wine System Tray" and w > 200 and h > 300:
                return wid, (x, y, w, h)
        return None

    def close_new(self, before):
        """Closes whatever opened since `before`: Escape (a menu and its
        submenu take one each), then Alt+F4 for a window that holds on."""
        def closed():
            return not any(k not in before for k in self.d.windows())
        for _ in range(3):
            if closed():
                return True
            self.d.keys("Escape")
            if self.wait_for(closed, 1.5):
                return True
        left = {k: v for k, v in self.d.windows().items() if k not in before}
        for wid, (title, *_) in left.items():
            if title:  # a dialog; never the main window's menus
                self.d.xdo("windowfocus", wid)
                self.d.keys("alt+F4")
        return bool(self.wait_for(closed, 2.5))

    def open_menu(self, index):
        x, y, w, h = self.main_box
        self.d.click(x + self.menu_at[0], y + self.menu_at[1])
        time.sleep(0.4)
        self.d.keys(*(["Right"] * index))
        time.sleep(0.3)

    def run(self, display):
        self.d = display
        found = self.wait_for(self.main_window, 90)
        if not found:
            self.fail("the main window")
            return
        self.main_id, self.main_box = found
        # Sign-in and the first presence take a moment; the rows follow.
        time.sleep(12)
        self.main_id, self.main_box = self.main_window()
        self.picture("buddy-list", [self.main_box])
        base = self.d.windows()
        # The menu bar's first label: the skins put it under the caption.
        self.menu_at = (18, 42) if self.skin == "Default" else (18, 42)

        opened_menus = set()
        for menu, item, name, expect in MENU_ITEMS:
            before = self.d.windows()
            self.open_menu(menu)
            popup = {k: v for k, v in self.d.windows().items() if k not in before}
            if not popup:
                self.fail("menu %d" % menu)
                self.close_new(base)
                continue
            if menu not in opened_menus:
                opened_menus.add(menu)
                self.picture("menu-%d" % menu, [self.main_box] + [v[1:] for v in popup.values()])
            self.d.keys(*(["Down"] * (item + 1)))
            if expect == "submenu":
                self.d.keys("Right")
                time.sleep(0.6)
                boxes = [v[1:] for k, v in self.d.windows().items() if k not in base]
                self.picture(name, [self.main_box] + boxes)
                # Its last item, the custom status message.
                menus_open = self.d.windows()
                self.d.keys("Down", "Down", "Down", "Down", "Return")
                custom = {k: v for k, v in self.new_windows(menus_open, 5.0).items() if k not in base}
                if custom:
                    time.sleep(1.0)
                    self.picture("custom-status", [v[1:] for v in custom.values()])
                else:
                    say("no window for the custom status message")
                self.close_new(base)
                continue
            menus_open = self.d.windows()
            self.d.keys("Return")
            opened = self.new_windows(menus_open, 5.0)
            opened = {k: v for k, v in opened.items() if k not in base}
            if not opened:
                if expect == "window":
                    self.fail("the window of %s" % name)
                else:
                    say("no window for %s" % name)
                self.close_new(base)
                continue
            time.sleep(1.0)
            now = {k: v for k, v in self.d.windows().items() if k not in base}
            self.picture(name, [v[1:] for v in now.values()])
            if name == "preferences":
                self.preference_pages(base, now)
            if not self.close_new(base):
                self.fail("closing %s" % name)

        self.links(base)
        self.buddy_menu_and_chat(base)
        self.tray_and_sign_out(base)

    def preference_pages(self, base, now):
        wid, (title, x, y, w, h) = max(now.items(), key=lambda kv: kv[1][3] * kv[1][4])
        for page in range(5):
            self.d.click(x + 40, y + 55 + 25 * page)
            time.sleep(0.8)
            self.picture("preferences-page-%d" % (page + 1), [(x, y, w, h)])

    def links(self, base):
        """The links under the own name: the wallet's sign-in and the credits."""
        x, y, w, h = self.main_box
        for name, (dx, dy) in (("wallet-login", (37, 134)), ("paid-services", (222, 111))):
            self.d.click(x + dx, y + dy)
            opened = self.new_windows(base, 5.0)
            if opened:
                time.sleep(1.0)
                now = {k: v for k, v in self.d.windows().items() if k not in base}
                self.picture(name, [v[1:] for v in now.values()])
                if not self.close_new(base):
                    self.fail("closing %s" % name)
            else:
                say("no window for %s" % name)

    def buddy_menu_and_chat(self, base):
        x, y, w, h = self.main_box
        # The first row of the list (Alice, online): its menu, then a chat.
        row = (x + 60, y + 180) if self.skin == "Default" else (x + 60, y + 180)
        self.d.click(row[0], row[1], button=3)
        popup = self.new_windows(base, 3.0)
        if popup:
            self.picture("buddy-menu", [self.main_box] + [v[1:] for v in popup.values()])
            # View profile, the menu's second item.
            menus_open = self.d.windows()
            self.d.keys("Down", "Down", "Return")
            profile = {k: v for k, v in self.new_windows(menus_open, 5.0).items() if k not in base}
            if profile:
                time.sleep(1.0)
                now = {k: v for k, v in self.d.windows().items() if k not in base}
                self.picture("buddy-profile", [v[1:] for v in now.values()])
            else:
                say("no window for the buddy's profile")
        else:
            self.fail("the buddy's menu")
        self.close_new(base)
        self.d.click(row[0], row[1], times=2)
        chat = self.new_windows(base, 6.0)
        if not chat:
            self.fail("the chat window")
            return
        time.sleep(1.5)
        self.d.type("Hello :) see http://example.com/tavuro ;-) :D")
        self.d.keys("Return")
        time.sleep(4.0)  # the buddy answers
        now = {k: v for k, v in self.d.windows().items() if k not in base}
        self.picture("chat", [v[1:] for v in now.values()])
        if not self.close_new(base):
            self.fail("closing the chat window")

    def tray_and_sign_out(self, base):
        tray = [v for v in self.d.windows().values() if v[0] == "Wine System Tray"]
        if tray:
            name, x, y, w, h = tray[0]
            self.d.click(x + 9, y + 9, button=3)
            popup = self.new_windows(base, 3.0)
            if popup:
                self.picture("tray-menu", [(x, y, w, h)] + [v[1:] for v in popup.values()])
            else:
                self.fail("the notification-area menu")
            self.close_new(base)
        else:
            self.fail("the notification-area icon")
        # Sign out from the same menu (the item before Exit, reached from
        # the bottom): the sign-in view.
        if tray:
            self.d.click(x + 9, y + 9, button=3)
            popup = self.new_windows(base, 3.0)
            if popup:
                # Sign out is the item above Exit, the last one.
                name, px, py, pw, ph = max(popup.values(), key=lambda v: v[3] * v[4])
                self.d.click(px + 30, py + ph - 30)
        found = self.wait_for(self.main_window, 10)
        time.sleep(4.0)
        found = self.main_window()
        if found:
            self.main_box = found[1]
            self.picture("after-sign-out", [self.main_box])
        else:
            self.fail("the main window after signing out")


def start_xvfb():
    read_end, write_end = os.pipe()
    process = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
                                "tcp", "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(write_end)
    with os.fdopen(read_end, "rb") as pipe:
        number = pipe.readline().strip()
    if not number:
        raise SystemExit("tour: Xvfb did not start")
    return process, ":" + number.decode()


def tour_one(skin, language, out):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    # The gateway's port is fixed by ws.ini: one demo at a time.
    end = time.time() + 300
    while not port_free(GATEWAY_PORT) and time.time() < end:
        time.sleep(2)
    xvfb, name = start_xvfb()
    log = open(os.path.join(out, "demo.log"), "wb")
    demo = subprocess.Popen(["/usr/bin/python3", os.path.join(ROOT, "scripts", "demo", "demo.py"), "--skin", skin,
                             "--language", language], env=dict(os.environ, DISPLAY=name), stdout=log,
                            stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, start_new_session=True)
    tour = Tour(skin, language, out)
    say("%s / %s on %s" % (skin, language, name))
    try:
        tour.run(Display(name))
    finally:
        # Exit from the notification-area menu is left to the demo's end:
        # the demo ends the client and what it started on SIGTERM.
        if demo.poll() is None:
            os.kill(demo.pid, signal.SIGTERM)
            try:
                demo.wait(timeout=30)
            except subprocess.TimeoutExpired:
                os.killpg(demo.pid, signal.SIGKILL)
        os.killpg(xvfb.pid, signal.SIGTERM)
        xvfb.wait()
    return tour


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--skin", action="append", choices=["Default", "Graphite"])
    parser.add_argument("--language", action="append", choices=["English", "Deutsch"])
    parser.add_argument("--out", default=os.path.join(BUILD, "tour"))
    parser.add_argument("--docs", help="copy the README's pictures (Default, English) here")
    args = parser.parse_args()
    faults = []
    pictures = []
    for skin in args.skin or ["Default", "Graphite"]:
        for language in args.language or ["English", "Deutsch"]:
            tour = tour_one(skin, language, os.path.join(args.out, "%s-%s" % (skin, language)))
            faults += ["%s/%s: %s" % (skin, language, f) for f in tour.faults]
            pictures += tour.pictures
            if args.docs and skin == "Default" and language == "English":
                os.makedirs(args.docs, exist_ok=True)
                for picture in tour.pictures:
                    for keep in ("buddy-list", "preferences.png", "chat", "menu-5", "add-buddy"):
                        if keep in os.path.basename(picture):
                            shutil.copyfile(picture, os.path.join(args.docs, re.sub(r"^\d+-", "",
                                                                                     os.path.basename(picture))))
    if pictures:
        # The sheet holds every tour in the folder, this run's and earlier
        # runs' of other skins and languages.
        sheet = os.path.join(args.out, "contact-sheet.png")
        labelled = []
        for p in sorted(glob.glob(os.path.join(args.out, "*", "[0-9]*.png"))):
            labelled += ["-label", os.path.relpath(p, args.out), p]
        subprocess.run(["montage", "-font", FONT, "-pointsize", "11"] + labelled + ["-tile", "8x", "-geometry", "320x320>+6+6", "-background",
                                                 "#cccccc", sheet], check=True)
        say("contact sheet: " + sheet)
    for fault in faults:
        say("missing: " + fault)
    say("%d pictures, %d missing windows" % (len(pictures), len(faults)))
    return 1 if faults or not pictures else 0


if __name__ == "__main__":
    sys.exit(main())
