#!/usr/bin/env bash
# shellcheck disable=SC2046  # xdotool takes the presses as separate words
# The Windows game under Wine, played with the keyboard through XTest:
#   1. x starts the run (not counted), 200 presses of Z follow: HiScore.dat
#      holds 20. A second copy started meanwhile ends with -1 and the first
#      runs on.
#   2. WM_DELETE_WINDOW, as a window manager's close box sends it, ends the
#      game with exit code 0.
#   3. Started again, the game shows the best of 20; Alt+F4 ends it with 0.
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

start_wine_game "$game"
wait_game_window
wait_for_screen start_screen 20 || fail "expected the start screen (TIME 10, COUNT 0), see the saved shot"

xdotool $(press_args x 1) $(press_args z 200) || fail "xdotool could not press keys"
timeout 60 wine "$game" >second.out 2>&1
second=$?
[ "$second" = 255 ] || fail "expected a second copy to exit with -1 (255), got $second; its output: $(cat second.out)"
kill -0 "$GAME_PID" 2>/dev/null || fail "expected the first copy to run on after the second was refused"
count=$(xdotool search --onlyvisible --name "$GAME_TITLE" | wc -l)
[ "$count" = 1 ] || fail "expected one game window after the refused copy, got $count"
wait_hiscore 20 30
wait_run_line 1 5 || fail "expected a run line in Log.txt, got: $(cat Log.txt)"
[[ $RUN_LINE == "run: 200 presses, score 20, "* ]] || fail "expected the run to count 200 presses, got: $RUN_LINE"
# The same run in History.csv, appended through Win32: 200 press times.
[ "$(head -n 1 History.csv)" = "when,presses,score,best_before,passes,cut_short,press_ms" ] ||
  fail "expected History.csv's header, got '$(head -n 1 History.csv 2>&1)'"
IFS=, read -r -a history_fields <<<"$(sed -n 2p History.csv)"
[ "${history_fields[1]},${history_fields[2]},${history_fields[3]},${history_fields[5]}" = "200,20,5,no" ] ||
  fail "expected 200,20,5,no in History.csv's line, got '$(sed -n 2p History.csv | cut -c1-100)'"
[ "$(wc -w <<<"${history_fields[6]}")" = 200 ] || fail "expected 200 press times in History.csv"
grep -q 'another copy' Log.txt || fail "expected the refusal in Log.txt, got: $(cat Log.txt)"

close_window "$GAME_WINDOW"
wait_wine_exit 20
[ "$GAME_STATUS" = 0 ] || fail "expected exit code 0 after WM_DELETE_WINDOW, got $GAME_STATUS; output: $(cat game.out)"

start_wine_game "$game"
wait_game_window
wait_for_screen start_screen 20 || fail "expected the start screen of the second start, see the saved shot"
alt_f4 "$GAME_WINDOW"
wait_wine_exit 20
[ "$GAME_STATUS" = 0 ] || fail "expected exit code 0 after Alt+F4, got $GAME_STATUS; output: $(cat game.out)"
[ "$(hiscore_bytes)" = 14000000 ] || fail "expected HiScore.dat to keep 20, got bytes $(hiscore_bytes)"

echo "PASS: 200 presses saved 20, second copy refused, closed with WM_DELETE_WINDOW and Alt+F4, exit 0"
