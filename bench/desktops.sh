#!/usr/bin/env bash
# The game's loop rate and the cost of bringing a changed field to the window
# on X11 (Xvfb) and on Wayland (headless sway), side by side: the two desktops
# take turns, three rounds each, in one run.
#   bench/desktops.sh [BUILD-DIR]   (default: build; needs loop_rate and present_cost)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd) || exit 1
for b in loop_rate present_cost; do
  [ -x "$build/bench/$b" ] || { echo "no $build/bench/$b: build the $b target" >&2; exit 1; }
done
source "$root/tests/e2e/lib/xvfb.sh"
source "$root/tests/e2e/lib/game.sh"
source "$root/tests/e2e/lib/sway.sh"
start_xvfb
x_display=$DISPLAY
unset DISPLAY
enter_game_workdir
pick_player
GAME_WRAPPER=()
cp "$build/bench/loop_rate" "$build/bench/present_cost" . || fail "cannot copy the benchmarks"
share_workdir
start_sway
start_keyboard

kv() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p" <<<"$2"; }
rate() { sed -n "s/^ *$1 .* \\([0-9][0-9]*\\)$/\\1/p" <<<"$2"; }

# The X11 copies keep their single-instance lock apart from the player's.
mkdir -m 700 "$WORKDIR/x11-run"
on_x11() { env DISPLAY="$x_display" SDL_VIDEODRIVER=x11 XDG_RUNTIME_DIR="$WORKDIR/x11-run" "$@"; }
on_wayland() { as_player SDL_VIDEODRIVER=wayland "$@"; }

declare -A kit limit mashing median p99
for round in 1 2 3; do
  for desktop in x11 wayland; do
    out=$("on_$desktop" "$WORKDIR/loop_rate" 2 2>&1)
    kit[$desktop]+="$(rate 'kit loop' "$out") "
    limit[$desktop]+="$(rate 'limit loop' "$out") "
    out=$("on_$desktop" "$WORKDIR/present_cost" 4 2>&1)
    [ "$(kv driver "$out")" = "$desktop" ] || fail "expected the $desktop driver, got: $out"
    mashing[$desktop]+="$(kv passes_per_s "$out") "
    median[$desktop]+="$(kv median_us "$out") "
    p99[$desktop]+="$(kv p99_us "$out") "
  done
  echo "round $round done" >&2
done

mid() { tr ' ' '\n' <<<"$1" | grep . | sort -g | sed -n 2p; }
printf '%-38s %12s %12s %8s\n' figure x11 wayland "w / x"
row() {
  local a b
  a=$(mid "$2")
  b=$(mid "$3")
  printf '%-38s %12s %12s %8s\n' "$1" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", b / a }')"
}
row "loop passes/s (kit)" "${kit[x11]}" "${kit[wayland]}"
row "loop passes/s (clock+byte limit)" "${limit[x11]}" "${limit[wayland]}"
row "loop passes/s, field redrawn each 4 ms" "${mashing[x11]}" "${mashing[wayland]}"
row "field to window, median (us)" "${median[x11]}" "${median[wayland]}"
row "field to window, p99 (us)" "${p99[x11]}" "${p99[wayland]}"
echo "(median of three rounds each; the desktops take turns)"
