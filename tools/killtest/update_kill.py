#!/usr/bin/env python3
"""Kills the headless game with SIGKILL at random moments of hot updates and checks that every next
start works and never loads a mix of two patch sets.

The development back-end serves a patch set (tools/patch/make_patch.py) of three files that all
change together; every round publishes the next version of the set, starts the game on one data
directory (hot update on) and kills it a random moment later, often while it checks, downloads,
commits or restarts. After each kill a clean start must reach its ready line and answer a dump,
and the patched files in the game's Update folder must all be of one version (or absent). At the
end, one start without a kill must bring the set to the last version.

Usage: update_kill.py --exe build/release/app/hangar-merge --backend build/release/backend/hangar-merge-backend
                      [--kills 100] [--seed 1] [--work DIR]
"""

import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FILES = ["Patchtest/A.txt", "Patchtest/B.txt", "Patchtest/C.txt"]
FLAT = [f.replace("/", "_!_") for f in FILES]
PAD = 1024 * 1024  # large enough that a download spans several frames


def env_for(home):
    env = {"HOME": home, "SDL_AUDIODRIVER": "dummy", "PATH": os.environ.get("PATH", "")}
    for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    return env


def publish(work, version):
    assets = os.path.join(work, "assets")
    for f in FILES:
        path = os.path.join(assets, f)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write(f"v{version} {f}\n" + "x" * PAD + "\n")
    cmd = [sys.executable, os.path.join(ROOT, "tools/patch/make_patch.py"), "--assets", assets,
           "--patch-version", str(version), "--app-version", "1", "--out", os.path.join(work, "patches")]
    for f in FILES:
        cmd += ["--file", f]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def versions_on_disk(data):
    """The set versions of the patched files present in the game's Update folder."""
    seen = set()
    for name in FLAT:
        path = os.path.join(data, "Update", name)
        if os.path.exists(path):
            with open(path) as f:
                seen.add(f.read().split(" ", 1)[0])
    return seen


def feed(proc, seconds, step=0.02):
    """Sends a two-frame advance every `step` seconds of wall time for `seconds`: web transfers
    run in real time, so the game must be given real time to finish them."""
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        try:
            proc.stdin.write(json.dumps({"cmd": "advance", "frames": 2}) + "\n")
            proc.stdin.flush()
        except (BrokenPipeError, OSError):
            return False
        time.sleep(step)
    return True


def clean_run(exe, data, home, seconds):
    """A start that must work: its ready line, `seconds` of play, a dump, a quit."""
    proc = subprocess.Popen([exe, "--headless", "--data-dir", data, "--script", "-"], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env_for(home), text=True)
    feed(proc, seconds)
    try:
        out, _ = proc.communicate(json.dumps({"cmd": "dump"}) + "\n" + json.dumps({"cmd": "quit"}) + "\n",
                                  timeout=120)
    except (BrokenPipeError, OSError):
        out = ""
    lines = [json.loads(l) for l in out.splitlines() if l.startswith("{")]
    dumps = [l for l in lines if l.get("cmd") == "dump"]
    if proc.returncode != 0 or not lines or not lines[0].get("ok") or not dumps:
        return None
    return dumps[-1]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--backend", required=True)
    ap.add_argument("--kills", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--work")
    ap.add_argument("--quiet", action="store_true")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    work = a.work or tempfile.mkdtemp(prefix="hm-update-kill-")
    home = os.path.join(work, "home")
    data = os.path.join(work, "game")
    os.makedirs(home, exist_ok=True)
    os.makedirs(data, exist_ok=True)
    publish(work, 1)
    server = subprocess.Popen([a.backend, "--port", "0", "--data-dir", os.path.join(work, "backend"),
                               "--patches", os.path.join(work, "patches"), "--quiet"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    ready = server.stdout.readline().split()
    if len(ready) != 2 or ready[0] != "ready":
        print("the back-end did not start", file=sys.stderr)
        return 1
    url = ready[1]
    with open(os.path.join(data, "settings.json"), "w") as f:
        json.dump({"backend": url, "hotUpdate": True}, f)

    failures = 0
    mixes = 0
    moments = {"before the update": 0, "while downloading": 0, "after the commit record": 0, "after the update": 0}
    try:
        for round_ in range(1, a.kills + 1):
            publish(work, round_ + 1)
            proc = subprocess.Popen([a.exe, "--headless", "--data-dir", data, "--script", "-"],
                                    stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    env=env_for(home), text=True)
            feed(proc, rng.uniform(0.02, 0.5))
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            staging = os.path.join(data, "Update", ".staging")
            if os.path.exists(os.path.join(staging, ".commit")):
                moments["after the commit record"] += 1
            elif os.path.isdir(staging):
                moments["while downloading"] += 1
            elif versions_on_disk(data) == {f"v{round_ + 1}"}:
                moments["after the update"] += 1
            else:
                moments["before the update"] += 1
            # The files in place must be of one set, already before the next start repairs anything.
            if len(versions_on_disk(data)) > 1:
                mixes += 1
                print(f"round {round_}: a mix of sets in place: {sorted(versions_on_disk(data))}", file=sys.stderr)
            dump = clean_run(a.exe, data, home, 0.2)
            if dump is None:
                failures += 1
                print(f"round {round_}: the next start failed", file=sys.stderr)
            elif len(versions_on_disk(data)) > 1:
                mixes += 1
                print(f"round {round_}: a mix after the next start", file=sys.stderr)
            if not a.quiet and round_ % 10 == 0:
                print(f"{round_} kills, {failures} failed starts, {mixes} mixes")
        # A start left to finish brings the last set in.
        final = clean_run(a.exe, data, home, 4.0)
        want = {f"v{a.kills + 1}"}
        got = versions_on_disk(data)
        last_ok = final is not None and got == want
        if not last_ok:
            print(f"the last start did not bring the last set: {sorted(got)}, want {sorted(want)}", file=sys.stderr)
    finally:
        server.send_signal(signal.SIGTERM)
        server.wait(timeout=30)
        if not a.work:
            shutil.rmtree(work, ignore_errors=True)
    print(f"{a.kills} kills: {failures} failed starts, {mixes} mixes, last set {'in' if last_ok else 'MISSING'}")
    print("kills by moment: " + ", ".join(f"{k} {v}" for k, v in moments.items()))
    return 0 if failures == 0 and mixes == 0 and last_ok else 1


if __name__ == "__main__":
    sys.exit(main())
