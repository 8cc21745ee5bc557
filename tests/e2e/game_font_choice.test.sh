#!/usr/bin/env bash
# The game hands its screen's texts to the kit's font: a face named in the
# settings that has no Japanese characters (DejaVu Sans) is passed over for
# one that draws the whole screen, and Log.txt says which character it lacks.
#   $1: the game binary   $2: the source tree
set -u
game=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/game.sh"
start_xvfb
enter_game_workdir
printf '%s\r\n' "AntiAlias=false" "FontBold=false" "FontName=DejaVu Sans" "FontSize=16" "AntiAliasType=0" \
  "TextCol=FFFFFF" "BackCol=000000" > mashmeter.ini

start_game_on_start_screen "$game"
grep -q 'font: refused DejaVu Sans, .*: it has no glyph for U+' Log.txt ||
  fail "expected Log.txt to say DejaVu Sans was refused for a character it lacks, got: $(cat Log.txt)"
taken=$(grep -m1 -o 'font: [^,]*, [^ ]* (face [0-9]*), type' Log.txt)
[ -n "$taken" ] || fail "expected Log.txt to name the face taken, got: $(cat Log.txt)"
case $taken in
  *DejaVu*) fail "expected a face other than DejaVu Sans, got: $taken" ;;
esac
echo "PASS: DejaVu Sans refused for a character it lacks; ${taken% type} drew the start screen"
