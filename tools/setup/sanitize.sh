#!/usr/bin/env bash
# Builds the suite with its tests under the address and undefined-behaviour sanitizers into
# ./build-asan (or $VYX_SANITIZE_BUILD_DIR) and runs every test; the first finding stops the test
# program that meets it. Extra arguments go to ctest (e.g. -R platform_report_test). One job a
# processor or $VYX_JOBS jobs at once (see jobs.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VYX_SANITIZE_BUILD_DIR:-$root/build-asan}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
source "$root/tools/setup/jobs.sh"
bash "$root/tools/setup/install-packages.sh"
VYX_BUILD_DIR=$build bash "$root/tools/setup/build.sh" -DVYX_BUILD_TESTS=ON \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
# Leaks are checked; the suppressions name the one block Qt itself leaves behind.
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/tools/setup/leak_suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cd "$build"
ctest --output-on-failure --parallel "$jobs" "$@"
