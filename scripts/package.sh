#!/usr/bin/env bash
# Builds the release tree and makes the Debian package with CPack.
# Usage: scripts/package.sh   (prints the .deb's path on its last line)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(bash "$root/scripts/build.sh" | tail -n 1)
out="$dir/packages"
rm -rf "$out"
(cd "$dir" && cpack --config "$dir/CPackConfig.cmake" -B "$out" >&2)
ls "$out"/*.deb
