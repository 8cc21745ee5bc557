#!/usr/bin/env bash
# An input method running for the desktop, reached through XIM, does not
# swallow Z: the game starts with XMODIFIERS naming it and 1,000 presses at
# 1,000 a second (0.5 ms held) count 1,000, read from the run's line in
# Log.txt and from the best the game saved (100; no HiScore.dat before).
# Once with uim's XIM bridge, once with IBus (in a D-Bus session of its own).
#   $1: the game binary   $2: the source tree
set -u
# IBus talks over D-Bus: the test runs in a session bus of its own.
if [ -z "${KEY_IM_TEST_BUS:-}" ]; then
  KEY_IM_TEST_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
game=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/game.sh"

# play_under IM: the server is up; one run, then the game is closed.
play_under() {
  local im=$1 tries out
  for tries in $(seq 1 100); do
    xprop -root XIM_SERVERS 2>/dev/null | grep -q "@server=$im" && break
    sleep 0.1
  done
  [ "$tries" -lt 100 ] || fail "$im: expected its XIM server on the root window, got none"
  rm -f Log.txt HiScore.dat
  XMODIFIERS=@im=$im start_game "$game"
  wait_game_window
  wait_for_screen start_screen 10 || fail "$im: expected the start screen, see the saved shot"
  xdotool keydown x sleep 0.05 keyup x sleep 0.2 || fail "xdotool could not press x"
  out=$(./xprobe press mashmeter.exe 1000 1000 500) || fail "$im: xprobe could not press keys: $out"
  [[ $out == *sent_z=1000* ]] || fail "$im: expected the probe to send 1000 presses, got '$out'"
  wait_run_line 1 25 || fail "$im: expected a run line in Log.txt, got none; HiScore.dat holds '$(hiscore_bytes)'"
  [[ $RUN_LINE == "run: 1000 presses, score 100,"* ]] ||
    fail "$im: expected 'run: 1000 presses, score 100, ...', got '$RUN_LINE'"
  wait_hiscore 100 5
  close_window "$GAME_WINDOW"
  wait_game_exit 5
  echo "$im: $RUN_LINE"
}

start_xvfb
enter_game_workdir
cp "$GAME_SOURCE/resources/mashmeter.ini" . || fail "no settings file to copy"
build_xprobe

uim-xim > uim.out 2>&1 &
uim=$!
at_exit "kill $uim 2>/dev/null"
play_under uim
kill "$uim"

ibus-daemon --xim --panel=disable --replace > ibus.out 2>&1 &
ibus=$!
at_exit "kill $ibus 2>/dev/null"
play_under ibus

echo "PASS: 1000 presses at 1000/s counted 1000 under uim's XIM and under IBus's"
