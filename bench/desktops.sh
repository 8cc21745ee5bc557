#!/usr/bin/env bash
# The game's loop rate, the cost of bringing a changed field to the window
# and the game's press to pixel on X11 (Xvfb) and on Wayland (headless
# sway), side by side: the two desktops take turns, three rounds each, in one
# run. Press to pixel is timed from outside the game: on X11 by xprobe
# (XTest, the window's pixels read back from the X server), on Wayland by
# wprobe (a virtual keyboard, the output read back through wlr-screencopy,
# so it includes the wait for the compositor's next frame). A piece of
# scripts/bench.sh (--desktops, and the end of its table), which builds it
# and starts it in a network namespace of its own.
#   bench/desktops.sh BUILD-DIR   (needs loop_rate, present_cost, mashmeter,
#                                  xprobe, wprobe)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd) || exit 1
source "$root/bench/benchmarks_built.sh"
benchmarks_built "$build" loop_rate present_cost xprobe wprobe ||
  { echo "cannot build the benchmarks in $build" >&2; exit 1; }
[ -x "$build/app/mashmeter" ] || { echo "no $build/app/mashmeter: build the mashmeter target" >&2; exit 1; }
source "$root/tests/e2e/lib/xvfb.sh"
source "$root/tests/e2e/lib/game.sh"
source "$root/tests/e2e/lib/sway.sh"
start_xvfb
x_display=$DISPLAY
unset DISPLAY
enter_game_workdir
pick_player
GAME_WRAPPER=()
cp "$build/bench/loop_rate" "$build/bench/present_cost" "$build/app/mashmeter" "$build/bench/perf/wprobe" . ||
  fail "cannot copy the benchmarks"
# The game's folders, one a desktop, its background a colour no other window has.
back=204080
for desktop in x11 wayland; do
  mkdir "$WORKDIR/game-$desktop"
  sed -e "s/^BackCol=.*/BackCol=$back/" -e "s/^TextCol=.*/TextCol=FFFFFF/" "$root/resources/mashmeter.ini" \
    > "$WORKDIR/game-$desktop/mashmeter.ini"
done
share_workdir
start_sway
start_keyboard

kv() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p" <<<"$2"; }
rate() { sed -n "s/^ *$1 .* \\([0-9][0-9]*\\)$/\\1/p" <<<"$2"; }

# The X11 copies keep their single-instance lock apart from the player's.
mkdir -m 700 "$WORKDIR/x11-run"
on_x11() { env DISPLAY="$x_display" SDL_VIDEODRIVER=x11 XDG_RUNTIME_DIR="$WORKDIR/x11-run" "$@"; }
on_wayland() { as_player SDL_VIDEODRIVER=wayland "$@"; }

# Press to pixel: 150 presses of Z in a run of a fresh game -> the probe's
# line in $WORKDIR/ptp.out. Run in this shell, not in $( ): the game's clean-up
# at exit belongs to this shell.
press_to_pixel_x11() {
  local pid
  (cd "$WORKDIR/game-x11" && on_x11 "$WORKDIR/mashmeter") > /dev/null 2>&1 &
  pid=$!
  DISPLAY=$x_display "$build/bench/perf/xprobe" frame mashmeter.exe "$back" >/dev/null
  DISPLAY=$x_display "$build/bench/perf/xprobe" latency mashmeter.exe 150 start > "$WORKDIR/ptp.out"
  DISPLAY=$x_display "$build/bench/perf/xprobe" close mashmeter.exe
  wait "$pid"
}
press_to_pixel_wayland() {
  local node='' x y
  cd "$WORKDIR/game-wayland" || fail "no game folder"
  start_game_as_player "$WORKDIR/mashmeter"
  cd "$WORKDIR" || fail "no working folder"
  for _ in $(seq 1 100); do
    node=$(game_node)
    [ -n "$node" ] && [ "$(jq -r .focused <<<"$node")" = true ] && break
    sleep 0.1
  done
  sleep 1   # its first frames
  read -r x y <<<"$(jq -r '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y)"' <<<"$node")"
  as_player "$WORKDIR/wprobe" latency $((x + 100)) $((y + 120)) 80 20 150 start > "$WORKDIR/ptp.out"
  as_player swaymsg '[app_id="mashmeter"] kill' >/dev/null
  for _ in $(seq 1 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.05; done
}

declare -A kit limit mashing median p99 game_median game_p99
for round in 1 2 3; do
  for desktop in x11 wayland; do
    out=$("on_$desktop" "$WORKDIR/loop_rate" 2 2>&1)
    kit[$desktop]+="$(rate 'kit loop' "$out") "
    limit[$desktop]+="$(rate 'limit loop' "$out") "
    out=$("on_$desktop" "$WORKDIR/present_cost" 4 2>&1)
    [ "$(kv driver "$out")" = "$desktop" ] || fail "expected the $desktop driver, got: $out"
    mashing[$desktop]+="$(kv passes_per_s "$out") "
    median[$desktop]+="$(kv median_us "$out") "
    p99[$desktop]+="$(kv p99_us "$out") "
  done
  echo "round $round done" >&2
done
# Press to pixel once on each desktop, last: an SDL 2.26 window that appears
# after a virtual keyboard has come and gone (the probe's) may crash.
declare -A game_line
for desktop in x11 wayland; do
  "press_to_pixel_$desktop" 2>/dev/null
  game_line[$desktop]=$(cat "$WORKDIR/ptp.out")
  # One figure, as a row's three rounds.
  game_median[$desktop]=$(printf '%s ' "$(kv median_us "${game_line[$desktop]}")"{,,})
  game_p99[$desktop]=$(printf '%s ' "$(kv p99_us "${game_line[$desktop]}")"{,,})
done

mid() { tr ' ' '\n' <<<"$1" | grep . | sort -g | sed -n 2p; }
printf '%-38s %12s %12s %8s\n' figure x11 wayland "w / x"
row() {
  local a b
  a=$(mid "$2")
  b=$(mid "$3")
  printf '%-38s %12s %12s %8s\n' "$1" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", b / a }')"
}
row "loop passes/s (kit)" "${kit[x11]}" "${kit[wayland]}"
row "loop passes/s (clock+byte limit)" "${limit[x11]}" "${limit[wayland]}"
row "loop passes/s, field redrawn each 4 ms" "${mashing[x11]}" "${mashing[wayland]}"
row "field to window, median (us)" "${median[x11]}" "${median[wayland]}"
row "field to window, p99 (us)" "${p99[x11]}" "${p99[wayland]}"
row "game press to pixel, median (us)" "${game_median[x11]}" "${game_median[wayland]}"
row "game press to pixel, p99 (us)" "${game_p99[x11]}" "${game_p99[wayland]}"
echo "(median of three rounds each; the desktops take turns; press to pixel: one run each, 150 presses)"
echo "x11 press to pixel: ${game_line[x11]}"
echo "wayland press to pixel: ${game_line[wayland]}"
