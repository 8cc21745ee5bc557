#!/usr/bin/env bash
# The page made from tests/report/fixture/History.csv, rendered by headless
# Chromium: the numbers its bars, points and figures carry in the DOM are the
# fixture's, the two broken lines are counted and nothing from them runs.
# Leaves the screenshot in the build's report-page/ folder.
# Usage: page_in_chromium.test.sh MASHMETER_REPORT SOURCE_DIR
set -euo pipefail

report=$1
src=$2
out=$(dirname "$report")/report-page
rm -rf "$out"
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$src/tests/report/fixture/History.csv" "$scratch/"

failed=0
expect() {
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected '$2', got '$3'" >&2
    failed=1
  fi
}

"$report" "$scratch/History.csv" >/dev/null 2>"$scratch/report.err" || { cat "$scratch/report.err" >&2; exit 1; }
# The page itself is kept beside the fixture, so that the Windows build's page
# can be compared with it byte for byte (tests/wine/report_page.test.sh). After
# a change to the page, copy the new one there.
cmp -s "$scratch/History.html" "$src/tests/report/fixture/History.html" ||
  { echo "FAIL: the page differs from tests/report/fixture/History.html" >&2; failed=1; }

chromium_run() {
  timeout 90 chromium --headless --no-sandbox --disable-gpu --disable-background-networking \
    --disable-component-update --disable-sync --no-first-run --user-data-dir="$scratch/profile-$1" \
    "${@:2}" "file://$scratch/History.html" 2>/dev/null
}
chromium_run dom --dump-dom >"$scratch/dom.html"
chromium_run shot --hide-scrollbars --window-size=800,1450 --screenshot="$out/history-page.png" >/dev/null
[ -s "$scratch/dom.html" ] || { echo "FAIL: chromium gave no DOM" >&2; exit 1; }
cp "$scratch/dom.html" "$scratch/History.html" "$out/"

# The value of attribute $2 on the elements whose tag holds $1.
attr() { grep -o "<[a-z]* [^>]*$1[^>]*>" "$scratch/dom.html" | grep -o " $2=\"[^\"]*\"" | sed 's/.*="\(.*\)"/\1/' | tr '\n' ' ' | sed 's/ $//'; }

# Presses per half second: the last run (50 90 130 | 700 740 | ... 4000 in
# the ninth) beside the best (twelve presses, four in each of the first three).
expect "last run's bars" "3 2 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0" "$(attr 'data-series="last"' data-presses)"
expect "best run's bars" "4 4 4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0" "$(attr 'data-series="best"' data-presses)"
# Intervals 40 40 570 40 3260: three in 40-50 ms, two in the open last bin.
expect "interval bar 40 ms" 3 "$(attr 'data-from-ms="40"' data-count)"
expect "interval bar 290 ms and more" 2 "$(attr 'data-from-ms="290"' data-count)"
expect "intervals in all" 5 "$(attr 'data-from-ms=' data-count | awk '{for (i = 1; i <= NF; ++i) s += $i} END {print s}')"
expect "mean interval" 790.0 "$(attr 'id="rhythm"' data-mean-ms)"
expect "standard deviation" 1251.9 "$(attr 'id="rhythm"' data-deviation-ms)"
expect "fastest second" 5 "$(attr 'id="rhythm"' data-fastest-second)"
expect "longest gap" 3260 "$(attr 'id="rhythm"' data-longest-gap-ms)"
# Progress: three readable runs, scores 0 1 0, best so far 0 1 1.
expect "progress points" "1 2 3" "$(attr 'class="point"' data-run)"
expect "progress scores" "0 1 0" "$(attr 'class="point"' data-score)"
expect "progress best so far" "0 1 1" "$(attr 'class="point"' data-best)"
expect "table rows" 4 "$(grep -o '<tr>' "$scratch/dom.html" | wc -l)"
expect "first table row (newest run)" 1 "$(grep -c '<tr><td>2026-12-16T09:15:00+01:00</td><td>6</td><td>0</td><td>5</td><td>27000000</td><td>yes</td></tr>' "$scratch/dom.html")"
expect "unreadable lines counted" 1 "$(grep -c '2 lines could not be read.' "$scratch/dom.html")"
expect "script elements" 0 "$(grep -c '<script' "$scratch/dom.html" || true)"
# The picture is drawn: the bars' colours are on the screenshot.
expect_true_colour() {
  local count
  count=$(convert "$out/history-page.png" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h)]' info:)
  [ "$count" -gt 100 ] || { echo "FAIL: $1: only $count pixels of $2 on the screenshot" >&2; failed=1; }
}
expect_true_colour "last run's bars" '#2b6cb0'
expect_true_colour "best run's bars" '#dd8a2b'
expect_true_colour "interval bars" '#4a9d5b'

[ $failed -eq 0 ] && echo "page in chromium: ok"
exit $failed
