#!/usr/bin/env bash
# Configures and builds one build tree. Usage: scripts/build.sh [--sanitize] [extra cmake args]
# Prints the build directory on its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=release
args=()
for a in "$@"; do
  if [ "$a" = "--sanitize" ]; then kind=asan; else args+=("$a"); fi
done
dir="$root/build/$kind"
cmake_args=(-S "$root" -B "$dir" -G Ninja)
if [ "$kind" = asan ]; then
  cmake_args+=(-DHM_SANITIZE=ON -DHM_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
else
  cmake_args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
cmake "${cmake_args[@]}" "${args[@]}" >/dev/null
jobs=${HM_JOBS:-$(nproc)}
# Build output goes to standard error so callers that capture the directory still show compile errors.
cmake --build "$dir" -j "$jobs" >&2
echo "$dir"
