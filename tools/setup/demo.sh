#!/usr/bin/env bash
# Installs what the suite needs, builds it and opens Varnsey, the statement of account, on the demo
# data in a window: the launcher writes a program folder and a data folder with the demo database
# (under $VYX_DEMO_DIR, by default ./demo) and starts the program as the suite's menu would.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VYX_BUILD_DIR:-$root/build}
demo=${VYX_DEMO_DIR:-$root/demo}
bash "$root/tools/setup/install-packages.sh"
bash "$root/tools/setup/build.sh"
launcher="$build/tools/launcher/vyx-launcher"
"$launcher" folders "$demo" --program "$build/programs/statement_of_account/Varnsey"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$launcher" run "$demo/Program/Varnsey" --user DEMO
fi

# No desktop to show the window on: run it on a virtual screen for a while, then close it the way
# the suite's menu does, so the command still shows the program starting and ending cleanly.
seconds=${VYX_DEMO_SECONDS:-20}
echo "No display found: Varnsey runs on a virtual screen (Xvfb) for $seconds seconds."
export launcher demo seconds
exec xvfb-run -a bash -c '
  "$launcher" run "$demo/Program/Varnsey" --user DEMO &
  run=$!
  sleep "$seconds"
  "$launcher" close
  wait "$run"
  echo "Varnsey ended with exit code $?."
'
