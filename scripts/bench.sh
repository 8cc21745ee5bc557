#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them all under one private Xvfb,
# each figure side by side with its reference in the same run, and prints one
# table: figure, ours, reference, ratio, target, met.
#
#   bash scripts/bench.sh            (BENCH_BUILD=dir picks the build folder)
#
# Takes about two minutes. Needs an otherwise quiet machine: other busy
# processes show up in the latency tail and the loop rate.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build-bench}
perf=$root/bench/perf

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMASHMETER_BENCH=ON >/dev/null
targets=(mashmeter xprobe ref_window ref_text pad_burst)
[ -f "$root/bench/loop_rate.cpp" ] && targets+=(loop_rate)
cmake --build "$build" -j2 --target "${targets[@]}" >/dev/null

# From here on a failed measurement shows as "error" in its row; it does not
# stop the others.
set +e +o pipefail
# shellcheck source=/dev/null
source "$root/tests/e2e/lib/xvfb.sh"
# shellcheck source=/dev/null
source "$perf/bench_lib.sh"
start_xvfb 24
make_workdir
# A runtime directory of its own; the private network namespace that
# lib/xvfb.sh sets up keeps the game's single-instance lock apart from copies
# running elsewhere on the machine.
export XDG_RUNTIME_DIR=$WORKDIR/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"

game=$build/app/mashmeter
probe=$build/bench/perf/xprobe
refs=$build/bench/perf
font=$(fc-match -f '%{file}' 'IPAGothic:lang=ja')
back=204080   # a background no other window has
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# Each program runs in a directory of its own holding the settings file.
new_gamedir() {
  local dir
  dir=$(mktemp -d "$WORKDIR/game.XXXX")
  sed -e "s/^BackCol=.*/BackCol=$back/" -e "s/^TextCol=.*/TextCol=FFFFFF/" \
      "$root/resources/mashmeter.ini" >"$dir/mashmeter.ini"
  echo "$dir"
}

echo "running the benchmarks (about two minutes)..." >&2

# ---- 1. Loop rate: the kit's own benchmark (bench/loop_rate.cpp), run here
# under the same X server rather than through its script's own.
loop_out=""
if [ -x "$build/bench/loop_rate" ]; then
  dir=$(new_gamedir)
  loop_out=$(cd "$dir" && "$build/bench/loop_rate" 2 2>&1 || true)
fi

# ---- 5. Start-up to the first frame and peak memory, alternating programs.
startup_game=() startup_ref=() hwm_ref=()
for _ in 1 2 3 4 5 6 7; do
  dir=$(new_gamedir)
  line=$(cd "$dir" && "$probe" startup mashmeter.exe "$back" -- "$game" || true)
  startup_game+=("$(kv startup_us "$line")")
  line=$("$probe" startup ref_text "$back" -- "$refs/ref_text" "$font" "$back" || true)
  startup_ref+=("$(kv startup_us "$line")")
  hwm_ref+=("$(kv hwm_kb "$line")")
done

# ---- 2 and 4. One game session: the start screen's wait, a run of timed
# presses, the pause and the wait on the result.
dir=$(new_gamedir)
(cd "$dir" && exec "$game") & gpid=$!
"$probe" frame mashmeter.exe "$back" >/dev/null || true
cpu_start=$(cpu_share "$gpid" 5)
run_began=$(date +%s%N)
lat_game=$("$probe" latency mashmeter.exe 1000 start || true)
sleep_until_ns $((run_began + 11500000000))   # ten seconds of run, one of pause
cpu_result=$(cpu_share "$gpid" 5)
hwm_game=$(peak_kb "$gpid")
"$probe" close mashmeter.exe || true
wait_exit "$gpid" 5; exit_session=$EXIT_CODE

# The references: the least SDL program, drawing on each key-down, and the
# same program waiting in SDL_WaitEvent.
"$refs/ref_window" poll "$back" 2>"$WORKDIR/ref_poll.log" & rpid=$!
"$probe" frame ref_window "$back" >/dev/null || true
lat_ref=$("$probe" latency ref_window 1000 || true)
"$probe" close ref_window || true
wait_exit "$rpid" 5
"$refs/ref_window" wait "$back" 2>"$WORKDIR/ref_wait.log" & rpid=$!
"$probe" frame ref_window "$back" >/dev/null || true
cpu_ref=$(cpu_share "$rpid" 5)
"$probe" close ref_window || true
wait_exit "$rpid" 5

# ---- 3. 2,500 presses at 250 per second, 1 ms held: Z through the X server,
# then the joypad's first button through a virtual joystick.
dir=$(new_gamedir)
(cd "$dir" && exec "$game") & gpid=$!
"$probe" frame mashmeter.exe "$back" >/dev/null || true
burst_z=$("$probe" burst mashmeter.exe 2500 4000 1000 || true)
sleep 1.5
hiscore_z=$(read_hiscore "$dir/HiScore.dat")
"$probe" close mashmeter.exe || true
wait_exit "$gpid" 5; exit_burst=$EXIT_CODE
dir=$(new_gamedir)
burst_pad=$(cd "$dir" && "$refs/pad_burst" 2500 4000 1000 2>&1 | tail -n 1 || true)
hiscore_pad=$(read_hiscore "$dir/HiScore.dat")

# ---- The table.
echo
echo "mashmeter benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(uname -r)," \
     "Xvfb 24-bit, SDL $(pkg-config --modversion sdl2 2>/dev/null || echo '?'); load before: $load_before"
echo
table_header
loop_rows "$loop_out"
lat_row "press to pixel, median (ms)" median_us "$lat_game" "$lat_ref" 1000
lat_row "press to pixel, p99 (ms)" p99_us "$lat_game" "$lat_ref" 3000
best_row "Z presses counted (X server)" 2500 "$hiscore_z" "$(kv changes "$burst_z")"
count_row "pad presses counted (kit)" "$(kv counted "$burst_pad")" 2500 "$hiscore_pad"
cpu_row "CPU, start screen wait (%)" "$cpu_start" "$cpu_ref"
cpu_row "CPU, result wait (%)" "$cpu_result" "$cpu_ref"
ratio_row "start-up to first frame (ms)" "$(median "${startup_game[@]}")" "$(median "${startup_ref[@]}")" 1000 1.5
ratio_row "peak memory VmHWM (MiB)" "$hwm_game" "$(median "${hwm_ref[@]}")" 1024 1.5
echo
echo "details:"
echo "  latency game:  $lat_game"
echo "  latency ref:   $lat_ref ($(grep -o 'key_downs=[0-9]*' "$WORKDIR/ref_poll.log"))"
echo "  Z burst:       $burst_z hiscore=$hiscore_z"
echo "  pad burst:     $burst_pad hiscore=$hiscore_pad"
echo "  start-up game (us): ${startup_game[*]}"
echo "  start-up ref (us):  ${startup_ref[*]}"
echo "  game exit codes: session=$exit_session burst=$exit_burst"
echo "  load after: $(cut -d' ' -f1-3 /proc/loadavg)"
