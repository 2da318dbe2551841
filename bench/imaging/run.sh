#!/bin/sh
# Times the image layer against ImageMagick's convert on our own JPEGs of 1, 12, 24, 48 and 100
# megapixels (the last two above Qt's default reader limit of 128 MB).
# Usage: bench/imaging/run.sh [build-folder]   (default: build-bench)
# Builds bench_imaging with -DVYX_BUILD_BENCH=ON, installs imagemagick (apt-get) when missing,
# checks every output (size, and the marked corner after the turn) and prints the time per
# picture of both, the peer's with its process start (convert on a 1 x 1 picture) subtracted.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-bench}

if ! command -v convert >/dev/null 2>&1; then
    apt-get update -qq && apt-get install -y -qq imagemagick >/dev/null
fi

# The folder's test setting is left as it is: other benchmarks in a shared folder link the
# tests' support library.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVYX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j3 --target bench_imaging >/dev/null
bench="$build/bench/imaging/bench_imaging"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work"

# The smallest of three numbers, each printed by a run of the command given: the machine is shared,
# so each side is measured three times and its best round counts.
best_of_3() {
    a=$("$@")
    b=$("$@")
    c=$("$@")
    printf "%s\n%s\n%s\n" "$a" "$b" "$c" | sort -g | head -n 1
}

# Milliseconds per run of a command, over `runs` runs.
ms_per_run() {
    runs=$1
    shift
    start=$(date +%s%N)
    i=0
    while [ "$i" -lt "$runs" ]; do
        "$@" >/dev/null 2>&1
        i=$((i + 1))
    done
    end=$(date +%s%N)
    echo "scale=1; ($end - $start) / 1000000 / $runs" | bc
}

convert -size 1x1 xc:white "$work/one.png"
start_ms=$(best_of_3 ms_per_run 20 convert "$work/one.png" "$work/one-out.png")
echo "convert process start: $start_ms ms"
echo "size  path           ours ms  convert ms  ratio  ours peak MB  3 decoded copies MB"

# Prints one row: $1 the size, $2 the path's name, $3 our "<ms> <peak MB>", $4 the peer's
# milliseconds with its process start, or "-" where the peer did not run.
row() {
    ours_ms=$(echo "$3" | cut -d' ' -f1)
    ours_mb=$(echo "$3" | cut -d' ' -f2)
    peer_ms=- ratio=-
    if [ "$4" != - ]; then
        peer_ms=$(echo "$4 - $start_ms" | bc)
        ratio=$(echo "scale=2; $peer_ms / $ours_ms" | bc)
    fi
    printf "%-5s %-14s %-8s %-11s %-6s %-13s %s\n" "$1" "$2" "$ours_ms" "$peer_ms" "$ratio" \
        "$ours_mb" "$copies"
}

# The last field says whether the peer runs: at 100 megapixels Debian's ImageMagick policy (pixel
# cache of 256 MiB in memory and 1 GiB on disk) makes convert write a wrong picture.
for size in "1 1152 864 20 yes" "12 4000 3000 5 yes" "24 6000 4000 3 yes" "48 8000 6000 2 yes" \
    "100 10000 10000 1 no"; do
    set -- $size
    mp=$1 w=$2 h=$3 runs=$4 with_peer=$5
    photo="$work/p$mp.jpg"
    "$bench" generate "$w" "$h" "$photo"
    copies=$(echo "$w * $h * 4 * 3 / 1048576" | bc)

    ours=$(best_of_3 "$bench" rotate "$photo" "$work/ours-r.jpg" "$runs")
    "$bench" check "$work/ours-r.jpg" "$h" "$w" tr
    peer=-
    if [ "$with_peer" = yes ]; then
        peer=$(best_of_3 ms_per_run "$runs" convert "$photo" -rotate 90 -quality 90 \
            "$work/peer-r.jpg")
        "$bench" check "$work/peer-r.jpg" "$h" "$w" tr
    fi
    row "$mp" "rotate+jpeg" "$ours" "$peer"

    ours=$(best_of_3 "$bench" open "$photo" "$work/ours-u.bmp" "$runs")
    "$bench" check "$work/ours-u.bmp" "$w" "$h" tl
    peer=-
    if [ "$with_peer" = yes ]; then
        peer=$(best_of_3 ms_per_run "$runs" convert "$photo" -write "BMP3:$work/peer-u.bmp" \
            -resize 265x300 "$work/peer-view.bmp")
        "$bench" check "$work/peer-u.bmp" "$w" "$h" tl
    fi
    row "$mp" "open picture" "$ours" "$peer"
done
