#!/usr/bin/env python3
"""Writes assets/Config.json from a few curve parameters.

Prices and earnings grow geometrically per plane level and are rounded to a few significant
digits, so every number is a whole decimal written as a JSON text. Run with --simulate HOURS to
play a simple greedy bot against the curve and print when each level is first reached.

    python3 tools/config_gen.py                  # rewrite assets/Config.json
    python3 tools/config_gen.py --simulate 400   # also print a progress timeline
"""

import argparse
import json
import math
import random
from decimal import Decimal
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# Defaults of the shipped curve; see assets/Config.md for the reasoning.
DEFAULTS = {
    "levels": 41,
    "price1": 1000,
    "price_ratio": 3.5,
    "earn1": 4,
    "earn_ratio": 2.7,
    "digits": 3,
}

SIGN_REWARD = {"1": 10, "2": 15, "3": 20, "4": 25, "5": 30, "6": 40, "7": 80}

# itemId 0 = seconds of speed x2, 1 = diamonds, 2 = auto merge; randomV = weight in percent.
LUCKY_SPIN = [
    {"itemId": 1, "amount": 20, "randomV": 25},
    {"itemId": 0, "amount": 300, "randomV": 20},
    {"itemId": 1, "amount": 50, "randomV": 15},
    {"itemId": 2, "randomV": 15},
    {"itemId": 1, "amount": 200, "randomV": 5},
    {"itemId": 0, "amount": 600, "randomV": 20},
]


def round_sig(value, digits):
    """Rounds a positive number to `digits` significant digits and returns it as an integer."""
    if value < 10 ** digits:
        return max(1, int(round(value)))
    exp = int(math.floor(math.log10(value))) - digits + 1
    mantissa = int(round(value / 10 ** exp))
    return mantissa * 10 ** exp


def curve(p):
    """Returns [(price, earnings)] per level as integers."""
    rows = []
    for i in range(p["levels"]):
        price = round_sig(Decimal(p["price1"]) * Decimal(p["price_ratio"]) ** i, p["digits"])
        earn = round_sig(Decimal(p["earn1"]) * Decimal(p["earn_ratio"]) ** i, p["digits"])
        rows.append((int(price), int(earn)))
    return rows


# Diamonds per free video; percentage of the runway's rate paid while away (at most two hours).
REWARDED_VIDEO_AMOUNT = 10
OFFLINE_EARNING_RATE = 10


def build_config(p):
    return {
        "OtherVer": "",
        "StartScale": True,
        "rewardedVideoAmount": REWARDED_VIDEO_AMOUNT,
        "offlineEarningRate": OFFLINE_EARNING_RATE,
        "PlaneData": [{"price": str(pr), "earnings": str(ea)} for pr, ea in curve(p)],
        "SignReward": SIGN_REWARD,
        "LuckySpin": LUCKY_SPIN,
    }


def write_config(cfg, path):
    rows = ",\n".join("    " + json.dumps(r, ensure_ascii=False) for r in cfg["PlaneData"])
    spin = ",\n".join("    " + json.dumps(r) for r in cfg["LuckySpin"])
    text = (
        "{\n"
        f'  "OtherVer": {json.dumps(cfg["OtherVer"])},\n'
        f'  "StartScale": {json.dumps(cfg["StartScale"])},\n'
        f'  "rewardedVideoAmount": {json.dumps(cfg["rewardedVideoAmount"])},\n'
        f'  "offlineEarningRate": {json.dumps(cfg["offlineEarningRate"])},\n'
        f'  "PlaneData": [\n{rows}\n  ],\n'
        f'  "SignReward": {json.dumps(cfg["SignReward"])},\n'
        f'  "LuckySpin": [\n{spin}\n  ]\n'
        "}\n"
    )
    path.write_text(text, encoding="utf-8")


def format_coin(v):
    for t, s in ((1e26, "ae"), (1e24, "ad"), (1e21, "ac"), (1e18, "ab"), (1e15, "aa"),
                 (1e12, "T"), (1e9, "B"), (1e6, "M"), (1e3, "K")):
        if v >= t:
            return f"{v / t:.2f}{s}"
    return f"{v:.0f}"


ADD_PARK_LEVEL = (2, 3, 4, 6, 8, 12, 15, 18)


def simulate(rows, hours, seed, step=5.0):
    """A casual player: buys the offered plane whenever a place is free and coins suffice, takes
    every dropped gift box, merges equal planes at once, flies everything, sells the lowest plane
    when the hangar is full without a pair. Returns {level: seconds when first reached}."""
    rng = random.Random(seed)
    n = len(rows)
    price = [float(pr) for pr, _ in rows]
    bought = [False] * n
    earn = [float(e) for _, e in rows]
    coins, places, planes = 10000.0, 4, []
    unlocked, offer = 1, 0
    level, xp, need = 1, 0, 10
    reached, t, box_timer = {1: 0.0}, 0.0, 0.0

    def redraw():
        nonlocal offer
        if unlocked >= 5:
            offer = rng.randrange(max(1, unlocked - 8), unlocked - 2) - 1

    def add_xp(merged_level):
        nonlocal level, xp, need, coins, places
        xp += int(1.5 ** merged_level)
        if xp >= need:
            xp -= need
            need *= 2
            level += 1
            if level == 2:
                coins += 1000
            elif level % 2 == 1:
                coins += 1000 * 2 ** (level - 1)
            if level in ADD_PARK_LEVEL:
                places += 1

    def merge_all():
        nonlocal unlocked
        merged = True
        while merged:
            merged = False
            planes.sort()
            for k in range(len(planes) - 1):
                lv = planes[k]
                if planes[k + 1] == lv and lv < n:
                    del planes[k:k + 2]
                    planes.append(lv + 1)
                    add_xp(lv)
                    if lv + 1 > unlocked:
                        unlocked = lv + 1
                        reached[unlocked] = t
                    merged = True
                    break

    redraw()
    end = hours * 3600.0
    while t < end and unlocked < n:
        t += step
        coins += sum(earn[lv - 1] for lv in planes) * step
        box_timer += step
        if box_timer >= 10.0:
            box_timer -= 10.0
            if len(planes) < places:
                u = unlocked
                planes.append(1 if u - 6 <= 0 else rng.randint(max(1, u - 20), u - 6))
        while len(planes) < places and coins >= price[offer]:
            coins -= price[offer]
            # Prices grow per purchase: 1.07 for the first three indices, 1.17 after.
            price[offer] = math.floor(price[offer] * (1.07 if offer < 3 else 1.17))
            planes.append(offer + 1)
            merge_all()
            redraw()
        merge_all()
        if len(planes) >= places and len(set(planes)) == len(planes):
            low = min(planes)
            planes.remove(low)
            coins += price[low - 1] * 0.5
    return reached, coins


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    for k, v in DEFAULTS.items():
        ap.add_argument("--" + k.replace("_", "-"), type=type(v), default=v)
    ap.add_argument("--out", type=Path, default=ROOT / "assets" / "Config.json")
    ap.add_argument("--simulate", type=float, metavar="HOURS", help="print a progress timeline")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--dry-run", action="store_true", help="do not write the file")
    args = ap.parse_args()
    p = {k: getattr(args, k) for k in DEFAULTS}
    cfg = build_config(p)
    if not args.dry_run:
        write_config(cfg, args.out)
        print(f"wrote {args.out}")
    rows = curve(p)
    for lv in (1, 2, 3, 5, 10, 15, 20, 25, 30, 35, 41):
        pr, ea = rows[lv - 1]
        print(f"level {lv:2}: price {pr:>30} ({format_coin(pr):>9})  earnings {ea:>26} "
              f"({format_coin(ea):>9})/s  payback {pr / ea:8.0f} s")
    if args.simulate:
        reached, coins = simulate(rows, args.simulate, args.seed)
        for lv in sorted(reached):
            h = reached[lv] / 3600
            print(f"reached level {lv:2} after {h:8.2f} h")
        print(f"balance at the end: {format_coin(coins)}")


if __name__ == "__main__":
    main()
