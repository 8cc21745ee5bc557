# shellcheck shell=bash
# shellcheck disable=SC2046  # xdotool takes the presses as separate words
# Sourced after lib/xvfb.sh and lib/game.sh by the tests of what counts as a
# press while the focus, the pointer or another client take the keyboard.
# The test sets FOCUS, the xdotool command that gives a window the focus on
# its desktop and returns once it has it, and starts the other client with
# start_sink before its first case.
#   start_sink           another client's window, tests/e2e/key_sink.c, at
#                        the screen's top left -> SINK_WINDOW
#   sink COMMAND         one command to it -> SINK_REPLY
#   sink_presses         the presses of Z it has received -> SINK_Z
#   presses KEY COUNT    xdotool arguments for COUNT quick presses of KEY
#   play_case NAME WANT  a fresh game whose HiScore.dat holds 0; x starts a
#                        run, case_NAME plays it. The run's line in Log.txt
#                        must say WANT presses and the best the game saved
#                        must be WANT / 10; SINK_WANT, when the case sets it,
#                        is how many presses of Z the other client received.
#                        A case plays within the run's ten seconds unless
#                        it sets OUTLASTS_RUN (it waits for the run's end).
#                        A game the case has not ended is closed (exit 0).

start_sink() {
  [ -x ./key_sink ] || cc -o key_sink "$GAME_SOURCE/tests/e2e/key_sink.c" -lX11 -lXtst || fail "cannot build key_sink"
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

# Each round of a case is one xdotool process, FOCUS giving the focus: a
# process costs a tenth of a second on a busy machine, and the rounds must
# fit into the run's ten seconds. So must the presses: xdotool's own 12 ms
# after each key event is left out (held 8 ms, released 15 ms as press_args).
presses() {
  local i
  for ((i = 0; i < $2; i++)); do printf '%s ' keydown --delay 0 "$1" sleep 0.008 keyup --delay 0 "$1" sleep 0.015; done
}

# Z pressed and released in the other window while the pointer crosses the
# inactive game: X sends the game a keymap with Z held after the crossing.
case_crossing() {
  local _
  for _ in $(seq 1 10); do
    xdotool "${FOCUS[@]}" "$SINK_WINDOW" mousemove 60 40 keydown z sleep 0.02 \
      mousemove --window "$GAME_WINDOW" 320 240 sleep 0.02 keyup z sleep 0.02 mousemove 60 40 sleep 0.02 \
      "${FOCUS[@]}" "$GAME_WINDOW"
  done
  xdotool mousemove --window "$GAME_WINDOW" 320 240 $(presses z 19)
  SINK_WANT=10
}

# Z pressed in the game, the focus leaves, Z released in the other window,
# the focus comes back: that press counts once.
case_leave_held() {
  local _
  for _ in $(seq 1 10); do
    xdotool keydown z sleep 0.03 "${FOCUS[@]}" "$SINK_WINDOW" keyup z sleep 0.02 "${FOCUS[@]}" "$GAME_WINDOW"
  done
  SINK_WANT=0
}

# Z pressed in the game and held while the focus leaves and comes back: one
# press, not one before leaving and one after.
case_held_through() {
  local _
  for _ in $(seq 1 10); do
    xdotool keydown z sleep 0.03 "${FOCUS[@]}" "$SINK_WINDOW" "${FOCUS[@]}" "$GAME_WINDOW" sleep 0.03 keyup z sleep 0.02
  done
  SINK_WANT=0
}

# Z pressed in the other window and still held as the focus comes back: the
# game reads it as held, once.
case_snapshot() {
  local _
  for _ in $(seq 1 10); do
    xdotool "${FOCUS[@]}" "$SINK_WINDOW" keydown z sleep 0.02 "${FOCUS[@]}" "$GAME_WINDOW" sleep 0.03 keyup z sleep 0.02
  done
  SINK_WANT=10
}

# Z held in the game when another client grabs the keyboard; released and
# pressed three times during the grab, pressed again and still held as the
# grab ends: only the press before the grab counts. The other client types
# the keys itself (XTest), which keeps the rounds quick.
case_grab() {
  local _
  for _ in $(seq 1 10); do
    sink "keys d"
    sink grab
    [ "$SINK_REPLY" = "grab 0" ] || fail "grab: expected key_sink to grab the keyboard, got '$SINK_REPLY'"
    sink "keys ududududd"
    sink ungrab
    sink "keys u"
  done
  SINK_WANT=40
}

# Z held in the game while another client grabs the keyboard, the focus
# leaves for the other client's window and comes back during the grab, the
# grab ends, Z released: one press.
case_grab_bounce() {
  local _
  for _ in $(seq 1 10); do
    sink "keys d"
    sink grab
    [ "$SINK_REPLY" = "grab 0" ] || fail "grab_bounce: expected key_sink to grab the keyboard, got '$SINK_REPLY'"
    xdotool "${FOCUS[@]}" "$SINK_WINDOW" "${FOCUS[@]}" "$GAME_WINDOW"
    sink ungrab
    sink "keys u"
  done
  SINK_WANT=0
}

# Z pressed into another client's grab and still held while the focus
# leaves the game and comes back during the grab; released before the grab
# ends: the press was the grabbing client's, the game counts nothing.
case_grab_presses() {
  local _
  for _ in $(seq 1 10); do
    sink grab
    [ "$SINK_REPLY" = "grab 0" ] || fail "grab_presses: expected key_sink to grab the keyboard, got '$SINK_REPLY'"
    sink "keys d"
    xdotool "${FOCUS[@]}" "$SINK_WINDOW" "${FOCUS[@]}" "$GAME_WINDOW"
    sink "keys u"
    sink ungrab
  done
  SINK_WANT=10
}

# The window destroyed by another client (XDestroyWindow) in the middle of a
# run: a close, exit 0, the run's line written.
case_destroyed() {
  xdotool $(presses z 15) sleep 0.1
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
  xdotool $(presses z 15) sleep 0.1
  kill -HUP "$GAME_PID"
  expect_hang_up_close "hang-up in a run"
}
case_hang_up_result() {
  OUTLASTS_RUN=yes
  xdotool $(presses z 15)
  wait_run_line 1 20 || fail "hang-up on the result: expected the run to end, got: $(cat Log.txt)"
  wait_hiscore 1 5
  kill -HUP "$GAME_PID"
  expect_hang_up_close "hang-up on the result"
}

play_case() {
  local name=$1 want=$2 base best started took
  printf '\0\0\0\0' > HiScore.dat
  SINK_WANT=
  OUTLASTS_RUN=
  sink_presses
  base=$SINK_Z
  start_game "$GAME"
  find_game_window
  xdotool "${FOCUS[@]}" "$GAME_WINDOW" mousemove --window "$GAME_WINDOW" 320 240 ||
    fail "$name: cannot give the game the focus"
  wait_for_screen start_screen 10 || fail "$name: expected the start screen, see the saved shot"
  xdotool keydown x sleep 0.05 keyup x sleep 0.1 || fail "$name: xdotool could not press x"
  started=$(date +%s%N)
  "case_$name"
  took=$((($(date +%s%N) - started) / 1000000))
  [ -n "$OUTLASTS_RUN" ] || [ "$took" -lt 9500 ] ||
    fail "$name: the case took $took ms, too close to the run's ten seconds for its count to mean anything (a busy machine?)"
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
  echo "case $name: $want presses, best $best (played in $took ms)"
}

# The window manager's own focus changes (openbox): Alt+Tab to the other
# window and back, five times, nothing held; then 19 presses.
case_alt_tab() {
  local _
  for _ in $(seq 1 5); do
    xdotool key alt+Tab
    wait_active "$SINK_WINDOW" 5 || fail "alt_tab: expected Alt+Tab to activate the other window, got $(active_window)"
    xdotool key alt+Tab
    wait_active "$GAME_WINDOW" 5 || fail "alt_tab: expected Alt+Tab to activate the game, got $(active_window)"
  done
  xdotool $(presses z 19)
  SINK_WANT=0
}

# Z pressed in the game and held while Alt+Tab goes to the other window and
# back (the manager grabs the keyboard for each), five times: five presses.
# The key may repeat while held, so the other client's count is not checked.
# Each release goes with the next round's press: one xdotool process fewer.
case_alt_tab_held() {
  local _ release=()
  for _ in $(seq 1 5); do
    xdotool "${release[@]}" keydown z sleep 0.03 key alt+Tab
    wait_active "$SINK_WINDOW" 5 || fail "alt_tab_held: expected Alt+Tab to activate the other window, got $(active_window)"
    xdotool key alt+Tab
    wait_active "$GAME_WINDOW" 5 || fail "alt_tab_held: expected Alt+Tab to activate the game, got $(active_window)"
    release=(sleep 0.03 keyup z sleep 0.02)
  done
  xdotool "${release[@]}"
}

# Focus follows the mouse (openbox followMouse): 60 presses, ten each time
# the pointer has moved into the game or into the other window and the focus
# has followed; the 30 made in the game count, the other 30 reach the other
# client. Three rounds take about three seconds: well inside the run on a
# busy machine too.
case_follow_mouse() {
  local _ moves=()
  for _ in $(seq 1 3); do
    moves+=(mousemove --window "$GAME_WINDOW" 320 240 sleep 0.25 $(presses z 10))
    moves+=(mousemove --window "$SINK_WINDOW" 50 50 sleep 0.25 $(presses z 10))
  done
  xdotool "${moves[@]}" mousemove --window "$GAME_WINDOW" 320 240
  wait_active "$GAME_WINDOW" 5 || fail "follow_mouse: expected the focus back in the game"
  SINK_WANT=30
}
