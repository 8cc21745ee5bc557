#!/usr/bin/env bash
# Every press of Z counts, however fast, and nothing else does. Presses come
# from an XTest client outside the game, with X's auto-repeat on and fast
# (150 ms delay, 50 a second); each run, in a fresh game whose HiScore.dat
# holds 0, starts with x, which is not counted. Its count is read from the
# run's line in Log.txt and checked against the best the game saved:
#   1. 1,000 presses at 500 a second, each held 1 ms: 1,000 counted, best 100.
#   2. 1,000 presses at 1,000 a second, each held 0.5 ms: 1,000 counted,
#      best 100.
#   3. Z held for 2 s through auto-repeat, then Z and x pressed alternately
#      (50 of each): 51 counted, best 5.
#   $1: the game binary   $2: the source tree
set -u
game=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/game.sh"
start_xvfb
enter_game_workdir
copy_settings
build_xprobe
{ xset r on && xset r rate 150 50; } || fail "cannot set X's auto-repeat"

# A game whose best is 0, so that the best it saves is its run's count / 10.
fresh_game() {
  if [ -n "${GAME_PID:-}" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    close_window "$GAME_WINDOW"
    wait_game_exit 5
  fi
  printf '\0\0\0\0' > HiScore.dat
  start_game "$game"
  wait_game_window
  wait_for_screen start_screen 10 || fail "expected the start screen, see the saved shot"
}

# expect_run N PRESSES WHAT: the Nth run's line must say PRESSES presses.
expect_run() {
  local want="run: $2 presses, score $(($2 / 10)),"
  wait_run_line "$1" 25 ||
    fail "$3: expected a line '$want ...' in Log.txt, got none; HiScore.dat holds bytes '$(hiscore_bytes)'"
  [[ $RUN_LINE == "$want"* ]] || fail "$3: expected '$want ...', got '$RUN_LINE'"
}

start_run() {
  xdotool keydown x sleep 0.05 keyup x sleep 0.2 || fail "xdotool could not press x"
}

# burst COUNT PERIOD_US HOLD_US [KEY...]: sends the presses, sets SENT_Z.
burst() {
  local out
  out=$(./xprobe press mashmeter.exe "$@") || fail "xprobe could not press keys: $out"
  SENT_Z=$(tr ' ' '\n' <<<"$out" | sed -n 's/^sent_z=//p')
  echo "sent: $out"
}

fresh_game
start_run
burst 1000 2000 1000
[ "$SENT_Z" = 1000 ] || fail "expected the probe to send 1000 presses, it sent '$SENT_Z'"
expect_run 1 1000 "500 presses a second"
wait_hiscore 100 5

fresh_game
start_run
burst 1000 1000 500
[ "$SENT_Z" = 1000 ] || fail "expected the probe to send 1000 presses, it sent '$SENT_Z'"
expect_run 1 1000 "1000 presses a second"
wait_hiscore 100 5

fresh_game
start_run
xdotool keydown z sleep 2 keyup z sleep 0.05 || fail "xdotool could not hold z"
burst 100 4000 2000 z x
[ "$SENT_Z" = 50 ] || fail "expected the probe to send 50 presses of z, it sent '$SENT_Z'"
expect_run 1 51 "Z held through auto-repeat, then Z and x alternately"
wait_hiscore 5 5

echo "PASS: 1000 presses at 500/s and at 1000/s counted 1000; held Z counted once; x never counted"
