#!/usr/bin/env bash
# Runs one libFuzzer harness for a number of seconds with AddressSanitizer + UBSan.
# Usage: tools/fuzz/run.sh HARNESS SECONDS [libFuzzer options...]
# The harness comes from build/fuzz (tools/fuzz/build.sh makes it). The corpus grows in
# tools/fuzz/corpus/HARNESS (not committed), starting from the committed tools/fuzz/seeds/HARNESS;
# a crashing input is saved as tools/fuzz/artifacts/HARNESS-crash-<sha1>.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ $# -lt 2 ]; then
  echo "usage: $0 HARNESS SECONDS [libFuzzer options...]" >&2
  exit 2
fi
name=$1
seconds=$2
shift 2
bin="${HM_FUZZ_BUILD:-$root/build/fuzz}/tools/fuzz/$name"
if [ ! -x "$bin" ]; then
  echo "$bin is missing: run tools/fuzz/build.sh first" >&2
  exit 2
fi
corpus="$here/corpus/$name"
mkdir -p "$corpus" "$here/artifacts"
seeds=()
[ -d "$here/seeds/$name" ] && seeds=("$here/seeds/$name")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
cd "$root"
exec "$bin" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$here/artifacts/$name-" "$@" "$corpus" "${seeds[@]}"
