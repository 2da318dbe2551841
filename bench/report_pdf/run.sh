#!/bin/sh
# Times the report layer's PDF output against wkhtmltopdf on the same rows as an HTML table, both
# as whole processes from start to exit, in interleaved rounds. Before a time counts, both PDFs
# are read back with pdftotext and every row's id must be found in each.
# Usage: bench/report_pdf/run.sh [build-folder] [rounds]   (default: build-bench, 5)
# Builds with -DVYX_BUILD_BENCH=ON, installs wkhtmltopdf (apt-get) when it is missing, and
# prints min and median per 1,000 rows of both at 1,000, 10,000 and 100,000 rows, and the peak
# memory of both at each size.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-bench}
rounds=${2:-5}

if ! command -v wkhtmltopdf >/dev/null 2>&1; then
    apt-get update -qq && apt-get install -y -qq wkhtmltopdf >/dev/null
fi

# The folder's test setting is left as it is: other benchmarks in a shared folder link the
# tests' support library.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVYX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j3 --target bench_report_pdf >/dev/null
program="$build/bench/report_pdf/bench_report_pdf"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work"

# Runs a command; prints "<wall seconds> <peak KB>".
timed() {
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo "$(echo "scale=4; ($end - $start) / 1000000000" | bc) $(cat "$work/time")"
}

# Every row id (100001 .. 100000 + rows) must be in the PDF's text.
check_rows() {
    found=$(pdftotext "$1" - | grep -oE '\b[12][0-9]{5}\b' | sort -u |
        awk -v n="$2" '$1 > 100000 && $1 <= 100000 + n' | wc -l)
    [ "$found" -eq "$2" ] || { echo "$1: $found of $2 rows found"; exit 1; }
}

# min and median of column $2 of file $1, times 1000 / rows (ms per 1,000 rows)
stats() {
    awk -v c="$2" '{ print $c }' "$1" | sort -n |
        awk -v r="$3" '{ v[NR] = $1 } END { printf "%7.1f %7.1f", v[1] * 1e6 / r, v[int((NR + 1) / 2)] * 1e6 / r }'
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "rows     ours min/median ms per 1,000 rows   peer min/median   ours MB  peer MB  pages ours/peer"
for rows in 1000 10000 100000; do
    "$program" "$rows" "$work/unused.pdf" "$work/rows.html" >/dev/null
    : >"$work/ours"; : >"$work/peer"
    i=0
    while [ "$i" -lt "$rounds" ]; do
        rm -f "$work/ours.pdf" "$work/peer.pdf"
        timed "$program" "$rows" "$work/ours.pdf" >>"$work/ours"
        check_rows "$work/ours.pdf" "$rows"
        timed wkhtmltopdf -q --page-size Letter -T 0.5in -B 0.5in -L 0.5in -R 0.5in \
            "$work/rows.html" "$work/peer.pdf" >>"$work/peer"
        check_rows "$work/peer.pdf" "$rows"
        i=$((i + 1))
    done
    ours_pages=$(pdfinfo "$work/ours.pdf" | sed -n 's/^Pages: *//p')
    peer_pages=$(pdfinfo "$work/peer.pdf" | sed -n 's/^Pages: *//p')
    ours_mb=$(sort -n -k2 "$work/ours" | tail -1 | awk '{ printf "%d", $2 / 1024 }')
    peer_mb=$(sort -n -k2 "$work/peer" | tail -1 | awk '{ printf "%d", $2 / 1024 }')
    printf "%-8s %-36s %-17s %-8s %-8s %s/%s\n" "$rows" "$(stats "$work/ours" 1 "$rows")" \
        "$(stats "$work/peer" 1 "$rows")" "$ours_mb" "$peer_mb" "$ours_pages" "$peer_pages"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
