#!/usr/bin/python3
"""Another user of the XMPP server for the tests, on slixmpp.

It signs in, then carries out commands that the test appends to a command
file (one JSON object per line) and writes what it receives to an event file
(one JSON object per line). It stops on the command {"op": "quit"}, or after
--lifetime seconds.

Commands:
  {"op": "message", "to": JID, "body": TEXT [, "type": "chat"]}
  {"op": "presence" [, "show": away|dnd|xa|chat] [, "status": TEXT] [, "type": unavailable]}
  {"op": "subscribe", "to": JID}
  {"op": "unsubscribe", "to": JID}
  {"op": "sysmsg", "to": JID, "name": KEY, "type": T, "body": TEXT}   (asks the test module)
  {"op": "raw", "xml": TEXT}
  {"op": "relay", "to": JID, "xml": STANZA [, "from": TEXT]}   (the test module passes the
      stanza on to the user with that sender, also one that is no address, or with none)
  {"op": "inject", "to": JID, "text": TEXT}   (the test module writes the text into the user's streams)
  {"op": "quit"}
Events: session_start, message, presence, subscribe, iq (answers: result and error),
failed_auth, disconnected; and sent (the text of a message command and when it went out,
seconds since 1970, for timings).
"""
import argparse
import json
import logging
import os
import sys
import time

import slixmpp
from slixmpp.xmlstream import ET
from slixmpp.xmlstream.handler import Callback
from slixmpp.xmlstream.matcher.base import MatcherBase


class IqAnswer(MatcherBase):
    """Matches the answers to IQs, whoever asked."""

    def match(self, xml):
        return xml.name == "iq" and xml["type"] in ("result", "error")


class Peer(slixmpp.ClientXMPP):
    def __init__(self, args):
        slixmpp.ClientXMPP.__init__(self, args.jid, args.password)
        self.args = args
        self.offset = 0
        self.started = time.time()
        self.events = open(args.events, "a", buffering=1)
        self.add_event_handler("session_start", self.on_start)
        self.add_event_handler("message", self.on_message)
        self.add_event_handler("presence", self.on_presence)
        self.add_event_handler("presence_subscribe", self.on_subscribe)
        self.add_event_handler("failed_auth", lambda *_: self.emit("failed_auth"))
        self.add_event_handler("disconnected", self.on_disconnected)
        self.register_handler(Callback("iq answers", IqAnswer(None), self.on_iq_answer))
        self.roster.auto_authorize = True
        self.roster.auto_subscribe = False

    def emit(self, name, **fields):
        fields["ev"] = name
        self.events.write(json.dumps(fields) + "\n")

    async def on_start(self, _):
        self.send_presence(ppriority=1)
        await self.get_roster()
        self.emit("session_start", jid=str(self.boundjid))
        self.loop.call_later(0.05, self.poll)

    def on_message(self, msg):
        self.emit("message", frm=str(msg["from"]), to=str(msg["to"]), type=msg["type"], body=msg["body"])

    def on_presence(self, pres):
        self.emit("presence", frm=str(pres["from"]), type=pres["type"], show=pres["show"],
                  status=pres["status"], priority=pres["priority"])

    def on_iq_answer(self, iq):
        condition = iq["error"]["condition"] if iq["type"] == "error" else ""
        self.emit("iq", frm=str(iq["from"]), id=iq["id"], type=iq["type"], condition=condition)

    def on_subscribe(self, pres):
        self.emit("subscribe", frm=str(pres["from"]))

    def send_order(self, op, cmd):
        """An order to the test module, which passes it on as the server."""
        msg = self.make_message(mto=self.boundjid.domain)
        attrs = {"to": cmd["to"]}
        if op == "relay":
            if "from" in cmd:
                attrs["from"] = cmd["from"]
            order = ET.Element("{urn:tavuro:test}relay", attrs)
            order.append(ET.fromstring(cmd["xml"]))
        else:
            order = ET.Element("{urn:tavuro:test}inject", attrs)
            order.text = cmd["text"]
        msg.append(order)
        msg.send()

    def on_disconnected(self, _):
        self.emit("disconnected")
        self.loop.stop()

    def poll(self):
        if time.time() - self.started > self.args.lifetime:
            self.disconnect()
            return
        try:
            # Bytes: the offset counts bytes, also after lines of non-ASCII text.
            with open(self.args.commands, "rb") as f:
                f.seek(self.offset)
                text = f.read()
        except FileNotFoundError:
            text = b""
        lines = text.split(b"\n")
        self.offset += len(text) - len(lines[-1])
        for line in lines[:-1]:
            if line.strip():
                if not self.run(json.loads(line.decode("utf-8"))):
                    return
        self.loop.call_later(0.05, self.poll)

    def run(self, cmd):
        op = cmd["op"]
        if op == "message":
            self.send_message(mto=cmd["to"], mbody=cmd["body"], mtype=cmd.get("type", "chat"))
            self.emit("sent", text=cmd["body"], at=time.time())
        elif op == "presence":
            self.send_presence(pshow=cmd.get("show"), pstatus=cmd.get("status"), ptype=cmd.get("type"))
        elif op == "subscribe":
            self.send_presence(pto=cmd["to"], ptype="subscribe")
        elif op == "unsubscribe":
            self.send_presence(pto=cmd["to"], ptype="unsubscribe")
        elif op == "sysmsg":
            msg = self.make_message(mto=self.boundjid.domain)
            trigger = ET.Element("{urn:tavuro:test}trigger-sysmsg",
                                 {"to": cmd["to"], "name": cmd["name"], "type": cmd.get("type", "")})
            trigger.text = cmd.get("body", "")
            msg.append(trigger)
            msg.send()
        elif op == "raw":
            self.send_raw(cmd["xml"])
        elif op in ("relay", "inject"):
            self.send_order(op, cmd)
        elif op == "quit":
            self.disconnect()
            return False
        self.emit("done", op=op)
        return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--jid", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--commands", required=True)
    parser.add_argument("--events", required=True)
    parser.add_argument("--lifetime", type=float, default=240)
    args = parser.parse_args()
    logging.basicConfig(level=logging.ERROR)
    peer = Peer(args)
    peer.connect(address=("127.0.0.1", args.port), use_ssl=False, force_starttls=False, disable_starttls=True)
    peer.loop.run_forever()


if __name__ == "__main__":
    sys.exit(main())
