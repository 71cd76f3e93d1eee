#!/bin/sh
# Preview sheets of the generated art: contact_sheet.sh [OUT_DIR] (default /tmp/hm-art).
# Needs rsvg-convert (librsvg2-bin) and montage (imagemagick). The game itself decodes the SVGs
# with SDL2_image (nanosvg); tests/engine/assets checks that every file decodes that way.
set -e
ROOT=$(cd "$(dirname "$0")/../.." && pwd)/assets
OUT=${1:-/tmp/hm-art}
mkdir -p "$OUT/png"
for f in $(cd "$ROOT" && find Atlas Sprites -name '*.svg' | sort); do
  png="$OUT/png/$(echo "$f" | tr / _ | sed 's/\.svg$/.png/')"
  rsvg-convert "$ROOT/$f" -o "$png"
done
montage -label '%t' "$OUT"/png/Atlas_SidePlane_*.png -background '#7f8fa6' -geometry +6+6 -tile 7x "$OUT/side_planes.png"
montage -label '%t' "$OUT"/png/Atlas_UpPlane_*.png -background '#7f8fa6' -geometry +6+6 -tile 7x "$OUT/top_planes.png"
montage -label '%t' "$OUT"/png/Sprites_*.png -background '#7f8fa6' -geometry '220x220>+6+6' -tile 8x "$OUT/sprites.png"
echo "sheets in $OUT"
