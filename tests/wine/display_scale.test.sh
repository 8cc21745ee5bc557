#!/usr/bin/env bash
# The Windows game at two display scales under Wine (its LogPixels, 96 being
# 100 %), on a 1920 x 1200 screen:
#   1. at 150 % (144) the client area is 640 x 480: one to one;
#   2. at 200 % (192) it is 1280 x 960, every game pixel a solid 2 x 2 block,
#      and the picture, one pixel taken from each block, equals the one at
#      150 % pixel for pixel.
#   $1: mashmeter.exe   $2: the source tree   $3: the build folder
set -u
game=$(realpath "$1")
src=$(realpath "$2")
build=$(realpath "$3")
source "$src/tests/e2e/lib/xvfb.sh"
source "$src/tests/e2e/lib/game.sh"
source "$src/tests/wine/lib.sh"
start_xvfb 24 1920x1200
enter_game_workdir
wine_prefix "$build"
cp "$src/resources/mashmeter.ini" . || fail "no settings file to copy"

differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# show_start_screen DPI: the game's start screen at that scale -> start-DPI.png
show_start_screen() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
    fail "cannot set LogPixels to $1"
  wineserver -w
  start_wine_game "$game"
  find_game_window
  # The start screen is drawn once the window is up; its look is checked
  # below, at the game's own scale.
  sleep 3
  capture "start-$1.png" || fail "cannot capture the window at $1 dpi"
  size=$(identify -format '%wx%h' "start-$1.png")
  alt_f4 "$GAME_WINDOW"
  wait_wine_exit 20
  timeout 30 wineserver -w
}

show_start_screen 144
[ "$size" = 640x480 ] || fail "expected a 640x480 client area at 150 %, got $size; Log.txt: $(cat Log.txt)"
show_start_screen 192
[ "$size" = 1280x960 ] || fail "expected a 1280x960 client area at 200 %, got $size; Log.txt: $(cat Log.txt)"
grep -q 'each game pixel shown as 2x2 window pixels' Log.txt ||
  fail "expected the scale in Log.txt, got: $(cat Log.txt)"
# Solid blocks: one pixel of each block, widened again, gives the same picture.
convert start-192.png -sample 50% one-per-block.png
convert one-per-block.png -sample 200% blocks-again.png
[ "$(differing start-192.png blocks-again.png)" = 0 ] ||
  fail "expected every game pixel as a solid 2x2 block at 200 %, see $WORKDIR/start-192.png"
[ "$(differing one-per-block.png start-144.png)" = 0 ] ||
  fail "expected the same game pixels at 200 % as at 150 %, see $WORKDIR/one-per-block.png and start-144.png"
[ "$(convert start-144.png -format '%[max]' info:)" != 0 ] || fail "expected a start screen with text, got a blank window"

echo "PASS: one to one at 150 %, each game pixel a solid 2x2 block at 200 %, the same picture"
