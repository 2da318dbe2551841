#!/usr/bin/env bash
# Makes the locales the suite is tested under (decimal comma, Turkish case mapping): appends each
# to /etc/locale.gen when it is not there and runs locale-gen when any was missing. Safe to run
# again.
set -euo pipefail

locales=(de_DE.UTF-8 fr_FR.UTF-8 tr_TR.UTF-8)

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi

missing=0
for l in "${locales[@]}"; do
  if ! grep -qx "$l UTF-8" /etc/locale.gen 2>/dev/null; then
    echo "$l UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    missing=1
  fi
  # A line in locale.gen that was never generated counts as missing too.
  locale -a 2>/dev/null | grep -qix "${l%%.*}.utf8" || missing=1
done

if [ "$missing" -eq 1 ]; then
  $SUDO locale-gen
fi
