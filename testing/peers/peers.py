#!/usr/bin/env python3
"""Network peers for the HTTP client's tests, each on a free loopback port.

    peers.py KIND --port-file F [--log L] [--parent PID] [options]

KIND is one of:
  http       an HTTP server: replies of every framing, error statuses, a
             multipart receiver, folders with a "contents" list, a PAC file
  socks      a SOCKS server with scripted (also wrong) replies (--mode)
  connect    an HTTP proxy that answers CONNECT as --mode says, NTLM included
  ntlmproxy  a plain HTTP proxy that demands NTLM and checks its messages
  squid      squid with basic_ncsa_auth (--user/--password) or open
  dante      danted for SOCKS4/5, with (--user/--password) or without names

The port file receives {"port": N, "pid": P} once the peer listens. Every
request or handshake is appended to the log as one JSON object per line.
The peer ends on SIGTERM, and by itself once the parent process is gone.
"""
import argparse
import base64
import email.parser
import email.policy
import hashlib
import hmac
import json
import os
import shutil
import signal
import socket
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import time

ARGS = None
LOG_LOCK = threading.Lock()


def log(record):
    if not ARGS.log:
        return
    with LOG_LOCK:
        with open(ARGS.log, "a") as f:
            f.write(json.dumps(record) + "\n")


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def announce(port):
    tmp = ARGS.port_file + ".tmp"
    with open(tmp, "w") as f:
        json.dump({"port": port, "pid": os.getpid()}, f)
    os.rename(tmp, ARGS.port_file)


def watch_parent(on_exit):
    def run():
        while True:
            time.sleep(0.5)
            if ARGS.parent and not os.path.exists("/proc/%d" % ARGS.parent):
                on_exit()
                os._exit(0)
    threading.Thread(target=run, daemon=True).start()


def recv_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            raise EOFError("closed after %d of %d bytes" % (len(data), n))
        data += chunk
    return data


def read_head(conn, pending=b""):
    """The request head up to its blank line, and the bytes after it."""
    data = pending
    while True:
        # Empty lines before a request are passed over, as servers do.
        data = data.lstrip(b"\r\n")
        if b"\r\n\r\n" in data:
            break
        chunk = conn.recv(4096)
        if not chunk:
            return None, data
        data += chunk
    head, rest = data.split(b"\r\n\r\n", 1)
    return head.decode("latin-1"), rest


def header(head, name):
    for line in head.split("\r\n")[1:]:
        if ":" in line:
            key, value = line.split(":", 1)
            if key.strip().lower() == name.lower():
                return value.strip()
    return None


def read_body(conn, head, rest):
    length = header(head, "Content-Length")
    if length is None:
        return b"", rest
    length = int(length)
    while len(rest) < length:
        chunk = conn.recv(65536)
        if not chunk:
            break
        rest += chunk
    return rest[:length], rest[length:]


def reply(conn, status, body=b"", fields=None, reason=None):
    reasons = {200: "OK", 400: "Bad Request", 403: "Forbidden", 404: "Not Found", 407: "Proxy Authentication Required",
               500: "Internal Server Error", 502: "Bad Gateway"}
    text = "HTTP/1.1 %d %s\r\n" % (status, reason or reasons.get(status, "Status"))
    fields = list(fields or [])
    if not any(k.lower() == "content-length" for k, _ in fields):
        fields.append(("Content-Length", str(len(body))))
    for key, value in fields:
        text += "%s: %s\r\n" % (key, value)
    conn.sendall(text.encode("latin-1") + b"\r\n" + body)


def request_path(target):
    """The path of an absolute or relative request target."""
    if target.startswith("http://"):
        rest = target[len("http://"):]
        slash = rest.find("/")
        return rest[slash:] if slash >= 0 else "/"
    return target


# ---------------------------------------------------------------------------
# HTTP server

def fixture(name):
    return open(os.path.join(ARGS.root, name), "rb").read()


def chunked(body, sizes):
    out = b""
    i = 0
    n = 0
    while i < len(body):
        size = sizes[n % len(sizes)]
        piece = body[i:i + size]
        # A chunk extension on every other size line.
        ext = b";note=x" if n % 2 else b""
        out += b"%x%s\r\n%s\r\n" % (len(piece), ext, piece)
        i += size
        n += 1
    return out + b"0\r\nX-Trailer: yes\r\n\r\n"


def smil_sources(payload):
    """The image and text sources of a SMIL page, or the parse error."""
    import xml.etree.ElementTree as ElementTree
    try:
        root = ElementTree.fromstring(payload)
    except ElementTree.ParseError as e:
        return {"error": str(e)}
    return {"img": root.find("body/par/img").get("src"), "text": root.find("body/par/text").get("src")}


def check_multipart(head, body):
    ctype = header(head, "Content-Type") or ""
    raw = b"Content-Type: " + ctype.encode("latin-1") + b"\r\nMIME-Version: 1.0\r\n\r\n" + body
    message = email.parser.BytesParser(policy=email.policy.compat32).parsebytes(raw)
    defects = [type(d).__name__ for d in message.defects]
    parts = []
    if message.is_multipart():
        for part in message.get_payload():
            defects += [type(d).__name__ for d in part.defects]
            payload = part.get_payload(decode=True) or b""
            entry = {
                "name": part.get_param("name", header="content-disposition"),
                "filename": part.get_param("filename", header="content-disposition"),
                "type": part.get_content_type() if part.get("Content-Type") else None,
                "value": payload.decode("latin-1"),
                "size": len(payload),
                "sha1": hashlib.sha1(payload).hexdigest(),
            }
            if payload.startswith(b"<smil>"):
                entry["smil"] = smil_sources(payload)
            parts.append(entry)
    # The closing delimiter must end the body.
    boundary = message.get_boundary()
    closed = boundary is not None and body.endswith(b"--" + boundary.encode("latin-1") + b"--\r\n")
    return {"multipart": message.is_multipart(), "defects": defects, "parts": parts, "closed": closed}


class HttpHandler(socketserver.BaseRequestHandler):
    def handle(self):
        conn = self.request
        pending = b""
        while True:
            head, pending = read_head(conn, pending)
            if head is None:
                return
            body, pending = read_body(conn, head, pending)
            line = head.split("\r\n")[0]
            parts = line.split(" ")
            target = parts[1] if len(parts) > 1 else ""
            path = request_path(target)
            record = {"kind": "http", "line": line, "head": head, "host": header(head, "Host"),
                      "path": path, "body_size": len(body)}
            keep = self.serve(conn, head, body, path, record)
            log(record)
            if not keep:
                return

    def serve(self, conn, head, body, path, record):
        if path.startswith("/length/"):
            reply(conn, 200, fixture(path[len("/length/"):]), [("Content-Type", "application/octet-stream")])
        elif path.startswith("/lowercase/"):
            data = fixture(path[len("/lowercase/"):])
            conn.sendall(b"HTTP/1.1 200 OK\r\ncontent-length: %d\r\ncontent-type: text/xml; charset=utf-8\r\n\r\n"
                         % len(data) + data)
        elif path.startswith("/chunked/"):
            data = fixture(path[len("/chunked/"):])
            encoded = chunked(data, [1, 7, 300, 2000, 13])
            conn.sendall(b"HTTP/1.1 200 OK\r\ntransfer-encoding: Chunked\r\n\r\n")
            # In several writes, so the client sees the chunks split anywhere.
            for i in range(0, len(encoded), 777):
                conn.sendall(encoded[i:i + 777])
                time.sleep(0.01)
        elif path.startswith("/close/"):
            data = fixture(path[len("/close/"):])
            conn.sendall(b"HTTP/1.1 200 OK\r\nConnection: Keep-Alive\r\nContent-Type: image/png\r\n\r\n")
            for i in range(0, len(data), 1500):
                conn.sendall(data[i:i + 1500])
                time.sleep(0.02)
            conn.shutdown(socket.SHUT_WR)
            return False
        elif path.startswith("/truncated/"):
            data = fixture(path[len("/truncated/"):])
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % (len(data) + 100) + data)
            conn.shutdown(socket.SHUT_WR)
            return False
        elif path.startswith("/status/"):
            code = int(path[len("/status/"):].split("/")[0])
            reply(conn, code, b"no such thing\r\n", [("Content-Type", "text/html")])
        elif path == "/lines":
            reply(conn, 200, b"first line\r\nsecond line\r\n", [("Content-Type", "text/plain")])
        elif path == "/echo" or path.startswith("/echo?") or path.startswith("/echo/"):
            reply(conn, 200, head.encode("latin-1").replace(b"\r\n", b"|") + b"\r\n")
        elif path.startswith("/upload"):
            if "multipart/form-data" in (header(head, "Content-Type") or ""):
                record["form"] = check_multipart(head, body)
            else:
                record["form_text"] = body.decode("latin-1")
            reply(conn, 200, b"received\r\n")
        elif path.endswith("/contents"):
            reply(conn, 200, fixture(path.lstrip("/")), [("Content-Type", "text/plain")])
            if path.startswith("/oneshot/"):
                # The server goes away after the list: no reconnection works.
                threading.Timer(0.2, lambda: os._exit(0)).start()
                return False
        elif path.startswith("/folder/"):
            from urllib.parse import unquote
            name = unquote(path[len("/folder/"):])
            if ".." in name.split("/"):
                reply(conn, 403)
            else:
                try:
                    reply(conn, 200, fixture("folder/" + name))
                except OSError:
                    reply(conn, 404)
        elif path == "/hold":
            time.sleep(30)
            return False
        elif path == "/proxy.pac":
            reply(conn, 200, ARGS.pac.encode(), [("Content-Type", "application/x-ns-proxy-autoconfig")])
        else:
            reply(conn, 404)
        return (header(head, "Connection") or "").lower() != "close" and "HTTP/1.0" not in head.split("\r\n")[0]


# ---------------------------------------------------------------------------
# SOCKS server with scripted replies

def socks_tunnel(conn):
    """After a handshake: answer one HTTP request, then echo."""
    head, rest = read_head(conn)
    if head is None:
        return
    log({"kind": "tunnel", "line": head.split("\r\n")[0]})
    reply(conn, 200, b"through the tunnel\r\n")


class SocksHandler(socketserver.BaseRequestHandler):
    def handle(self):
        conn = self.request
        mode = ARGS.mode
        try:
            if mode == "speak-first":
                conn.sendall(b"\x05\x00")
                time.sleep(2)
                return
            first = conn.recv(1)
            if not first:
                return
            if first == b"\x04":
                self.socks4(conn, first, mode)
            else:
                self.socks5(conn, first, mode)
        except EOFError as e:
            log({"kind": "socks", "error": str(e)})

    def socks4(self, conn, first, mode):
        data = first + recv_exact(conn, 7)
        # User id, then for SOCKS4A a name, each ended by a zero byte.
        while not data[8:].count(b"\x00"):
            data += recv_exact(conn, 1)
        if data[4:8] == b"\x00\x00\x00\x01":
            while data[8:].count(b"\x00") < 2:
                data += recv_exact(conn, 1)
        log({"kind": "socks4", "request": list(data)})
        if mode == "s4-reject":
            conn.sendall(b"\x00\x5b\x00\x00\x00\x00\x00\x00")
            return
        conn.sendall(b"\x00\x5a\x00\x00\x00\x00\x00\x00")
        socks_tunnel(conn)

    def socks5(self, conn, first, mode):
        count = recv_exact(conn, 1)
        methods = recv_exact(conn, count[0])
        greeting = first + count + methods
        record = {"kind": "socks5", "greeting": list(greeting)}
        replies = {"s5-method-ff": b"\x05\xff", "s5-method-01": b"\x05\x01", "s5-version": b"\x04\x00"}
        if mode in replies:
            conn.sendall(replies[mode])
            log(record)
            time.sleep(0.5)
            return
        if mode in ("s5-auth", "s5-auth-refuse", "s5-demand-auth"):
            conn.sendall(b"\x05\x02")
            if mode == "s5-demand-auth" and 2 not in methods:
                log(record)
                time.sleep(0.5)
                return
            version = recv_exact(conn, 1)
            user = recv_exact(conn, recv_exact(conn, 1)[0])
            password = recv_exact(conn, recv_exact(conn, 1)[0])
            record["auth"] = list(version) + [len(user)] + list(user) + [len(password)] + list(password)
            if mode == "s5-auth-refuse":
                conn.sendall(b"\x01\x01")
                log(record)
                time.sleep(0.5)
                return
            conn.sendall(b"\x01\x00")
        else:
            conn.sendall(b"\x05\x00")
        head = recv_exact(conn, 4)
        if head[3] == 1:
            tail = recv_exact(conn, 6)
        elif head[3] == 3:
            size = recv_exact(conn, 1)
            tail = size + recv_exact(conn, size[0] + 2)
        else:
            tail = recv_exact(conn, 18)
        record["request"] = list(head + tail)
        log(record)
        if mode == "s5-reply-fail":
            conn.sendall(b"\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00")
            return
        if mode == "s5-reply-name":
            # A bound address given as a 9-byte name: 16 bytes in all.
            conn.sendall(b"\x05\x00\x00\x03\x09localhost\x1f\x90")
        elif mode == "s5-reply-ipv6":
            conn.sendall(b"\x05\x00\x00\x04" + b"\x00" * 15 + b"\x01" + b"\x1f\x90")
        else:
            conn.sendall(b"\x05\x00\x00\x01\x7f\x00\x00\x01\x1f\x90")
        socks_tunnel(conn)


# ---------------------------------------------------------------------------
# NTLM: challenges and the checks of the messages a client sends

NTLMSSP = b"NTLMSSP\x00"
SERVER_CHALLENGE = bytes(range(1, 9))


def ntlm_type(token):
    if len(token) < 12 or token[:8] != NTLMSSP:
        return None
    return struct.unpack("<I", token[8:12])[0]


def av_pair(kind, value):
    return struct.pack("<HH", kind, len(value)) + value


def ntlm_challenge(negotiate):
    flags = struct.unpack("<I", negotiate[12:16])[0] if len(negotiate) >= 16 else 0
    # Unicode, NTLM, always sign, target info, extended session security,
    # 128-bit, key exchange and version as the client asked.
    answer = 0x00000001 | 0x00000004 | 0x00000200 | 0x00008000 | 0x00010000 | 0x00800000 | 0x02000000
    answer |= flags & (0x00080000 | 0x20000000 | 0x40000000 | 0x80000000 | 0x00000010 | 0x00000020)
    target = "TESTDOM".encode("utf-16-le")
    info = (av_pair(2, target) + av_pair(1, "PROXY".encode("utf-16-le")) +
            av_pair(4, "testdom.local".encode("utf-16-le")) + av_pair(3, "proxy.testdom.local".encode("utf-16-le")) +
            av_pair(7, struct.pack("<Q", 132000000000000000)) + av_pair(0, b""))
    offset = 56
    message = NTLMSSP + struct.pack("<I", 2)
    message += struct.pack("<HHI", len(target), len(target), offset)
    message += struct.pack("<I", answer) + SERVER_CHALLENGE + b"\x00" * 8
    message += struct.pack("<HHI", len(info), len(info), offset + len(target))
    message += b"\x06\x01\xb1\x1d\x00\x00\x00\x0f"
    return message + target + info


def field(message, at):
    length, _, offset = struct.unpack("<HHI", message[at:at + 8])
    return message[offset:offset + length]


def md4(data):
    """MD4 (RFC 1320), which the NT password hash needs."""
    def f(x, y, z): return (x & y) | (~x & z)
    def g(x, y, z): return (x & y) | (x & z) | (y & z)
    def h(x, y, z): return x ^ y ^ z
    def rol(v, s): v &= 0xFFFFFFFF; return ((v << s) | (v >> (32 - s))) & 0xFFFFFFFF
    msg = bytearray(data) + b"\x80"
    while len(msg) % 64 != 56:
        msg += b"\x00"
    msg += struct.pack("<Q", len(data) * 8)
    a, b, c, d = 0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476
    for i in range(0, len(msg), 64):
        x = struct.unpack("<16I", msg[i:i + 64])
        aa, bb, cc, dd = a, b, c, d
        for k in range(16):
            s = (3, 7, 11, 19)[k % 4]
            if k % 4 == 0: a = rol(a + f(b, c, d) + x[k], s)
            elif k % 4 == 1: d = rol(d + f(a, b, c) + x[k], s)
            elif k % 4 == 2: c = rol(c + f(d, a, b) + x[k], s)
            else: b = rol(b + f(c, d, a) + x[k], s)
        for k in range(16):
            idx = (k % 4) * 4 + k // 4
            s = (3, 5, 9, 13)[k % 4]
            t = 0x5A827999
            if k % 4 == 0: a = rol(a + g(b, c, d) + x[idx] + t, s)
            elif k % 4 == 1: d = rol(d + g(a, b, c) + x[idx] + t, s)
            elif k % 4 == 2: c = rol(c + g(d, a, b) + x[idx] + t, s)
            else: b = rol(b + g(c, d, a) + x[idx] + t, s)
        order = (0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15)
        for k in range(16):
            s = (3, 9, 11, 15)[k % 4]
            t = 0x6ED9EBA1
            if k % 4 == 0: a = rol(a + h(b, c, d) + x[order[k]] + t, s)
            elif k % 4 == 1: d = rol(d + h(a, b, c) + x[order[k]] + t, s)
            elif k % 4 == 2: c = rol(c + h(d, a, b) + x[order[k]] + t, s)
            else: b = rol(b + h(c, d, a) + x[order[k]] + t, s)
        a, b, c, d = (a + aa) & 0xFFFFFFFF, (b + bb) & 0xFFFFFFFF, (c + cc) & 0xFFFFFFFF, (d + dd) & 0xFFFFFFFF
    return struct.pack("<4I", a, b, c, d)


def check_authenticate(message):
    """What an authenticate message says, and whether its NTLMv2 proof
    matches --password for its user and domain."""
    nt = field(message, 20)
    domain = field(message, 28).decode("utf-16-le", "replace")
    user = field(message, 36).decode("utf-16-le", "replace")
    result = {"type": 3, "user": user, "domain": domain, "nt_length": len(nt), "verified": None}
    if ARGS.password is not None and len(nt) > 24:
        key = md4(ARGS.password.encode("utf-16-le"))
        v2 = hmac.new(key, (user.upper() + domain).encode("utf-16-le"), hashlib.md5).digest()
        proof = hmac.new(v2, SERVER_CHALLENGE + nt[16:], hashlib.md5).digest()
        result["verified"] = proof == nt[:16]
    return result


def ntlm_token(head):
    value = header(head, "Proxy-Authorization") or ""
    if not value.upper().startswith("NTLM "):
        return None
    return base64.b64decode(value[5:].strip())


class NtlmMixin:
    """Runs the NTLM legs on one connection; True once authenticated."""

    def ntlm_leg(self, conn, head, record):
        token = ntlm_token(head)
        if token is None:
            # The demand, with another scheme offered first as proxies do.
            reply(conn, 407, b"authenticate\r\n",
                  [("Proxy-Authenticate", 'Basic realm="tests"'), ("Proxy-Authenticate", "NTLM"),
                   ("Proxy-Connection", "close"), ("Connection", "close")])
            record["leg"] = "demand"
            return "closed"
        kind = ntlm_type(token)
        if kind == 1:
            record["leg"] = "negotiate"
            record["negotiate"] = {"type": 1, "flags": struct.unpack("<I", token[12:16])[0]}
            challenge = base64.b64encode(ntlm_challenge(token)).decode()
            reply(conn, 407, b"",
                  [("Proxy-Authenticate", "NTLM " + challenge), ("Proxy-Connection", "keep-alive")])
            return "challenged"
        if kind == 3:
            record["leg"] = "authenticate"
            record["authenticate"] = check_authenticate(token)
            verified = record["authenticate"]["verified"]
            return "authenticated" if verified in (True, None) and ARGS.mode != "refuse" else "refused"
        record["leg"] = "bad token"
        reply(conn, 400)
        return "closed"


class ConnectHandler(socketserver.BaseRequestHandler, NtlmMixin):
    """An HTTP proxy that answers CONNECT as --mode says; after a tunnel
    stands it answers the tunnelled request itself."""

    def handle(self):
        conn = self.request
        pending = b""
        mode = ARGS.mode
        while True:
            head, pending = read_head(conn, pending)
            if head is None:
                return
            record = {"kind": "connect", "raw": head + "\r\n\r\n", "line": head.split("\r\n")[0]}
            if mode == "bad-prefix":
                conn.sendall(b"HTTX/1.1 200 OK\r\n\r\n")
            elif mode == "refuse":
                reply(conn, 403, b"no\r\n")
            elif mode == "reason":
                conn.sendall(b"HTTP/1.0 200 Tunnel ready for you\r\n\r\n")
            elif mode == "close":
                log(record)
                return
            elif mode == "huge-head":
                # A reply head of 200 KiB: no proxy answers so.
                conn.sendall(b"HTTP/1.1 200 Connection established\r\n" +
                             (b"X-Pad: " + b"a" * 200 + b"\r\n") * 1000 + b"\r\n")
            elif mode == "ntlm-flood" and ntlm_token(head):
                # A challenge that announces a body of 100 MB and trickles it.
                challenge = base64.b64encode(ntlm_challenge(ntlm_token(head))).decode()
                conn.sendall(("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: NTLM %s\r\n"
                              "Content-Length: 100000000\r\n\r\n" % challenge).encode("latin-1"))
                record["leg"] = "flood"
                log(record)
                try:
                    for _ in range(300):
                        conn.sendall(b"x" * 2048)
                        time.sleep(0.1)
                except OSError:
                    pass
                return
            elif mode == "ntlm-close" and ntlm_token(head):
                record["leg"] = "negotiate"
                log(record)
                return
            elif mode in ("ntlm", "ntlm-502", "ntlm-close", "ntlm-flood"):
                if mode == "ntlm-502" and record["line"].startswith("CONNECT") and ntlm_token(head):
                    reply(conn, 502, b"", [("Proxy-Connection", "keep-alive")], reason="Proxy Error")
                    record["leg"] = "502"
                    log(record)
                    continue
                leg = self.ntlm_leg(conn, head, record)
                log(record)
                if leg == "closed":
                    return
                if leg == "challenged":
                    continue
                if leg == "refused":
                    reply(conn, 407, b"", [("Proxy-Authenticate", "NTLM"), ("Connection", "close")])
                    return
                if record["line"].startswith("CONNECT"):
                    conn.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
                    socks_tunnel(conn)
                else:
                    reply(conn, 200, b"authenticated body\r\n")
                return
            else:
                conn.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
            log(record)
            if mode in ("ok", "reason"):
                socks_tunnel(conn)
            return


class NtlmProxyHandler(socketserver.BaseRequestHandler, NtlmMixin):
    """A plain proxy: GET requests need NTLM first; then it serves a file."""

    def handle(self):
        conn = self.request
        pending = b""
        while True:
            head, pending = read_head(conn, pending)
            if head is None:
                return
            record = {"kind": "ntlmproxy", "line": head.split("\r\n")[0], "host": header(head, "Host")}
            leg = self.ntlm_leg(conn, head, record)
            log(record)
            if leg == "closed":
                return
            if leg == "challenged":
                continue
            if leg == "refused":
                reply(conn, 407, b"", [("Proxy-Authenticate", "NTLM"), ("Connection", "close")])
                return
            reply(conn, 200, fixture(ARGS.serve), [("Content-Type", "application/octet-stream")])
            return


# ---------------------------------------------------------------------------
# Real proxies

def run_child(argv, port, cleanup, ready_log=None):
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)

    def stop(*_):
        try:
            child.terminate()
            child.wait(5)
        except Exception:
            child.kill()
        cleanup()
        os._exit(0)

    signal.signal(signal.SIGTERM, stop)
    watch_parent(lambda: stop())
    for _ in range(300):
        if child.poll() is not None:
            cleanup()
            sys.exit("%s ended at once" % argv[0])
        try:
            socket.create_connection(("127.0.0.1", port), 0.2).close()
            announce(port)
            break
        except OSError:
            time.sleep(0.1)
    child.wait()
    cleanup()


def run_squid():
    folder = tempfile.mkdtemp(prefix="squid-")
    os.chmod(folder, 0o777)
    port = free_port()
    helper = None
    for root, _, files in os.walk("/usr/lib/squid"):
        if "basic_ncsa_auth" in files:
            helper = os.path.join(root, "basic_ncsa_auth")
    lines = ["http_port 127.0.0.1:%d" % port, "pid_filename %s/squid.pid" % folder,
             "cache_log %s/cache.log" % folder, "access_log %s/access.log" % folder, "cache deny all",
             "cache_mem 8 MB", "coredump_dir %s" % folder, "shutdown_lifetime 0 seconds",
             "dns_nameservers 127.0.0.1", "netdb_filename none", "max_filedescriptors 256"]
    if ARGS.user:
        hashed = subprocess.check_output(["openssl", "passwd", "-apr1", ARGS.password]).decode().strip()
        with open(os.path.join(folder, "passwords"), "w") as f:
            f.write("%s:%s\n" % (ARGS.user, hashed))
        lines += ["auth_param basic program %s %s/passwords" % (helper, folder),
                  "auth_param basic realm tests", "acl users proxy_auth REQUIRED", "http_access allow users"]
    else:
        lines += ["acl local src 127.0.0.1/32", "http_access allow local"]
    lines += ["http_access deny all"]
    with open(os.path.join(folder, "squid.conf"), "w") as f:
        f.write("\n".join(lines) + "\n")
    run_child(["squid", "-N", "-f", os.path.join(folder, "squid.conf")], port,
              lambda: shutil.rmtree(folder, ignore_errors=True))


def run_dante():
    folder = tempfile.mkdtemp(prefix="dante-")
    os.chmod(folder, 0o755)
    port = free_port()
    method = "username" if ARGS.user else "none"
    conf = """logoutput: %s/danted.log
internal: 127.0.0.1 port = %d
external: 127.0.0.1
clientmethod: none
socksmethod: %s
user.privileged: root
user.unprivileged: nobody
client pass {
  from: 127.0.0.0/8 to: 0.0.0.0/0
}
socks pass {
  from: 127.0.0.0/8 to: 0.0.0.0/0
  command: connect bind bindreply
  protocol: tcp
}
""" % (folder, port, method)
    with open(os.path.join(folder, "danted.conf"), "w") as f:
        f.write(conf)
    argv = ["danted", "-f", os.path.join(folder, "danted.conf")]
    if ARGS.user:
        # The user exists only inside the server's own mount namespace: its
        # passwd and shadow entries are bind-mounted over the system's files.
        hashed = subprocess.check_output(["openssl", "passwd", "-6", ARGS.password]).decode().strip()
        shutil.copy("/etc/passwd", folder + "/passwd")
        shutil.copy("/etc/shadow", folder + "/shadow")
        with open(folder + "/passwd", "a") as f:
            f.write("%s:x:4711:4711::/nonexistent:/usr/sbin/nologin\n" % ARGS.user)
        with open(folder + "/shadow", "a") as f:
            f.write("%s:%s:19000:0:99999:7:::\n" % (ARGS.user, hashed))
        script = ("mount --bind %s/passwd /etc/passwd && mount --bind %s/shadow /etc/shadow && exec %s"
                  % (folder, folder, " ".join(argv)))
        argv = ["unshare", "-m", "sh", "-c", script]
    run_child(argv, port, lambda: shutil.rmtree(folder, ignore_errors=True))


# ---------------------------------------------------------------------------

class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["http", "socks", "connect", "ntlmproxy", "squid", "dante"])
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log")
    parser.add_argument("--parent", type=int, default=0)
    parser.add_argument("--root", default=".")
    parser.add_argument("--mode", default="ok")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--serve", default="")
    parser.add_argument("--pac", default="function FindProxyForURL(url, host) { return \"DIRECT\"; }")
    ARGS = parser.parse_args()
    if ARGS.kind == "squid":
        return run_squid()
    if ARGS.kind == "dante":
        return run_dante()
    handlers = {"http": HttpHandler, "socks": SocksHandler, "connect": ConnectHandler,
                "ntlmproxy": NtlmProxyHandler}
    server = Server(("127.0.0.1", 0), handlers[ARGS.kind])
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    watch_parent(lambda: None)
    announce(server.server_address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
