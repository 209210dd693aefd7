#!/usr/bin/env bash
# Installs what the build needs (Debian 12) and builds into ./build.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake g++ make pkg-config qt6-base-dev libqt6sql6-odbc libqt6sql6-sqlite libgl-dev
  libsqlite3-dev sqlite3 libgsf-1-dev libssl-dev unixodbc-dev tdsodbc libsqliteodbc
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core python3-xlrd catdoc poppler-utils)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "$@" > /dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
