#!/bin/sh
# Times the report layer's PDF output against wkhtmltopdf on the same rows as an HTML table.
# Usage: bench/report_pdf/run.sh [build-folder]   (default: build-bench)
# Builds with -DVYX_BUILD_BENCH=ON, installs wkhtmltopdf (apt-get) when it is missing, and
# prints the time per 1,000 rows of both at 1,000, 10,000 and 100,000 rows.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-bench}

if ! command -v wkhtmltopdf >/dev/null 2>&1; then
    apt-get update -qq && apt-get install -y -qq wkhtmltopdf >/dev/null
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVYX_BUILD_BENCH=ON \
    -DVYX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target bench_report_pdf >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work"

echo "rows      ours ms/1000 rows   wkhtmltopdf ms/1000 rows   ours pages   peer pages"
for rows in 1000 10000 100000; do
    ours=$("$build/bench/report_pdf/bench_report_pdf" "$rows" "$work/ours.pdf" "$work/rows.html")
    ours_rate=$(echo "$ours" | sed 's/.*ms_per_1000_rows=//')
    ours_pages=$(echo "$ours" | sed 's/.*pages=\([0-9]*\).*/\1/')
    start=$(date +%s%N)
    wkhtmltopdf -q --page-size Letter -T 0.5in -B 0.5in -L 0.5in -R 0.5in \
        "$work/rows.html" "$work/peer.pdf" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    peer_rate=$(echo "scale=1; ($end - $start) / 1000000 * 1000 / $rows" | bc)
    peer_pages=$(pdfinfo "$work/peer.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
    printf "%-9s %-19s %-26s %-12s %s\n" "$rows" "$ours_rate" "$peer_rate" "$ours_pages" \
        "${peer_pages:-?}"
done
