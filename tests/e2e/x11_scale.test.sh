#!/usr/bin/env bash
# The window as each X11 desktop is set up: its display scale read from the
# signals the desktop leaves, shown as whole-number blocks. Each row runs the
# game on an Xvfb of its own and sets the signals the way that desktop does:
# X resources through xrdb, XSETTINGS through xsettingsd, variables in the
# game's environment. Per row, from xwininfo and xprop:
#   - the client area is 640N x 480N, centred on the screen (under openbox
#     its corner lies where the outer size with the frame would be centred,
#     the game's rule at 1);
#   - it cannot be resized (its minimum and maximum sizes are its size);
#   - its picture is the start screen with every game pixel a solid N x N
#     block, equal pixel for pixel to the picture of the row at 1.
# The openbox row also checks, at 2, that a refused copy raises the game and
# that the close box ends it with 0. Every row runs; the failures are
# listed at the end.
#   $1: the game binary   $2: the source tree
set -u
game=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/openbox.sh"
source "$2/tests/e2e/lib/game.sh"
command -v xsettingsd >/dev/null || fail "xsettingsd is not installed (scripts/packages-desktop.txt)"
REFERENCE=$(mktemp --suffix=.png)
at_exit "rm -f '$REFERENCE'"

# X resources in the root window, as xrdb -load leaves them.
load_resources() { printf '%b\n' "$1" | xrdb -load - || fail "xrdb could not load '$1'"; }

# An XSETTINGS daemon with SETTINGS ('name value' lines, ';' between them).
start_xsettingsd() {
  tr ';' '\n' <<<"$1" > xsettingsd.conf
  xsettingsd -c xsettingsd.conf > xsettingsd.log 2>&1 &
  at_exit "kill $! 2>/dev/null"
  for _ in $(seq 1 100); do
    grep -q 'Took ownership of selection' xsettingsd.log && return 0
    sleep 0.05
  done
  fail "xsettingsd did not start: $(cat xsettingsd.log)"
}

# The client area's place and size -> X Y WIDTH HEIGHT.
client_area() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}

# The size limits the window gives the window manager -> MIN_W MIN_H MAX_W MAX_H.
size_limits() {
  xprop -id "$1" WM_NORMAL_HINTS | awk '/minimum size:/ {mw = $(NF-2); mh = $NF}
    /maximum size:/ {xw = $(NF-2); xh = $NF} END {print mw, mh, xw, xh}'
}

# The start screen at N: shot.png is the picture taken back to 640 x 480.
start_screen_at() {
  capture big.png && convert big.png -sample '640x480!' shot.png && start_screen
}

# row NAME SCREEN RESOURCES XSETTINGS VARIABLES N SOURCE [openbox]
row() {
  local name=$1 screen=$2 resources=$3 settings=$4 variables=$5 n=$6 source=$7 wm=${8:-}
  _exit_commands=()
  trap _run_exit_commands EXIT
  start_xvfb 24 "$screen"
  enter_game_workdir
  copy_settings
  [ -n "$resources" ] && load_resources "$resources"
  [ -n "$settings" ] && start_xsettingsd "$settings"
  [ -n "$wm" ] && start_openbox
  # shellcheck disable=SC2086,SC2163  # the variables are separate words
  [ -n "$variables" ] && export $variables
  start_game "$game"
  find_game_window
  [ -z "$wm" ] && { xdotool windowfocus --sync "$GAME_WINDOW" || fail "$name: cannot focus the window"; }
  wait_for_screen start_screen_at 10 || fail "$name: expected the start screen, see the saved shot"

  local width=$((640 * n)) height=$((480 * n)) screen_w=${screen%x*} screen_h=${screen#*x}
  local x y w h left=0 right=0 top=0 bottom=0 outer_w outer_h
  read -r x y w h <<<"$(client_area "$GAME_WINDOW")"
  [ "${w}x$h" = "${width}x$height" ] || fail "$name: expected a ${width}x$height client area, got ${w}x$h; log: $(grep -i scale Log.txt)"
  [ -n "$wm" ] && read -r left right top bottom <<<"$(frame_extents "$GAME_WINDOW")"
  outer_w=$((w + left + right)) outer_h=$((h + top + bottom))
  # The game's rule: the client area's corner where the outer size would be centred.
  local want_x=$(((screen_w - outer_w) / 2)) want_y=$(((screen_h - outer_h) / 2))
  [ "$x,$y" = "$want_x,$want_y" ] ||
    fail "$name: expected the client area at $want_x,$want_y (outer ${outer_w}x$outer_h on $screen), got $x,$y"
  [ "$(size_limits "$GAME_WINDOW")" = "$w $h $w $h" ] ||
    fail "$name: expected minimum and maximum size ${w}x$h, got '$(size_limits "$GAME_WINDOW")'"
  grep -qxF "desktop scale $source" Log.txt ||
    fail "$name: expected Log.txt to say 'desktop scale $source', got: $(grep -i 'scale' Log.txt)"
  convert shot.png -sample "${width}x$height!" blocks.png
  local differing
  differing=$(compare -metric AE big.png blocks.png null: 2>&1)
  [ "$differing" = 0 ] || fail "$name: expected solid ${n}x$n blocks, $differing pixels differ; see $WORKDIR/big.png"
  if [ "$n" = 1 ] && [ -z "$variables$resources$settings" ]; then
    cp shot.png "$REFERENCE"
  else
    differing=$(compare -metric AE shot.png "$REFERENCE" null: 2>&1)
    [ "$differing" = 0 ] || fail "$name: expected the picture of the row at 1, $differing pixels differ"
  fi
  [ -n "$wm" ] && raise_and_close_box "$name" "$left $right $top $bottom"
  [ -n "$wm" ] || { close_window "$GAME_WINDOW" && wait_game_exit 5; }
  echo "row $name: ${w}x$h at $x,$y on $screen, ${n}x$n blocks"
}

# Under openbox: a refused copy brings the game in front of an xterm, and
# the close box ends it with 0.
raise_and_close_box() {
  local left right top bottom frame_x frame_y frame_w
  read -r left right top bottom <<<"$2"
  xterm -geometry 60x20+0+0 >/dev/null 2>&1 &
  at_exit "kill $! 2>/dev/null"
  local xterm_window
  xterm_window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$!" | head -1)
  wait_active "$xterm_window" 10 || fail "$1: expected the xterm active, got $(active_window)"
  timeout 10 "$game" > second.out 2>&1
  [ $? = 255 ] || fail "$1: expected the refused copy to exit with -1 (255)"
  wait_active "$GAME_WINDOW" 10 || fail "$1: expected the refused copy to raise the game, got $(active_window)"
  read -r frame_x frame_y frame_w _ <<<"$(frame_of "$GAME_WINDOW")"
  xdotool mousemove $((frame_x + frame_w - 11)) $((frame_y + top / 2)) sleep 0.1 mousedown 1 sleep 0.1 mouseup 1
  wait_game_exit 5
  [ "$GAME_STATUS" = 0 ] || fail "$1: expected exit code 0 after the close box, got $GAME_STATUS"
}

# name | screen | X resources | XSETTINGS | variables | N | the log's scale and source | window manager
failed=()
while IFS='|' read -r name screen resources settings variables n source wm; do
  ( row "$name" "$screen" "$resources" "$settings" "$variables" "$n" "$source" "$wm" ) || failed+=("$name")
done <<'ROWS'
no signal|3840x2160||||1|1, from no desktop setting|
GNOME, Cinnamon, MATE at 200 %|3840x2160|Xft.dpi:\t192||GDK_SCALE=2|2|2, from Xft.dpi in the X resources|
KDE Plasma at 200 %|3840x2160|Xft.dpi:\t192||QT_SCREEN_SCALE_FACTORS=2|2|2, from Xft.dpi in the X resources|
Xfce at 200 %|3840x2160||Gdk/WindowScalingFactor 2;Xft/DPI 196608||2|2, from Gdk/WindowScalingFactor in the XSETTINGS|
Xft/DPI alone|3840x2160||Xft/DPI 196608||2|2, from Xft/DPI in the XSETTINGS|
300 %|3840x2160|Xft.dpi:\t288|||3|3, from Xft.dpi in the X resources|
150 %|3840x2160|Xft.dpi:\t144|||1|1.5, from Xft.dpi in the X resources|
GDK_SCALE alone|3840x2160|||GDK_SCALE=2|2|2, from GDK_SCALE=2|
the player's SDL_VIDEO_X11_SCALING_FACTOR|3840x2160|Xft.dpi:\t192||SDL_VIDEO_X11_SCALING_FACTOR=1|1|1, from SDL_VIDEO_X11_SCALING_FACTOR=1|
a small screen|1024x768|Xft.dpi:\t192|||1|2, from Xft.dpi in the X resources|
openbox at 200 %|3840x2160|Xft.dpi:\t192|||2|2, from Xft.dpi in the X resources|openbox
ROWS
[ ${#failed[@]} = 0 ] || fail "rows failed: $(printf '"%s" ' "${failed[@]}")"
echo "PASS: every desktop's signals give the expected whole-number blocks, centred, fixed size"
