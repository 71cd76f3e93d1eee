#!/usr/bin/env python3
"""Kills the headless game with SIGKILL at random moments of play on one data directory and checks,
after every start, that the game holds a state some completed frame committed.

Each round starts the program on the data directory, plays random actions (buy, merge, fly, sell,
advance, restart, quit) with a dump after each command, and kills it at a random moment. The next
start's first dump must show the state of the last answered dump, or, when a command was in flight,
the state after one of that command's frames. The frames are known exactly by replaying the round
on a copy of the data directory taken before it started (the game is deterministic for a seed and a
script), with the in-flight command split into one-frame commands and a dump after each.

Compared: coins, rubies, player level and experience, the highest level reached and every place's
content (plane level, or box level and kind). Exit code 0 when every start matched.

Usage: killtest.py --exe build/release/app/hangar-merge [--kills 1000] [--seed 1] [--work DIR]
"""

import argparse
import collections
import json
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BUY = "BaseUI/Canvas/Buttons/Buy"
CLOSE_MERGE_DIALOG = "MergePlane/Panel/Close"
ANSWER_TIMEOUT = 30.0


class Program:
    """One headless run reading commands on standard input."""

    def __init__(self, exe, data_dir, seed, home):
        env = {"HOME": home, "SDL_AUDIODRIVER": "dummy", "PATH": os.environ.get("PATH", "")}
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        self.proc = subprocess.Popen(
            [exe, "--headless", "--data-dir", data_dir, "--seed", str(seed), "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        self.buf = b""
        self.eof = False

    def send(self, line):
        try:
            self.proc.stdin.write((line + "\n").encode())
            self.proc.stdin.flush()
            return True
        except (BrokenPipeError, OSError):
            return False

    def read(self, deadline):
        """The next answer line (parsed), or None at end of output or when the deadline passes."""
        fd = self.proc.stdout.fileno()
        while b"\n" not in self.buf:
            if self.eof:
                return None
            wait = deadline - time.monotonic()
            if wait <= 0:
                return None
            ready, _, _ = select.select([fd], [], [], wait)
            if not ready:
                return None
            chunk = os.read(fd, 65536)
            if not chunk:
                self.eof = True
            self.buf += chunk
        line, self.buf = self.buf.split(b"\n", 1)
        return json.loads(line)

    def kill(self):
        """SIGKILL; then the answers written before it, to the end of the output."""
        try:
            self.proc.send_signal(signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait()
        rest = []
        while True:
            a = self.read(time.monotonic() + 5)
            if a is None:
                break
            rest.append(a)
        self.close()
        return rest

    def finish(self):
        """Closes standard input and waits for the exit; the remaining answers."""
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        rest = []
        while True:
            a = self.read(time.monotonic() + ANSWER_TIMEOUT)
            if a is None:
                break
            rest.append(a)
        self.proc.wait()
        self.close()
        return rest

    def close(self):
        for f in (self.proc.stdin, self.proc.stdout):
            try:
                f.close()
            except OSError:
                pass


def essential(dump):
    """What a kill must not lose, from a dump."""
    places = []
    for p in dump.get("places") or []:
        if p["content"] == "plane":
            places.append((p["index"], "plane", p["level"]))
        elif p["content"] == "box":
            places.append((p["index"], "box", p["level"], p["higher"]))
        else:
            places.append((p["index"], "empty"))
    player = dump.get("player") or {}
    return (dump.get("coins"), dump.get("rubies"), player.get("level"), player.get("experience"),
            player.get("required"), dump.get("unlockedLevel"), tuple(places))


def describe(e):
    coins, rubies, level, xp, need, unlocked, places = e
    hangar = " ".join(
        "%d:%s" % (p[0], "-" if p[1] == "empty" else ("P%d" % p[2] if p[1] == "plane" else "B%d" % p[2]))
        for p in places)
    return "coins %s rubies %s level %s xp %s/%s unlocked %s [%s]" % (
        coins, rubies, level, xp, need, unlocked, hangar)


def line(obj):
    return json.dumps(obj, separators=(",", ":"))


DUMP = line({"cmd": "dump"})


def one_frame_lines(cmd):
    """The one-frame commands a command runs as, for the replay of a command killed in flight.
    None for a command whose steps cannot be dumped one by one (restart, quit)."""
    c = cmd["cmd"]
    if c == "advance":
        return [line({"cmd": "advance", "frames": 1})] * int(cmd["frames"])
    if c == "tap":
        return [line({"cmd": "press", "at": {"node": cmd["path"]}}), line({"cmd": "release"})]
    if c in ("press", "move", "release", "back"):
        return [line(cmd)]
    return None


class Planner:
    """Chooses the next action from the last dump."""

    # Quit ends a round, so it comes only as a round's kill target.
    WEIGHTS = [("purchase", 30), ("merge", 25), ("advance", 22), ("fly", 10), ("sell", 5),
               ("restart", 5)]

    def __init__(self, rng):
        self.rng = rng

    def planes(self, dump, **want):
        out = []
        for p in dump.get("places") or []:
            if p["content"] != "plane" or p.get("merging"):
                continue
            if "flying" in want and p.get("flying") != want["flying"]:
                continue
            out.append(p)
        return out

    def action(self, dump, kind=None):
        """(kind, [command objects]) for the next action; kind forces one when it is possible."""
        ui = dump.get("ui") or {}
        if ui.get("dialogOpen"):
            pages = json.dumps(ui.get("pages"))
            if "UI/MergePlane" in pages:
                return "dialog", [{"cmd": "tap", "path": CLOSE_MERGE_DIALOG}]
            return "dialog", [{"cmd": "back"}]
        forced = kind
        if kind is None:
            names, weights = zip(*self.WEIGHTS)
            kind = self.rng.choices(names, weights)[0]
        grounded = self.planes(dump, flying=False)
        if kind == "merge":
            by_level = collections.defaultdict(list)
            for p in self.planes(dump):
                by_level[p["level"]].append(p["index"])
            pairs = [v for v in by_level.values() if len(v) >= 2]
            if pairs:
                a, b = self.rng.sample(self.rng.choice(pairs), 2)
                return "merge", [{"cmd": "press", "at": a}, {"cmd": "move", "to": b},
                                 {"cmd": "release", "at": b}]
            kind = "purchase"
        if kind == "sell" and len(self.planes(dump)) < 3:
            kind = "fly"  # keep planes that earn the next purchase
        if kind in ("fly", "sell"):
            if grounded:
                p = self.rng.choice(grounded)["index"]
                target = "runway" if kind == "fly" else "sell"
                return kind, [{"cmd": "press", "at": p}, {"cmd": "move", "to": target},
                              {"cmd": "release", "at": target}]
            kind = "purchase"
        if kind == "purchase":
            offer = dump.get("offer") or {}
            if offer.get("canBuy"):
                return "purchase", [{"cmd": "tap", "path": BUY}]
            # Full: sell the smallest grounded plane now and then (always when a purchase must
            # come). Broke: let the runway earn.
            full = all(p["content"] != "empty" for p in dump.get("places") or [])
            if full and grounded and (self.rng.random() < 0.5 or forced == "purchase"):
                p = min(grounded, key=lambda q: q["level"])["index"]
                return "sell", [{"cmd": "press", "at": p}, {"cmd": "move", "to": "sell"},
                                {"cmd": "release", "at": "sell"}]
            if forced == "purchase":
                # Earn the price: planes to the runway, then time.
                runway = dump.get("runway") or {}
                if grounded and runway.get("flying", 0) < runway.get("lanes", 0):
                    p = max(grounded, key=lambda q: q["level"])["index"]
                    return "fly", [{"cmd": "press", "at": p}, {"cmd": "move", "to": "runway"},
                                   {"cmd": "release", "at": "runway"}]
                return "advance", [{"cmd": "advance", "frames": 3600}]
            kind = "advance"
        if kind == "advance":
            return "advance", [{"cmd": "advance", "frames": self.rng.randint(1, 360)}]
        if kind == "restart":
            return "restart", [{"cmd": "restart"}]
        return "quit", [{"cmd": "quit"}]


class Round:
    """The lines one round sent and the answers it got."""

    def __init__(self, seed, snapshot):
        self.seed = seed
        self.snapshot = snapshot
        self.sent = []      # (text, command object, action kind)
        self.answers = []   # parsed answers, one per sent line in order
        self.moment = None


def replay_states(exe, rnd, home, scratch):
    """The essential states a start after rnd's kill may show, from a replay of rnd on its
    snapshot; None with a reason when the replay does not repeat the round."""
    answered = len(rnd.answers)
    last_dump = max([i for i in range(answered) if rnd.sent[i][1]["cmd"] == "dump"], default=-1)
    shutil.rmtree(scratch, ignore_errors=True)
    shutil.copytree(rnd.snapshot, scratch)
    prog = Program(exe, scratch, rnd.seed, home)
    deadline = lambda: time.monotonic() + ANSWER_TIMEOUT
    try:
        if prog.read(deadline()) is None:
            return None, "replay: no ready line"
        state = None
        for i in range(last_dump + 1):
            text, _, _ = rnd.sent[i]
            if not prog.send(text):
                return None, "replay: the program ended early"
            a = prog.read(deadline())
            if a is None:
                return None, "replay: no answer to " + text
            if rnd.sent[i][1]["cmd"] == "dump":
                if essential(a) != essential(rnd.answers[i]):
                    return None, "replay diverged at line %d: %s vs %s" % (
                        i, describe(essential(a)), describe(essential(rnd.answers[i])))
                state = essential(a)
        states = []
        for i in range(last_dump + 1, len(rnd.sent)):
            text, cmd, _ = rnd.sent[i]
            inflight = i >= answered
            if cmd["cmd"] == "quit":
                break  # a quit saves what the frames committed; nothing changes
            steps = one_frame_lines(cmd) if inflight else None
            for step in steps or [text]:
                if not prog.send(step) or prog.read(deadline()) is None:
                    return None, "replay: no answer to " + step
                if not prog.send(DUMP):
                    return None, "replay: the program ended early"
                a = prog.read(deadline())
                if a is None:
                    return None, "replay: no dump answer"
                if inflight:
                    states.append(essential(a))
                else:
                    state = essential(a)
        return [state] + states, None
    finally:
        prog.finish() if not prog.eof else prog.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--exe", required=True)
    ap.add_argument("--kills", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--work", help="working directory (default: a new temporary one, removed after)")
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args()

    rng = random.Random(args.seed)
    work = args.work or tempfile.mkdtemp(prefix="killtest-")
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")
    home = os.path.join(work, "home")
    os.makedirs(home, exist_ok=True)
    shutil.rmtree(data, ignore_errors=True)
    planner = Planner(rng)
    # Typical wall time of each kind of action (of one frame for advance), so that kill moments
    # fall inside actions; a kind is first measured, then targeted.
    est = {}

    def scale(kind, cmds):
        return cmds[0].get("frames", 1) if kind == "advance" else 1

    kills = 0
    rounds = 0
    moments = collections.Counter()
    replays = 0
    failures = []
    previous = None
    started = time.monotonic()

    while True:
        snapshot = os.path.join(work, "snapshot-%d" % (rounds % 2))
        shutil.rmtree(snapshot, ignore_errors=True)
        if os.path.exists(data):
            shutil.copytree(data, snapshot)
        else:
            os.makedirs(snapshot)
        rnd = Round(args.seed * 1000003 + rounds, snapshot)
        prog = Program(args.exe, data, rnd.seed, home)
        ready = prog.read(time.monotonic() + ANSWER_TIMEOUT)
        if not ready or not ready.get("ok") or "warning" in ready:
            failures.append("round %d: start failed: %s" % (rounds, ready))
            prog.kill()
            break
        prog.send(DUMP)
        start_dump = prog.read(time.monotonic() + ANSWER_TIMEOUT)
        if start_dump is None:
            failures.append("round %d: no start dump" % rounds)
            prog.kill()
            break
        seen = essential(start_dump)
        rnd.sent.append((DUMP, {"cmd": "dump"}, "start"))
        rnd.answers.append(start_dump)

        if previous is not None:
            quick = previous_accepts(previous)
            if quick is not None and seen in quick:
                pass
            else:
                replays += 1
                states, why = replay_states(args.exe, previous, home, os.path.join(work, "replay"))
                if states is None:
                    failures.append("round %d: %s" % (rounds - 1, why))
                elif seen not in states:
                    failures.append("round %d (%s): the start shows %s; a completed frame left one of:\n    %s" % (
                        rounds - 1, previous.moment, describe(seen),
                        "\n    ".join(describe(s) for s in dict.fromkeys(states))))
        if kills >= args.kills:
            prog.finish()
            break

        # The kill: during an action of the target kind, after a few other actions.
        target = rng.choice(["advance", "purchase", "merge", "restart", "quit"])
        warmup = rng.randint(0, 4)
        deadline = None
        last = start_dump
        done = False
        actions = 0
        while not done:
            forced = target if actions >= warmup and deadline is None else None
            if deadline is None and actions > warmup + 30:
                deadline = time.monotonic()  # the target never came up: kill now
            kind, cmds = planner.action(last, forced)
            actions += 1
            t0 = time.monotonic()
            aim = deadline is None and kind == target
            for n, cmd in enumerate(cmds):
                # A pointer gesture is aimed at its release, the frame that acts.
                if aim and n == len(cmds) - 1:
                    key = kind if len(cmds) == 1 else kind + " release"
                    if key in est:
                        deadline = time.monotonic() + rng.uniform(0, est[key] * scale(kind, cmds))
                    t1 = time.monotonic()
                for text in (line(cmd), DUMP):
                    if cmd["cmd"] == "quit" and text == DUMP:
                        continue
                    rnd.sent.append((text, cmd, kind))
                    if not prog.send(text):
                        done = True
                        break
                    a = prog.read(deadline if deadline is not None else time.monotonic() + ANSWER_TIMEOUT)
                    if a is None:
                        done = True
                        break
                    rnd.answers.append(a)
                    if text == DUMP:
                        last = a
                if done:
                    break
            if not done:
                key = kind if len(cmds) == 1 else kind + " release"
                took = (time.monotonic() - (t1 if aim else t0)) / scale(kind, cmds)
                if aim or len(cmds) == 1:
                    est[key] = 0.7 * est[key] + 0.3 * took if key in est else took
                if kind == "quit":
                    done = True
            if deadline is not None:
                done = True  # the target action ended before its kill moment: kill now

        alive = prog.proc.poll() is None
        rnd.answers += prog.kill()
        if len(rnd.answers) > len(rnd.sent):
            failures.append("round %d: more answers than lines" % rounds)
            break
        if len(rnd.answers) < len(rnd.sent):
            text, cmd, kind = rnd.sent[len(rnd.answers)]
            part = "dump after" if text == DUMP else cmd["cmd"]
            rnd.moment = "%s (%s)" % (kind, part)
        else:
            rnd.moment = "between lines (after %s)" % rnd.sent[-1][2] if rnd.sent else "idle"
        if alive:
            kills += 1
            moments[rnd.moment] += 1
        elif rnd.sent and rnd.sent[-1][1]["cmd"] == "quit":
            moments["exited before the kill (%s)" % rnd.moment] += 1
        else:
            failures.append("round %d: the program ended by itself (exit code %s) at %s" % (
                rounds, prog.proc.returncode, rnd.moment))
        previous = rnd
        rounds += 1
        if not args.quiet and rounds % 50 == 0:
            print("%d rounds, %d kills, %d replays, %d failures, %.0f s" % (
                rounds, kills, replays, len(failures), time.monotonic() - started), flush=True)

    print("rounds %d, kills %d, replays %d, mismatches %d, %.1f s" % (
        rounds, kills, replays, len(failures), time.monotonic() - started))
    print("kills by moment:")
    for m, n in sorted(moments.items(), key=lambda kv: -kv[1]):
        print("  %5d  %s" % (n, m))
    for f in failures[:20]:
        print("FAIL " + f)
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


def previous_accepts(rnd):
    """The states a start after rnd may show without a replay: the last answered dump when no
    command after it completed; None when a replay must tell."""
    answered = len(rnd.answers)
    last_dump = max([i for i in range(answered) if rnd.sent[i][1]["cmd"] == "dump"], default=-1)
    after = [rnd.sent[i][1]["cmd"] for i in range(last_dump + 1, answered)]
    if last_dump < 0 or any(c != "quit" for c in after):
        return None
    return [essential(rnd.answers[last_dump])]


if __name__ == "__main__":
    sys.exit(main())
