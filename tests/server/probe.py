#!/usr/bin/env python3
"""A hostile client and an unlucky operator against motocircuit-server.

Starts the real server on loopback with a fresh data folder and runs, in
order: hostile requests, floods (attempt limits, new accounts, broken TLS),
slow and silent connections while a player is timed, kill -9 during
acknowledged writes, and a full disk (a small tmpfs; only as root, skipped
with a message otherwise). Everything is bounded in count and time and
talks to 127.0.0.x only.

    probe.py --server BUILD/server/motocircuit-server [--long]

The short form (the default) is what CI runs; --long is the full probe by
hand (10,000 slow connections from 100 addresses, more kills). Exit 0 when
every check held; figures are printed as "figure: ..." lines.
"""

import argparse
import http.client
import json
import os
import resource
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

KEY = "probe-key"
FAILURES = []


def check(condition, what):
    print(("ok      " if condition else "FAILED  ") + what, flush=True)
    if not condition:
        FAILURES.append(what)


def figure(text):
    print("figure: " + text, flush=True)


class Server:
    def __init__(self, binary, data, extra=()):
        self.binary, self.data, self.extra = binary, data, list(extra)
        self.proc = None
        self.host, self.port = None, None

    def start(self, expect_failure=False):
        listen = os.path.join(self.data, "listen.txt")
        if os.path.exists(listen):
            os.remove(listen)
        self.err = open(os.path.join(self.data, "server.err"), "ab")
        self.proc = subprocess.Popen(
            [self.binary, "serve", "--data", self.data, "--listen", "127.0.0.1:0", "--key", KEY,
             "--access-log", "off"] + self.extra, stdout=subprocess.DEVNULL, stderr=self.err)
        deadline = time.time() + 60
        while time.time() < deadline:
            if self.proc.poll() is not None:
                if expect_failure:
                    return False
                raise RuntimeError("the server exited at start; see " + self.data + "/server.err")
            try:
                with open(listen) as f:
                    line = f.read().strip()
                if line:
                    self.host, port = line.rsplit(":", 1)
                    self.port = int(port)
                    self.ctx = ssl.create_default_context(cafile=os.path.join(self.data, "tls", "ca.pem"))
                    return True
            except FileNotFoundError:
                pass
            time.sleep(0.02)
        raise RuntimeError("the server did not start")

    def kill(self, sig=signal.SIGTERM):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(sig)
            self.proc.wait(30)
        self.proc = None
        if getattr(self, "err", None):
            self.err.close()
            self.err = None

    def request(self, method, path, body=None, source="127.0.0.1", query="", timeout=10):
        conn = http.client.HTTPSConnection(self.host, self.port, context=self.ctx, timeout=timeout,
                                           source_address=(source, 0))
        try:
            url = "/api/motocircuit/" + path + "?p=" + KEY + ("&" + query if query else "")
            conn.request(method, url, body=body)
            reply = conn.getresponse()
            return reply.status, reply.read().decode("utf-8", "replace")
        finally:
            conn.close()


def new_account(server, doc, source="127.0.0.1"):
    status, body = server.request("PUT", "client", json.dumps(doc), source=source)
    return json.loads(body) if status == 200 else None


def raw_tls(server, payload):
    """Sends raw bytes over TLS; the status line's code, or 0."""
    with socket.create_connection((server.host, server.port), timeout=10) as raw:
        with server.ctx.wrap_socket(raw, server_hostname="localhost") as tls:
            tls.sendall(payload)
            data = b""
            try:
                while b"\r\n" not in data:
                    chunk = tls.recv(4096)
                    if not chunk:
                        break
                    data += chunk
            except (ssl.SSLError, ConnectionError, socket.timeout):
                pass
    try:
        return int(data.split(b" ", 2)[1])
    except (IndexError, ValueError):
        return 0


def hostile(server):
    acc = new_account(server, {"name": "victim", "gold": 10})
    cid = acc["client_id"]
    api = "/api/motocircuit/"
    key = "?p=" + KEY
    cases = [
        ("bad method", b"DELETE " + (api + "ping" + key).encode() + b" HTTP/1.1\r\nHost: x\r\n\r\n", 405),
        ("conflicting Content-Length",
         ("PUT " + api + "client" + key + " HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n"
          "Content-Length: 9\r\n\r\n{}").encode(), 400),
        ("path outside files", ("GET " + api + "files/..%2f..%2fetc%2fpasswd" + key +
                                " HTTP/1.1\r\nHost: x\r\n\r\n").encode(), 404),
        ("long path", ("GET " + api + "x" * 5000 + key + " HTTP/1.1\r\nHost: x\r\n\r\n").encode(), 414),
    ]
    for what, payload, want in cases:
        got = raw_tls(server, payload)
        check(got == want, "hostile: %s answers %d (got %d)" % (what, want, got))
    bodies = [
        ("trophy 2^63", {"trophy": 2 ** 63}), ("trophy -2^63", {"trophy": -2 ** 63}),
        ("gold lots", {"gold": "lots"}), ("gold -1000000", {"gold": -1000000}),
        ("trophy 2^63-1", {"trophy": 2 ** 63 - 1}), ("nested", {"gold": {"v": 1}}),
        ("reserved key", {"_id": "x"}),
    ]
    for what, body in bodies:
        status, _ = server.request("PUT", "client_id/" + cid, json.dumps(body))
        check(status == 400, "hostile: profile update with %s refused (got %d)" % (what, status))
    status, doc = server.request("GET", "client_id/" + cid)
    check(status == 200 and json.loads(doc).get("gold") == 10, "hostile: the record is unchanged")


def floods(server, long_form):
    owner = new_account(server, {"name": "owner"})
    no, code = owner["client_no"], owner["client_un"]
    # Distinct account numbers from one address: refused after the limit, without growing.
    count = 20000 if long_form else 300
    refused = 0
    start = time.time()
    for i in range(count):
        status, _ = server.request("PUT", "client_restore/%d/x-%d" % (100000 + i, i), "{}", source="127.0.0.9")
        refused += status == 429
    check(refused >= count - 10, "flood: %d restore guesses from one address, %d refused" % (count, refused))
    figure("%d restore guesses in %.1f s" % (count, time.time() - start))
    # Strangers' wrong codes on the owner's number, then the owner from a new address.
    for i in range(12):
        server.request("PUT", "client_restore/%s/%s-1" % (no, code.split("-")[0]), "{}", source="127.0.0.10")
    status, body = server.request("PUT", "client_restore/%s/%s" % (no, code), "{}", source="127.0.0.11")
    check(status == 200 and "_id" in body, "flood: the owner's right code still restores (got %d)" % status)
    # New accounts from one address: limited.
    made = 0
    for i in range(80):
        status, _ = server.request("PUT", "client", json.dumps({"name": "t%d" % i}), source="127.0.0.12")
        made += status == 200
    check(made <= 60, "flood: %d of 80 new accounts from one address made" % made)
    # Broken TLS: a bounded log.
    err = os.path.join(server.data, "server.err")
    before = os.path.getsize(err)
    for _ in range(1000 if long_form else 200):
        with socket.create_connection((server.host, server.port), timeout=2) as s:
            s.sendall(b"GET / HTTP/1.0\r\n\r\n")
            try:
                s.recv(64)
            except (ConnectionError, socket.timeout):
                pass
    time.sleep(0.3)
    with open(err, "rb") as f:
        f.seek(before)
        lines = f.read().decode("utf-8", "replace").splitlines()
    check(len(lines) <= 80, "flood: broken handshakes gave %d log lines" % len(lines))
    check(all(len(l) > 20 and l[10] == "T" for l in lines), "flood: every such line carries the time")


def slow_connections(server, addresses, per_address, hold_s):
    """Opens slow TLS connections (a byte now and then), times a player meanwhile."""
    socks = []
    for a in range(addresses):
        for _ in range(per_address):
            s = socket.socket()
            s.setblocking(False)
            s.bind(("127.0.%d.%d" % (1 + a // 200, 2 + a % 200), 0))
            try:
                s.connect((server.host, server.port))
            except BlockingIOError:
                pass
            socks.append(s)
    time.sleep(1.0)
    for s in socks:
        try:
            s.send(b"\x16")
        except OSError:
            pass
    times = []
    stop = time.time() + hold_s
    while time.time() < stop:
        t0 = time.time()
        try:
            status, _ = server.request("GET", "ping", timeout=10)
        except Exception:
            status = 0
        times.append((time.time() - t0, status))
        time.sleep(0.2)
    for s in socks:
        s.close()
    worst = max(t for t, _ in times)
    ok = all(status == 200 for _, status in times)
    figure("%d slow connections from %d addresses held %d s: a player's ping answered %d/%d, worst %.3f s, "
           "median %.3f s" % (len(socks), addresses, hold_s, sum(s == 200 for _, s in times), len(times), worst,
                              sorted(t for t, _ in times)[len(times) // 2]))
    check(ok and worst < 1.0, "slow: a player is answered within a second beside %d slow connections" % len(socks))


def kills(binary, long_form):
    data = tempfile.mkdtemp(prefix="mc-probe-kill-")
    server = Server(binary, data, ["--journal-mb", "1", "--new-accounts-per-address", "100000"])
    server.start()
    ids = [new_account(server, {"name": "k%d" % i, "gold": 0})["client_id"] for i in range(16)]
    acked = {i: 0 for i in ids}
    lock = threading.Lock()
    rounds = 10 if long_form else 3
    for r in range(rounds):
        stop = threading.Event()

        def writer(cid):
            n = acked[cid]
            while not stop.is_set():
                n += 1
                try:
                    status, body = server.request("PUT", "client_id/" + cid, json.dumps({"gold": n}), timeout=5)
                except Exception:
                    return
                if status == 200 and body == "ok":
                    with lock:
                        acked[cid] = n
                else:
                    return

        threads = [threading.Thread(target=writer, args=(cid,)) for cid in ids]
        for t in threads:
            t.start()
        time.sleep(0.5 + 0.1 * r)
        server.kill(signal.SIGKILL)
        stop.set()
        for t in threads:
            t.join()
        server.start()
        lost = 0
        for cid in ids:
            status, body = server.request("GET", "client_id/" + cid)
            if status != 200 or json.loads(body).get("gold", -1) < acked[cid]:
                lost += 1
        check(lost == 0, "kill -9 round %d: no acknowledged write lost (%d writes so far)" % (r + 1,
                                                                                         sum(acked.values())))
    server.kill()
    shutil.rmtree(data, ignore_errors=True)


def full_disk(binary):
    if os.geteuid() != 0:
        print("skipped: the full-disk run mounts a small tmpfs and needs root", flush=True)
        return
    mount = tempfile.mkdtemp(prefix="mc-probe-disk-")
    if subprocess.call(["mount", "-t", "tmpfs", "-o", "size=6m", "tmpfs", mount]) != 0:
        print("skipped: could not mount a tmpfs", flush=True)
        os.rmdir(mount)
        return
    try:
        data = os.path.join(mount, "data")
        server = Server(binary, data)
        os.makedirs(data)
        server.start()
        cid = new_account(server, {"name": "d", "gold": 1})["client_id"]
        with open(os.path.join(mount, "filler"), "wb") as f:
            try:
                while True:
                    f.write(b"\0" * 65536)
                    f.flush()
            except OSError:
                pass
        statuses = set()
        for i in range(40):
            status, body = server.request("PUT", "client_id/" + cid,
                                          json.dumps({"k%d" % i: "x" * 15000}))
            statuses.add((status, body))
        check(any(s == 503 and b == "storage full" for s, b in statuses),
              "full disk: writes are answered 503 \"storage full\" (got %s)" % sorted(statuses)[:3])
        status, doc = server.request("GET", "client_id/" + cid)
        check(status == 200 and json.loads(doc).get("gold") == 1, "full disk: reads still answer")
        with open(os.path.join(data, "server.err"), errors="replace") as f:
            check("full" in f.read(), "full disk: the log says why")
        server.kill()
        # A first start on the full disk: a clear message, and no empty key left behind.
        fresh = os.path.join(mount, "fresh")
        os.makedirs(fresh, exist_ok=True)
        result = subprocess.run([binary, "serve", "--data", fresh, "--listen", "127.0.0.1:0"],
                                capture_output=True, text=True, timeout=60)
        check(result.returncode != 0 and ("No space" in result.stderr or "full" in result.stderr),
              "full disk: a first start fails with a clear message: " + result.stderr.strip()[-120:])
        check(not os.path.exists(os.path.join(fresh, "api.key")) or
              os.path.getsize(os.path.join(fresh, "api.key")) > 0, "full disk: no empty api.key left")
    finally:
        if subprocess.call(["umount", mount]) == 0:
            os.rmdir(mount)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--long", action="store_true")
    args = parser.parse_args()
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))

    data = tempfile.mkdtemp(prefix="mc-probe-")
    server = Server(args.server, data)
    try:
        server.start()
        hostile(server)
        floods(server, args.long)
        if args.long:
            slow_connections(server, 100, 100, 20)
        else:
            slow_connections(server, 10, 60, 3)
        status, _ = server.request("GET", "ping")
        check(status == 200, "the server still answers")
    finally:
        server.kill()
        shutil.rmtree(data, ignore_errors=True)
    kills(args.server, args.long)
    full_disk(args.server)
    print("%d checks failed" % len(FAILURES) if FAILURES else "every check held", flush=True)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
