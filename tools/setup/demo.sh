#!/usr/bin/env bash
# Installs what the suite needs, builds it and opens one of its programs on the demo data in a
# window: the launcher writes a program folder and a data folder with the demo database and
# pictures (under $VYX_DEMO_DIR, by default ./demo), with every program this build has made, and
# starts the chosen program as the suite's menu would. Pellidor gets the PDF card printer beside
# the system's printers, writing the cards it prints into demo/Cards/ (made with the first card).
#
# Usage: demo.sh [Varnsey|Corlith|Mabrenn|Pellidor]   (Varnsey, the statement of account, by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VYX_BUILD_DIR:-$root/build}
demo=${VYX_DEMO_DIR:-$root/demo}
program=${1:-Varnsey}

# The programs and where the build puts them.
declare -A built=(
  [Varnsey]="$build/programs/statement_of_account/Varnsey"
  [Corlith]="$build/programs/sales_report/Corlith"
  [Mabrenn]="$build/programs/variance_report/Mabrenn"
  [Pellidor]="$build/programs/employee_pictures/Pellidor"
)
if [ -z "${built[$program]+set}" ]; then
  echo "demo.sh: unknown program '$program' (Varnsey, Corlith, Mabrenn or Pellidor)" >&2
  exit 2
fi

bash "$root/tools/setup/install-packages.sh"
bash "$root/tools/setup/build.sh"
if [ ! -x "${built[$program]}" ]; then
  echo "demo.sh: $program is not part of this build yet" >&2
  exit 1
fi

# Every program the build has made goes into the program folder; the others are left out.
copies=()
for name in Varnsey Corlith Mabrenn Pellidor; do
  if [ -x "${built[$name]}" ]; then
    copies+=(--program "${built[$name]}")
  fi
done
launcher="$build/tools/launcher/vyx-launcher"
"$launcher" folders "$demo" "${copies[@]}"
if [ "$program" = Pellidor ]; then
  export VYX_CARD_PRINTER_DIR="$demo/Cards"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$launcher" run "$demo/Program/$program" --user DEMO
fi

# No desktop to show the window on: run it on a virtual screen for a while, then close it the way
# the suite's menu does, so the command still shows the program starting and ending cleanly.
seconds=${VYX_DEMO_SECONDS:-20}
echo "No display found: $program runs on a virtual screen (Xvfb) for $seconds seconds."
export launcher demo seconds program
exec xvfb-run -a bash -c '
  "$launcher" run "$demo/Program/$program" --user DEMO &
  run=$!
  sleep "$seconds"
  "$launcher" close
  wait "$run"
  echo "$program ended with exit code $?."
'
