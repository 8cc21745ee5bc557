#!/usr/bin/env bash
# shellcheck disable=SC2046  # wtype takes the presses as separate words
# The game on a Wayland desktop: headless sway, run as an unprivileged user
# (root picks one), keys typed by wtype, the screen read back by grim:
#   1. the game starts on SDL's Wayland driver, its window floats at 640 x 480
#      (fixed size), has the focus and shows the start screen;
#   2. a second copy ends with -1 and no second window;
#   3. x starts a run, 63 presses of Z are counted: HiScore.dat holds 6. In
#      the middle of it the focus goes to another window (a plain SDL
#      program, tests/e2e/sdl_key_sink.c) and back with swaymsg: the 30
#      presses typed there reach that window and do not count;
#   4. closing the window from the compositor ends the game with 0.
# What the headless compositor cannot show: minimising (sway has no such
# state), the window's position (Wayland tells it to no program) and raising
# the running copy from a refused one (Wayland lets a program activate only
# its own windows).
#   $1: the game binary   $2: the source tree
set -u
game=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/game.sh"
source "$2/tests/e2e/lib/sway.sh"
enter_sway_workdir "$game"
cc -o sdl_key_sink "$2/tests/e2e/sdl_key_sink.c" $(sdl2-config --cflags --libs) || fail "cannot build sdl_key_sink"
start_sway_desktop

# wtype arguments for COUNT presses of KEY, held 8 ms, released 15 ms.
presses() {
  local i
  for ((i = 0; i < $2; i++)); do printf -- '-P %s -s 8 -p %s -s 15 ' "$1" "$1"; done
}

# The other window of step 3 opens first, before anything is typed: SDL
# 2.26's Wayland keyboard crashes a program whose window appears after
# virtual keyboards have come and gone. The game, opened after it, takes
# the focus.
player_prefix
"${PLAYER_PREFIX[@]}" ./sdl_key_sink > sink.out 2>&1 &
sink_pid=$!
prepend_exit_trap "kill $sink_pid 2>/dev/null"
sink_presses() { tail -n 1 sink.out 2>/dev/null | sed -n 's/^z //p'; }
for _ in $(seq 1 100); do
  [ "$(as_player swaymsg -t get_tree | jq '[.. | objects | select(.app_id? == "sdl_key_sink")] | length')" = 1 ] && break
  sleep 0.1
done
[ "$(sink_presses)" = 0 ] || fail "expected the other window to open, got: $(cat sink.out)"

# 1. Start.
start_game_in_sway
if [ -n "${NETNS_PID:-}" ]; then
  [ "$(readlink "/proc/$GAME_PID/ns/net")" = "$(readlink "/proc/$NETNS_PID/ns/net")" ] ||
    fail "expected the game in the test's network namespace, got $(readlink "/proc/$GAME_PID/ns/net")"
fi
grep -q '^video driver wayland$' Log.txt || fail "expected Log.txt to name SDL's Wayland driver, got: $(cat Log.txt)"
# node field | expected
while IFS='|' read -r what want; do
  got=$(jq -r "$what" <<<"$GAME_NODE")
  [ "$got" = "$want" ] || fail "expected $what of the game's window to be $want, got $got"
done <<'ROWS'
.type|floating_con
.name|mashmeter.exe
.focused|true
.window_rect.width|640
.window_rect.height|480
ROWS
wait_for_screen start_screen 10 || fail "expected the start screen (TIME 10, COUNT 0), see the saved shot"
[ -e HiScore.dat ] && fail "expected no HiScore.dat before the first new best"

# 2. A second copy.
player_game_command "$WORKDIR/mashmeter"
timeout 10 "${PLAYER_GAME[@]}" > second.out 2>&1
second=$?
[ "$second" = 255 ] || fail "expected a second copy to exit with -1 (255), got $second; its output: $(cat second.out)"
windows=$(as_player swaymsg -t get_tree | jq '[.. | objects | select(.app_id? == "mashmeter")] | length')
[ "$windows" = 1 ] || fail "expected one game window after the refused copy, got $windows"
grep -q '^start refused: another copy of the program is running; no X display' Log.txt ||
  fail "expected Log.txt to say the refused copy could not raise the game, got: $(tail -1 Log.txt)"

# 3. A run of 63 presses in the game; between them the focus goes to the
# other window and back, and 30 presses typed there do not count.
as_player wtype $(presses x 1) $(presses z 20) || fail "wtype could not type the presses"
as_player swaymsg '[app_id="sdl_key_sink"] focus' >/dev/null || fail "swaymsg could not focus the other window"
for _ in $(seq 1 50); do
  [ "$(game_node | jq -r .focused)" = false ] && break
  sleep 0.1
done
as_player wtype $(presses z 30) || fail "wtype could not type into the other window"
as_player swaymsg '[app_id="mashmeter"] focus' >/dev/null || fail "swaymsg could not focus the game again"
as_player wtype $(presses z 43) || fail "wtype could not type the presses"
wait_hiscore 6 20
wait_run_line 1 5 || fail "expected a run line in Log.txt, got: $(cat Log.txt)"
[[ $RUN_LINE == "run: 63 presses, score 6, "* ]] || fail "expected the run to count the 63 presses typed in the game, got: $RUN_LINE"
[ "$(sink_presses)" = 30 ] || fail "expected the other window to receive the 30 presses typed there, got '$(sink_presses)'"

# 4. The compositor closes the window.
close_game_in_sway
[ "$(hiscore_bytes)" = 06000000 ] || fail "expected HiScore.dat to keep 6 after the close, got bytes $(hiscore_bytes)"

echo "PASS: Wayland driver under sway as $PLAYER${GAME_WRAPPER[*]:+ (in a network namespace of its own)}; floating 640x480, focused, start screen; second copy refused; 63 presses saved 6, 30 typed into another window not counted; closed with exit 0"
