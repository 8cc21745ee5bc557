#!/usr/bin/env bash
# The benchmarks, each figure measured beside its reference in the same run:
#
#   bash scripts/bench.sh                     the table below, then --desktops
#                                             (about seven minutes)
#   bash scripts/bench.sh --loop-rate [OLD]   passes per second of the polling
#                                             pass, beside a bare SDL loop and
#                                             a limit loop; with OLD (a build
#                                             folder or a commit), OLD's too,
#                                             the two taking turns
#   bash scripts/bench.sh --desktops          X11 (Xvfb) against Wayland
#                                             (headless sway), taking turns
#   bash scripts/bench.sh --history OLD       what the run history costs; OLD
#                                             is the game without press times
#                                             (a program or a commit: 3c7f765)
#   bash scripts/bench.sh --page [OLD]        the runs page at 100,000 runs;
#                                             OLD a mashmeter-report or a commit
#
# BENCH_BUILD=dir picks the build folder of this tree (default build-bench,
# Release, benchmarks on). A commit is built from `git archive` in
# ${TMPDIR:-/tmp}/mashmeter-bench/COMMIT, outside the tree, and kept there for
# the next run. The options run the pieces in bench/ (loop_rate.sh,
# desktops.sh, history/history.sh, history/page.sh).
#
# The table: figure, ours, reference, ratio, target, met. Each "counted" is
# the game's run line in Log.txt: the kit's own tally of the rising edges of
# button 1 that GetPadState handed the polling loop, the same edges the loop
# counts (tests/kit/run_line_test.cpp holds the two together); it is not read
# from the screen. Each "sent" is what the harness gave: key presses sent
# through XTest, or presses given to the virtual joypad. Other busy processes
# on the machine show up in the latency tail and the loop rate: run it on a
# quiet machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build-bench}
perf=$root/bench/perf

usage() {
  echo "usage: $0 [--loop-rate [OLD] | --desktops | --history OLD | --page [OLD]]" >&2
  exit 2
}
mode=table old=
case "${1:-}" in
  "") ;;
  --loop-rate | --page) [ $# -le 2 ] || usage; mode=${1#--}; old=${2:-} ;;
  --history) [ $# -eq 2 ] || usage; mode=history; old=$2 ;;
  --desktops) [ $# -eq 1 ] || usage; mode=desktops ;;
  *) usage ;;
esac

# build_commit COMMIT TARGET...: builds the targets of COMMIT (Release,
# benchmarks on) outside the tree -> COMMIT_BUILD.
build_commit() {
  local sha folder
  sha=$(git -C "$root" rev-parse --verify --quiet "$1^{commit}") ||
    { echo "bench.sh: $1 is neither a file, a folder nor a commit" >&2; exit 2; }
  shift
  folder=${TMPDIR:-/tmp}/mashmeter-bench/$sha
  if [ ! -d "$folder/source" ]; then
    rm -rf "$folder/source.part"
    mkdir -p "$folder/source.part"
    git -C "$root" archive "$sha" | tar -x -C "$folder/source.part"
    mv "$folder/source.part" "$folder/source"
  fi
  echo "building ${*} of ${sha:0:7} in $folder" >&2
  cmake -S "$folder/source" -B "$folder/build" -DCMAKE_BUILD_TYPE=Release -DMASHMETER_BENCH=ON >/dev/null
  cmake --build "$folder/build" -j2 --target "$@" >/dev/null
  COMMIT_BUILD=$folder/build
}

# The program NAME in a build folder: where it stands has moved over time.
built_program() {
  local place
  for place in "$1/app/$2" "$1/report/$2" "$1/bench/$2" "$1/$2"; do
    [ -x "$place" ] && { echo "$place"; return 0; }
  done
  echo "bench.sh: no $2 in $1" >&2
  exit 1
}

# Outside the network namespace: packages may need the network. Then the
# script starts again in a namespace of its own (see
# tests/e2e/lib/in_private_network.sh), where the game's copies meet only
# each other, with OLD as a program or a build folder.
if [ -z "${MASHMETER_PRIVATE_NETWORK:-}" ]; then
  bash "$root/scripts/deps.sh"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMASHMETER_BENCH=ON >/dev/null
  case $mode in
    table) targets=(mashmeter xprobe ref_window ref_text pad_burst limit_loop key_route loop_rate present_cost wprobe) ;;
    loop-rate) targets=(loop_rate) old_target=loop_rate ;;
    desktops) targets=(loop_rate present_cost mashmeter xprobe wprobe) ;;
    history) targets=(mashmeter mashmeter-report history_bench) old_target=mashmeter ;;
    page) targets=(mashmeter-report history_bench) old_target=mashmeter-report ;;
  esac
  cmake --build "$build" -j2 --target "${targets[@]}" >/dev/null
  if [ -n "$old" ] && [ ! -e "$old" ]; then
    build_commit "$old" "$old_target"
    old=$COMMIT_BUILD
    [ "$mode" = loop-rate ] || old=$(built_program "$COMMIT_BUILD" "$old_target")
  fi
  # The runs page starts no game, and its browser's npm packages may need
  # the network.
  [ "$mode" != page ] || exec bash "$root/bench/history/page.sh" "$build" ${old:+"$old"}
  exec bash "$root/tests/e2e/lib/in_private_network.sh" bash "$0" ${1:+"$1"} ${old:+"$(realpath "$old")"}
fi

case $mode in
  loop-rate) exec bash "$root/bench/loop_rate.sh" "$build" ${old:+"$old"} ;;
  desktops) exec bash "$root/bench/desktops.sh" "$build" ;;
  history) exec bash "$root/bench/history/history.sh" "$build" "$old" ;;
esac

# From here on a failed measurement shows as "error" in its row; it does not
# stop the others.
set +e +o pipefail
# shellcheck source=/dev/null
source "$root/tests/e2e/lib/xvfb.sh"
# shellcheck source=/dev/null
source "$perf/bench_lib.sh"
# Large enough for the game at a display scale of 2 (1280 x 960).
start_xvfb 24 2560x1440
make_workdir
# A runtime directory of its own.
export XDG_RUNTIME_DIR=$WORKDIR/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"

game=$build/app/mashmeter
probe=$build/bench/perf/xprobe
refs=$build/bench/perf
font_pattern='IPAGothic:lang=ja'
font_file=$(fc-match -f '%{file}' "$font_pattern")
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

# Starts the game in a new directory, with VARIABLE=VALUE... in its
# environment -> GAME_DIR, GAME_PID; waits for its first frame.
start_bench_game() {
  GAME_DIR=$(new_gamedir)
  (cd "$GAME_DIR" && exec env "$@" "$game") & GAME_PID=$!
  "$probe" frame mashmeter.exe "$back" >/dev/null
}

# The game's Nth run line (waits up to 25 s for it).
run_line() {
  local tries
  for ((tries = 0; tries < 500; tries++)); do
    RUN_LINE=$(grep '^run: ' "$GAME_DIR/Log.txt" 2>/dev/null | sed -n "$1p")
    [ -n "$RUN_LINE" ] && return 0
    sleep 0.05
  done
  RUN_LINE=""
}
press_x() { "$probe" press mashmeter.exe 1 100000 50000 x >/dev/null; }

echo "running the benchmarks (about seven minutes)..." >&2

# ---- Start-up to the first frame and peak memory, the programs alternating.
startup_game=() startup_ref=() startup_pre=() hwm_ref=()
for _ in 1 2 3 4 5 6 7; do
  dir=$(new_gamedir)
  line=$(cd "$dir" && "$probe" startup mashmeter.exe "$back" -- "$game")
  startup_game+=("$(kv startup_us "$line")")
  line=$("$probe" startup ref_text "$back" -- "$refs/ref_text" "$font_pattern" "$back")
  startup_ref+=("$(kv startup_us "$line")")
  hwm_ref+=("$(kv hwm_kb "$line")")
  line=$("$probe" startup ref_text "$back" -- "$refs/ref_text" "file:$font_file" "$back")
  startup_pre+=("$(kv startup_us "$line")")
done

# ---- The waits' processor time and press to pixel, game and references.
start_bench_game
cpu_start=$(cpu_share "$GAME_PID" 5)
lat_game=$("$probe" latency mashmeter.exe 1000 start)
run_line 1
sleep 1.5   # the pause after the run
cpu_result=$(cpu_share "$GAME_PID" 5)
wait_game=$("$probe" latency mashmeter.exe 1)
hwm_game=$(peak_kb "$GAME_PID")
"$probe" close mashmeter.exe
wait_exit "$GAME_PID" 5; exit_session=$EXIT_CODE

# Press to pixel at a display scale of 2, each game pixel a 2 x 2 block.
start_bench_game SDL_VIDEO_X11_SCALING_FACTOR=2
lat_game2=$("$probe" latency mashmeter.exe 1000 start)
"$probe" close mashmeter.exe
wait_exit "$GAME_PID" 5; exit_scaled=$EXIT_CODE

"$refs/ref_window" poll "$back" 2>"$WORKDIR/ref_poll.log" & rpid=$!
"$probe" frame ref_window "$back" >/dev/null
lat_ref=$("$probe" latency ref_window 1000)
"$probe" close ref_window
wait_exit "$rpid" 5
"$refs/ref_window" block "$back" 2>/dev/null & rpid=$!
"$probe" frame ref_window "$back" >/dev/null
cpu_block=$(cpu_share "$rpid" 5)
wait_ref=$("$probe" latency ref_window 5)
"$probe" close ref_window
wait_exit "$rpid" 5
"$refs/ref_window" sleep1 "$back" 2>/dev/null & rpid=$!
"$probe" frame ref_window "$back" >/dev/null
cpu_sleep1=$(cpu_share "$rpid" 5)
"$probe" close ref_window
wait_exit "$rpid" 5

# ---- Presses and loop rate, one game session of four runs, each started by
# x (not counted): 2,400 presses at 250 a second (the loop rate while
# mashing), 1,000 at 500 a second, 1,000 at 1,000 a second, and none (the
# idle loop rate). Between runs a press of Z leaves the result: a press
# during WaitForAnyInput, timed to the next start screen. The limit loop runs
# beside them with the same harness sending the same presses.
limit_mash=$("$refs/limit_loop" 10 & "$probe" press - 2400 4000 1000 >/dev/null; wait)
start_bench_game
bursts=("2400 4000 1000" "1000 2000 1000" "1000 1000 500" "")
sent=() counted=() leave=()
for i in 0 1 2 3; do
  press_x
  sleep 0.2
  if [ -n "${bursts[$i]}" ]; then
    # shellcheck disable=SC2086  # count, period and hold as three words
    sent+=("$(kv sent_z "$("$probe" press mashmeter.exe ${bursts[$i]} z)")")
  else
    sent+=(0)
  fi
  run_line $((i + 1))
  counted+=("$RUN_LINE")
  if [ "$i" -lt 2 ]; then
    sleep 1.5
    leave+=("$(kv max_us "$("$probe" latency mashmeter.exe 1)")")
    sleep 0.3
  elif [ "$i" = 2 ]; then
    sleep 1.5; press_x; sleep 0.3
  fi
done
"$probe" close mashmeter.exe
wait_exit "$GAME_PID" 5; exit_burst=$EXIT_CODE
limit_idle=$("$refs/limit_loop" 10)

# Joypad: 2,500 presses at 250 a second through a virtual joystick, counted by
# one real run in the harness's own process.
dir=$(new_gamedir)
burst_pad=$(cd "$dir" && "$refs/pad_burst" 2500 4000 1000 2>&1 | tail -n 1)
pad_line=$(grep '^run: ' "$dir/Log.txt" | head -n 1)

# ---- Context: the key's route from the X server (SDL's key events against
# X's own, 2,000 presses at 1,000 a second), and a bare SDL pump loop.
route() {
  "$refs/key_route" "$1" > "$WORKDIR/route.$1" 2>&1 & local pid=$!
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    "$probe" press key_route 1 100000 50000 x >/dev/null 2>&1 && break
    sleep 0.05
  done
  "$probe" press key_route 2000 1000 500 >/dev/null
  "$probe" close key_route
  wait_exit "$pid" 5
  cat "$WORKDIR/route.$1"
}
route_sdl=$(route sdl)
route_x=$(route syswm)
dir=$(new_gamedir)
loop_out=$(cd "$dir" && "$build/bench/loop_rate" 2 2>&1)

# ---- The table.
passes_per_s() { local p; p=$(sed -n 's/.*, \([0-9]*\) passes$/\1/p' <<<"$1"); [ -n "$p" ] && echo $((p / 10)); }
presses_of() { sed -n 's/^run: \([0-9]*\) presses.*/\1/p' <<<"$1"; }
echo
echo "mashmeter benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(uname -r)," \
     "Xvfb 24-bit, SDL $(pkg-config --modversion sdl2 2>/dev/null || echo '?'); load before: $load_before"
echo
table_header
min_ratio_row "loop passes/s, mashing 250/s" "$(passes_per_s "${counted[0]}")" "$(kv passes_per_s "$limit_mash")" 0.8
min_ratio_row "loop passes/s, idle" "$(passes_per_s "${counted[3]}")" "$(kv passes_per_s "$limit_idle")" 0.8
context_row "kit pass vs limit, rounds alternating" "$(awk '/kit loop/ {print $NF}' <<<"$loop_out")" \
    "$(awk '/limit loop/ {print $NF}' <<<"$loop_out")"
context_row "kit pass vs bare SDL loop" "$(awk '/kit loop/ {print $NF}' <<<"$loop_out")" \
    "$(awk '/bare loop/ {print $NF}' <<<"$loop_out")"
lat_row "press to pixel, median (ms)" median_us "$lat_game" "$lat_ref" 350 1.6
lat_row "press to pixel, p99 (ms)" p99_us "$lat_game" "$lat_ref" 1500
lat_row "press to pixel at 2x vs 1x, median (ms)" median_us "$lat_game2" "$lat_game" 350 1.2
context_row "press to pixel at 2x vs 1x, p99 (ms)" "$(kv p99_us "$lat_game2")" "$(kv p99_us "$lat_game")" 1000
wait_row "press to pixel from a wait (ms)" "$(kv start_us "$lat_game") $(kv max_us "$wait_game") ${leave[*]}" \
    "$(kv max_us "$wait_ref")" 1000
count_row "Z presses counted at 250/s" "$(presses_of "${counted[0]}")" "${sent[0]}"
count_row "Z presses counted at 500/s" "$(presses_of "${counted[1]}")" "${sent[1]}"
count_row "Z presses counted at 1000/s" "$(presses_of "${counted[2]}")" "${sent[2]}"
# A virtual joystick holds a state, not a queue, so the harness gives it each
# change only once SDL has turned the previous one into an event. "Sent" is
# the presses given to the virtual joypad; what SDL delivered (button-down
# events) is in the details.
count_row "pad presses counted at 250/s" "$(presses_of "$pad_line")" "$(kv sent "$burst_pad")"
cpu_row "CPU, start screen wait (%)" "$cpu_start" "$cpu_block" 1.1
cpu_row "CPU, result wait (%)" "$cpu_result" "$cpu_block" 1.1
context_row "CPU, result wait vs ref sleeping 1 ms" "$cpu_result" "$cpu_sleep1"
ratio_row "start-up to first frame (ms)" "$(median "${startup_game[@]}")" "$(median "${startup_ref[@]}")" 1000 1.2
context_row "start-up vs pre-resolved font (ms)" "$(median "${startup_game[@]}")" "$(median "${startup_pre[@]}")" 1000
ratio_row "peak memory VmHWM (MiB)" "$hwm_game" "$(median "${hwm_ref[@]}")" 1024 1.25
context_row "Z route: X events vs SDL (passes/s)" "$(kv passes_per_s "$route_x")" "$(kv passes_per_s "$route_sdl")"
context_row "Z route: X events vs SDL (counted)" "$(kv presses "$route_x")" "$(kv presses "$route_sdl")"
echo
echo "details:"
echo "  latency game:  $lat_game"
echo "  latency at 2x: $lat_game2"
echo "  latency ref:   $lat_ref ($(grep -o 'key_downs=[0-9]*' "$WORKDIR/ref_poll.log"))"
echo "  from a wait (us): start screen $(kv start_us "$lat_game"), result screens $(kv max_us "$wait_game") ${leave[*]}; ref $wait_ref"
for i in 0 1 2 3; do echo "  run $((i + 1)): ${counted[$i]:-none} (sent ${sent[$i]})"; done
echo "  limit loop: mashing $limit_mash, idle $limit_idle"
echo "  pad burst:     $burst_pad; $pad_line"
echo "  key route: $route_sdl / $route_x (2000 sent)"
echo "  start-up game (us): ${startup_game[*]}"
echo "  start-up ref, fontconfig (us): ${startup_ref[*]}"
echo "  start-up ref, font file (us):  ${startup_pre[*]}"
echo "  game exit codes: session=$exit_session scaled=$exit_scaled burst=$exit_burst"
echo "  load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "X11 and Wayland side by side (--desktops):"
bash "$root/bench/desktops.sh" "$build" 2>/dev/null
