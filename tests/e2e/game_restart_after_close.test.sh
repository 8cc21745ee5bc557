#!/usr/bin/env bash
# The player closes the window on the start screen and starts the game again
# 0.2 s later. The first copy still spends the rest of its one-second pause
# after the close, but its window is gone at once and so is its lock: the new
# copy runs and shows its window. Both end with exit code 0.
#   $1: the game binary   $2: the source tree
set -u
game=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/game.sh"
start_xvfb
enter_game_workdir
copy_settings

start_game "$game"
first_pid=$GAME_PID
wait_game_window
first_window=$GAME_WINDOW
wait_for_screen start_screen 10 || fail "expected the start screen, see the saved shot"

close_window "$first_window"
sleep 0.2
xwininfo -id "$first_window" > /dev/null 2>&1 && fail "expected the closed window $first_window gone after 0.2 s"
kill -0 "$first_pid" 2>/dev/null || echo "note: the first copy had already ended 0.2 s after the close"

mv game.out first.out
start_game "$game"
second_pid=$GAME_PID
for _ in $(seq 1 100); do
  kill -0 "$second_pid" 2>/dev/null || break
  second_window=$(xdotool search --onlyvisible --name "$GAME_TITLE" | head -1)
  [ -n "$second_window" ] && break
  sleep 0.1
done
if ! kill -0 "$second_pid" 2>/dev/null; then
  wait "$second_pid"
  fail "expected the copy started 0.2 s after the close to run, it ended with $?; Log.txt: $(cat Log.txt)"
fi
[ -n "${second_window:-}" ] || fail "expected the new copy's window, got none"

GAME_PID=$first_pid
wait_game_exit 5
[ "$GAME_STATUS" = 0 ] || fail "expected the first copy to end with 0, got $GAME_STATUS"
GAME_PID=$second_pid GAME_WINDOW=$second_window
kill -0 "$second_pid" 2>/dev/null || fail "expected the new copy to run on after the first ended"
xdotool windowfocus --sync "$second_window" || fail "cannot focus window $second_window"
wait_for_screen start_screen 10 || fail "expected the new copy's start screen, see the saved shot"
close_window "$second_window"
wait_game_exit 5
[ "$GAME_STATUS" = 0 ] || fail "expected the new copy to end with 0, got $GAME_STATUS"

echo "PASS: closed on the start screen, started again 0.2 s later: the new copy ran; both ended with 0"
