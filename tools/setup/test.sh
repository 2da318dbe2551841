#!/usr/bin/env bash
# Installs what the suite needs, builds it with its tests and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VYX_BUILD_DIR:-$root/build}
bash "$root/tools/setup/install-packages.sh"
bash "$root/tools/setup/build.sh" -DVYX_BUILD_TESTS=ON
cd "$build"
ctest --output-on-failure --parallel "$(nproc)"
