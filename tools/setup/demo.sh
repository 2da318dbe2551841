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
exec "$launcher" run "$demo/Program/Varnsey" --user DEMO
