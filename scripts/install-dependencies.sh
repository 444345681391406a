#!/usr/bin/env bash
# Installs the Debian 12 packages the program needs to build, run and test,
# skipping those already there. Needs root (or sudo) only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite qt6-qpa-plugins
  qt6-l10n-tools qt6-translations-l10n
  libsodium-dev libsqlite3-dev sqlite3 libxlsxwriter-dev
  # The shared store of several workstations; the tests start a server of their own.
  postgresql libqt6sql6-psql
  # Qt Charts; its CMake package needs that of Qt OpenGL, which Debian ships apart.
  qt6-charts-dev libqt6opengl6-dev
  unzip poppler-utils
  fonts-dejavu-core xvfb xauth desktop-file-utils dpkg-dev
  # The package test runs Debian's checks of the package built.
  lintian
  # The tree's formatting is checked before every test run.
  clang-format
  # The database files of the earlier program are Access (Jet) files: libmdb
  # reads them for brisvana-db import-access, and the tests compare what it
  # reads with mdb-export's output.
  mdbtools-dev mdbtools
)
# The tests of the Access reader fetch a sample file with npm pack; a Node.js
# from elsewhere brings its own npm, which Debian's package would conflict with.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
