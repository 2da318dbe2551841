#!/bin/sh
# The file sorter as a whole process against GNU sort, both reading the same 1,000,000 keys from
# a file and writing the sorted file; every output is compared byte for byte with
# `LC_ALL=C sort --stable` before a time counts.
# Usage: bench/file_sorter/run.sh [build-folder] [rounds]   (default: build-bench, 5)
# Builds bench_file_sort_process with -DVYX_BUILD_BENCH=ON first.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-bench}
rounds=${2:-5}

# The folder's test setting is left as it is: other benchmarks in a shared folder link the
# tests' support library.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVYX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j3 --target bench_file_sort_process >/dev/null
program="$build/bench/file_sorter/bench_file_sort_process"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/temp"
"$program" --write-keys "$work/keys.txt" 1000000 50000
LC_ALL=C sort --stable "$work/keys.txt" >"$work/expected.txt"

# Wall-clock seconds of one command.
timed() {
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    echo "scale=3; ($end - $start) / 1000000000" | bc
}

: >"$work/ours" ; : >"$work/gnu1" ; : >"$work/gnu"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
i=0
while [ "$i" -lt "$rounds" ]; do
    timed "$program" "$work/keys.txt" "$work/out.txt" "$work/temp" >>"$work/ours"
    cmp -s "$work/out.txt" "$work/expected.txt" || { echo "file sorter output differs"; exit 1; }
    timed env LC_ALL=C sort --stable --parallel=1 -o "$work/out.txt" "$work/keys.txt" >>"$work/gnu1"
    cmp -s "$work/out.txt" "$work/expected.txt" || { echo "sort output differs"; exit 1; }
    timed env LC_ALL=C sort --stable -o "$work/out.txt" "$work/keys.txt" >>"$work/gnu"
    cmp -s "$work/out.txt" "$work/expected.txt" || { echo "sort output differs"; exit 1; }
    i=$((i + 1))
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# min and median of a file of numbers
stats() {
    sort -n "$1" | awk '{ v[NR] = $1 } END { printf "min %.3f s  median %.3f s", v[1], v[int((NR + 1) / 2)] }'
}
min() { sort -n "$1" | head -1; }
echo "TzFileSorter process          $(stats "$work/ours")"
echo "sort --stable --parallel=1    $(stats "$work/gnu1")"
echo "sort --stable                 $(stats "$work/gnu")"
echo "ratio of minimums: $(echo "scale=2; $(min "$work/ours") / $(min "$work/gnu1")" | bc) against one thread," \
    "$(echo "scale=2; $(min "$work/ours") / $(min "$work/gnu")" | bc) against several"
