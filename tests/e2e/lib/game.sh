# shellcheck shell=bash
# Sourced after lib/xvfb.sh by the tests that play the game: start it, find
# and focus its window, press keys, watch its screen and its hi-score file.
#   enter_game_workdir         a scratch working directory of its own -> WORKDIR
#   copy_settings              the shipped mashmeter.ini into the current directory
#   start_game BINARY          runs it in the current directory -> GAME_PID
#   start_game_on_start_screen BINARY
#                              start_game, wait_game_window, then the start
#                              screen shown
#   find_game_window           -> GAME_WINDOW (as the desktop left it)
#   wait_game_window           -> GAME_WINDOW (focused)
#   press_args KEY COUNT       xdotool arguments for COUNT presses of KEY
#   capture FILE               the window's client area as an image
#   ink X Y W H [FILE]         brightest value in a box of the image (0: blank)
#   wait_for_screen TEST SECS  captures shot.png until TEST succeeds
#   start_screen               shot.png shows a start screen (TIME 10, COUNT 0)
#   wait_hiscore VALUE SECS    until HiScore.dat holds VALUE
#   wait_game_exit SECS        -> GAME_STATUS
#   close_window WINDOW        WM_DELETE_WINDOW, as a window manager's close box
#   build_xprobe               the XTest probe of bench/perf -> ./xprobe
#   wait_run_line N SECS       the Nth "run: ..." line of Log.txt -> RUN_LINE
#   leave_result               presses x past the pause until a start screen
#   queue_wait_ms PID PID      time two processes' threads have spent ready
#                              to run but waiting for a processor (ms), and
#                              how many times they ran

GAME_TITLE='^mashmeter\.exe$'
GAME_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)

# Runs CMD before what the EXIT trap already does, so the game ends before
# its X server does.
prepend_exit_trap() {
  local first=$1
  eval "set -- $(trap -p EXIT)"
  local old=${3:-}
  # shellcheck disable=SC2064  # both are fixed now, on purpose
  trap "$first${old:+; $old}" EXIT
}

# At the test's end a game still running is asked to end (SIGTERM closes it
# as the close box does) and killed if it has not within five seconds: a
# game that hangs fails its test, it does not hold it until its timeout.
end_game_at_exit() {
  prepend_exit_trap "kill $1 2>/dev/null; for _ in \$(seq 50); do kill -0 $1 2>/dev/null || break; sleep 0.1; done; kill -KILL $1 2>/dev/null; wait $1 2>/dev/null"
}

# A private $XDG_RUNTIME_DIR: nothing of a desktop session running on this
# machine reaches the test's copies (the single-instance lock is kept apart
# by the private network namespace, see lib/in_private_network.sh).
enter_game_workdir() {
  make_workdir
  cd "$WORKDIR" || fail "no working directory"
  mkdir -m 700 run || fail "cannot create a runtime directory"
  export XDG_RUNTIME_DIR=$WORKDIR/run
}

copy_settings() {
  cp "$GAME_SOURCE/resources/mashmeter.ini" . || fail "no settings file to copy"
}

start_game() {
  "$1" > game.out 2>&1 &
  GAME_PID=$!
  end_game_at_exit "$GAME_PID"
}

start_game_on_start_screen() {
  start_game "$1"
  wait_game_window
  wait_for_screen start_screen 10 || fail "expected the start screen, see the saved shot"
}

find_game_window() {
  GAME_WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name "$GAME_TITLE" | head -1)
  [ -n "$GAME_WINDOW" ] || fail "expected the game's window within 20 s, got none; game output: $(cat game.out)"
}

# No window manager runs under Xvfb, so `xdotool windowactivate` has nothing
# to ask; the window is given the input focus directly instead.
wait_game_window() {
  find_game_window
  xdotool windowfocus --sync "$GAME_WINDOW" || fail "cannot focus window $GAME_WINDOW"
}

# One xdotool process sends every press: starting one per key costs tens of
# milliseconds on a busy machine. Each press is held 8 ms, then released
# 15 ms, because X reports a release followed by a press of the same key
# within 2 ms as auto-repeat.
press_args() {
  local i
  for ((i = 0; i < $2; i++)); do printf '%s ' keydown "$1" sleep 0.008 keyup "$1" sleep 0.015; done
}

capture() { import -window "$GAME_WINDOW" "$1" 2>/dev/null; }

ink() { convert "${5:-shot.png}" -crop "$3x$4+$1+$2" +repage -format '%[max]' info: 2>/dev/null || echo 0; }

# The screen is copied to the window within 32 ms of a change; a busy
# machine may take longer, so the screen is polled.
wait_for_screen() {
  local test=$1 tries=$(($2 * 5)) saved
  for ((; tries > 0; tries--)); do
    capture shot.png && "$test" && return 0
    sleep 0.2
  done
  saved=${TMPDIR:-/tmp}/$(basename "$0" .test.sh)-fail.png
  cp shot.png "$saved" 2>/dev/null && echo "screen saved as $saved" >&2
  return 1
}

# With the default settings (white text on black) a field's first digit lies
# in x 100..107 and its second from x 108; TIME is at y 80, COUNT at y 120.
second_digit() { ink 108 "$1" 12 20; }
start_screen() { [ "$(second_digit 80)" != 0 ] && [ "$(second_digit 120)" = 0 ] && [ "$(ink 10 120 50 20)" != 0 ]; }

hiscore_bytes() { od -An -tx1 HiScore.dat 2>/dev/null | tr -d ' \n'; }

# The file is written once a run that beat the best has ended; it holds a
# little-endian 32-bit value.
wait_hiscore() {
  local want tries=$(($2 * 20))
  want=$(printf '%08x' "$1" | sed -E 's/(..)(..)(..)(..)/\4\3\2\1/')
  for ((; tries > 0; tries--)); do
    [ "$(hiscore_bytes)" = "$want" ] && return 0
    sleep 0.05
  done
  fail "expected HiScore.dat to hold $1 (bytes $want) within $2 s, got bytes '$(hiscore_bytes)'"
}

wait_game_exit() {
  local tries=$(($1 * 20))
  for ((; tries > 0; tries--)); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$GAME_PID" 2>/dev/null && fail "expected the game to end within $1 s, it still runs"
  wait "$GAME_PID"
  # shellcheck disable=SC2034  # read by the tests
  GAME_STATUS=$?
}

# Built once per test from tests/kit/wm_close.c.
close_window() {
  [ -x ./wm_close ] || cc -o wm_close "$GAME_SOURCE/tests/kit/wm_close.c" -lX11 ||
    fail "cannot build wm_close"
  ./wm_close "$1" || fail "cannot send WM_DELETE_WINDOW to window $1"
}

# The probe presses keys through XTest on a fixed beat, faster than xdotool
# can, and says how many presses it sent.
build_xprobe() {
  [ -x ./xprobe ] || cc -O2 -o xprobe "$GAME_SOURCE"/bench/perf/{xprobe,xwin,stats}.c -lX11 -lXtst ||
    fail "cannot build xprobe"
}

# The kit adds a line to Log.txt when a run has ended.
wait_run_line() {
  local tries=$(($2 * 20))
  for ((; tries > 0; tries--)); do
    RUN_LINE=$(grep '^run: ' Log.txt 2>/dev/null | sed -n "$1p")
    [ -n "$RUN_LINE" ] && return 0
    sleep 0.05
  done
  return 1
}

# The pause after a run lasts a second, perhaps more on a busy machine, so x
# is pressed again until the next start screen shows.
leave_result() {
  local _
  sleep 1.2
  for _ in $(seq 1 10); do
    xdotool keydown x sleep 0.01 keyup x
    wait_for_screen start_screen 2 && return 0
  done
  return 1
}

# The kernel's scheduling statistics: each thread's schedstat holds its time
# on a processor, its time on a run queue waiting for one (nanoseconds) and
# how many times it ran. A busy machine delays the game's view of a press by
# about one such wait, and never by more than all of them.
queue_wait_ms() {
  cat /proc/"$1"/task/*/schedstat /proc/"$2"/task/*/schedstat 2>/dev/null |
    awk '{ wait += $2; runs += $3 } END { printf "%d %d\n", wait / 1e6, runs }'
}
