#!/usr/bin/env bash
# Installs what the suite needs, builds it and starts the demo.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VYX_BUILD_DIR:-$root/build}
bash "$root/tools/setup/install-packages.sh"
bash "$root/tools/setup/build.sh" -DVYX_BUILD_TESTS=ON
# Until the launcher and the demo data exist, the demo is the smoke run of the test programs.
cd "$build"
ctest --output-on-failure --parallel "$(nproc)"
