#!/usr/bin/env bash
# shellcheck disable=SC2046  # wtype takes the presses as separate words
# Players set SDL's variables globally for other games. With
#   SDL_RENDER_VSYNC=1 SDL_FRAMEBUFFER_ACCELERATION=1 SDL_AUTO_UPDATE_JOYSTICKS=1
# in the game's environment, every press of a burst at 250 a second still
# counts, and Log.txt names each variable the game overrode. One row per
# desktop:
#   x11    Xvfb, 1,000 presses of Z from the XTest probe (2 ms held, 2 ms
#          released);
#   sway   headless sway as an unprivileged user, 700 presses typed by wtype
#          (2 ms held, 2 ms released), where a present that waits for the
#          compositor's frame stops the loop for 16 ms each time.
#   $1: the game binary   $2: the source tree
set -u
game=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/game.sh"
PLAYER_VARIABLES=(SDL_RENDER_VSYNC=1 SDL_FRAMEBUFFER_ACCELERATION=1 SDL_AUTO_UPDATE_JOYSTICKS=1)

# expect_overridden DESKTOP: Log.txt names each variable the game set otherwise.
expect_overridden() {
  local name value want
  # variable | the game's value
  while IFS='|' read -r name value; do
    [ -z "$name" ] && continue
    want="the player's $name=1 is overridden: $value"
    grep -qxF "$want" Log.txt || fail "$1: expected the line '$want' in Log.txt, got: $(cat Log.txt)"
  done <<<"$2"
}

# expect_presses DESKTOP COUNT: the run's line counts COUNT presses.
expect_presses() {
  wait_run_line 1 25 || fail "$1: expected a run line in Log.txt, got: $(cat Log.txt)"
  [[ $RUN_LINE == "run: $2 presses, score $(($2 / 10)),"* ]] ||
    fail "$1: expected all $2 presses counted with ${PLAYER_VARIABLES[*]}, got: $RUN_LINE"
}

row_x11() {
  start_xvfb
  enter_game_workdir
  copy_settings
  build_xprobe
  export "${PLAYER_VARIABLES[@]}"
  start_game_on_start_screen "$game"
  unset SDL_RENDER_VSYNC SDL_FRAMEBUFFER_ACCELERATION SDL_AUTO_UPDATE_JOYSTICKS
  expect_overridden x11 'SDL_RENDER_VSYNC|0
SDL_FRAMEBUFFER_ACCELERATION|0
SDL_AUTO_UPDATE_JOYSTICKS|0'
  xdotool keydown x sleep 0.05 keyup x sleep 0.2 || fail "xdotool could not press x"
  local out
  out=$(./xprobe press mashmeter.exe 1000 4000 2000) || fail "xprobe could not press keys: $out"
  [[ $out == *sent_z=1000* ]] || fail "x11: expected the probe to send 1000 presses, got: $out"
  expect_presses x11 1000
  close_window "$GAME_WINDOW"
  wait_game_exit 5
  X11_RESULT=$RUN_LINE
}

row_sway() {
  source "$GAME_SOURCE/tests/e2e/lib/sway.sh"
  enter_sway_workdir "$game"
  start_sway_desktop
  PLAYER_ENV+=("${PLAYER_VARIABLES[@]}")
  start_game_in_sway
  local i
  wait_for_screen start_screen 10 || fail "sway: expected the start screen, see the saved shot"
  # The Wayland driver keeps SDL's renderer for the window's pixels.
  expect_overridden sway 'SDL_RENDER_VSYNC|0
SDL_AUTO_UPDATE_JOYSTICKS|0'
  as_player wtype -P x -s 20 -p x -s 200 || fail "wtype could not press x"
  local args=()
  for ((i = 0; i < 700; i++)); do args+=(-P z -s 2 -p z -s 2); done
  as_player wtype "${args[@]}" || fail "wtype could not type the presses"
  expect_presses sway 700
  SWAY_RESULT=$RUN_LINE
}

row_x11
row_sway
echo "PASS: with ${PLAYER_VARIABLES[*]}: x11 '$X11_RESULT'; sway '$SWAY_RESULT'"
