#!/usr/bin/env bash
# The loop-rate benchmark under a private Xvfb server: a piece of
# scripts/bench.sh (--loop-rate), which builds it and starts it in a network
# namespace of its own.
#   bench/loop_rate.sh BUILD-DIR [OLD-BUILD-DIR]
# With OLD-BUILD-DIR the two builds' loop_rate take turns, three runs each,
# and their medians stand side by side.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd) || exit 1
old=${2:+$(cd "$2" && pwd)} || exit 1
source "$root/bench/benchmarks_built.sh"
benchmarks_built "$build" loop_rate || { echo "cannot build loop_rate in $build" >&2; exit 1; }
source "$root/tests/e2e/lib/xvfb.sh"
source "$root/bench/perf/bench_lib.sh"
start_xvfb
make_workdir
export XDG_RUNTIME_DIR=$WORKDIR
cd "$WORKDIR" || exit 1
[ -n "$old" ] || exec "$build/bench/loop_rate" 2
[ -x "$old/bench/loop_rate" ] || fail "no loop_rate in $old"

# One second a loop, three rounds of each loop a run: about ten seconds a run.
declare -A rates
for run in 1 2 3; do
  for side in new old; do
    if [ $side = new ]; then program=$build/bench/loop_rate; else program=$old/bench/loop_rate; fi
    mkdir -p "$side" && out=$(cd "$side" && "$program" 1)
    for loop in kit limit bare; do
      rates[$side.$loop]+=" $(awk -v l="$loop" '$1 == l && $2 == "loop" {print $NF}' <<<"$out")"
    done
  done
  echo "run $run of 3 done" >&2
done

echo "loop rate, $(date -u '+%Y-%m-%d %H:%M UTC'); load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "this build: $build"
echo "old build:  $old"
printf '%-34s %12s %12s %7s   %s\n' "passes/s, median of 3 runs" "this build" old ratio "runs (this; old)"
for loop in kit limit bare; do
  # shellcheck disable=SC2086  # the runs' rates as words
  new_median=$(median ${rates[new.$loop]}) old_median=$(median ${rates[old.$loop]})
  printf '%-34s %12s %12s %7s  %s;%s\n' "$loop loop" "$new_median" "$old_median" \
    "$(awk -v a="$new_median" -v b="$old_median" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}')" \
    "${rates[new.$loop]}" "${rates[old.$loop]}"
done
