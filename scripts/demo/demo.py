#!/usr/bin/python3
"""Runs the client against the embedded default: a local Prosody on loopback
with the demo account and its buddies, slixmpp users that sign those buddies
in, show their presence, answer messages and change their status now and
then, and the web-service gateway stand-in with its demo data. The
application folder's settings are written so that the client connects
there; then the client starts through its launcher on the user's display,
or on a private Xvfb when there is none (screenshots are saved then, and the
script says where). When the client ends, everything this script started
ends with it; Ctrl+C ends the client too.

    demo.py [--skin Default|Graphite] [--language English|Deutsch] [--sign-in-yourself]

The client remembers the demo account and signs in with it by itself;
--sign-in-yourself leaves the sign-in view to the user instead.
Run through scripts/run.sh, which installs and builds first.
"""
import argparse
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("TAVURO_BUILD_DIR", os.path.join(ROOT, "build"))
APP = os.path.join(BUILD, "app")
DEMO = os.path.join(BUILD, "demo")
WINE64 = os.environ.get("WINE64", "/usr/lib/wine/wine64")
WINESERVER = os.path.join(os.path.dirname(WINE64), "wineserver")

DEMO_USER = "demo"
DEMO_PASSWORD = "tavuro123"
DOMAIN = "localhost"
# The gateway's address is the one the shipped ws.ini names.
GATEWAY_PORT = 18480

# The buddies: user, display name, group, how they behave.
BUDDIES = [
    {"user": "alice", "name": "Alice Archer", "group": "Friends", "mood": "online",
     "status": "Working on the slides"},
    {"user": "bob", "name": "Bob Baker", "group": "Friends", "mood": "away"},
    {"user": "carol", "name": "Carol Clark", "group": "Friends", "mood": "busy"},
    {"user": "dave", "name": "Dave Dunn", "group": "Work", "mood": "online"},
    {"user": "erin", "name": "Erin Evans", "group": "Work", "mood": "restless"},
    {"user": "frank", "name": "Frank Fisher", "group": "Work", "mood": "offline"},
]
BUDDY_PASSWORD = "buddy-pass"

SKINS = {"Default": "Default V.5 Tavuro Theme", "Graphite": "Tavuro Graphite"}
LANGUAGES = {"English": "TavuroDefault English", "Deutsch": "TavuroDefault Deutsch"}


def say(text):
    print("run: " + text, flush=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def port_accepts(port):
    with socket.socket() as s:
        s.settimeout(0.5)
        return s.connect_ex(("127.0.0.1", port)) == 0


def wait_until(test, seconds, what):
    end = time.time() + seconds
    while time.time() < end:
        if test():
            return
        time.sleep(0.1)
    raise SystemExit("run: %s did not come up (see %s)" % (what, DEMO))


def store_name(text):
    return "".join(c if c.isalnum() or c == "_" else "%%%02x" % ord(c) for c in text)


def lua_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


class Processes:
    """What the script started, ended in reverse order."""

    def __init__(self):
        self.started = []

    def start(self, name, command, **options):
        log = open(os.path.join(DEMO, name + ".log"), "ab")
        process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                   start_new_session=True, **options)
        self.started.append((name, process))
        return process

    def stop_all(self):
        for name, process in reversed(self.started):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for name, process in reversed(self.started):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass


def write_prosody(folder, c2s_port, http_port):
    data = os.path.join(folder, "data")
    host = store_name(DOMAIN)
    for store in ("accounts", "roster"):
        os.makedirs(os.path.join(data, host, store), exist_ok=True)

    def write(store, user, table):
        with open(os.path.join(data, host, store, store_name(user) + ".dat"), "w") as out:
            out.write("return " + table + ";\n")

    write("accounts", DEMO_USER, "{ [\"password\"] = %s }" % lua_string(DEMO_PASSWORD))
    demo_roster = ["[false] = { version = 1; pending = {} }"]
    for buddy in BUDDIES:
        write("accounts", buddy["user"], "{ [\"password\"] = %s }" % lua_string(BUDDY_PASSWORD))
        demo_roster.append('[%s] = { subscription = "both"; name = %s; groups = { [%s] = true } }'
                           % (lua_string(buddy["user"] + "@" + DOMAIN), lua_string(buddy["name"]),
                              lua_string(buddy["group"])))
        write("roster", buddy["user"],
              '{ [false] = { version = 1; pending = {} }; [%s] = { subscription = "both"; name = "Demo"; '
              'groups = {} } }' % lua_string(DEMO_USER + "@" + DOMAIN))
    write("roster", DEMO_USER, "{ " + "; ".join(demo_roster) + " }")
    config = os.path.join(folder, "prosody.cfg.lua")
    with open(config, "w") as cfg:
        cfg.write("\n".join([
            "-- written by the run command",
            "run_as_root = true",
            "data_path = %s" % lua_string(data),
            "plugin_paths = { %s }" % lua_string(os.path.join(ROOT, "testing", "xmpp")),
            "log = { info = %s }" % lua_string(os.path.join(folder, "prosody.log")),
            "pidfile = %s" % lua_string(os.path.join(folder, "prosody.pid")),
            "c2s_ports = { %d }" % c2s_port,
            "c2s_interfaces = { \"127.0.0.1\" }",
            "s2s_ports = { }",
            "http_ports = { %d }" % http_port,
            "http_interfaces = { \"127.0.0.1\" }",
            "https_ports = { }",
            "c2s_require_encryption = false",
            "allow_unencrypted_plain_auth = true",
            "authentication = \"internal_plain\"",
            "storage = \"internal\"",
            "modules_enabled = { \"roster\", \"saslauth\", \"disco\", \"ping\", \"vcard_legacy\", \"blocklist\", "
            "\"bosh\", \"tavuro_service\" }",
            "modules_disabled = { \"s2s\", \"tls\", \"offline\" }",
            "consider_bosh_secure = true",
            "tavuro_generated_vcards = true",
            "VirtualHost %s" % lua_string(DOMAIN),
            "",
        ]))
    return config


def prepare_prefix(prefix):
    """The demo's own Wine prefix, made like the tests' (Wine's fonts and the
    Liberation faces for the names the skins use) and kept between runs."""
    script = (
        '. "%s/testing/wine-prefix.sh"; '
        'prefix_ensure_template "$1" || exit 1; '
        'if ! prefix_is_current "$2"; then prefix_remove "$2"; prefix_clone "$1-template" "$2" || exit 1; fi; '
        'prefix_add_stubs "$2"' % ROOT)
    env = dict(os.environ, WINE64=WINE64, wineserver_bin=WINESERVER, WINEDLLPATH=APP)
    base = os.path.join(BUILD, "wineprefix")
    subprocess.run(["bash", "-c", script, "prefix", base, prefix], check=True, env=env)


def dos_path(path):
    return "Z:" + path.replace("/", "\\")


def write_settings(env, c2s_port, skin, language, auto_sign_in):
    # The demo account is the remembered one; the writer encrypts its
    # password with this prefix's key pair, as the client would.
    accounts = {DEMO_USER: {"_d": True, "p": DEMO_PASSWORD}}
    document = {
        "v": "6.0",
        "c": {"d": DOMAIN, "s": "127.0.0.1", "bosh": "", "p": str(c2s_port), "r": "orv_desktop", "t": 1200,
              "_w": False, "_ssl_warning": False, "_p_login": True},
        "s": {"p": "", "s": SKINS[skin], "l": LANGUAGES[language],
              "url_bnr": "http://127.0.0.1:%d/banners/" % GATEWAY_PORT,
              "url_paidsvcs": "http://127.0.0.1:%d/paidservices/" % GATEWAY_PORT,
              "ad_ids": {"807-1": "001", "807-2": "002"}, "i": 15, "sb": 11, "as": False},
        "TavuroErs": accounts,
    }
    plain = os.path.join(DEMO, "settings.json")
    with open(plain, "w") as out:
        json.dump(document, out)
    tool = os.path.join(BUILD, "bin", "TavuroAppSettings.exe.so")
    command = [WINE64, tool, dos_path(APP) + "\\", plain] + (["--auto-sign-in"] if auto_sign_in else [])
    result = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            stdin=subprocess.DEVNULL)
    os.remove(plain)
    if result.returncode != 0:
        raise SystemExit("run: the settings could not be written: " + result.stdout.decode(errors="replace"))


def display_works(display):
    if not display:
        return False
    try:
        return subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0
    except FileNotFoundError:
        return False


def start_xvfb(processes):
    read_end, write_end = os.pipe()
    processes.start("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
                             "tcp", "-noreset"], pass_fds=(write_end,))
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        number = pipe.readline().strip()
    if not number:
        raise SystemExit("run: Xvfb did not start")
    return ":" + number.decode()


def keep_screenshots(display, folder, stop):
    os.makedirs(folder, exist_ok=True)
    count = 0
    while not stop.wait(5.0):
        count += 1
        target = os.path.join(folder, "screen-%04d.png" % count)
        subprocess.run(["import", "-display", display, "-window", "root", "png:" + target],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.copyfile(target, os.path.join(folder, "latest.png")) if os.path.exists(target) else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--skin", choices=sorted(SKINS), default="Default")
    parser.add_argument("--language", choices=sorted(LANGUAGES), default="English")
    parser.add_argument("--sign-in-yourself", action="store_true")
    args = parser.parse_args()
    launcher = os.path.join(APP, "TavuroLauncher.exe.so")
    if not os.path.exists(launcher):
        raise SystemExit("run: %s is missing; build first (scripts/build.sh)" % launcher)
    os.makedirs(DEMO, exist_ok=True)
    if port_accepts(GATEWAY_PORT):
        raise SystemExit("run: port %d (the gateway's, as ws.ini names it) is taken" % GATEWAY_PORT)

    processes = Processes()
    stop_screens = threading.Event()
    prefix = os.path.join(DEMO, "wineprefix")
    env = dict(os.environ, WINEPREFIX=prefix, WINEDLLPATH=APP, WINEDEBUG="-all", WINEARCH="win64",
               WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")

    def on_signal(*_):
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, on_signal)
    try:
        prosody_dir = os.path.join(DEMO, "prosody")
        shutil.rmtree(prosody_dir, ignore_errors=True)
        os.makedirs(prosody_dir)
        c2s_port, http_port = free_port(), free_port()
        config = write_prosody(prosody_dir, c2s_port, http_port)
        processes.start("prosody", ["prosody", "--config", config, "-F"])
        wait_until(lambda: port_accepts(c2s_port), 30, "Prosody")
        say("Prosody on 127.0.0.1:%d (domain %s)" % (c2s_port, DOMAIN))

        processes.start("gateway", ["/usr/bin/python3", os.path.join(ROOT, "testing", "ws_gateway", "gateway.py"),
                                    "--ws-ini", os.path.join(APP, "ws.ini"), "--port", str(GATEWAY_PORT),
                                    "--parent", str(os.getpid())])
        wait_until(lambda: port_accepts(GATEWAY_PORT), 30, "the gateway stand-in")
        say("web-service gateway stand-in on 127.0.0.1:%d" % GATEWAY_PORT)

        roster = os.path.join(DEMO, "buddies.json")
        with open(roster, "w") as out:
            json.dump([dict(b, password=BUDDY_PASSWORD) for b in BUDDIES], out)
        processes.start("buddies", ["/usr/bin/python3", os.path.join(ROOT, "scripts", "demo", "buddies.py"),
                                    "--port", str(c2s_port), "--domain", DOMAIN, "--roster", roster,
                                    "--parent", str(os.getpid())])
        say("buddies: " + ", ".join("%s (%s)" % (b["user"], b["mood"]) for b in BUDDIES))

        prepare_prefix(prefix)
        write_settings(env, c2s_port, args.skin, args.language, not args.sign_in_yourself)

        display = os.environ.get("DISPLAY", "")
        if display_works(display):
            say("the client opens on display %s" % display)
        else:
            display = start_xvfb(processes)
            screens = os.path.join(DEMO, "screenshots")
            shutil.rmtree(screens, ignore_errors=True)
            threading.Thread(target=keep_screenshots, args=(display, screens, stop_screens), daemon=True).start()
            say("no display: the client runs on a private Xvfb (%s); a screenshot every 5 s goes to %s "
                "(latest.png is the newest)" % (display, screens))
        env["DISPLAY"] = display
        say("the demo account is \"%s\" with the password \"%s\"; close the client from its menu (Tavuro > Exit, "
            "or Exit in the notification-area menu) or press Ctrl+C here" % (DEMO_USER, DEMO_PASSWORD))
        client = processes.start("client", [WINE64, launcher], env=env, cwd=APP)
        client.wait()
        say("the client has ended")
    except KeyboardInterrupt:
        say("stopping")
    finally:
        stop_screens.set()
        processes.stop_all()
        subprocess.run([WINESERVER, "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        say("everything the run started has ended; logs are in %s" % DEMO)


if __name__ == "__main__":
    main()
