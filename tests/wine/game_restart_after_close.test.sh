#!/usr/bin/env bash
# The Windows game under Wine with no window manager: the player closes the
# window on the start screen and starts the game again 0.2 s later. Wine
# holds the closed window's hide for about two seconds waiting for a window
# manager, but the first copy's lock is gone at the close: the new copy runs.
# Log.txt is the newest copy's: the first copy's lines stand in it until the
# new copy starts, the new copy's lines stay after the first copy has ended,
# and no old log is left beside it.
#   $1: mashmeter.exe   $2: the source tree   $3: the build folder
set -u
game=$(realpath "$1")
src=$(realpath "$2")
build=$(realpath "$3")
source "$src/tests/e2e/lib/xvfb.sh"
source "$src/tests/e2e/lib/game.sh"
source "$src/tests/wine/lib.sh"
start_xvfb
enter_game_workdir
wine_prefix "$build"
cp "$src/resources/mashmeter.ini" . || fail "no settings file to copy"

closes='the window was closed; the window closes'
# Waits until Log.txt holds the line, for up to $2 s.
wait_log_line() {
  local tries=$(($2 * 20))
  for ((; tries > 0; tries--)); do
    grep -qF "$1" Log.txt 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

start_wine_game "$game"
first_pid=$GAME_PID
wait_game_window
first_window=$GAME_WINDOW
wait_for_screen start_screen 20 || fail "expected the start screen, see the saved shot"

close_window "$first_window"
wait_log_line "$closes" 10 || fail "expected the close in the first copy's Log.txt, got: $(cat Log.txt)"
grep -q 'kit started' Log.txt || fail "expected the first copy's start in its Log.txt, got: $(cat Log.txt)"
sleep 0.2
kill -0 "$first_pid" 2>/dev/null || echo "note: the first copy had already ended 0.2 s after its close"

mv game.out first.out
start_wine_game "$game"
second_pid=$GAME_PID
second_window=
for _ in $(seq 1 300); do
  kill -0 "$second_pid" 2>/dev/null || break
  second_window=$(xdotool search --onlyvisible --name "$GAME_TITLE" 2>/dev/null | grep -vx "$first_window" | head -1)
  [ -n "$second_window" ] && break
  sleep 0.1
done
if ! kill -0 "$second_pid" 2>/dev/null; then
  wait "$second_pid"
  fail "expected the copy started 0.2 s after the close to run, it ended with $?; Log.txt: $(cat Log.txt)"
fi
[ -n "$second_window" ] || fail "expected the new copy's window within 30 s, got none"

GAME_PID=$first_pid
wait_wine_exit 20
[ "$GAME_STATUS" = 0 ] || fail "expected the first copy to end with 0, got $GAME_STATUS; output: $(cat first.out)"
# The first copy has let go of everything: what stands now stays.
[ -f Log.txt ] || fail "expected the new copy's Log.txt to stay after the first copy ended, it is gone"
wait_log_line 'kit started' 20 || fail "expected the new copy's start in Log.txt, got: $(cat Log.txt)"
[ "$(grep -c 'kit starting' Log.txt)" = 1 ] || fail "expected one start in Log.txt, got: $(cat Log.txt)"
grep -qF "$closes" Log.txt && fail "expected none of the first copy's lines in the new Log.txt, got: $(cat Log.txt)"
leftovers=$(find . -maxdepth 1 -name '.Log.txt.*' | wc -l)
[ "$leftovers" = 0 ] || fail "expected no old log left beside Log.txt, got: $(ls -A)"

GAME_PID=$second_pid GAME_WINDOW=$second_window
kill -0 "$second_pid" 2>/dev/null || fail "expected the new copy to run on after the first ended"
xdotool windowfocus --sync "$second_window" || fail "cannot focus window $second_window"
wait_for_screen start_screen 20 || fail "expected the new copy's start screen, see the saved shot"
close_window "$second_window"
wait_wine_exit 20
[ "$GAME_STATUS" = 0 ] || fail "expected the new copy to end with 0, got $GAME_STATUS; output: $(cat game.out)"
[ "$(grep -c 'kit starting' Log.txt)" = 1 ] && [ "$(grep -cF "$closes" Log.txt)" = 1 ] &&
  [ "$(tail -n 1 Log.txt | tr -d '\r')" = 'kit ended' ] ||
  fail "expected the new copy's whole log, from its start to its end, got: $(cat Log.txt)"

echo "PASS: started again 0.2 s after a close under Wine: the new copy ran, its Log.txt stood; both ended with 0"
