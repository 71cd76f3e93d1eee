#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to the game (see --help).
# With --backend (and no address after it) the development back-end starts first on a free loopback
# port, with its data in $HM_BACKEND_DATA (default $XDG_DATA_HOME/hangar-merge-backend), and the
# game runs against it; the back-end stops when the game ends. Its status page is printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
with_backend=0
args=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--backend" ] && { [ $# -eq 1 ] || [[ "$2" == -* ]]; }; then
    with_backend=1
  else
    args+=("$1")
  fi
  shift
done
bash "$root/scripts/deps.sh"
dir=$(bash "$root/scripts/build.sh" | tail -n 1)
if [ $with_backend -eq 0 ]; then
  exec "$dir/app/hangar-merge" "${args[@]}"
fi

data=${HM_BACKEND_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/hangar-merge-backend}
out=$(mktemp)
"$dir/backend/hangar-merge-backend" --port 0 --data-dir "$data" >"$out" &
backend_pid=$!
stop_backend() {
  kill -TERM "$backend_pid" 2>/dev/null || true
  wait "$backend_pid" 2>/dev/null || true
  rm -f "$out"
}
trap stop_backend EXIT
url=""
for _ in $(seq 1 100); do
  url=$(sed -n 's/^ready //p' "$out")
  [ -n "$url" ] && break
  kill -0 "$backend_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$url" ]; then
  echo "play.sh: the development back-end did not start" >&2
  exit 1
fi
echo "play.sh: development back-end at $url (status page: $url/), data in $data" >&2
status=0
"$dir/app/hangar-merge" --backend "$url" "${args[@]}" || status=$?
exit $status
