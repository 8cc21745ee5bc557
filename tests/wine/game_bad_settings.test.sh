#!/usr/bin/env bash
# The Windows game under Wine without mashmeter.ini: it ends with -1 (255)
# and leaves no window; its log says why.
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

timeout 60 wine "$game" >game.out 2>&1
status=$?
[ "$status" = 255 ] || fail "expected exit code -1 (255) without a settings file, got $status; output: $(cat game.out)"
windows=$(xdotool search --onlyvisible --name "$GAME_TITLE" 2>/dev/null | wc -l)
[ "$windows" = 0 ] || fail "expected no game window left, got $windows"
[ -s Log.txt ] || fail "expected Log.txt written"
[ -e HiScore.dat ] && fail "expected no HiScore.dat"

echo "PASS: no settings file: exit -1, no window left"
