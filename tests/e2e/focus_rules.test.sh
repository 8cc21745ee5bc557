#!/usr/bin/env bash
# Only presses made in the game count, whatever the pointer, the focus and
# other clients do; every way out of the game ends it cleanly. Bare Xvfb
# (the focus given with XSetInputFocus), another client's window beside the
# game (tests/e2e/key_sink.c), each case in a fresh game whose HiScore.dat
# holds 0. Each case's count is read from its run line in Log.txt and from
# the best the game saved (count / 10):
#   case           what happens during the run                      count
#   crossing       10 x: Z pressed in the other window, the pointer    19
#                  crosses the inactive game, Z released there,
#                  the pointer leaves, the focus comes back; then 19
#                  presses in the game
#   leave_held     10 x: Z pressed in the game, the focus leaves, Z    10
#                  released in the other window, the focus comes back
#   held_through   10 x: Z held in the game while the focus leaves     10
#                  and comes back
#   snapshot       10 x: Z pressed in the other window and still held  10
#                  as the focus comes back
#   grab           10 x: Z held in the game as the other client grabs  10
#                  the keyboard, pressed 4 times during the grab, held
#                  as the grab ends
#   grab_bounce    10 x: Z held in the game as the other client grabs  10
#                  the keyboard, the focus leaves and comes back
#                  during the grab, the grab ends, Z released
#   grab_presses   10 x: Z pressed into the other client's grab and     0
#                  held while the focus leaves and comes back, released
#                  before the grab ends
#   destroyed      15 presses, then the window destroyed by another    15
#                  client: exit 0, the run line written
#   hang_up_run    15 presses, then SIGHUP: exit 0, close line          15
#   hang_up_result 15 presses, the run ends, SIGHUP on the result      15
#   $1: the game binary   $2: the source tree
set -u
GAME=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/game.sh"
source "$2/tests/e2e/lib/focus_cases.sh"
start_xvfb
enter_game_workdir
copy_settings

FOCUS=(windowfocus --sync)

start_sink
cases=${FOCUS_CASES:-crossing leave_held held_through snapshot grab grab_bounce grab_presses destroyed hang_up_run hang_up_result}
while read -r name want; do
  case " $cases " in *" $name "*) play_case "$name" "$want" ;; esac
done <<'CASES'
crossing 19
leave_held 10
held_through 10
snapshot 10
grab 10
grab_bounce 10
grab_presses 0
destroyed 15
hang_up_run 15
hang_up_result 15
CASES
echo "PASS: $cases"
