# shellcheck shell=bash
# Sourced after lib/xvfb.sh by the tests that run the game under a real
# window manager, openbox with Debian's default settings.
#   start_openbox [RC]     starts openbox on $DISPLAY, waits until it manages;
#                          RC: a settings file of the test's own instead
#   active_window          the window the manager has made active (decimal)
#   wait_active WINDOW S   until WINDOW is the active one, at most S seconds
#   frame_of WINDOW        the frame around WINDOW: "X Y WIDTH HEIGHT"
#   frame_extents WINDOW   "LEFT RIGHT TOP BOTTOM" as the manager publishes them

start_openbox() {
  local home
  home=$(mktemp -d)
  at_exit "rm -rf '$home'"
  # A home of its own: no one's own openbox settings apply.
  HOME=$home openbox ${1:+--config-file "$1"} > "$home/openbox.log" 2>&1 &
  OPENBOX_PID=$!
  at_exit "kill $OPENBOX_PID 2>/dev/null; wait $OPENBOX_PID 2>/dev/null"
  for _ in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$OPENBOX_PID" 2>/dev/null || break
    sleep 0.05
  done
  fail "openbox did not start: $(cat "$home/openbox.log")"
}

active_window() {
  local id
  id=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$id" ] && printf '%d\n' "$id"
}

wait_active() {
  local tries=$(($2 * 20))
  for ((; tries > 0; tries--)); do
    [ "$(active_window)" = "$1" ] && return 0
    sleep 0.05
  done
  return 1
}

# openbox puts each client inside a frame window, a child of the root.
frame_of() {
  local window=$1 line
  while :; do
    line=$(xwininfo -children -id "$window" | grep '^ *Parent window id:')
    [ -n "$line" ] || return 1
    case $line in *'(the root window)'*) break ;; esac
    window=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$line")
  done
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}

frame_extents() {
  xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)$/\1 \2 \3 \4/p'
}
