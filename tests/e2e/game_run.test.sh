#!/usr/bin/env bash
# shellcheck disable=SC2046  # xdotool takes the presses as separate words
# Two measurements played with the keyboard, then the window closed:
#   1. x starts the run (it is not counted), 63 presses of Z follow: the best
#      of 5 is beaten and HiScore.dat holds 6. A second copy started during
#      the run ends with -1 and leaves the run and its window alone.
#   2. Past the pause, a press leaves the result and the next start screen
#      shows; Z starts the run and, still held on its first pass, counts as
#      its first press: 1 + 69 presses leave 7.
#   3. A close from the window manager on the result screen ends the game
#      with exit code 0.
#   $1: the game binary   $2: the source tree
set -u
game=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/game.sh"
start_xvfb
enter_game_workdir
copy_settings

start_game "$game"
wait_game_window
wait_for_screen start_screen 10 || fail "expected the start screen (TIME 10, COUNT 0), see the saved shot"
[ -e HiScore.dat ] && fail "expected no HiScore.dat before the first new best"

# Run 1.
xdotool $(press_args x 1) $(press_args z 63) || fail "xdotool could not press keys"
timeout 10 "$game" > second.out 2>&1
second=$?
[ "$second" = 255 ] || fail "expected a second copy to exit with -1 (255), got $second; its output: $(cat second.out)"
kill -0 "$GAME_PID" 2>/dev/null || fail "expected the first copy to run on after the second was refused"
xwininfo -id "$GAME_WINDOW" > /dev/null 2>&1 || fail "expected the first copy's window $GAME_WINDOW to remain"
count=$(xdotool search --onlyvisible --name "$GAME_TITLE" | wc -l)
[ "$count" = 1 ] || fail "expected one game window after the refused copy, got $count"
wait_hiscore 6 20
size=$(stat -c %s HiScore.dat)
[ "$size" = 4 ] || fail "expected HiScore.dat to be 4 bytes long, got $size"

# Presses during the one-second pause do nothing; the first press after it
# leaves the result and the next start screen appears. The pause ends about
# a second after the file was written; on a busy machine perhaps later, so
# x is pressed again while the result stays.
left=""
sleep 1.2
for _ in $(seq 1 10); do
  xdotool $(press_args x 1)
  wait_for_screen start_screen 2 && { left=yes; break; }
done
[ -n "$left" ] || fail "expected the next start screen after pressing x past the pause, see the saved shot"

# Run 2: Z held 200 ms starts it and counts as its first press.
xdotool keydown z sleep 0.2 keyup z sleep 0.015 $(press_args z 69) || fail "xdotool could not press keys"
wait_hiscore 7 20

close_window "$GAME_WINDOW"
wait_game_exit 5
[ "$GAME_STATUS" = 0 ] || fail "expected exit code 0 after the close, got $GAME_STATUS; output: $(cat game.out)"
[ "$(hiscore_bytes)" = 07000000 ] || fail "expected HiScore.dat to keep 7 after the close, got bytes $(hiscore_bytes)"

echo "PASS: 63 presses saved 6, Z-started run of 70 saved 7, second copy refused, closed with exit 0"
