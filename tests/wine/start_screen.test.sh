#!/usr/bin/env bash
# The start screen of the Windows build under Wine against the Linux build's,
# pixel for pixel, in prefixes that see only the fonts each case gives them:
#   mapped       IPAGothic, with the built-in face's names mapped onto it
#   collection   IPAGothic as the second face of a font collection, the way
#                Windows ships its Japanese faces, mapped the same way
#   latin-cjk    a Latin face and a CJK face without Latin letters (Droid Sans
#                Fallback, which GDI hands out for the Japanese names): it is
#                refused, and the IPAGothic shipped beside the game is taken
#   no-japanese  a Latin face alone: the shipped IPAGothic again
# Each is drawn by one FreeType from one face, so each must equal the Linux
# screen; equal to that screen, it has no box glyph. The log must name the
# face taken. The pictures are kept in BUILD/screens/ (and a difference,
# when there is one).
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
[ -f "$(dirname "$game")/ipag.ttf" ] || fail "expected IPAGothic shipped beside $game"
shots=$build/screens
mkdir -p "$shots" || fail "cannot create $shots"
rm -f "$shots"/*.png
# The machine's font files, found before the prefix hides them.
installed() { fc-match -f '%{file}' "$1"; }
ipagothic=$(installed 'IPAGothic:lang=ja')
dejavu=$(installed 'DejaVu Sans')
droid=$(installed 'Droid Sans Fallback')
case "$droid" in *DroidSansFallback*) ;; *) fail "expected fonts-droid-fallback installed, fc-match gave $droid" ;; esac
start_xvfb
enter_game_workdir
wine_prefix "$build"


# shot CASE COMMAND...: the start screen of one build, in a folder of its own.
shot() {
  local name=$1
  shift
  mkdir "$WORKDIR/$name" || fail "no folder for the $name case"
  cd "$WORKDIR/$name" || fail "no folder for the $name case"
  cp "$src/resources/mashmeter.ini" . || fail "no settings file to copy"
  "$@" >game.out 2>&1 &
  GAME_PID=$!
  prepend_exit_trap "kill $GAME_PID 2>/dev/null"
  wait_game_window
  wait_for_screen start_screen 20 || fail "expected the $name start screen, see the saved shot"
  sleep 0.5
  capture shot.png
  convert shot.png -strip "$shots/$name-start.png" || fail "cannot save the $name picture"
  close_window "$GAME_WINDOW"
  wait_game_exit 20
  [ "$GAME_STATUS" = 0 ] || fail "expected the $name case to end with 0, got $GAME_STATUS"
}

# taken CASE PATTERN: the log's face line for the case matches the pattern,
# and the log does not say that some character has no glyph.
taken() {
  local log=$WORKDIR/$1/Log.txt
  grep -a 'font: ' "$log" | grep -av 'refused' | head -1 | grep -qa -- "$2" ||
    fail "expected the $1 case to take $2, log: $(grep -a font: "$log")"
  if grep -qa 'no face has a glyph' "$log"; then fail "expected a face for every character, log: $(grep -a font: "$log")"; fi
}

# The Linux game sees the machine's fonts.
shot linux env -u FONTCONFIG_FILE "$linux_game"

give_fonts "$dejavu" "$droid"
shot windows-latin-cjk wine "$game"
taken windows-latin-cjk 'IPAGothic, .*ipag.ttf (face 0)'
grep -qa 'refused Droid Sans Fallback.*U+0030' "$WORKDIR/windows-latin-cjk/Log.txt" ||
  fail "expected Droid Sans Fallback refused for its missing digits, log: $(grep -a font: "$WORKDIR/windows-latin-cjk/Log.txt")"

take_fonts
give_fonts "$dejavu"
shot windows-no-japanese wine "$game"
taken windows-no-japanese 'IPAGothic, .*ipag.ttf (face 0)'

take_fonts
give_fonts "$ipagothic"
map_builtin_face IPAGothic
shot windows-mapped wine "$game"
taken windows-mapped 'IPAGothic, GDI face'

take_fonts
python3 "$src/tests/wine/make_collection.py" "$WORKDIR/fonts/faces/gothic-pair.ttc" "$dejavu" "$ipagothic" ||
  fail "cannot make the font collection"
restart_wine
shot windows-collection wine "$game"
taken windows-collection 'IPAGothic, GDI face .*(face 1)'

for name in windows-latin-cjk windows-no-japanese windows-mapped windows-collection; do
  size=$(identify -format '%wx%h' "$shots/$name-start.png")
  [ "$size" = 640x480 ] || fail "expected a 640x480 picture of the $name case, got $size"
  differ=$(compare -metric AE "$shots/linux-start.png" "$shots/$name-start.png" "$shots/$name-difference.png" 2>&1)
  [ "$differ" = 0 ] || fail "expected the $name start screen equal to linux-start.png, $differ pixels differ (see $shots)"
  rm -f "$shots/$name-difference.png"
done
echo "PASS: the start screens of the four font sets equal the Linux one pixel for pixel ($shots)"
