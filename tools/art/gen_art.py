#!/ usr / bin / env python3
"""Writes the game's SVG art and atlas files under assets/ (standard library only).

Usage: python3 tools/art/gen_art.py [--out ASSETS_DIR] [--backend-out DIR]
       python3 tools/art/gen_art.py --icon FILE     (only the desktop icon, 256 x 256 SVG)
Output is deterministic: running it twice gives identical files.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import house_ads_art  # noqa: E402
import planes  # noqa: E402
import rewards_art  # noqa: E402
import shooter_art  # noqa: E402
import sprites  # noqa: E402


def write(root, rel, text):
    full = os.path.join(root, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def atlas_json(entries):
    lines = ",\n".join("  " + json.dumps(e, separators=(", ", ": ")) for e in entries)
    return '{"sprites": [\n' + lines + "\n]}\n"


AVATAR_COLOURS = ["#9aa4b1", "#e5734f", "#4f9be5", "#5cc27a", "#d9a43a", "#a86bd6"]


def avatar_svg(index):
    """A round head-and-shoulders avatar; 0 is the grey placeholder."""
    bg = AVATAR_COLOURS[index]
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">'
            f'<circle cx="64" cy="64" r="64" fill="{bg}"/>'
            '<circle cx="64" cy="50" r="24" fill="#ffffff" fill-opacity="0.9"/>'
            '<path d="M22 112 C30 84 98 84 106 112 A64 64 0 0 1 22 112 Z" fill="#ffffff" fill-opacity="0.9"/>'
            '</svg>\n')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    ap.add_argument("--backend-out", default=os.path.normpath(os.path.join(here, "..", "..", "backend", "assets")),
                    help="where the development back-end's house-ad pictures go")
    ap.add_argument("--icon", help="write only the desktop icon SVG to this file")
    args = ap.parse_args()
    if args.icon:
        os.makedirs(os.path.dirname(os.path.abspath(args.icon)), exist_ok=True)
        with open(args.icon, "w", encoding="utf-8", newline="\n") as f:
            f.write(planes.icon_svg())
        return
    root = args.out
    manifest = []
    for atlas, prefix, make in (("SidePlane", "plane", planes.side_svg),
                                ("UpPlane", "planetop", planes.top_svg)):
        entries = []
        for i in range(planes.LEVELS):
            name = f"{prefix}{i:02d}"
            rel = f"Atlas/{atlas}/{name}.svg"
            svg, w, h = make(i)
            write(root, rel, svg)
            entries.append({"name": name, "file": rel, "pivot": [0.5, 0.5], "border": [0, 0, 0, 0]})
            manifest.append((rel, w, h, 0))
        write(root, f"Atlas/{atlas}.atlas.json", atlas_json(entries))
    ui_entries = []
    for rel, (svg, w, h, border) in sprites.all_sprites().items():
        write(root, rel, svg)
        manifest.append((rel, w, h, border))
        if border != [0, 0, 0, 0]:
            ui_entries.append({"name": os.path.splitext(os.path.basename(rel))[0], "file": rel,
                               "pivot": [0.5, 0.5], "border": border})
    for rel, (svg, w, h, border) in rewards_art.all_sprites().items():
        write(root, rel, svg)
        manifest.append((rel, w, h, border))
    write(root, "Atlas/UISlices.atlas.json", atlas_json(ui_entries))
    avatar_entries = []
    for i in range(len(AVATAR_COLOURS)):
        rel = f"Sprites/Avatars/{i}.svg"
        write(root, rel, avatar_svg(i))
        manifest.append((rel, 128, 128, 0))
        avatar_entries.append({"name": str(i), "file": rel, "pivot": [0.5, 0.5], "border": [0, 0, 0, 0]})
    write(root, "Avatars.atlas.json", atlas_json(avatar_entries))
    for rel, (svg, w, h, _border) in shooter_art.all_sprites().items():
        write(root, rel, svg)
        manifest.append((rel, w, h, 0))
    for rel, (svg, w, h, border) in house_ads_art.all_sprites().items():
        write(root, rel, svg)
        manifest.append((rel, w, h, border))
    pictures = os.path.join(args.backend_out, "houseads")
    os.makedirs(pictures, exist_ok=True)
    for name, data in house_ads_art.ad_pictures().items():
        with open(os.path.join(pictures, name), "wb") as f:
            f.write(data)
    for rel, data in sprites.data_files().items():
        write(root, rel, data)
    total = sum(os.path.getsize(os.path.join(root, m[0])) for m in manifest)
    print(f"wrote {len(manifest)} SVG files, {total} bytes, under {root}")


if __name__ == "__main__":
    main()
