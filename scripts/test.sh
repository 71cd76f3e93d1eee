#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
# Usage: scripts/test.sh [--sanitize] [ctest args, e.g. -R Decimal]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
# Formatting first: a difference from .clang-format fails the run with the command that fixes it.
bash "$root/scripts/format.sh"
build_args=()
ctest_args=()
for a in "$@"; do
  if [ "$a" = "--sanitize" ]; then build_args+=("$a"); else ctest_args+=("$a"); fi
done
dir=$(bash "$root/scripts/build.sh" "${build_args[@]}" | tail -n 1)
# The libFuzzer harnesses build with clang only, so the GCC trees above never compile them: the
# plain run builds them too (building only; tools/fuzz/run.sh runs one).
if [ ${#build_args[@]} -eq 0 ]; then
  bash "$root/tools/fuzz/build.sh"
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$dir"
ctest --output-on-failure -j "${HM_JOBS:-$(nproc)}" --timeout 300 "${ctest_args[@]}"
