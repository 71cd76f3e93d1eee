#!/usr/bin/env python3
"""Kills the headless game with SIGKILL at random moments while its back-end centre logs and
uploads, and checks that no entry that reached the disk is ever lost.

A loopback centre (raw DEFLATE bodies, {"P": ...} answers) counts every entry it receives; it
answers some uploads with HTTP 500, slowly, or by dropping the connection, so kills land while
uploads are in flight. Each round starts the program on one data directory against that centre,
plays commands that make the centre log (pause, a wall clock 40 s on, resume; restart after 40 s
away; every start signs in) and advance time so it uploads, then kills it at a random moment.

Before every start the script reads the data directory: every file under orbal/ must parse (an
object for param, config and session, an array for each log file; a temporary file a kill left
mid-write is allowed) and every entry in the log and pending files is noted. At the end one clean
run, with the centre answering every upload, runs until the log is empty. Every noted entry must
then have reached the centre at least once. Exit code 0 when all checks hold.

Usage: centre_killtest.py --exe build/release/app/hangar-merge [--kills 200] [--seed 1]
"""

import argparse
import http.server
import json
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import zlib

ANSWER_TIMEOUT = 20.0


class Centre:
    """The loopback back-end centre, serving on its own thread."""

    def __init__(self, rng):
        self.lock = threading.Lock()
        self.received = {}  # entry text -> times received
        self.uploads = 0
        self.bad_bodies = 0
        self.faults = True
        self.rng = rng
        centre = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_HEAD(self):
                self.send_response(200)
                self.send_header("Content-Length", "0")
                self.send_header("Connection", "close")
                self.end_headers()

            def answer(self, status, body):
                data = body.encode()
                self.send_response(status)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(data)))
                self.send_header("Connection", "close")
                self.end_headers()
                self.wfile.write(data)

            def do_POST(self):
                length = int(self.headers.get("Content-Length", "0"))
                body = self.rfile.read(length)
                try:
                    params = json.loads(zlib.decompress(body, -15).decode())["P"]
                except Exception:
                    with centre.lock:
                        centre.bad_bodies += 1
                    self.answer(400, '{"E":"bad body"}')
                    return
                if self.path != "/api/report/upload":
                    self.answer(200, '{"P":{}}')
                    return
                with centre.lock:
                    roll = centre.rng.random() if centre.faults else 1.0
                if roll < 0.15:
                    self.answer(500, "oops")
                    return
                if roll < 0.25:
                    # Dropped before the service took the batch.
                    self.close_connection = True
                    self.connection.shutdown(2)
                    return
                with centre.lock:
                    centre.uploads += 1
                    for entry in params.get("logs", []):
                        key = json.dumps(entry, sort_keys=True, ensure_ascii=False)
                        centre.received[key] = centre.received.get(key, 0) + 1
                if roll < 0.45:
                    time.sleep(0.3)  # taken, but the answer is slow: kills land here
                if roll < 0.5:
                    # Taken, then the connection drops: the client must send it again.
                    self.close_connection = True
                    self.connection.shutdown(2)
                    return
                self.answer(200, '{"P":{"hbTime":0}}')

        class Server(http.server.ThreadingHTTPServer):
            def handle_error(self, request, client_address):
                pass  # a killed client resets its connection mid-answer

        self.server = Server(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def base(self):
        return "http://127.0.0.1:%d" % self.server.server_address[1]

    def stop(self):
        self.server.shutdown()


class Program:
    """One headless run reading commands on standard input."""

    def __init__(self, exe, data_dir, home, backend, seed):
        env = {"HOME": home, "SDL_AUDIODRIVER": "dummy", "PATH": os.environ.get("PATH", "")}
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        self.proc = subprocess.Popen(
            [exe, "--headless", "--data-dir", data_dir, "--backend", backend, "--seed", str(seed),
             "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        self.buf = b""

    def do(self, cmd, deadline):
        """Sends one command; its answer, or None when the program is gone or the deadline passed."""
        try:
            self.proc.stdin.write((json.dumps(cmd) + "\n").encode())
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            return None
        return self.read(deadline)

    def read(self, deadline):
        """The next answer line (the first one is the start-up line), or None."""
        fd = self.proc.stdout.fileno()
        while b"\n" not in self.buf:
            wait = deadline - time.monotonic()
            if wait <= 0:
                return None
            ready, _, _ = select.select([fd], [], [], wait)
            if not ready:
                return None
            chunk = os.read(fd, 65536)
            if not chunk:
                return None
            self.buf += chunk
        line, self.buf = self.buf.split(b"\n", 1)
        return json.loads(line)

    def kill(self):
        try:
            self.proc.send_signal(signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait()
        for f in (self.proc.stdin, self.proc.stdout):
            try:
                f.close()
            except OSError:
                pass


def read_disk(data_dir):
    """(entries in the log and pending files, problems): every orbal file must parse."""
    orbal = os.path.join(data_dir, "orbal")
    entries, problems = [], []
    if not os.path.isdir(orbal):
        return entries, problems
    for name in ("param", "config", "session"):
        path = os.path.join(orbal, name)
        if os.path.exists(path):
            try:
                if not isinstance(json.load(open(path, encoding="utf-8")), dict):
                    problems.append("%s is not an object" % name)
            except ValueError as e:
                problems.append("%s does not parse: %s" % (name, e))
    event = os.path.join(orbal, "event")
    for name in sorted(os.listdir(event)) if os.path.isdir(event) else []:
        if name.endswith(".tmp"):
            continue
        path = os.path.join(event, name)
        try:
            data = json.load(open(path, encoding="utf-8"))
        except ValueError as e:
            problems.append("event/%s does not parse: %s" % (name, e))
            continue
        if not isinstance(data, list):
            problems.append("event/%s is not an array" % name)
            continue
        entries.extend(json.dumps(e, sort_keys=True, ensure_ascii=False) for e in data)
    return entries, problems


def play(rng, program, until):
    """Random commands until the wall deadline passes or the program stops answering."""
    while time.monotonic() < until:
        roll = rng.random()
        if roll < 0.55:
            cmd = {"cmd": "advance", "seconds": rng.choice([0.5, 1, 2, 3])}
        elif roll < 0.75:
            if program.do({"cmd": "pause"}, time.monotonic() + ANSWER_TIMEOUT) is None:
                return
            state = program.do({"cmd": "dump"}, time.monotonic() + ANSWER_TIMEOUT)
            if state is None:
                return
            cmd = {"cmd": "clock", "now": state["wallClock"] + 40}
            if program.do(cmd, time.monotonic() + ANSWER_TIMEOUT) is None:
                return
            cmd = {"cmd": "resume"}
        elif roll < 0.85:
            cmd = {"cmd": "restart", "awaySeconds": 40}
        else:
            cmd = {"cmd": "dump"}
        if program.do(cmd, min(until, time.monotonic() + ANSWER_TIMEOUT)) is None:
            return


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--kills", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--work")
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    work = args.work or tempfile.mkdtemp(prefix="hm-centre-kill-")
    data_dir = os.path.join(work, "data")
    home = os.path.join(work, "home")
    os.makedirs(data_dir, exist_ok=True)
    os.makedirs(home, exist_ok=True)
    centre = Centre(random.Random(args.seed + 1))
    noted = set()
    failures = []
    try:
        for k in range(args.kills):
            entries, problems = read_disk(data_dir)
            noted.update(entries)
            failures.extend("before start %d: %s" % (k, p) for p in problems)
            # A seed per start: a headless run's session ids follow its seed and clock.
            program = Program(args.exe, data_dir, home, centre.base(), args.seed * 100000 + k)
            program.read(time.monotonic() + ANSWER_TIMEOUT)
            play(rng, program, time.monotonic() + rng.uniform(0.05, 1.5))
            program.kill()
            if not args.quiet and (k + 1) % 50 == 0:
                print("%d kills, %d entries noted, %d received" % (k + 1, len(noted), len(centre.received)))
        entries, problems = read_disk(data_dir)
        noted.update(entries)
        failures.extend("before the clean run: %s" % p for p in problems)

        # The clean run: every upload answered until the log is empty.
        with centre.lock:
            centre.faults = False
        program = Program(args.exe, data_dir, home, centre.base(), args.seed * 100000 + args.kills)
        program.read(time.monotonic() + ANSWER_TIMEOUT)
        drained = False
        for _ in range(200):
            if program.do({"cmd": "advance", "seconds": 1}, time.monotonic() + ANSWER_TIMEOUT) is None:
                break
            state = program.do({"cmd": "dump"}, time.monotonic() + ANSWER_TIMEOUT)
            if state is None:
                break
            c = state["centre"]
            if c["logFiles"] == 0 and c["pending"] == 0 and not c["uploading"]:
                drained = True
                break
            time.sleep(0.05)
        program.do({"cmd": "quit"}, time.monotonic() + ANSWER_TIMEOUT)
        program.kill()
        if not drained:
            failures.append("the clean run did not empty the log")
        left, problems = read_disk(data_dir)
        failures.extend("after the clean run: %s" % p for p in problems)
        with centre.lock:
            received = dict(centre.received)
            uploads = centre.uploads
            bad = centre.bad_bodies
        lost = [e for e in noted if e not in received]
        for e in lost[:10]:
            failures.append("never delivered: %s" % e)
        if bad:
            failures.append("%d request bodies were not raw DEFLATE of {\"P\": ...}" % bad)
        twice = sum(1 for n in received.values() if n > 1)
        print("kills %d, entries noted on disk %d, entries received %d (%d more than once), uploads taken %d, "
              "lost %d, left on disk %d" % (args.kills, len(noted), len(received), twice, uploads, len(lost), len(left)))
    finally:
        centre.stop()
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
