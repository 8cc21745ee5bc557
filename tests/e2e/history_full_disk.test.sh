#!/usr/bin/env bash
# A run whose History.csv line the disk cuts short, then a run after space is
# freed, in one game, two ways:
#   tmpfs:  the folder is a tmpfs of 32 pages; History.csv ends 100 bytes
#           before a page's end and a filler takes every free page, so the
#           first run's line is cut at the page's end and nothing after it
#           fits; the filler is removed before the second run.
#   fsize:  the game runs under a file-size limit 100 bytes past
#           History.csv's end; the limit is lifted (prlimit --pid) before the
#           second run.
# Either way Log.txt says the first run was not recorded; the second run's
# line is a line of its own that reads as a run of the presses Log.txt
# counted, the cut line before it is marked as cut, and mashmeter-report puts
# the second run first in its table, with one line it could not read.
#   $1: the game binary   $2: the source tree
# shellcheck disable=SC2046  # xdotool takes the presses as separate words
set -u
game=$(realpath "$1")
report=$(realpath "$(dirname "$game")/../report/mashmeter-report")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/game.sh"
[ "$(id -u)" = 0 ] || { echo "SKIP: needs root to mount a tmpfs and lift a running game's limit"; exit 77; }
[ -x "$report" ] || fail "expected mashmeter-report beside the game's build at $report"
start_xvfb
enter_game_workdir

# The header and old runs, ending 100 bytes before the end of a 4096-byte page.
old_runs() {
  local line="2026-12-15T09:00:00+00:00,1,0,99,10,no,7" n=0
  local header="when,presses,score,best_before,passes,cut_short,press_ms"
  echo "$header"
  local size=$((${#header} + 1))
  while [ $((size + ${#line} + 1)) -le 3996 ]; do
    echo "$line"; size=$((size + ${#line} + 1)); n=$((n + 1))
  done
  printf '%s' "$(head -c $((3996 - size - 1)) </dev/zero | tr '\0' '#')"
  echo
  OLD_RUNS=$n
}

# run N PRESSES: one run of PRESSES presses; Log.txt's run line N follows.
run() {
  if [ "$1" -gt 1 ]; then leave_result || fail "$case: expected the next start screen"; fi
  xdotool $(press_args x 1) $(press_args z "$2") || fail "xdotool could not press keys"
  wait_run_line "$1" 25 || fail "$case: expected run line $1 in Log.txt"
}

for case in tmpfs fsize; do
  mkdir "$WORKDIR/$case" && cd "$WORKDIR/$case" || fail "$case: no working directory"
  if [ "$case" = tmpfs ]; then
    mount -t tmpfs -o size=128k,mode=755 "history-$case" . || fail "cannot mount a tmpfs"
    at_exit "umount -l '$WORKDIR/$case' 2>/dev/null"
    cd "$WORKDIR/$case" || fail "$case: cannot enter the tmpfs"
  fi
  copy_settings
  printf '\143\000\000\000' > HiScore.dat  # a best of 99: no run saves
  old_runs > History.csv
  [ "$(stat -c %s History.csv)" = 3996 ] || fail "expected History.csv of 3996 bytes, got $(stat -c %s History.csv)"
  # The filler line keeps the old lines whole but does not read as a run.
  OLD_UNREADABLE=1
  if [ "$case" = fsize ]; then
    prlimit --fsize=4096:unlimited "$game" > game.out 2>&1 &
    GAME_PID=$!
    end_game_at_exit "$GAME_PID"
    wait_game_window
    wait_for_screen start_screen 10 || fail "$case: expected the start screen, see the saved shot"
  else
    start_game_on_start_screen "$game"
    head -c 256k /dev/zero > filler 2>/dev/null  # the disk is full
    [ "$(df --output=avail -B1 . | tail -n 1 | tr -d " ")" = 0 ] || fail "tmpfs: expected the disk full, $(df -h .)"
  fi

  run 1 40
  grep -q '^History.csv: run not recorded' Log.txt || fail "$case: expected Log.txt to say the run was not recorded: $(cat Log.txt)"
  [ "$(tail -c 1 History.csv | od -An -c | tr -d ' ')" != '\n' ] ||
    fail "$case: expected the first run's line cut short, got '$(tail -n 1 History.csv | cut -c1-80)'"
  if [ "$case" = tmpfs ]; then rm filler; else prlimit --pid "$GAME_PID" --fsize=unlimited:unlimited || fail "cannot lift the limit"; fi

  run 2 23
  presses=$(sed -n 's/^run: \([0-9]*\) presses.*/\1/p' <<<"$RUN_LINE")
  (cd "$WORKDIR" && close_window "$GAME_WINDOW") || exit 1  # its helper is built outside the tmpfs
  wait_game_exit 10
  [ "$GAME_STATUS" = 0 ] || fail "$case: expected exit code 0 after the close, got $GAME_STATUS"

  last=$(tail -n 1 History.csv)
  IFS=, read -r -a fields <<<"$last"
  read -r -a times <<<"${fields[6]:-}"
  [ "${#fields[@]}" = 7 ] && [ "${fields[1]}" = "$presses" ] && [ "${#times[@]}" = "$presses" ] ||
    fail "$case: expected the last line to be the second run's, $presses presses; got '$last'"
  cut_line=$(tail -n 2 History.csv | head -n 1)
  [[ $cut_line == *,cut ]] || fail "$case: expected the cut line to end with ',cut', got '$cut_line'"

  "$report" History.csv || fail "$case: mashmeter-report failed"
  summary=$(grep -o '<p id="summary" data-runs="[0-9]*" data-unreadable="[0-9]*"' History.html)
  want="<p id=\"summary\" data-runs=\"$((OLD_RUNS + 1))\" data-unreadable=\"$((OLD_UNREADABLE + 1))\""
  [ "$summary" = "$want" ] || fail "$case: expected the page to read $((OLD_RUNS + 1)) runs and $((OLD_UNREADABLE + 1)) unreadable lines, got '$summary'"
  first_row=$(grep -A 2 '<table id="runs">' History.html | sed -n 3p)
  [[ $first_row == "<tr data-when=\"${fields[0]}\"><td"*"</td><td>$presses</td>"* ]] ||
    fail "$case: expected the second run first in the page's table, got '$first_row'"
  echo "$case: the first run's line cut short and marked as cut; the second run ($presses presses) read and on the page"
  cd "$WORKDIR" || fail "no working directory"
done

echo "PASS: after a full disk and a file-size limit, the next run is a line of its own and on the page"
