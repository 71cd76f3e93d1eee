#!/usr/bin/env python3
"""Builds a hot-update patch set from changed files under assets/.

    tools/patch/make_patch.py --assets assets --base OLD_ASSETS --patch-version 2 \
        --app-version 1 --out patches/

Every file that is new or differs from the same path under --base (or every file named with
--file, repeatable, relative to --assets) is copied flat into OUT/files: the path UI/BaseUI.json
becomes UI_!_BaseUI.json. A file under --base that is gone from --assets becomes a deletion (an
empty MD5). OUT/index.json lists the set as the update service hands it out:

    {"Version": app version code, "PatchVersion": N, "Info": text,
     "Patches": {"UI_!_BaseUI.json": {"Version": N, "Size": bytes, "MD5": "..."}, ...}}

Patches of an earlier OUT/index.json stay listed with their own versions, so one folder holds
every patch of an app version and a client that missed one gets it.
"""
import argparse
import hashlib
import json
import os
import shutil
import sys

SEP = "_!_"


def flat(path):
    parts = path.split("/")
    if any(p in ("", ".", "..") or SEP in p for p in parts) or path.startswith("."):
        raise SystemExit(f"refusing path {path!r}: not a plain relative path")
    return SEP.join(parts)


def walk(root):
    out = {}
    for dirpath, _, names in os.walk(root):
        for n in names:
            full = os.path.join(dirpath, n)
            rel = os.path.relpath(full, root).replace(os.sep, "/")
            out[rel] = full
    return out


def md5(path):
    with open(path, "rb") as f:
        return hashlib.md5(f.read()).hexdigest()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--base", help="the assets the installed game has; changed files are found against it")
    ap.add_argument("--file", action="append", default=[], help="a file to patch (relative to --assets)")
    ap.add_argument("--patch-version", type=int, required=True)
    ap.add_argument("--app-version", type=int, required=True)
    ap.add_argument("--info", default="")
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    if not a.base and not a.file:
        ap.error("give --base or at least one --file")

    files_dir = os.path.join(a.out, "files")
    os.makedirs(files_dir, exist_ok=True)
    index_path = os.path.join(a.out, "index.json")
    patches = {}
    if os.path.exists(index_path):
        with open(index_path, encoding="utf-8") as f:
            old = json.load(f)
        if old.get("Version") == a.app_version:
            patches = old.get("Patches", {})

    current = walk(a.assets)
    changed, deleted = [], []
    if a.base:
        base = walk(a.base)
        changed = [p for p, full in sorted(current.items()) if p not in base or md5(full) != md5(base[p])]
        deleted = [p for p in sorted(base) if p not in current]
    for p in a.file:
        p = p.replace(os.sep, "/")
        if p not in current:
            raise SystemExit(f"{p}: not under {a.assets}")
        if p not in changed:
            changed.append(p)

    for p in changed:
        name = flat(p)
        shutil.copyfile(current[p], os.path.join(files_dir, name))
        patches[name] = {"Version": a.patch_version, "Size": os.path.getsize(current[p]), "MD5": md5(current[p])}
    for p in deleted:
        name = flat(p)
        try:
            os.remove(os.path.join(files_dir, name))
        except FileNotFoundError:
            pass
        patches[name] = {"Version": a.patch_version, "Size": 0, "MD5": ""}

    index = {"Version": a.app_version, "PatchVersion": a.patch_version, "Info": a.info, "Patches": patches}
    tmp = index_path + ".part"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(index, f, ensure_ascii=False, indent=1, sort_keys=True)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, index_path)
    print(f"{len(changed)} changed, {len(deleted)} deleted -> {index_path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
