#!/usr/bin/env python3
"""The web-service gateway stand-in: a local HTTP server that speaks the
gateway protocol of the client's ws.ini.

It learns its routes from the ws.ini it is given (re-read when the file
changes): every call section gives a method and a URL pattern below the
gateway's path (gateway_url, app_key, wn and url) or below the updater's path
(wn "orvupdater"), with its placeholders as path parameters. Direct calls must
carry "Authorization: Tavuro-Api:<api_key>", the others a gateway token
("Authorization: Tavuro-Token:<token>"); each token is good for one call.

Every request is recorded. A control interface under /_control/ lets a test
read the records, change replies and set per-call faults: 401 once (or n
times), 500, a delay, no answer at all until released, and the replies of a
hostile gateway: a redirect, a head without its body until released, a body
trickled one byte at a time, a body cut short (by its Content-Length or
inside its chunks), a proper chunked body, and a huge generated body.

Replies come from canned_replies.json beside this file: sensible demo data
(credits, an archive, search results, a profile, settings, alerts). Two web
pages with demo content answer GET outside the calls: the announcements and
the paid services (WEB_PAGES), recorded as call "page".

Run: gateway.py --ws-ini PATH [--port 0] [--port-file PATH] [--parent PID]
The port file receives {"port": N, "pid": P} once the server listens.
"""

import argparse
import configparser
import json
import os
import re
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HERE = os.path.dirname(os.path.abspath(__file__))


def read_ws_ini(path):
    """The [config] values and the call sections of a ws.ini."""
    parser = configparser.RawConfigParser(delimiters=("=",), strict=False, allow_no_value=True)
    parser.optionxform = str
    with open(path, encoding="latin-1") as handle:
        parser.read_file(handle)
    config = {}
    if parser.has_section("config"):
        config = {k.lower(): (v or "") for k, v in parser.items("config")}
    calls = {}
    for section in parser.sections():
        if section == "config" or section.endswith(".params"):
            continue
        entry = {k: (v or "") for k, v in parser.items(section)}
        params = {}
        if parser.has_section(section + ".params"):
            params = {k: (v or "") for k, v in parser.items(section + ".params")}
        entry["params"] = params
        calls[section] = entry
    return config, calls


def url_path(url):
    return urllib.parse.urlsplit(url).path or "/"


class Route:
    """One call: its method, its path pattern and how it is authorised."""

    def __init__(self, name, entry, config):
        self.name = name
        method = entry.get("method", "").upper()
        self.method = method if method in ("GET", "PUT", "DELETE", "HEAD") else "POST"
        self.direct = entry.get("call_direct", "").lower() == "true"
        wn = entry.get("wn", "")
        if wn.lower() == "orvupdater":
            prefix = url_path(config.get("updater_url", ""))
            template = prefix + entry.get("url", "")
        else:
            prefix = url_path(config.get("gateway_url", ""))
            template = prefix + config.get("app_key", "ORV") + "/" + wn + entry.get("url", "")
        placeholders = [p for p in entry.get("template_param", "").split(",") if p]
        self.pattern = self.compile(template, placeholders)

    @staticmethod
    def compile(template, placeholders):
        pieces = [re.escape(template)]
        for index, name in enumerate(placeholders):
            group = "(?P<p%d>[^/?#]*)" % index
            pieces = [piece.replace(re.escape(name), group) for piece in pieces]
        return re.compile("^" + pieces[0] + "$"), placeholders

    def match(self, method, path):
        regex, placeholders = self.pattern
        if method != self.method:
            return None
        found = regex.match(path)
        if found is None:
            return None
        values = {}
        for index, name in enumerate(placeholders):
            value = found.groupdict().get("p%d" % index)
            if value is not None:
                values[name] = urllib.parse.unquote(value)
        return values


class Gateway:
    """The gateway's state: routes, records, faults, replies and tokens."""

    def __init__(self, ws_ini):
        self.ws_ini = ws_ini
        self.lock = threading.Lock()
        self.ini_stamp = None
        self.config = {}
        self.routes = []
        with open(os.path.join(HERE, "canned_replies.json"), encoding="utf-8") as handle:
            self.canned = json.load(handle)
        self.reset()

    def reset(self):
        with self.lock:
            self.records = []
            self.faults = {}
            self.replies = {}
            self.used_tokens = set()
            self.valid_tokens = None
            release = getattr(self, "release", None)
            if release is not None:
                release.set()
            self.release = threading.Event()

    def load_routes(self):
        try:
            stamp = os.stat(self.ws_ini).st_mtime_ns
        except OSError:
            return
        if stamp == self.ini_stamp:
            return
        config, calls = read_ws_ini(self.ws_ini)
        self.config = config
        routes = [Route(name, entry, config) for name, entry in calls.items()]
        # A literal path wins over a pattern that would also match it.
        self.routes = sorted(routes, key=lambda route: len(route.pattern[1]))
        self.ini_stamp = stamp

    def find_route(self, method, path):
        with self.lock:
            self.load_routes()
            for route in self.routes:
                values = route.match(method, path)
                if values is not None:
                    return route, values
        return None, {}

    def authorised(self, route, authorization):
        if route.direct:
            return authorization == "Tavuro-Api:" + self.config.get("api_key", "")
        if not authorization.startswith("Tavuro-Token:"):
            return False
        token = authorization[len("Tavuro-Token:"):]
        with self.lock:
            if not token or token in self.used_tokens:
                return False
            if self.valid_tokens is not None and token not in self.valid_tokens:
                return False
            self.used_tokens.add(token)
        return True

    def take_fault(self, call):
        """The fault to apply to this call now, counting it down."""
        with self.lock:
            fault = self.faults.get(call)
            if fault is None:
                return None
            if fault["times"] > 0:
                fault["times"] -= 1
                if fault["times"] == 0:
                    del self.faults[call]
            return dict(fault)

    def reply_for(self, call, request):
        """Status and body bytes of the answer to a call."""
        with self.lock:
            custom = self.replies.get(call)
        if custom is not None:
            return custom["status"], custom["body"]
        if call in ("search_name", "search_email", "search_tavuroid"):
            return 200, json_bytes(self.search(call, request))
        canned = self.canned.get(call)
        if canned is None:
            return 200, b"{}"
        status = canned.get("status", 200)
        if "body" not in canned:
            return status, b""
        return status, json_bytes(canned["body"])

    def search(self, call, request):
        """The demo users that match a search, keyed by tavuro id."""
        fields = dict(request["query"])
        found = {}
        for user in self.canned["users"]:
            if call == "search_name":
                wanted = [(k, fields.get(k, "")) for k in ("first_name", "last_name")]
                ok = any(v for _, v in wanted) and all(
                    not v or user.get(k, "").lower() == v.lower() for k, v in wanted)
            elif call == "search_email":
                ok = user.get("email", "").lower() == fields.get("email", "").lower()
            else:
                ok = user["id"].startswith(fields.get("phone", "\0"))
            if ok:
                found[user["id"]] = {k: user.get(k, "") for k in ("first_name", "last_name", "email")}
        return found

    def record(self, entry):
        with self.lock:
            entry["seq"] = len(self.records) + 1
            self.records.append(entry)

    def control(self, action, data):
        """The answer (status, JSON value) to a control request."""
        if action == "requests":
            with self.lock:
                return 200, list(self.records)
        if action == "reset":
            self.reset()
            return 200, {}
        if action == "release":
            with self.lock:
                self.release.set()
                self.release = threading.Event()
            return 200, {}
        if action == "fault":
            kind = data["kind"]
            times = data.get("times", 1 if kind == "401_once" else -1)
            with self.lock:
                if kind == "none":
                    self.faults.pop(data["call"], None)
                else:
                    fault = dict(data)
                    fault.update({"kind": kind, "times": times, "seconds": data.get("seconds", 0)})
                    self.faults[data["call"]] = fault
            return 200, {}
        if action == "reply":
            body = data.get("body")
            if body is None and "json" in data:
                body = json.dumps(data["json"], ensure_ascii=False)
            # A reply in another encoding than UTF-8, on request.
            raw = (body or "").encode(data.get("encoding", "utf-8"))
            with self.lock:
                self.replies[data["call"]] = {"status": data.get("status", 200), "body": raw}
            return 200, {}
        if action == "tokens":
            with self.lock:
                valid = data.get("valid")
                self.valid_tokens = set(valid) if valid is not None else None
            return 200, {}
        return 404, {"error": "unknown control " + action}


# The web pages the client's dialogs show, with demo content: the
# announcements (ws.ini's announcements_url) and the paid services (setting
# url_paidsvcs). Recorded as call "page" with their query.
WEB_PAGES = {
    "/announcements/index.html": """<html><head><title>Announcements</title></head>
<body style="font-family: Tahoma; font-size: 12px; margin: 8px">
<h3>Tavuro news</h3>
<p><b>New skins:</b> Graphite is here. Choose it under Preferences, Themes.</p>
<p><b>Credits:</b> text messages to 40 more countries from this week.</p>
</body></html>
""",
    "/paidservices/": """<html><head><title>Paid Services</title></head>
<body style="font-family: Tahoma; font-size: 12px; margin: 8px">
<h3>Paid services</h3>
<p>Text message credits: 100 for 5.00 EUR.</p>
<p>Voice minutes: 60 for 3.00 EUR.</p>
</body></html>
""",
}


def json_bytes(value):
    return json.dumps(value, ensure_ascii=False).encode("utf-8")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "TavuroGatewayStandIn/1.0"
    # One write per answer, sent at once: a status line and a body in two
    # small segments would wait for the client's delayed acknowledgement.
    wbufsize = 65536
    disable_nagle_algorithm = True

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        self.serve()

    do_POST = do_PUT = do_DELETE = do_HEAD = do_PATCH = do_GET

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def answer(self, status, body, content_type="application/json", extra_headers=()):
        self.send_response(status)
        for name, value in extra_headers:
            self.send_header(name, value)
        if status not in (204, 304):
            self.send_header("Content-Type", content_type + "; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if status not in (204, 304) and self.command != "HEAD":
            self.wfile.write(body)

    def serve(self):
        gateway = self.server.gateway
        split = urllib.parse.urlsplit(self.path)
        body = self.read_body()
        if split.path.startswith("/_control/"):
            data = json.loads(body.decode("utf-8")) if body else {}
            status, value = gateway.control(split.path[len("/_control/"):], data)
            self.answer(status, json_bytes(value))
            if split.path == "/_control/shutdown":
                threading.Thread(target=self.server.shutdown, daemon=True).start()
            return
        route, path_params = gateway.find_route(self.command, split.path)
        page = WEB_PAGES.get(split.path) if self.command == "GET" and route is None else None
        text = body.decode("utf-8", errors="replace")
        content_type = self.headers.get("Content-Type", "")
        entry = {
            "method": self.command,
            "path": split.path,
            "raw_query": split.query,
            "query": urllib.parse.parse_qsl(split.query, keep_blank_values=True),
            "headers": [[k, v] for k, v in self.headers.items()],
            "body": text,
            "body_length": len(body),
            "form": urllib.parse.parse_qsl(text, keep_blank_values=True)
            if content_type.startswith("application/x-www-form-urlencoded") else [],
            "call": route.name if route else None,
            "path_params": path_params,
            "status": None,
        }
        if page is not None:
            entry["call"] = "page"
            entry["status"] = 200
            gateway.record(entry)
            self.answer(200, page.encode("utf-8"), "text/html")
            return
        gateway.record(entry)
        if route is None:
            entry["status"] = 404
            self.answer(404, json_bytes({"error": "no such call"}))
            return
        if not gateway.authorised(route, self.headers.get("Authorization", "")):
            entry["status"] = 401
            self.answer(401, json_bytes({"error": "unauthorised"}))
            return
        fault = gateway.take_fault(route.name)
        if fault is not None:
            kind = fault["kind"]
            if kind == "401_once" or kind == "401":
                entry["status"] = 401
                self.answer(401, json_bytes({"error": "token refused"}))
                return
            if kind == "500":
                entry["status"] = 500
                self.answer(500, json_bytes({"error": "internal error"}))
                return
            if kind in HOSTILE_REPLIES:
                entry["status"] = kind
                HOSTILE_REPLIES[kind](self, gateway, route, entry, fault)
                return
            if kind == "delay":
                time.sleep(fault["seconds"])
            if kind == "hang":
                # No answer: the connection stays open until released, then
                # closes without a reply.
                with gateway.lock:
                    release = gateway.release
                release.wait()
                entry["status"] = "closed"
                self.close_connection = True
                return
        status, reply = gateway.reply_for(route.name, entry)
        entry["status"] = status
        self.answer(status, reply)


def archive_body(size):
    """An archive reply of about size bytes: many small messages."""
    message = json.dumps({"date": "2011-02-25", "time": "14:05:09", "sender": "4915550001@tavuro.example",
                          "recipient": "demo@tavuro.example", "message": "x" * 120}).encode("utf-8")
    head, tail = b'{"4915550001":[', b"]}"
    count = max(1, (size - len(head) - len(tail)) // (len(message) + 1))
    return head + b",".join([message] * count) + tail


def send_head(handler, status, headers):
    handler.send_response(status)
    for name, value in headers:
        handler.send_header(name, value)
    handler.end_headers()
    handler.wfile.flush()


def wait_for_release(gateway, seconds):
    with gateway.lock:
        release = gateway.release
    release.wait(seconds if seconds > 0 else None)


def reply_redirect(handler, gateway, route, entry, fault):
    """A redirect to fault["location"] (status 302 unless given)."""
    handler.answer(fault.get("status", 302), b"", extra_headers=[("Location", fault["location"])])


def reply_stall(handler, gateway, route, entry, fault):
    """The head of a reply whose body never comes, until released."""
    body = json_bytes({"application_up": True})
    send_head(handler, 200, [("Content-Type", "application/json"), ("Content-Length", str(len(body)))])
    wait_for_release(gateway, fault["seconds"])
    handler.close_connection = True


def reply_trickle(handler, gateway, route, entry, fault):
    """A long body sent one byte every fault["seconds"] seconds."""
    body = b" " * 100000 + json_bytes({"application_up": True})
    send_head(handler, 200, [("Content-Type", "application/json"), ("Content-Length", str(len(body)))])
    try:
        for i in range(len(body)):
            handler.wfile.write(body[i:i + 1])
            handler.wfile.flush()
            time.sleep(fault["seconds"])
    except OSError:
        pass
    handler.close_connection = True


def reply_short(handler, gateway, route, entry, fault):
    """The canned body under a Content-Length that promises more; then the
    connection closes."""
    status, body = gateway.reply_for(route.name, entry)
    send_head(handler, status, [("Content-Type", "application/json"),
                                ("Content-Length", str(len(body) + fault.get("missing", 100)))])
    handler.wfile.write(body)
    handler.wfile.flush()
    handler.close_connection = True


def write_chunked(handler, body, pieces, cut=None):
    """The body in chunks, ended by the last chunk; cut "between" stops
    after a whole chunk, "inside" in the middle of one."""
    step = max(1, len(body) // pieces)
    starts = list(range(0, len(body), step))
    if cut is not None:
        starts = starts[:max(1, len(starts) // 2)]
    for index, at in enumerate(starts):
        piece = body[at:at + step]
        if cut == "inside" and index == len(starts) - 1:
            handler.wfile.write(b"%x\r\n" % len(piece) + piece[:len(piece) // 2])
            break
        handler.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
    if cut is None:
        handler.wfile.write(b"0\r\n\r\n")
    handler.wfile.flush()


def reply_chunked(handler, gateway, route, entry, fault):
    """The canned body in chunks; with "cut" ("between" or "inside") only its
    first half, unended, before the connection closes."""
    status, body = gateway.reply_for(route.name, entry)
    send_head(handler, status, [("Content-Type", "application/json"), ("Transfer-Encoding", "chunked")])
    cut = fault.get("cut")
    write_chunked(handler, body, 4, cut)
    handler.close_connection = cut is not None


def reply_huge(handler, gateway, route, entry, fault):
    """An archive reply of fault["bytes"] bytes, with its length or chunked."""
    body = archive_body(fault["bytes"])
    entry["body_sent"] = len(body)
    try:
        if fault.get("chunked", False):
            send_head(handler, 200, [("Content-Type", "application/json"), ("Transfer-Encoding", "chunked")])
            write_chunked(handler, body, max(1, len(body) // 65536))
        else:
            send_head(handler, 200, [("Content-Type", "application/json"), ("Content-Length", str(len(body)))])
            handler.wfile.write(body)
            handler.wfile.flush()
    except OSError:
        # The client refused the reply and closed its connection.
        entry["status"] = "refused"
        handler.close_connection = True


HOSTILE_REPLIES = {
    "redirect": reply_redirect,
    "stall": reply_stall,
    "trickle": reply_trickle,
    "short": reply_short,
    "chunked": reply_chunked,
    "huge": reply_huge,
}


def watch_parent(pid):
    while True:
        try:
            os.kill(pid, 0)
        except OSError:
            os._exit(0)
        time.sleep(0.5)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ws-ini", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    parser.add_argument("--parent", type=int, help="exit when this process ends")
    args = parser.parse_args()

    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.gateway = Gateway(args.ws_ini)
    if args.parent:
        threading.Thread(target=watch_parent, args=(args.parent,), daemon=True).start()
    port = server.server_address[1]
    if args.port_file:
        temporary = args.port_file + ".tmp"
        with open(temporary, "w") as handle:
            json.dump({"port": port, "pid": os.getpid()}, handle)
        os.replace(temporary, args.port_file)
    else:
        print(port, flush=True)
    try:
        server.serve_forever(poll_interval=0.2)
    finally:
        server.gateway.release.set()
        server.server_close()


if __name__ == "__main__":
    sys.exit(main())
