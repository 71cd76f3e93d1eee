#!/usr/bin/env python3
"""Writes the man page of hangar-merge from its --help text, so the two never disagree.

Usage: make_man.py --exe PROGRAM --out FILE.6 [--date YYYY-MM-DD]
The --help text is: a usage line, a description paragraph, option lines ("  --name VALUE   text",
continued by more-indented lines), then closing paragraphs.
"""
import argparse
import re
import subprocess
import sys


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--date", default="2027-01-04")
    args = ap.parse_args(argv)
    env = {"HOME": "/nonexistent", "PATH": "/usr/bin:/bin"}
    help_text = subprocess.run([args.exe, "--help"], check=True, capture_output=True, text=True, env=env).stdout
    version = subprocess.run([args.exe, "--version"], check=True, capture_output=True, text=True, env=env).stdout.split()[-1]
    lines = help_text.rstrip("\n").split("\n")
    usage = lines[0]
    if not usage.startswith("Usage: "):
        sys.exit(f"make_man.py: unexpected first line {usage!r}")
    rest = lines[1:]
    description, options, closing = [], [], []
    section = description
    for line in rest:
        m = re.match(r"^  (-\S+(?: [A-Za-z|\-]+)?)\s{2,}(.*)$", line)
        if m:
            section = options
            options.append([m.group(1), m.group(2)])
        elif section is options and line.startswith("      ") and line.strip():
            options[-1][1] += " " + line.strip()
        elif section is options and not line.strip():
            section = closing
        elif line.strip():
            section.append(line.strip())
    out = [
        f'.TH HANGAR\\-MERGE 6 "{args.date}" "hangar\\-merge {version}" "Games"',
        ".SH NAME",
        "hangar\\-merge \\- an idle merge\\-planes game",
        ".SH SYNOPSIS",
        ".B hangar\\-merge",
        roff(usage[len("Usage: hangar-merge "):]),
        ".SH DESCRIPTION",
    ]
    out += [roff(p) for p in description]
    out.append(".SH OPTIONS")
    for name, text in options:
        flag, _, value = name.partition(" ")
        out.append(".TP")
        out.append(f"\\fB{roff(flag)}\\fR" + (f" \\fI{roff(value)}\\fR" if value else ""))
        out.append(roff(text))
    if closing:
        out.append(".SH EXIT STATUS")
        out += [roff(p) for p in closing]
    out += [
        ".SH FILES",
        ".TP",
        "\\fI$XDG_DATA_HOME/hangar\\-merge/\\fR (default \\fI~/.local/share/hangar\\-merge/\\fR)",
        "The progress (PlayerPrefs.db), its backups (backups/), the log and the lock file.",
    ]
    with open(args.out, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
