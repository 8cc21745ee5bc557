#!/usr/bin/env bash
# Saves docs/runs-page.png (1280 px wide) and docs/runs-page-phone.png (400 px)
# of the runs page made from runs played in the game under a private Xvfb
# server, pressed through XTest as tests/e2e/history_run.test.sh presses them:
# six runs, each three beats that slow down as a tired hand does, the fourth
# cut short by closing the window, the fifth the best; then moved a day apart. Both pictures in the light theme; with
# OUT, all four (light and dark, wide and narrow) are saved there too.
# Usage: scripts/runs-page-screenshots.sh GAME-BINARY MASHMETER-REPORT [OUT]
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
# The game's copies here meet only each other: the script runs in a network
# namespace of its own (see tests/e2e/lib/in_private_network.sh).
[ -n "${MASHMETER_PRIVATE_NETWORK:-}" ] || exec bash "$root/tests/e2e/lib/in_private_network.sh" bash "$0" "$@"
source "$root/tests/e2e/lib/xvfb.sh"
source "$root/tests/e2e/lib/game.sh"
[ $# -ge 2 ] || fail "usage: $0 GAME-BINARY MASHMETER-REPORT [OUT]"
out=${3:-}
game=$(realpath "$1") || fail "no game binary at $1"
report=$(realpath "$2") || fail "no report at $2"
start_xvfb
enter_game_workdir
copy_settings
build_xprobe

# beats COUNT:PERIOD_MS...: Z on each beat in turn, held 20 ms.
beats() {
  local beat
  for beat in "$@"; do
    ./xprobe press mashmeter.exe "${beat%:*}" "$((${beat#*:} * 1000))" 20000 z >/dev/null ||
      fail "xprobe could not press keys"
  done
}
start_run() { xdotool keydown x sleep 0.05 keyup x sleep 0.2 || fail "xdotool could not press x"; }

# Each run's beats last just under ten seconds, so that no press is left
# for the result screen.
runs=("35:95 30:110 25:125" "38:90 32:100 28:115" "40:85 35:95 30:105" "20:90" "45:75 38:85 32:95"
      "42:80 37:90 30:100")
done_runs=0
start_game_on_start_screen "$game"
for i in "${!runs[@]}"; do
  start_run
  # shellcheck disable=SC2086  # the beats are separate words
  beats ${runs[$i]}
  if [ "$i" = 3 ]; then
    close_window "$GAME_WINDOW"
    wait_game_exit 10
    start_game_on_start_screen "$game"
    done_runs=0  # Log.txt begins anew at each start
    continue
  fi
  done_runs=$((done_runs + 1))
  wait_run_line "$done_runs" 25 || fail "expected run $((i + 1))'s line in Log.txt"
  [ "$i" = $((${#runs[@]} - 1)) ] || leave_result || fail "expected the next start screen"
done
close_window "$GAME_WINDOW"
wait_game_exit 10
[ "$(wc -l <History.csv)" = $((${#runs[@]} + 1)) ] || fail "expected ${#runs[@]} runs, got $(cat History.csv)"

# The runs were played within minutes; for a picture of progress over days,
# each is moved back a day from the one after it (time and offset kept).
count=$(($(wc -l <History.csv) - 1))
{
  head -n 1 History.csv
  i=0
  tail -n +2 History.csv | while IFS= read -r line; do
    echo "$(date -d "${line:0:10} - $((count - 1 - i)) days" +%F)${line:10}"
    i=$((i + 1))
  done
} >History.shifted && mv History.shifted History.csv || fail "cannot move the runs over days"
"$report" History.csv >/dev/null || fail "mashmeter-report failed"
shoot() {
  timeout 90 chromium --headless --no-sandbox --disable-gpu --no-first-run --hide-scrollbars \
    --user-data-dir="$WORKDIR/profile-$1-$2" --blink-settings=preferredColorScheme="$2" --window-size="$1,$3" \
    --screenshot="$4" "file://$WORKDIR/History.html" 2>/dev/null >/dev/null
}
# The heights hold the whole page at each width.
# preferredColorScheme: 0 dark, 1 light.
shoot 1280 1 2900 "$WORKDIR/wide.png" && shoot 400 1 3900 "$WORKDIR/phone.png" &&
  shoot 1280 0 2900 "$WORKDIR/wide-dark.png" && shoot 400 0 3900 "$WORKDIR/phone-dark.png" ||
  fail "chromium could not take the pictures"
mkdir -p "$root/docs"
# Without metadata the files change only when the pictures do.
for picture in wide phone wide-dark phone-dark; do
  convert "$WORKDIR/$picture.png" -trim +repage -bordercolor "$(convert "$WORKDIR/$picture.png" -format '%[pixel:p{0,0}]' info:)" \
    -border 12 -strip "$WORKDIR/$picture-cut.png" || fail "cannot cut $picture.png"
done
cp "$WORKDIR/wide-cut.png" "$root/docs/runs-page.png" && cp "$WORKDIR/phone-cut.png" "$root/docs/runs-page-phone.png" ||
  fail "cannot write the pictures"
if [ -n "$out" ]; then
  mkdir -p "$out" && cp "$WORKDIR"/*-cut.png History.csv History.html "$out/" || fail "cannot copy to $out"
fi
echo "saved $root/docs/runs-page.png and $root/docs/runs-page-phone.png"
