#!/usr/bin/env python3
"""Plots balance simulator runs: income per second and coins on a log scale, plane and player level,
one line per run, against game hours.

    tools/balance/plot.py greedy.csv casual.csv idle.csv -o balance.png
    tools/balance/plot.py "fast bot=runs/a.csv" runs/b.csv -o out.png --title "24 h"

A run's label is the text before "=" or the file name without .csv. Each file is the output of
hangar-merge --simulate (header minute,coins,rubies,income_per_s,highest_level,player_level,places,
purchases,merges).
"""
import argparse
import csv
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

COLUMNS = ["minute", "coins", "rubies", "income_per_s", "highest_level", "player_level", "places",
           "purchases", "merges"]


def read_run(path):
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    if not rows or rows[0] != COLUMNS:
        raise ValueError(f"{path}: not a simulator CSV (header {rows[0] if rows else 'missing'})")
    data = {c: [] for c in COLUMNS}
    for n, row in enumerate(rows[1:], start=2):
        if len(row) != len(COLUMNS):
            raise ValueError(f"{path}:{n}: {len(row)} cells, want {len(COLUMNS)}")
        for c, v in zip(COLUMNS, row):
            data[c].append(float(v))
    if not data["minute"]:
        raise ValueError(f"{path}: no rows")
    return data


def positive(values):
    # A log axis cannot show 0: those points are left out of the line.
    return [v if v > 0 else float("nan") for v in values]


def main(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("runs", nargs="+", help="CSV files, each optionally as LABEL=FILE")
    p.add_argument("-o", "--output", required=True, help="the PNG to write")
    p.add_argument("--title", default="Balance simulation")
    args = p.parse_args(argv)

    runs = []
    for arg in args.runs:
        label, _, path = arg.rpartition("=")
        if not label:
            label = os.path.splitext(os.path.basename(path))[0]
        try:
            runs.append((label, read_run(path)))
        except (OSError, ValueError) as e:
            print(f"plot.py: {e}", file=sys.stderr)
            return 1

    fig, (income, coins, level) = plt.subplots(3, 1, figsize=(10, 11), sharex=True)
    for label, d in runs:
        hours = [m / 60.0 for m in d["minute"]]
        (line,) = income.plot(hours, positive(d["income_per_s"]), label=label)
        coins.plot(hours, positive(d["coins"]), color=line.get_color(), label=label)
        level.step(hours, d["highest_level"], where="post", color=line.get_color(), label=f"{label}: highest plane")
        level.step(hours, d["player_level"], where="post", color=line.get_color(), linestyle="--",
                   label=f"{label}: player")
    income.set_yscale("log")
    income.set_ylabel("income per second (coins, log)")
    coins.set_yscale("log")
    coins.set_ylabel("coins held (log)")
    level.set_ylabel("level")
    level.set_xlabel("game hours")
    level.yaxis.get_major_locator().set_params(integer=True)
    for ax in (income, coins, level):
        ax.grid(True, which="both", alpha=0.3)
        ax.legend(loc="best", fontsize="small")
    fig.suptitle(args.title)
    fig.tight_layout()
    fig.savefig(args.output, dpi=100)
    print(args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
