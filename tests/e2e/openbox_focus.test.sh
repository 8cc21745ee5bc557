#!/usr/bin/env bash
# What counts as a press under a real window manager, openbox: the cases of
# focus_rules.test.sh where openbox gives the focus (_NET_ACTIVE_WINDOW), and
# the manager's own focus changes. Each case in a fresh game whose
# HiScore.dat holds 0; its count is read from its run line in Log.txt and
# from the best the game saved (count / 10):
#   case           what happens during the run                      count
#   crossing       as in focus_rules.test.sh                          19
#   leave_held     as in focus_rules.test.sh                          10
#   held_through   as in focus_rules.test.sh                          10
#   snapshot       as in focus_rules.test.sh                          10
#   grab           as in focus_rules.test.sh                          10
#   alt_tab        Alt+Tab away and back 5 times, nothing held; then  19
#                  19 presses
#   alt_tab_held   5 x: Z pressed in the game and held while Alt+Tab    5
#                  goes to the other window and back, then released
#   destroyed      15 presses, then the window destroyed by another    15
#                  client, openbox managing it: exit 0, the run line
#   follow_mouse   openbox set to followMouse: 60 presses, 10 at a     30
#                  time, the pointer moved into the game or the other
#                  window between them; 30 made in the game
#   $1: the game binary   $2: the source tree
set -u
GAME=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/openbox.sh"
source "$2/tests/e2e/lib/game.sh"
source "$2/tests/e2e/lib/focus_cases.sh"
start_xvfb
enter_game_workdir
copy_settings
cp /etc/xdg/openbox/rc.xml rc.xml || fail "no openbox settings to copy"
start_openbox "$WORKDIR/rc.xml"

# Through the window manager (_NET_ACTIVE_WINDOW); --sync waits until it
# names the window active.
FOCUS=(windowactivate --sync)

start_sink
cases=${FOCUS_CASES:-crossing leave_held held_through snapshot grab alt_tab alt_tab_held destroyed follow_mouse}
while read -r name want; do
  case " $cases " in *" $name "*) ;; *) continue ;; esac
  if [ "$name" = follow_mouse ]; then
    sed -i 's#<followMouse>no</followMouse>#<followMouse>yes</followMouse>#; s#<focusDelay>200</focusDelay>#<focusDelay>0</focusDelay>#' rc.xml
    grep -q '<followMouse>yes</followMouse>' rc.xml || fail "cannot set followMouse in openbox's settings"
    openbox --reconfigure || fail "openbox could not read its settings again"
    sleep 0.5
  fi
  play_case "$name" "$want"
done <<'CASES'
crossing 19
leave_held 10
held_through 10
snapshot 10
grab 10
alt_tab 19
alt_tab_held 5
destroyed 15
follow_mouse 30
CASES
echo "PASS: $cases"
