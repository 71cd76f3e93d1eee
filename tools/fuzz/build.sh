#!/usr/bin/env bash
# Builds every libFuzzer harness with clang, ASan and UBSan into build/fuzz (or the folder given):
# only the layers the harnesses link, instrumented for coverage. Prints the build folder last.
# Usage: tools/fuzz/build.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:-$root/build/fuzz}
# -fsanitize=function is left out: clang 14 cannot emit it for some inline functions here.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DHM_TESTS=OFF -DHM_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" \
  "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
cmake --build "$dir" -j "${HM_JOBS:-$(nproc)}" --target fuzz_harnesses
echo "$dir"
