# shellcheck shell=bash
# Sourced after lib/xvfb.sh and lib/game.sh by the tests that run the game on
# a headless Wayland compositor: sway with wlroots' headless back end and its
# software renderer. sway refuses to run as root, so root picks a player.
#   pick_player            -> PLAYER (a user name or id); root plays as
#                             a user id of the test's own (no account is
#                             made), anyone else plays as himself
#   share_workdir          hands $WORKDIR and its runtime directory to the player
#   as_player CMD...       CMD as the player, with only the desktop's variables
#   start_sway [CONFIG]    headless sway on a 1024 x 768 output, CONFIG lines
#                          added to its configuration -> WAYLAND_DISPLAY, SWAYSOCK
#   start_keyboard         a virtual keyboard that stays for the whole test
#   player_game_command BINARY    the command that runs the game as the
#                          player -> PLAYER_GAME (array)
#   start_game_as_player BINARY   starts it -> GAME_PID
#   game_node              the game's window in sway's tree, as JSON
#   capture FILE           (replaces game.sh's) the client area, taken by grim
#
# What the tests of the game on sway share:
#   enter_sway_workdir BINARY    a working directory outside any X display
#                          with the settings file and a copy of the game the
#                          player can run, ./mashmeter; picks the player
#   start_sway_desktop [CONFIG]  hands the directory to the player, starts
#                          sway (CONFIG as for start_sway) and the keyboard
#   start_game_in_sway     starts ./mashmeter as the player and waits up to
#                          20 s for its window to have the focus -> GAME_NODE
#   close_game_in_sway [WHEN]    closes the game's window from the
#                          compositor; the game must end with 0 within 5 s
#
# GAME_WRAPPER, an array, goes before the player's command whenever a copy of
# the game is started: root runs every copy of the test in one network
# namespace of the test's own by default, so that the test's copies meet
# each other and no copy elsewhere on this machine.

PLAYER_ENV=()

pick_player() {
  if [ "$(id -u)" -ne 0 ]; then
    PLAYER=$(id -un)
    [ -n "${GAME_WRAPPER+set}" ] || GAME_WRAPPER=()
    return 0
  fi
  # A bare id: sway and the game need no account, only an owner for their
  # files and sockets.
  PLAYER=2990
  [ -n "${GAME_WRAPPER+set}" ] || private_network
}

# The player's group: the id's own when it has no account.
player_group() { id -g "$PLAYER" 2>/dev/null || echo "$PLAYER"; }

# A network namespace held open by a sleeping process; copies enter it.
private_network() {
  unshare --net sleep 100000 &
  NETNS_PID=$!
  prepend_exit_trap "kill $NETNS_PID 2>/dev/null"
  for _ in $(seq 1 100); do
    [ "$(readlink "/proc/$NETNS_PID/ns/net")" != "$(readlink /proc/self/ns/net)" ] && break
    sleep 0.02
  done
  [ "$(readlink "/proc/$NETNS_PID/ns/net")" != "$(readlink /proc/self/ns/net)" ] ||
    fail "cannot make a network namespace for the game"
  GAME_WRAPPER=(nsenter --net="/proc/$NETNS_PID/ns/net")
}

share_workdir() {
  [ "$(id -u)" -eq 0 ] && chown -R "$PLAYER:$(player_group)" "$WORKDIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  PLAYER_ENV=(PATH=/usr/bin:/bin HOME="$WORKDIR" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR")
}

# -> PLAYER_PREFIX (array): what runs a command as the player. Background
# commands are started through it directly, so that $! is the command's own
# process, not a subshell's.
player_prefix() {
  PLAYER_PREFIX=(env -i "${PLAYER_ENV[@]}")
  if [ "$(id -u)" -eq 0 ]; then
    PLAYER_PREFIX=(setpriv --reuid="$PLAYER" --regid="$(player_group)" --clear-groups "${PLAYER_PREFIX[@]}")
  fi
}

as_player() {
  player_prefix
  "${PLAYER_PREFIX[@]}" "$@"
}

start_sway() {
  printf 'output HEADLESS-1 resolution 1024x768\n%s\n' "${1:-}" > sway.conf
  [ "$(id -u)" -eq 0 ] && chown "$PLAYER:$(player_group)" sway.conf
  # No display for Xwayland, no input devices: keys come from wtype's
  # virtual keyboard.
  player_prefix
  "${PLAYER_PREFIX[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway --config "$WORKDIR/sway.conf" > sway.log 2>&1 &
  SWAY_PID=$!
  prepend_exit_trap "kill $SWAY_PID 2>/dev/null; wait $SWAY_PID 2>/dev/null"
  local socket=
  for _ in $(seq 1 200); do
    socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit)
    if [ -n "$socket" ] && [ -S "$XDG_RUNTIME_DIR/wayland-1" ]; then
      PLAYER_ENV+=(WAYLAND_DISPLAY=wayland-1 SWAYSOCK="$socket")
      as_player swaymsg -t get_version >/dev/null 2>&1 && return 0
    fi
    kill -0 "$SWAY_PID" 2>/dev/null || break
    sleep 0.05
  done
  fail "headless sway did not start: $(tail -5 sway.log)"
}

# A headless seat has no keyboard, and SDL learns that its window has the
# focus from the keyboard alone: one virtual keyboard stays for the test.
start_keyboard() {
  player_prefix
  "${PLAYER_PREFIX[@]}" wtype -s 600000 &
  KEYBOARD_PID=$!
  prepend_exit_trap "kill $KEYBOARD_PID 2>/dev/null"
}

# The command that runs the game BINARY as the player -> PLAYER_GAME (array).
player_game_command() {
  player_prefix
  PLAYER_GAME=("${GAME_WRAPPER[@]}" "${PLAYER_PREFIX[@]}" "$1")
}

start_game_as_player() {
  player_game_command "$1"
  "${PLAYER_GAME[@]}" > game.out 2>&1 &
  GAME_PID=$!
  end_game_at_exit "$GAME_PID"
}

game_node() {
  as_player swaymsg -t get_tree | jq -c '[.. | objects | select(.app_id? == "mashmeter")] | .[0] // empty'
}

capture() {
  local node
  node=$(game_node)
  [ -n "$node" ] || return 1
  as_player grim -g "$(jq -r '"\(.rect.x + .window_rect.x),\(.rect.y + .window_rect.y) \(.window_rect.width)x\(.window_rect.height)"' <<<"$node")" "$1"
}

enter_sway_workdir() {
  unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
  enter_game_workdir
  pick_player
  copy_settings
  # The player may not reach the build tree: the game is copied beside its files.
  cp "$1" ./mashmeter || fail "cannot copy the game"
}

start_sway_desktop() {
  share_workdir
  start_sway "${1:-}"
  start_keyboard
}

start_game_in_sway() {
  start_game_as_player "$WORKDIR/mashmeter"
  GAME_NODE=
  for _ in $(seq 1 200); do
    GAME_NODE=$(game_node)
    [ -n "$GAME_NODE" ] && [ "$(jq -r .focused <<<"$GAME_NODE")" = true ] && break
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$GAME_NODE" ] ||
    fail "expected the game's window in sway within 20 s, got none; game output: $(cat game.out); log: $(cat Log.txt 2>/dev/null)"
}

close_game_in_sway() {
  as_player swaymsg '[app_id="mashmeter"] kill' >/dev/null || fail "swaymsg could not close the game's window"
  wait_game_exit 5
  [ "$GAME_STATUS" = 0 ] ||
    fail "expected exit code 0 after the close${1:+ $1}, got $GAME_STATUS; game output: $(tail -n 20 game.out)"
}
