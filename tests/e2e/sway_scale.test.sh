#!/usr/bin/env bash
# The game on a Wayland output of scale 2 (headless sway, 1920 x 1200 pixels,
# 960 x 600 in the compositor's units), with the compositor told to blend
# whatever it must scale itself:
#   1. the window is 640 x 480 in the compositor's units and its buffer is
#      1280 x 960 pixels at buffer scale 2: read from the requests the game
#      sends the compositor (WAYLAND_DEBUG), then from Log.txt;
#   2. grim reads 1280 x 960 pixels, every game pixel a solid 2 x 2 block,
#      and one pixel of each block gives the start screen;
#   3. at output scale 1.5 (no whole block fits, and SDL 2.26 has no
#      fractional-scale protocol) a new game hands over 640 x 480 buffers,
#      which the compositor scales, and Log.txt says so.
#   $1: the game binary   $2: the source tree
set -u
game=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/game.sh"
source "$2/tests/e2e/lib/sway.sh"
enter_sway_workdir "$game"
# A buffer left at scale 1 would be blended up, and its blocks would not be solid.
start_sway_desktop 'output * resolution 1920x1200 scale 2 scale_filter linear'

# The game's Wayland requests go to game.out: the buffers it hands over.
PLAYER_ENV+=(WAYLAND_DEBUG=client)
start_game_in_sway
size=$(jq -r '"\(.window_rect.width)x\(.window_rect.height)"' <<<"$GAME_NODE")
[ "$size" = 640x480 ] || fail "expected the window 640x480 in the compositor's units, got $size"
# Buffers from shared memory (wl_shm_pool.create_buffer) or from dmabufs
# (zwp_linux_buffer_params_v1.create_immed).
buffer_sizes() {
  sed -n -e 's/.*create_buffer(new id wl_buffer@[0-9]*, [0-9]*, \([0-9]*\), \([0-9]*\),.*/\1x\2/p' \
    -e 's/.*create_immed(new id wl_buffer@[0-9]*, \([0-9]*\), \([0-9]*\),.*/\1x\2/p' game.out | sort -u | tr '\n' ' '
}
for _ in $(seq 1 50); do
  [ -n "$(buffer_sizes)" ] && break
  sleep 0.1
done
[ "$(buffer_sizes)" = '1280x960 ' ] || fail "expected every buffer of the game 1280x960 pixels, got '$(buffer_sizes)'"
scales=$(sed -n 's/.*set_buffer_scale(\([0-9]*\)).*/\1/p' game.out | sort -u | tr '\n' ' ')
[ "$scales" = '2 ' ] || fail "expected the game's surface at buffer scale 2, got '$scales'"
grep -q '^window 640x480, its buffer 1280x960 pixels$' Log.txt ||
  fail "expected a 1280x960 buffer in Log.txt, got: $(cat Log.txt)"

# The start screen, read at the output's scale.
for _ in $(seq 1 50); do
  capture scaled.png && convert scaled.png -sample 50% shot.png && start_screen && break
  sleep 0.2
done
start_screen || fail "expected the start screen, see $WORKDIR/scaled.png"
[ "$(identify -format '%wx%h' scaled.png)" = 1280x960 ] ||
  fail "expected grim to read 1280x960 pixels, got $(identify -format '%wx%h' scaled.png)"
convert shot.png -sample 200% blocks-again.png
differing=$(compare -metric AE scaled.png blocks-again.png null: 2>&1 || true)
[ "$differing" = 0 ] || fail "expected every game pixel as a solid 2x2 block, $differing pixels differ; see $WORKDIR/scaled.png"

close_game_in_sway

# 3. A fractional output scale.
as_player swaymsg 'output * scale 1.5' >/dev/null || fail "swaymsg could not set the output's scale to 1.5"
start_game_as_player "$WORKDIR/mashmeter"
for _ in $(seq 1 100); do
  [ -n "$(buffer_sizes)" ] && [ -n "$(game_node)" ] && break
  sleep 0.1
done
[ "$(buffer_sizes)" = '640x480 ' ] || fail "expected 640x480 buffers at output scale 1.5, got '$(buffer_sizes)'"
grep -q '^display 0: 1920x1200 pixels shown as 1280x800, a fractional scale: the compositor scales the window, which may blur$' Log.txt ||
  fail "expected Log.txt to say that the compositor scales the window at 1.5, got: $(cat Log.txt)"
close_game_in_sway "at 1.5"

echo "PASS: Wayland output at scale 2: window 640x480, buffer 1280x960, each game pixel a solid 2x2 block; at 1.5 a 640x480 buffer, logged"
