#!/usr/bin/env bash
# Generates the locales the tests and the by-hand checks run under besides C.UTF-8: German and
# French, which write numbers with a decimal comma, and Turkish, whose capital of "i" is not "I".
# Safe to run again: it generates only when one of them is missing.
set -euo pipefail

wanted=(de_DE.UTF-8 fr_FR.UTF-8 tr_TR.UTF-8)

# `locale -a` spells them "de_DE.utf8".
have=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | tr -d '-')
missing=()
for name in "${wanted[@]}"; do
  spelled=$(echo "$name" | tr '[:upper:]' '[:lower:]' | tr -d '-')
  grep -qx "$spelled" <<<"$have" || missing+=("$name")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi

# Listed in /etc/locale.gen, so that locale-gen keeps them when it runs again.
for name in "${missing[@]}"; do
  if grep -q "^$name UTF-8" /etc/locale.gen; then
    continue
  elif grep -q "^# *$name UTF-8" /etc/locale.gen; then
    $SUDO sed -i "s/^# *\($name UTF-8\)/\1/" /etc/locale.gen
  else
    echo "$name UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
done
$SUDO locale-gen
