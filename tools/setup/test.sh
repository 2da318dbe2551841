#!/usr/bin/env bash
# Installs what the suite needs, builds it with its tests and runs every test, one job a processor
# or $VYX_JOBS jobs at once (see jobs.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VYX_BUILD_DIR:-$root/build}
source "$root/tools/setup/jobs.sh"
bash "$root/tools/setup/install-packages.sh"
bash "$root/tools/setup/build.sh" -DVYX_BUILD_TESTS=ON
cd "$build"
ctest --output-on-failure --parallel "$jobs"
