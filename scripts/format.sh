#!/usr/bin/env bash
# Checks (default) or applies (--fix) .clang-format on the tracked C++ sources.
# Usage: scripts/format.sh [--fix] [FILE ...]   (no files: every tracked .cpp/.h)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
fix=0
files=()
for a in "$@"; do
  if [ "$a" = "--fix" ]; then fix=1; else files+=("$a"); fi
done
if [ ${#files[@]} -eq 0 ]; then
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
  else
    mapfile -d '' files < <(find engine framework client game shooter host app backend tools tests bench \
      \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null)
  fi
fi
[ ${#files[@]} -eq 0 ] && exit 0
if [ $fix -eq 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 50 clang-format -i
  exit 0
fi
# Each worker prints the files whose formatting differs.
mapfile -t bad < <(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 25 sh -c \
  'for f; do [ -f "$f" ] && ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1 && echo "$f"; done; true' sh)
if [ ${#bad[@]} -ne 0 ]; then
  echo "Formatting differs from .clang-format in ${#bad[@]} file(s):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  echo "Fix with: scripts/format.sh --fix ${bad[*]}" >&2
  exit 1
fi
