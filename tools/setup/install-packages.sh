#!/usr/bin/env bash
# Installs every Debian package the suite needs to build, run and test. Safe to run again:
# apt-get skips what is already there, and the package lists are refreshed only when stale.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev libqt6printsupport6 libgl-dev qt6-image-formats-plugins
  libsqlite3-dev sqlite3
  libxlsxwriter-dev
  libgtest-dev libgmock-dev
  fonts-liberation2 fontconfig
  poppler-utils unzip
  chromium-headless-shell  # the tests print the HTML reports from a browser engine
  locales
  python3-xlsxwriter python3-openpyxl  # the benchmarks' xlsx peer and their reading back of xlsx
  xvfb xauth
  imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
  else
    SUDO=
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

bash "$(dirname "${BASH_SOURCE[0]}")/locales.sh"
