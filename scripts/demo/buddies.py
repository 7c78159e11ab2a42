#!/usr/bin/python3
"""The demo account's buddies for the run command: slixmpp users on the
local Prosody who sign in, show their presence, answer messages and now and
then change their status.

    buddies.py --port N --domain D --roster ROSTER.json [--log FILE] [--parent PID]

ROSTER.json is the list the run command wrote: one object per buddy with
"user", "password", "name" and "mood" ("online", "away", "busy",
"restless" or "offline"). A "restless" buddy changes between available,
away and busy every half minute or so; the others keep their presence, and
every buddy that is signed in answers each chat message. The script ends on
SIGTERM, and by itself once the parent process is gone.
"""
import argparse
import asyncio
import json
import logging
import os
import random
import signal
import sys

import slixmpp

SHOWS = {"online": (None, ""), "away": ("away", "Out for lunch"), "busy": ("dnd", "In a meeting")}
RESTLESS = [(None, ""), ("away", "Back soon"), ("dnd", "On the phone"), (None, "Around, ask me anything")]


class Buddy(slixmpp.ClientXMPP):
    def __init__(self, jid, password, entry, log):
        slixmpp.ClientXMPP.__init__(self, jid, password)
        self.entry = entry
        self.log = log
        self.add_event_handler("session_start", self.on_start)
        self.add_event_handler("message", self.on_message)
        self.roster.auto_authorize = True
        self.roster.auto_subscribe = True

    def note(self, text):
        self.log("%s: %s" % (self.entry["user"], text))

    async def on_start(self, _):
        await self.get_roster()
        show, status = SHOWS.get(self.entry["mood"], (None, ""))
        if self.entry.get("status"):
            status = self.entry["status"]
        self.send_presence(pshow=show, pstatus=status)
        self.note("signed in")
        if self.entry["mood"] == "restless":
            self.loop.call_later(random.uniform(20, 40), self.change_status)

    def change_status(self):
        show, status = random.choice(RESTLESS)
        self.send_presence(pshow=show, pstatus=status)
        self.note("status %s %r" % (show or "available", status))
        self.loop.call_later(random.uniform(20, 40), self.change_status)

    def on_message(self, msg):
        if msg["type"] not in ("chat", "normal") or not msg["body"]:
            return
        self.note("message from %s: %r" % (msg["from"].bare, msg["body"]))
        reply = "%s here. You wrote: %s" % (self.entry["name"].split()[0], msg["body"])
        self.loop.call_later(1.0, lambda: self.send_message(mto=msg["from"], mbody=reply, mtype="chat"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--domain", default="localhost")
    parser.add_argument("--roster", required=True)
    parser.add_argument("--log")
    parser.add_argument("--parent", type=int)
    args = parser.parse_args()
    logging.basicConfig(level=logging.ERROR)
    log_file = open(args.log, "a", buffering=1) if args.log else sys.stdout

    def log(text):
        log_file.write(text + "\n")

    with open(args.roster) as handle:
        entries = json.load(handle)
    loop = asyncio.get_event_loop()
    buddies = []
    for entry in entries:
        if entry["mood"] == "offline":
            continue
        buddy = Buddy("%s@%s/demo" % (entry["user"], args.domain), entry["password"], entry, log)
        buddy.connect(address=("127.0.0.1", args.port), use_ssl=False, force_starttls=False, disable_starttls=True)
        buddies.append(buddy)

    def stop(*_):
        for buddy in buddies:
            buddy.disconnect()
        loop.call_later(1.0, loop.stop)

    loop.add_signal_handler(signal.SIGTERM, stop)

    def watch_parent():
        if args.parent and not os.path.exists("/proc/%d" % args.parent):
            stop()
            return
        loop.call_later(1.0, watch_parent)

    watch_parent()
    loop.run_forever()


if __name__ == "__main__":
    sys.exit(main())
