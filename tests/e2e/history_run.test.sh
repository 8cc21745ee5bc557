#!/usr/bin/env bash
# Each finished run adds its line to History.csv, with the time of every
# counted press. Presses come through XTest on a known rhythm:
#   1. x starts the run, then 60 presses of Z 50 ms apart (held 10 ms): the
#      file gets its header and one line of 60 presses, score 6, best before
#      5, not cut short, whose 59 intervals each lie within 2 ms of those the
#      probe sent. The run's passes are those of its line in Log.txt. On a
#      busy machine the allowance grows by the time the game and the X
#      server spent waiting for a processor during the run, as the kernel
#      counted it; and half the intervals lie within 2 ms and one such
#      wait on average. On a quiet machine both are about 2 ms.
#   2. The next run gets 12 presses 80 ms apart and the window is closed
#      during its ten seconds: a second line, 12 presses, best before 6, cut
#      short, the same intervals within 2 ms (and that wait); the first line
#      is unchanged.
#   $1: the game binary   $2: the source tree
set -u
game=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/game.sh"
start_xvfb
enter_game_workdir
copy_settings
build_xprobe

start_game_on_start_screen "$game"

# press COUNT PERIOD_MS: Z on a fixed beat, held 10 ms; the send times go to
# sent.txt (the probe's clock before and after each send, microseconds after
# the first press).
press() {
  local out
  out=$(XPROBE_PRESS_TIMES=sent.txt ./xprobe press mashmeter.exe "$1" "$(($2 * 1000))" 10000 z) ||
    fail "xprobe could not press keys: $out"
}

# check_line N PRESSES BEST CUT QUEUED: line N+1 of History.csv (after the
# header) holds PRESSES presses, score PRESSES/10, BEST before, cut short
# CUT, and press times whose intervals match sent.txt within 2 ms plus the
# time the game and the X server waited for a processor meanwhile (QUEUED:
# milliseconds and times they ran), half of them within 2 ms plus one such
# wait on average.
check_line() {
  local line fields
  line=$(sed -n "$(($1 + 1))p" History.csv)
  IFS=, read -r -a fields <<<"$line"
  [ "${#fields[@]}" = 7 ] || fail "run $1: expected 7 fields, got '$line'"
  [[ ${fields[0]} =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2}$ ]] ||
    fail "run $1: expected a local time with its offset, got '${fields[0]}'"
  [ "${fields[1]},${fields[2]},${fields[3]},${fields[5]}" = "$2,$(($2 / 10)),$3,$4" ] ||
    fail "run $1: expected presses,score,best,cut $2,$(($2 / 10)),$3,$4; got '$line'"
  local times
  read -r -a times <<<"${fields[6]}"
  [ "${#times[@]}" = "$2" ] || fail "run $1: expected $2 press times, got ${#times[@]}: '${fields[6]}'"
  # The probe's clock just before and just after each send bound when it was
  # sent; an interval counts as within the allowance when it lies within it
  # of the range those bounds allow.
  local waited runs allowed typical
  read -r waited runs <<<"$5"
  allowed=$((2 + waited))
  typical=$(awk -v w="$waited" -v r="$runs" 'BEGIN { printf "%.2f", 2 + (r > 0 ? w / r : 0) }')
  local worst median
  read -r worst median < <(paste -d' ' <(printf '%s\n' "${times[@]}") sent.txt | awk '
    NR > 1 { got = $1 - pg; lo = ($2 - pa) / 1000; hi = ($3 - pb) / 1000
             print (got < lo ? lo - got : got > hi ? got - hi : 0) }
    { pg = $1; pb = $2; pa = $3 }' | sort -g | awk '
    { d[NR] = $1 } END { printf "%.2f %.2f\n", d[NR], NR % 2 ? d[(NR + 1) / 2] : (d[NR / 2] + d[NR / 2 + 1]) / 2 }')
  [ -n "$median" ] || fail "run $1: could not compare the press times with those sent"
  awk -v w="$worst" -v m="$median" -v a="$allowed" -v t="$typical" 'BEGIN { exit !(w <= a && m <= t) }' ||
    fail "run $1: expected each interval within $allowed ms of the one sent (2 ms, and $waited ms waiting for a processor over $runs runs) and half of them within $typical ms, worst $worst ms, median $median ms (load: $(cut -d" " -f1-3 /proc/loadavg)); times ${fields[6]}; sent (before, after) $(tr '\n' ';' <sent.txt)"
  echo "run $1: $2 presses, intervals within $worst ms of those sent (allowed $allowed ms), median $median ms (allowed $typical ms)"
}

# queued_since "MS RUNS": the wait for a processor and the runs since then.
queued_since() {
  local now
  now=$(queue_wait_ms "$GAME_PID" "$XVFB_PID")
  echo "$((${now% *} - ${1% *})) $((${now#* } - ${1#* }))"
}

# Run 1.
xdotool keydown x sleep 0.05 keyup x sleep 0.2 || fail "xdotool could not press x"
before=$(queue_wait_ms "$GAME_PID" "$XVFB_PID")
press 60 50
wait_run_line 1 25 || fail "expected the run's line in Log.txt"
queued=$(queued_since "$before")
[ "$(head -n 1 History.csv)" = "when,presses,score,best_before,passes,cut_short,press_ms" ] ||
  fail "expected the header line, got '$(head -n 1 History.csv)'"
check_line 1 60 5 no "$queued"
passes=$(sed -n 's/^run: .* \([0-9]*\) passes$/\1/p' <<<"$RUN_LINE")
[ "$(sed -n 2p History.csv | cut -d, -f5)" = "$passes" ] ||
  fail "expected the passes of Log.txt's run line ($passes), got line '$(sed -n 2p History.csv | cut -c1-80)'"
first=$(sed -n 2p History.csv)

# Run 2, cut short by closing the window.
leave_result || fail "expected the next start screen"
xdotool keydown x sleep 0.05 keyup x sleep 0.2 || fail "xdotool could not press x"
before=$(queue_wait_ms "$GAME_PID" "$XVFB_PID")
press 12 80
queued=$(queued_since "$before")
close_window "$GAME_WINDOW"
wait_game_exit 10
[ "$GAME_STATUS" = 0 ] || fail "expected exit code 0 after the close, got $GAME_STATUS"
[ "$(wc -l <History.csv)" = 3 ] || fail "expected the header and two lines, got $(wc -l <History.csv) lines"
check_line 2 12 6 yes "$queued"
[ "$(sed -n 2p History.csv)" = "$first" ] || fail "expected the first line unchanged"

echo "PASS: two runs in History.csv with their counts, best, cut-short mark and press times"
