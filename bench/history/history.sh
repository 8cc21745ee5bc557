#!/usr/bin/env bash
# The history's costs, each beside its reference in one run:
#   1. the game's loop passes per second while the harness presses Z 250
#      times a second (2,400 presses), this build (press times recorded)
#      against a game built without them, three rounds each, alternating;
#   2. appending a run's line of 150 press times (1,000 appends);
#   3. mashmeter-report on 10,000 runs of about 150 presses each: time and
#      peak memory, median of three.
# A piece of scripts/bench.sh (--history OLD), which builds it, and OLD when
# it names a commit, and starts it in a network namespace of its own.
#   bench/history/history.sh BUILD_DIR GAME_WITHOUT_PRESS_TIMES
#   BUILD_DIR: a Release build of this tree
#   GAME_WITHOUT_PRESS_TIMES: the game built from the commit before
#   History.csv (3c7f765)
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR GAME_WITHOUT_PRESS_TIMES" >&2; exit 2; }
build=$(realpath "$1")
old=$(realpath "$2")
src=$(cd "$(dirname "$0")/../.." && pwd)
source "$src/bench/benchmarks_built.sh"
benchmarks_built "$build" history_bench
source "$src/tests/e2e/lib/xvfb.sh"
source "$src/bench/perf/bench_lib.sh"
start_xvfb
make_workdir
probe=$WORKDIR/xprobe
cc -O2 -o "$probe" "$src"/bench/perf/{xprobe,xwin,stats}.c -lX11 -lXtst
new=$build/app/mashmeter
back=000000

# passes_at_250 GAME: one run of 2,400 presses at 250/s; prints passes per second.
passes_at_250() {
  local dir pid line
  dir=$(mktemp -d -p "$WORKDIR")
  cp "$src/resources/mashmeter.ini" "$dir/"
  (cd "$dir" && exec "$1") >/dev/null 2>&1 &
  pid=$!
  "$probe" frame mashmeter.exe "$back" >/dev/null
  "$probe" press mashmeter.exe 1 100000 50000 x >/dev/null
  sleep 0.2
  "$probe" press mashmeter.exe 2400 4000 1000 z >/dev/null
  for _ in $(seq 1 300); do
    line=$(grep '^run: ' "$dir/Log.txt" 2>/dev/null | head -n 1 || true)
    [ -n "$line" ] && break
    sleep 0.05
  done
  "$probe" close mashmeter.exe >/dev/null || true
  wait_exit "$pid" 5
  sed -n 's/^run: \([0-9]*\) presses, .* \([0-9]*\) passes$/\1 \2/p' <<<"$line" |
    awk '{printf "%d %d\n", $2 / 10, $1}'
}

echo "loop, history, report: about two minutes" >&2
rates_new=() rates_old=() counts=()
for _ in 1 2 3; do
  read -r rate count < <(passes_at_250 "$new"); rates_new+=("$rate"); counts+=("new:$count")
  read -r rate count < <(passes_at_250 "$old"); rates_old+=("$rate"); counts+=("old:$count")
done

mkdir "$WORKDIR/append"
append=$(cd "$WORKDIR/append" && "$build/bench/history_bench" append 1000 150)

"$build/bench/history_bench" make "$WORKDIR/History.csv" 10000 150
report_s=() report_kb=()
for _ in 1 2 3; do
  read -r s kb < <(/usr/bin/time -f '%e %M' "$build/report/mashmeter-report" "$WORKDIR/History.csv" 2>&1 >/dev/null | tail -n 1)
  report_s+=("$s"); report_kb+=("$kb")
done

echo "history benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'); load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "rounds (passes/s): with press times ${rates_new[*]}; without ${rates_old[*]}; presses counted ${counts[*]}"
printf '%-44s %12s %12s %7s %s\n' figure ours reference ratio target
printf '%-44s %12s %12s %7s %s\n' "loop passes/s, 250/s, press times recorded" "$(median "${rates_new[@]}")" \
  "$(median "${rates_old[@]}")" "$(awk -v a="$(median "${rates_new[@]}")" -v b="$(median "${rates_old[@]}")" 'BEGIN {printf "%.2f", a / b}')" \
  "no measurable cost"
printf '%-44s %12s %12s %7s %s\n' "append a line of 150 presses, median (us)" "$(kv median_us "$append")" - - "<= 1000"
printf '%-44s %12s %12s %7s %s\n' "append a line of 150 presses, p99 (us)" "$(kv p99_us "$append")" - - "<= 1000"
printf '%-44s %12s %12s %7s %s\n' "append a line of 150 presses, worst (us)" "$(kv worst_us "$append")" - - "(context)"
printf '%-44s %12s %12s %7s %s\n' "report, 10,000 runs x 150 presses (s)" "$(median "${report_s[@]}")" - - "<= 1"
printf '%-44s %12s %12s %7s %s\n' "report, peak memory (MiB)" \
  "$(awk -v k="$(median "${report_kb[@]}")" 'BEGIN {printf "%.1f", k / 1024}')" - - "(stated)"
printf '%-44s %12s\n' "report, page size (KiB)" "$(( $(stat -c %s "$WORKDIR/History.html") / 1024 ))"
