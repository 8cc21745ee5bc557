#!/usr/bin/env bash
# The X server goes away while the game runs (the session ends, the server
# crashes). Xlib ends the program with its own message and exit code 1; the
# thread that watches the X connection must not turn that into an abort.
#   $1: the game binary   $2: the source tree
set -u
game=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/game.sh"
start_xvfb
enter_game_workdir
copy_settings

start_game_on_start_screen "$game"

kill "$XVFB_PID"
wait_game_exit 10
grep -q 'terminate called' game.out && fail "expected no abort when the X server goes, got: $(cat game.out)"
[ "$GAME_STATUS" = 1 ] || fail "expected Xlib's exit code 1 when the X server goes, got $GAME_STATUS: $(cat game.out)"
echo "PASS: the X server went away; the game ended with 1 and no abort"
