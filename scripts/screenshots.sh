#!/usr/bin/env bash
# shellcheck disable=SC2046  # xdotool takes the presses as separate words
# Saves docs/start-screen.png (a first start, best 5) and
# docs/result-screen.png (a run of 83 presses of Z: 8 per second, a new best)
# from the game's window under a private Xvfb server, then
# docs/openbox-desktop.png: the whole screen with the game framed by openbox.
# Usage: scripts/screenshots.sh [GAME-BINARY]
# Without a binary it builds the game (Release) into build/, as play.sh does.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
# The game's copies here meet only each other: the script runs in a network
# namespace of its own (see tests/e2e/lib/in_private_network.sh).
[ -n "${MASHMETER_PRIVATE_NETWORK:-}" ] || exec bash "$root/tests/e2e/lib/in_private_network.sh" bash "$0" "$@"
source "$root/tests/e2e/lib/xvfb.sh"
source "$root/tests/e2e/lib/game.sh"
source "$root/tests/e2e/lib/openbox.sh"

if [ $# -ge 1 ]; then
  game=$(realpath "$1") || fail "no game binary at $1"
else
  bash "$root/scripts/deps.sh" || fail "cannot install the packages the game needs"
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null || fail "cannot configure build/"
  cmake --build "$root/build" --target mashmeter -j"$(nproc)" || fail "cannot build the game"
  game=$root/build/app/mashmeter
fi
[ -x "$game" ] || fail "no game binary at $game"

start_xvfb
enter_game_workdir
cp "$root/resources/mashmeter.ini" . || fail "no settings file to copy"
start_game "$game"
wait_game_window

wait_for_screen start_screen 10 || fail "expected the start screen within 10 s"
cp shot.png start.png

# x starts the run uncounted; the result is drawn just after the new best is
# written, before the pause.
xdotool $(press_args x 1) $(press_args z 83) || fail "xdotool could not press keys"
wait_hiscore 8 20
# HI SCORE (200, 30) shows 8 instead of 5 once the result reached the window.
hi_score_changed() {
  [ "$(compare -metric AE <(convert start.png -crop 20x20+200+30 +repage png:-) \
        <(convert shot.png -crop 20x20+200+30 +repage png:-) null: 2>&1)" != 0 ]
}
wait_for_screen hi_score_changed 5 || fail "expected the result screen within 5 s of the new best"

mkdir -p "$root/docs" || fail "cannot create docs/"
# Without metadata the files change only when the pictures do.
convert start.png -strip "$root/docs/start-screen.png" &&
  convert shot.png -strip "$root/docs/result-screen.png" || fail "cannot write the pictures"
close_window "$GAME_WINDOW"
wait_game_exit 5

# The game again, under a window manager on a grey desktop.
xsetroot -solid '#4a5560' || fail "cannot paint the desktop"
start_openbox
start_game "$game"
find_game_window
wait_active "$GAME_WINDOW" 10 || fail "expected the game's window active under openbox"
wait_for_screen start_screen 10 || fail "expected the start screen under openbox within 10 s"
sleep 0.3
import -window root -strip "$root/docs/openbox-desktop.png" || fail "cannot write the desktop picture"
close_window "$GAME_WINDOW"
wait_game_exit 5
echo "saved $root/docs/start-screen.png, $root/docs/result-screen.png and $root/docs/openbox-desktop.png"
