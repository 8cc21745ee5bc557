#!/usr/bin/env bash
# The game's window under X: 640 x 480 client area with the caption
# "mashmeter.exe" and the icon, fixed size, placed by the centring rule; a
# second copy ends with -1 and no window; a close from the window manager
# (WM_DELETE_WINDOW, sent by tests/kit/wm_close.c as no window manager runs
# here) ends the game with exit code 0; without a display the game ends
# with -1.
#   $1: the game binary   $2: the source tree
set -u
game=$1
source "$2/tests/e2e/lib/xvfb.sh"
start_xvfb
make_workdir
cd "$WORKDIR" || fail "no working directory"
# A runtime directory of this test's own.
export XDG_RUNTIME_DIR=$WORKDIR
cp "$2/resources/mashmeter.ini" . || fail "no settings file to copy"
cc -o wm_close "$2/tests/kit/wm_close.c" -lX11 || fail "cannot build wm_close"

"$game" > game.out 2>&1 &
game_pid=$!
eval "set -- $(trap -p EXIT)"
old_trap=${3:-}
trap "kill $game_pid 2>/dev/null; wait $game_pid 2>/dev/null; $old_trap" EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^mashmeter\.exe$' | head -1)
[ -n "$window" ] || fail "no window appeared; game output: $(cat game.out)"

info=$(xwininfo -id "$window")
field() { echo "$info" | sed -n "s/^ *$1: *//p"; }
[ "$(field Width)x$(field Height)" = "640x480" ] ||
  fail "expected a 640x480 client area, got $(field Width)x$(field Height)"
# No window manager: no frame, so the client area is centred on 1024 x 768.
[ "$(field 'Absolute upper-left X'),$(field 'Absolute upper-left Y')" = "192,144" ] ||
  fail "expected the window at 192,144, got $(field 'Absolute upper-left X'),$(field 'Absolute upper-left Y')"
props=$(xprop -id "$window" WM_NAME WM_NORMAL_HINTS _NET_WM_ICON)
echo "$props" | grep -q 'WM_NAME(STRING) = "mashmeter.exe"' || fail "expected the caption mashmeter.exe, got: $props"
echo "$props" | grep -q 'minimum size: 640 by 480' && echo "$props" | grep -q 'maximum size: 640 by 480' ||
  fail "expected a fixed size of 640 by 480 in the size hints, got: $props"
echo "$props" | grep -q 'Icon (48 x 48)' || fail "expected a 48 x 48 icon, got: $(echo "$props" | head -5)"

# A second copy ends at once with -1 and leaves the first alone.
timeout 10 "$game" > second.out 2>&1
second=$?
[ "$second" = 255 ] || fail "expected the second copy to exit with -1 (255), got $second"
count=$(xdotool search --onlyvisible --name '^mashmeter\.exe$' | wc -l)
[ "$count" = 1 ] || fail "expected one window while the second copy was refused, got $count"
kill -0 $game_pid 2>/dev/null || fail "expected the first copy still running"

# The window manager's close ends the game (on its start screen: about a
# second later, after the pause that follows a run).
./wm_close "$window" || fail "cannot send WM_DELETE_WINDOW"
for _ in $(seq 1 50); do
  kill -0 $game_pid 2>/dev/null || break
  sleep 0.1
done
kill -0 $game_pid 2>/dev/null && fail "expected the game to end within 5 s of the close"
wait $game_pid
status=$?
[ "$status" = 0 ] || fail "expected exit code 0 after the close, got $status; output: $(cat game.out)"
grep -q 'video driver x11' Log.txt || fail "expected Log.txt to name the video driver, got: $(cat Log.txt)"
grep -q 'another copy' Log.txt || fail "expected Log.txt to note the refused copy, got: $(cat Log.txt)"

# Without a display the game does not start in an invisible window.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$game" > nodisplay.out 2>&1
status=$?
[ "$status" = 255 ] || fail "expected exit code -1 (255) without a display, got $status"
grep -q 'no display' Log.txt || fail "expected Log.txt to say no display was reached, got: $(cat Log.txt)"

echo "PASS: window $window 640x480 at 192,144; second copy refused; closed with exit 0; no start without a display"
