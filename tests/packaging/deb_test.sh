#!/usr/bin/env bash
# Makes the .deb with CPack from a built tree, installs it with dpkg into a scratch root, checks the
# installed files, and starts the installed program headless to its ready line: it must find its
# assets under the scratch install, not in the source tree. Usage: deb_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "deb_test: $*" >&2; exit 1; }

(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
debs=("$tmp"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
deb=${debs[0]}
info=$(dpkg-deb --info "$deb")
grep -q '^ Package: hangar-merge$' <<<"$info" || fail "package name: $info"
grep -q '^ Depends:.*libsdl2' <<<"$info" || fail "no shared library dependencies: $info"

root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
dpkg --instdir="$root" --admindir="$root/var/lib/dpkg" --force-depends --force-script-chrootless \
  --no-triggers -i "$deb" >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log" >&2; fail "dpkg -i failed"; }
dpkg --admindir="$root/var/lib/dpkg" -s hangar-merge | grep -q '^Status: install ok installed' ||
  fail "dpkg does not list the package as installed"

id=io.hangarmerge.HangarMerge
for f in usr/bin/hangar-merge usr/share/hangar-merge/assets/Config.json \
  usr/share/hangar-merge/assets/UI/BaseUI.json usr/share/hangar-merge/assets/en/ClientScriptText.json \
  "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
  usr/share/man/man6/hangar-merge.6 "usr/share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -f "$root/$f" ] || fail "not installed: /$f"
done
for size in 16 24 32 48 64 128 256 512; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  # PNG header: width and height are the big-endian words at bytes 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}px icon is $dims"
done
# The development back end comes with the game once the tree builds it.
if [ -x "$build/backend/hangar-merge-backend" ]; then
  env -i PATH=/usr/bin:/bin ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
    "$root/usr/bin/hangar-merge-backend" --help >/dev/null || fail "the installed back end does not run"
fi
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null
grep -q 'simulate' "$root/usr/share/man/man6/hangar-merge.6" || fail "the man page lacks --simulate"

# A clean environment, but a sanitizer build keeps its options (the leak suppressions).
out=$(printf '{"cmd":"quit"}\n' | env -i HOME="$tmp/home" PATH=/usr/bin:/bin SDL_AUDIODRIVER=dummy \
  SDL_VIDEODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
  UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$root/usr/bin/hangar-merge" --headless --data-dir "$tmp/data") ||
  fail "exit status $?: $out"
ready=${out%%$'\n'*}
grep -q '"ok":true,"event":"ready"' <<<"$ready" || fail "no ready line: $ready"
grep -q "\"assets\":\"$root/usr/share/hangar-merge/assets\"" <<<"$ready" ||
  fail "the installed program does not use its installed assets: $ready"
echo "deb_test: $(basename "$deb") installs and starts: $ready"
