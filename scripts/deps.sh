#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, when any is missing.
# apt-get as root, sudo otherwise. Safe to run again: it does nothing when all are present.
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config ninja-build python3 clang clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev
  fonts-noto-cjk fonts-dejavu-core
  libsqlite3-dev libssl-dev zlib1g-dev libcurl4-openssl-dev libpugixml-dev libqrencode-dev
  libcpp-httplib-dev libpcre2-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev rapidjson-dev
  xvfb
  python3-matplotlib appstream desktop-file-utils dpkg-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
