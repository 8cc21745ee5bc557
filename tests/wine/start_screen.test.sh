#!/usr/bin/env bash
# The start screen of the Windows build under Wine against the Linux build's,
# pixel for pixel: one X server, one settings file, no HiScore.dat, and the
# same face (IPAGothic) drawn by the same FreeType renderer. The Windows build
# draws it twice: from IPAGothic's own file, and from a font collection that
# holds it as its second face, the way Windows ships its Japanese faces. The
# pictures are kept in BUILD/screens/ (and a difference, when there is one).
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

# Wine sees no system font but its own and the collection in the prefix.
ipagothic=$(fc-match -f '%{file}' 'IPAGothic:lang=ja')
python3 "$src/tests/wine/make_collection.py" "$WINEPREFIX/drive_c/windows/Fonts/gothic-pair.ttc" \
  "$(fc-match -f '%{file}' 'DejaVu Sans')" "$ipagothic" || fail "cannot make the font collection"
mkdir "$WORKDIR/fontconfig" || fail "no folder for the font configuration"
printf '<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
  "$WORKDIR/fontconfig" "$WORKDIR/fontconfig" >"$WORKDIR/fontconfig/fonts.conf"
wineserver -k
wineserver -w
FONTCONFIG_FILE=$WORKDIR/fontconfig/fonts.conf shot windows-collection wine "$game"
grep -q '(face 1)' "$WORKDIR/windows-collection/Log.txt" ||
  fail "expected the second face of the collection, log: $(grep font: "$WORKDIR/windows-collection/Log.txt")"

for system in windows windows-collection; do
  size=$(identify -format '%wx%h' "$shots/$system-start.png")
  [ "$size" = 640x480 ] || fail "expected a 640x480 picture of the $system build, got $size"
  differ=$(compare -metric AE "$shots/linux-start.png" "$shots/$system-start.png" "$shots/$system-difference.png" 2>&1)
  [ "$differ" = 0 ] || fail "expected the $system start screen equal to linux-start.png, $differ pixels differ (see $shots)"
  rm -f "$shots/$system-difference.png"
done
echo "PASS: the start screens are equal pixel for pixel ($shots: linux-start.png, windows-start.png," \
     "windows-collection-start.png)"
