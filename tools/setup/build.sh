#!/usr/bin/env bash
# Configures and builds the suite into ./build (or $VYX_BUILD_DIR) with Ninja, running one job a
# processor or $VYX_JOBS jobs (see jobs.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VYX_BUILD_DIR:-$root/build}
source "$root/tools/setup/jobs.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" --parallel "$jobs"
