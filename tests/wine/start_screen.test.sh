#!/usr/bin/env bash
# The start screen of the Windows build under Wine against the Linux build's,
# pixel for pixel: one X server, one settings file, no HiScore.dat, and the
# same face file (IPAGothic) drawn by the same FreeType renderer. Both
# pictures are kept in BUILD/screens/ (and the difference, when there is one).
#   $1: mashmeter.exe   $2: the source tree   $3: the build folder
#   MASHMETER_LINUX_GAME: the Linux game (default: the source tree's build/)
set -u
game=$(realpath "$1")
src=$(realpath "$2")
build=$(realpath "$3")
linux_game=${MASHMETER_LINUX_GAME:-$src/build/app/mashmeter}
source "$src/tests/e2e/lib/xvfb.sh"
source "$src/tests/e2e/lib/game.sh"
source "$src/tests/wine/lib.sh"
[ -x "$linux_game" ] || fail "expected the Linux game at $linux_game (bash scripts/test.sh builds it)"
shots=$build/screens
mkdir -p "$shots" || fail "cannot create $shots"
rm -f "$shots"/*.png
start_xvfb
enter_game_workdir
wine_prefix "$build"

# shot SYSTEM COMMAND...: the start screen of one build, in a folder of its own.
shot() {
  local system=$1
  shift
  mkdir "$WORKDIR/$system" || fail "no folder for the $system build"
  cd "$WORKDIR/$system" || fail "no folder for the $system build"
  cp "$src/resources/mashmeter.ini" . || fail "no settings file to copy"
  "$@" >game.out 2>&1 &
  GAME_PID=$!
  prepend_exit_trap "kill $GAME_PID 2>/dev/null"
  wait_game_window
  wait_for_screen start_screen 20 || fail "expected the $system build's start screen, see the saved shot"
  sleep 0.5
  capture shot.png
  convert shot.png -strip "$shots/$system-start.png" || fail "cannot save the $system picture"
  close_window "$GAME_WINDOW"
  wait_game_exit 20
  [ "$GAME_STATUS" = 0 ] || fail "expected the $system build to end with 0, got $GAME_STATUS"
}

shot windows wine "$game"
shot linux "$linux_game"

size=$(identify -format '%wx%h' "$shots/windows-start.png")
[ "$size" = 640x480 ] || fail "expected a 640x480 picture of the Windows build, got $size"
differ=$(compare -metric AE "$shots/linux-start.png" "$shots/windows-start.png" "$shots/difference.png" 2>&1)
[ "$differ" = 0 ] || fail "expected the two start screens equal, $differ pixels differ (see $shots)"
rm -f "$shots/difference.png"
echo "PASS: the start screens are equal pixel for pixel ($shots/linux-start.png, $shots/windows-start.png)"
