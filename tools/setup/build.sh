#!/usr/bin/env bash
# Configures and builds the suite into ./build (or $VYX_BUILD_DIR) with Ninja.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VYX_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
