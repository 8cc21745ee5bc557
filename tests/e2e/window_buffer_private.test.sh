#!/usr/bin/env bash
# The window's pixels go to the X server through a shared-memory segment; it
# is the player's alone (mode 0600), not one that any local user can attach
# and read the game's screen from. The X server has it attached, and the
# start screen shows through it.
#   $1: the game binary   $2: the source tree
set -u
game=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/game.sh"
start_xvfb
enter_game_workdir
copy_settings

start_game_on_start_screen "$game"

# /proc/sysvipc/shm: key shmid perms size cpid lpid nattch ... (perms in
# octal, with 1000 added once the segment is marked for removal).
segments=$(awk -v pid="$GAME_PID" 'NR > 1 && $5 == pid { print $3 ":" $7 }' /proc/sysvipc/shm)
[ -n "$segments" ] || fail "expected the game to have made a shared-memory segment for its window, got none"
for segment in $segments; do
  mode=${segment%:*} attached=${segment#*:}
  [ "${mode: -3}" = 600 ] || fail "expected the window's segment at mode 600, got $mode"
  [ "$attached" -ge 2 ] || fail "expected the X server attached to the segment, got $attached attachments"
done

close_window "$GAME_WINDOW"
wait_game_exit 5
[ "$GAME_STATUS" = 0 ] || fail "expected exit code 0, got $GAME_STATUS"
echo "PASS: the window's shared memory ($segments) is the player's alone and attached by the X server"
