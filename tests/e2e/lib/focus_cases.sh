# shellcheck shell=bash
# shellcheck disable=SC2046  # xdotool takes the presses as separate words
# Sourced after lib/xvfb.sh and lib/game.sh by the tests of what counts as a
# press while the focus, the pointer or another client take the keyboard.
# The test defines focus_window WINDOW (how its desktop gives a window the
# focus, returning once it has it) and starts the other client with
# start_sink before its first case.
#   start_sink           another client's window, tests/e2e/key_sink.c, at
#                        the screen's top left -> SINK_WINDOW
#   sink COMMAND         one command to it -> SINK_REPLY
#   sink_presses         the presses of Z it has received -> SINK_Z
#   play_case NAME WANT  a fresh game whose HiScore.dat holds 0; x starts a
#                        run, case_NAME plays it. The run's line in Log.txt
#                        must say WANT presses and the best the game saved
#                        must be WANT / 10; SINK_WANT, when the case sets it,
#                        is how many presses of Z the other client received.
#                        A game the case has not ended is closed (exit 0).

start_sink() {
  [ -x ./key_sink ] || cc -o key_sink "$GAME_SOURCE/tests/e2e/key_sink.c" -lX11 || fail "cannot build key_sink"
  coproc SINK { ./key_sink 0 0 150 100; }
  prepend_exit_trap "kill $SINK_PID 2>/dev/null"
  local line
  read -r -t 10 line <&"${SINK[0]}" || fail "expected key_sink to show its window"
  SINK_WINDOW=${line#window }
}

sink() {
  echo "$1" >&"${SINK[1]}"
  read -r -t 10 SINK_REPLY <&"${SINK[0]}" || fail "expected key_sink to answer '$1'"
}

sink_presses() {
  sink count
  SINK_Z=${SINK_REPLY#z }
}

# Z pressed and released in the other window while the pointer crosses the
# inactive game: X sends the game a keymap with Z held after the crossing.
case_crossing() {
  local _
  for _ in $(seq 1 10); do
    focus_window "$SINK_WINDOW"
    xdotool mousemove 60 40 keydown z sleep 0.02 mousemove --window "$GAME_WINDOW" 320 240 sleep 0.02 \
      keyup z sleep 0.02 mousemove 60 40 sleep 0.02
    focus_window "$GAME_WINDOW"
  done
  xdotool mousemove --window "$GAME_WINDOW" 320 240 $(press_args z 19)
  SINK_WANT=10
}

# Z pressed in the game, the focus leaves, Z released in the other window,
# the focus comes back: that press counts once.
case_leave_held() {
  local _
  for _ in $(seq 1 10); do
    xdotool keydown z sleep 0.03
    focus_window "$SINK_WINDOW"
    xdotool keyup z sleep 0.02
    focus_window "$GAME_WINDOW"
  done
  SINK_WANT=0
}

# Z pressed in the game and held while the focus leaves and comes back: one
# press, not one before leaving and one after.
case_held_through() {
  local _
  for _ in $(seq 1 10); do
    xdotool keydown z sleep 0.03
    focus_window "$SINK_WINDOW"
    focus_window "$GAME_WINDOW"
    xdotool sleep 0.03 keyup z sleep 0.02
  done
  SINK_WANT=0
}

# Z pressed in the other window and still held as the focus comes back: the
# game reads it as held, once.
case_snapshot() {
  local _
  for _ in $(seq 1 10); do
    focus_window "$SINK_WINDOW"
    xdotool keydown z sleep 0.02
    focus_window "$GAME_WINDOW"
    xdotool sleep 0.03 keyup z sleep 0.02
  done
  SINK_WANT=10
}

# Z held in the game when another client grabs the keyboard; released and
# pressed four times during the grab, still held as the grab ends: only the
# press before the grab counts.
case_grab() {
  local _
  for _ in $(seq 1 10); do
    xdotool keydown z sleep 0.03
    sink grab
    [ "$SINK_REPLY" = "grab 0" ] || fail "grab: expected key_sink to grab the keyboard, got '$SINK_REPLY'"
    xdotool keyup z sleep 0.02 $(press_args z 3) keydown z sleep 0.02
    sink ungrab
    xdotool sleep 0.02 keyup z sleep 0.02
  done
  SINK_WANT=40
}

# The window destroyed by another client (XDestroyWindow) in the middle of a
# run: a close, exit 0, the run's line written.
case_destroyed() {
  xdotool $(press_args z 15) sleep 0.1
  xdotool windowclose "$GAME_WINDOW" || fail "destroyed: xdotool could not destroy the game's window"
  wait_game_exit 10
  [ "$GAME_STATUS" = 0 ] || fail "destroyed: expected exit code 0, got $GAME_STATUS; output: $(cat game.out)"
  grep -q '^the window was destroyed by another program; the window closes$' Log.txt ||
    fail "destroyed: expected Log.txt to take the destruction as a close, got: $(cat Log.txt)"
  grep -q '^kit ended$' Log.txt || fail "destroyed: expected the kit to end, got: $(tail -3 Log.txt)"
}

# SIGHUP in the middle of a run, and on the result screen.
expect_hang_up_close() {
  wait_game_exit 10
  [ "$GAME_STATUS" = 0 ] || fail "$1: expected exit code 0 after SIGHUP, got $GAME_STATUS; output: $(cat game.out)"
  grep -q '^a hang-up (SIGHUP) arrived; the window closes$' Log.txt ||
    fail "$1: expected Log.txt to close the window on SIGHUP, got: $(cat Log.txt)"
  grep -q '^kit ended$' Log.txt || fail "$1: expected the kit to end, got: $(tail -3 Log.txt)"
}
case_hang_up_run() {
  xdotool $(press_args z 15) sleep 0.1
  kill -HUP "$GAME_PID"
  expect_hang_up_close "hang-up in a run"
}
case_hang_up_result() {
  xdotool $(press_args z 15)
  wait_run_line 1 20 || fail "hang-up on the result: expected the run to end, got: $(cat Log.txt)"
  wait_hiscore 1 5
  kill -HUP "$GAME_PID"
  expect_hang_up_close "hang-up on the result"
}

play_case() {
  local name=$1 want=$2 base best
  printf '\0\0\0\0' > HiScore.dat
  SINK_WANT=
  sink_presses
  base=$SINK_Z
  start_game "$GAME"
  find_game_window
  focus_window "$GAME_WINDOW"
  xdotool mousemove --window "$GAME_WINDOW" 320 240
  wait_for_screen start_screen 10 || fail "$name: expected the start screen, see the saved shot"
  xdotool keydown x sleep 0.05 keyup x sleep 0.1 || fail "$name: xdotool could not press x"
  "case_$name"
  wait_run_line 1 25 || fail "$name: expected a run line in Log.txt, got: $(cat Log.txt)"
  [[ $RUN_LINE == "run: $want presses, score $((want / 10)), "* ]] ||
    fail "$name: expected $want presses counted, got '$RUN_LINE'; HiScore.dat holds bytes $(hiscore_bytes)"
  best=$((want / 10))
  if [ "$best" -gt 0 ]; then
    wait_hiscore "$best" 5
  else
    sleep 0.3
    [ "$(hiscore_bytes)" = 00000000 ] || fail "$name: expected the best to stay 0, got bytes $(hiscore_bytes)"
  fi
  if [ -n "$SINK_WANT" ]; then
    sink_presses
    [ $((SINK_Z - base)) = "$SINK_WANT" ] ||
      fail "$name: expected the other client to receive $SINK_WANT presses of Z, got $((SINK_Z - base))"
  fi
  if kill -0 "$GAME_PID" 2>/dev/null; then
    close_window "$GAME_WINDOW"
    wait_game_exit 10
    [ "$GAME_STATUS" = 0 ] || fail "$name: expected exit code 0 after the close, got $GAME_STATUS"
  fi
  echo "case $name: $want presses, best $best"
}
