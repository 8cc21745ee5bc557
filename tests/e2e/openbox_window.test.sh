#!/usr/bin/env bash
# shellcheck disable=SC2046  # xdotool takes the presses as separate words
# The game under a real window manager (openbox, default settings):
#   1. the window is framed, active at start, 640 x 480 inside its frame,
#      placed by the centring rule with the frame, and Log.txt says where
#      the client area really is; its icon has transparent corners;
#   2. an xterm dragged across the inactive game leaves no trace: the game's
#      pixels read back equal those before;
#   3. a refused second copy ends with -1 without a window and brings the
#      running copy's window to the front;
#   4. minimised in the middle of a run and restored, the game keeps its
#      count: 20 presses before, 43 after make 63 and a best of 6;
#   5. the close box, and in a second game Alt+F4, end the game with 0
#      through the window manager.
#   $1: the game binary   $2: the source tree
set -u
game=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/openbox.sh"
source "$2/tests/e2e/lib/game.sh"
start_xvfb
start_openbox
enter_game_workdir
copy_settings

start_game "$game"
find_game_window
wait_active "$GAME_WINDOW" 10 || fail "expected the game's window $GAME_WINDOW active at start, got $(active_window)"

# 1. Frame, size, place.
read -r left right top bottom <<<"$(frame_extents "$GAME_WINDOW")"
[ "${top:-0}" -gt 0 ] || fail "expected a frame with a caption around the window, got extents '$left $right $top $bottom'"
frame=$(frame_of "$GAME_WINDOW") || fail "expected the window inside a frame window"
read -r frame_x frame_y frame_w frame_h <<<"$frame"
info=$(xwininfo -id "$GAME_WINDOW")
field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
x=$(field 'Absolute upper-left X')
y=$(field 'Absolute upper-left Y')
[ "$(field Width)x$(field Height)" = 640x480 ] || fail "expected a 640x480 client area, got $(field Width)x$(field Height)"
[ "$frame_w x $frame_h" = "$((640 + left + right)) x $((480 + top + bottom))" ] ||
  fail "expected a frame of $((640 + left + right)) x $((480 + top + bottom)), got $frame_w x $frame_h"
want_x=$(((1024 - frame_w) / 2))
want_y=$(((768 - frame_h) / 2))
[ "$x,$y" = "$want_x,$want_y" ] || fail "expected the client area at $want_x,$want_y (outer ${frame_w}x$frame_h), got $x,$y"
grep -q "^client area 640x480 at $x,$y\$" Log.txt || fail "expected Log.txt to say the client area is at $x,$y, got: $(cat Log.txt)"
corner=$(xprop -id "$GAME_WINDOW" -f _NET_WM_ICON 32x ' $0+\n' _NET_WM_ICON | tr ',' '\n' | sed -n '1,3p' | tr -d ' \t' | tr '\n' ' ')
[ "$corner" = "_NET_WM_ICON(CARDINAL)0x30 0x30 0x0 " ] ||
  fail "expected a 48 x 48 icon whose corner pixel is transparent, got: $corner"

wait_for_screen start_screen 10 || fail "expected the start screen (TIME 10, COUNT 0), see the saved shot"
cp shot.png before.png

# 2. An xterm dragged across the inactive game, then put aside.
xterm -geometry 60x20+0+0 >/dev/null 2>&1 &
xterm_pid=$!
prepend_exit_trap "kill $xterm_pid 2>/dev/null"
xterm_window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$xterm_pid" | head -1)
[ -n "$xterm_window" ] || fail "expected an xterm window"
wait_active "$xterm_window" 10 || fail "expected the new xterm active, got $(active_window)"
for step in $(seq 0 8); do
  xdotool windowmove "$xterm_window" $((100 + step * 60)) $((100 + step * 30))
  sleep 0.05
done
xdotool windowmove "$xterm_window" 0 650
sleep 0.5
[ "$(active_window)" = "$xterm_window" ] || fail "expected the xterm still active, got $(active_window)"
capture after.png
diff=$(compare -metric AE before.png after.png null: 2>&1)
[ "$diff" = 0 ] || {
  cp after.png "${TMPDIR:-/tmp}/openbox_window-trace.png"
  fail "expected the inactive game's pixels unchanged after the xterm passed, got $diff differing (saved openbox_window-trace.png)"
}

# 3. A refused second copy brings the running one to the front.
timeout 10 "$game" > second.out 2>&1
second=$?
[ "$second" = 255 ] || fail "expected the second copy to exit with -1 (255), got $second; its output: $(cat second.out)"
count=$(xdotool search --onlyvisible --name "$GAME_TITLE" | wc -l)
[ "$count" = 1 ] || fail "expected one game window after the refused copy, got $count"
wait_active "$GAME_WINDOW" 5 ||
  fail "expected the refused copy to make the game's window active, got $(active_window); log: $(tail -1 Log.txt)"

# 4. Minimised in the middle of a run, then restored.
xdotool $(press_args x 1) $(press_args z 20) || fail "xdotool could not press keys"
sleep 0.3
capture counted.png
xdotool windowminimize --sync "$GAME_WINDOW" || fail "cannot minimise the game's window"
sleep 1
xdotool windowactivate --sync "$GAME_WINDOW" 2>/dev/null
wait_active "$GAME_WINDOW" 5 || fail "expected the restored game's window active, got $(active_window)"
sleep 0.3
capture restored.png
convert counted.png -crop 60x20+90+120 +repage count-before.png
convert restored.png -crop 60x20+90+120 +repage count-after.png
[ "$(ink 0 0 60 20 count-before.png)" != 0 ] || fail "expected a count drawn before the minimise, see counted.png"
diff=$(compare -metric AE count-before.png count-after.png null: 2>&1)
[ "$diff" = 0 ] || fail "expected COUNT as before the minimise (20), got $diff differing pixels in its field"
xdotool $(press_args z 43) || fail "xdotool could not press keys"
wait_hiscore 6 20
wait_run_line 1 5 || fail "expected a run line in Log.txt, got: $(cat Log.txt)"
[[ $RUN_LINE == "run: 63 presses, score 6, "* ]] || fail "expected 20 + 43 presses counted, got: $RUN_LINE"

# 5. The close box: openbox's button at the right of the caption.
read -r frame_x frame_y frame_w frame_h <<<"$(frame_of "$GAME_WINDOW")"
xdotool mousemove $((frame_x + frame_w - 11)) $((frame_y + top / 2)) sleep 0.1 mousedown 1 sleep 0.1 mouseup 1
wait_game_exit 5
[ "$GAME_STATUS" = 0 ] || fail "expected exit code 0 after the close box, got $GAME_STATUS; output: $(cat game.out)"
grep -q '^the window was closed' Log.txt || fail "expected Log.txt to note the window's close, got: $(tail -3 Log.txt)"

# Alt+F4 is the window manager's: it closes the window, the game never sees the key.
start_game "$game"
find_game_window
wait_active "$GAME_WINDOW" 10 || fail "expected the second game's window active at start, got $(active_window)"
wait_for_screen start_screen 10 || fail "expected the second game's start screen, see the saved shot"
xdotool key alt+F4
wait_game_exit 5
[ "$GAME_STATUS" = 0 ] || fail "expected exit code 0 after Alt+F4, got $GAME_STATUS; output: $(cat game.out)"
grep -q '^the window was closed' Log.txt || fail "expected the window manager to close the window on Alt+F4, got: $(tail -3 Log.txt)"

echo "PASS: framed ($left $right $top $bottom) at $x,$y, active; no trace of an xterm; refused copy raised the game; count kept over a minimise; close box and Alt+F4 exit 0"
