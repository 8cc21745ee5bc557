#!/usr/bin/env bash
# A file-size limit (prlimit --fsize, as a quota gives) never ends the game:
# writes past it fail, the game goes on, one run beats the best, and the
# close ends it with exit code 0. HiScore.dat then holds the old best or the
# new one, four whole bytes, never a cut file.
#   $1: the game binary   $2: the source tree
# shellcheck disable=SC2046  # xdotool takes the presses as separate words
set -u
game=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/game.sh"
start_xvfb
enter_game_workdir

for limit in 0 300; do
  mkdir "$WORKDIR/limit$limit" && cd "$WORKDIR/limit$limit" || fail "limit $limit: no working directory"
  copy_settings
  printf '\001\000\000\000' > HiScore.dat
  prlimit --fsize="$limit" "$game" > game.out 2>&1 &
  GAME_PID=$!
  end_game_at_exit "$GAME_PID"
  wait_game_window
  wait_for_screen start_screen 10 || fail "limit $limit: expected the start screen, see the saved shot"
  xdotool $(press_args x 1) $(press_args z 40) || fail "xdotool could not press keys"
  # The run lasts ten seconds from the x; the save follows its end.
  for _ in $(seq 1 150); do
    [ "$(hiscore_bytes)" = 04000000 ] && break
    sleep 0.1
  done
  kill -0 "$GAME_PID" 2>/dev/null || fail "limit $limit: expected the game to run on, it ended; output: $(cat game.out)"
  close_window "$GAME_WINDOW"
  wait_game_exit 5
  [ "$GAME_STATUS" = 0 ] || fail "limit $limit: expected exit code 0 after the close, got $GAME_STATUS"
  bytes=$(hiscore_bytes)
  case $bytes in
    01000000) kept="the old best" ;;
    04000000) kept="the new best" ;;
    *) fail "limit $limit: expected HiScore.dat to hold 1 or 4 in four bytes, got '$bytes'" ;;
  esac
  size=$(stat -c %s Log.txt)
  [ "$size" -le "$limit" ] || fail "limit $limit: expected Log.txt within the limit, got $size bytes"
  echo "limit $limit bytes: exit 0, HiScore.dat holds $kept, Log.txt $size bytes"
  ls -a | grep -q '^\.HiScore\.dat\..*\.tmp$' && fail "limit $limit: expected no temporary file left"
done

echo "PASS: under file-size limits of 0 and 300 bytes the game ran, ended with 0, HiScore.dat whole"
