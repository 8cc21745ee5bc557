#!/usr/bin/env bash
# The runs page at 100,000 runs of about 150 presses (25 a day, so 4,000
# days), this build beside a reference mashmeter-report in one run: the
# page's size, the time to make it and the report's peak memory (median of
# three), and the time Debian's chromium takes to show it, as the browser's
# own timings give it (median of five, bench/history/page_show.mjs through
# playwright-core). A piece of scripts/bench.sh (--page [OLD]), which
# builds it, and OLD when it names a commit.
#   bench/history/page.sh BUILD_DIR [REFERENCE_REPORT]
#   BUILD_DIR: a Release build of this tree with the benchmarks
#   REFERENCE_REPORT: e.g. mashmeter-report built from the commit before the
#   page's rework (c6c5bca)
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [REFERENCE_REPORT]" >&2; exit 2; }
build=$(realpath "$1")
reference=${2:+$(realpath "$2")}
src=$(cd "$(dirname "$0")/../.." && pwd)
source "$src/bench/benchmarks_built.sh"
benchmarks_built "$build" history_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
modules=$build/report/page-in-browser
bash "$src/tests/report/browser/install.sh" "$modules" >/dev/null
cp "$src/bench/history/page_show.mjs" "$modules/"
"$build/bench/history_bench" make "$work/History.csv" 100000 150 25

# measure NAME REPORT: makes NAME/History.html three times; prints
# "seconds peak_kib bytes".
measure() {
  mkdir -p "$work/$1"
  ln -sf "$work/History.csv" "$work/$1/History.csv"
  local s=() kb=() line
  for _ in 1 2 3; do
    line=$(SOURCE_DATE_EPOCH=1797422400 /usr/bin/time -f '%e %M' "$2" "$work/$1/History.csv" 2>&1 >/dev/null | tail -n 1)
    s+=("${line% *}"); kb+=("${line#* }")
  done
  echo "$(printf '%s\n' "${s[@]}" | sort -n | sed -n 2p) $(printf '%s\n' "${kb[@]}" | sort -n | sed -n 2p) $(stat -c %s "$work/$1/History.html")"
}
read -r new_s new_kb new_bytes < <(measure new "$build/report/mashmeter-report")
pages=("$work/new/History.html")
if [ -n "$reference" ]; then
  read -r old_s old_kb old_bytes < <(measure old "$reference")
  pages+=("$work/old/History.html")
fi
shown=$(cd "$modules" && node page_show.mjs "${pages[@]}")
new_show=$(awk -v p="$work/new/History.html" '$1 == p {print $2}' <<<"$shown")
old_show=$(awk -v p="$work/old/History.html" '$1 == p {print $2}' <<<"$shown")

ratio() { if [ -n "$2" ]; then awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0) ? a / b : 0}'; else echo -; fi; }
echo "runs page benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'); load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-40s %10s %10s %7s %s\n' figure ours reference ratio target
printf '%-40s %10s %10s %7s %s\n' "page at 100,000 runs (KiB)" "$((new_bytes / 1024))" \
  "${old_bytes:+$((old_bytes / 1024))}" "$(ratio "$new_bytes" "${old_bytes:-}")" "<= 500"
printf '%-40s %10s %10s %7s %s\n' "made in (s)" "$new_s" "${old_s:--}" "$(ratio "$new_s" "${old_s:-}")" "<= 1"
printf '%-40s %10s %10s %7s %s\n' "report's peak memory (MiB)" "$((new_kb / 1024))" \
  "${old_kb:+$((old_kb / 1024))}" "$(ratio "$new_kb" "${old_kb:-}")" "(stated)"
printf '%-40s %10s %10s %7s %s\n' "chromium shows it in (s)" "$new_show" "${old_show:--}" \
  "$(ratio "$new_show" "${old_show:-}")" "<= 1"
