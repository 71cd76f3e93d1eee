#!/bin/sh
# Builds the screenshots tool and regenerates docs/screenshots/*.png (540x960).
# Usage: tools/screenshots/make.sh [BUILD_DIR]   (default build/screenshots; configured when missing)
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/screenshots}
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j8 --target screenshots
"$build/tools/screenshots/screenshots" "$root/docs/screenshots"
