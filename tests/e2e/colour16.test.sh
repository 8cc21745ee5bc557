#!/usr/bin/env bash
# On a 16-bit display colour numbers are read as 5-6-5: BackCol F800 shows
# red and TextCol FFFF white. The start screen is captured from the X server
# and checked at a pixel away from the text and along the instruction line.
#   $1: the game binary   $2: the source tree
set -u
game=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
start_xvfb 16
make_workdir
cd "$WORKDIR" || fail "no working directory"
# A runtime directory of its own.
mkdir -m 700 runtime && export XDG_RUNTIME_DIR=$WORKDIR/runtime

printf '%s\r\n' "AntiAlias=false" "FontBold=false" "FontName=" "FontSize=16" "AntiAliasType=0" \
  "TextCol=FFFF" "BackCol=F800" > mashmeter.ini

"$game" > game.out 2>&1 &
game_pid=$!
# Stop the game first when the test's shell exits, then what the library set up.
eval "$(trap -p EXIT | sed "s/^trap -- '/trap -- 'kill \$game_pid 2>\/dev\/null; wait \$game_pid 2>\/dev\/null; /")"

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^mashmeter\.exe$' | head -1)
[ -n "$window" ] || fail "no window appeared; game output: $(cat game.out); Log.txt: $(cat Log.txt 2>/dev/null)"

# ImageMagick widens a 5-bit 0 read from a 16-bit visual to 8, so each
# channel is compared within 8 of the expected value.
rgb_at() { convert shot.png -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'; }
is_red() { [ $# -eq 3 ] && [ "$1" -ge 247 ] && [ "$2" -le 8 ] && [ "$3" -le 8 ]; }
# The first frame reaches the window within 32 ms of being drawn; allow more.
background=""
for _ in $(seq 1 40); do
  sleep 0.1
  import -window "$window" shot.png 2>/dev/null || continue
  background=$(rgb_at 600 400)
  is_red $background && break
done
is_red $background || { cp shot.png "${TMPDIR:-/tmp}/colour16-fail.png" 2>/dev/null
  fail "expected BackCol F800 as red (255, 0, 0) at (600, 400) on a 16-bit display, got ($background)" \
       "(screenshot: ${TMPDIR:-/tmp}/colour16-fail.png)"; }

# The instruction line at (0, 0) is drawn in TextCol FFFF: white pixels in its rows.
white=$(convert shot.png -crop 640x20+0+0 -depth 8 txt:- | grep -c '(2[45][0-9],25[0-5],2[45][0-9])')
[ "$white" -gt 50 ] || { cp shot.png "${TMPDIR:-/tmp}/colour16-fail.png" 2>/dev/null
  fail "expected white text (TextCol FFFF) along the top line, got $white white pixels"; }

echo "PASS: background ($background), $white white text pixels"
