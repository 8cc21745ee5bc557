# Helpers of scripts/bench.sh: reading processes and results, and the rows of
# the table. Sourced, not run.

# The value of key=value in a line of words; empty when absent.
kv() { tr ' ' '\n' <<<"$2" | sed -n "s/^$1=//p" | head -n 1; }

# Middle value of the arguments (the lower one of the two middles).
median() { printf '%s\n' "$@" | grep -E '^[0-9.]+$' | sort -n | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]}'; }

# Sleeps until the wall clock reaches the given nanoseconds since the epoch.
sleep_until_ns() {
  local left=$(( $1 - $(date +%s%N) ))
  [ "$left" -gt 0 ] && sleep "$(awk -v n="$left" 'BEGIN {printf "%.3f", n / 1e9}')"
  return 0
}

# Processor time (user + system, all threads) of a process over the next
# SECONDS, in percent of one core.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | awk '{print $12 + $13}'; }
cpu_share() {
  local pid=$1 secs=$2 t0 t1 c0 c1
  c0=$(cpu_ticks "$pid"); t0=$(date +%s%N)
  sleep "$secs"
  c1=$(cpu_ticks "$pid"); t1=$(date +%s%N)
  [ -n "$c0" ] && [ -n "$c1" ] || { echo ""; return; }
  awk -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" -v ns="$((t1 - t0))" \
      'BEGIN {printf "%.2f", 100 * (c / hz) / (ns / 1e9)}'
}

# Peak resident memory of a process so far, in kB.
peak_kb() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$1/status" 2>/dev/null; }

# Waits up to SECONDS for a child to end and sets EXIT_CODE to its exit code;
# a child that does not end is killed and reported as "killed". Call it
# directly, not inside $( ): a subshell cannot wait for its parent's child.
wait_exit() {
  local pid=$1 secs=$2 i
  EXIT_CODE=0
  for ((i = 0; i < secs * 20; ++i)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    EXIT_CODE=killed
    return
  fi
  wait "$pid" 2>/dev/null || EXIT_CODE=$?
}

# The best score in a hi-score file: four bytes, little-endian, signed.
read_hiscore() {
  [ -f "$1" ] || { echo missing; return; }
  od -An -t d4 --endian=little -N 4 "$1" | tr -d ' '
}

# ---- The table.

row() { printf '%-34s %11s %11s %8s %-18s %s\n' "$@"; }
table_header() {
  row figure ours reference ratio target met
  row "------" "----" "---------" "-----" "------" "---"
}
met() { if awk "BEGIN {exit !($1)}"; then echo yes; else echo NO; fi; }

# ratio_row NAME OURS REF DIVISOR MAXRATIO: raw values shown divided by
# DIVISOR; met when OURS <= MAXRATIO x REF.
ratio_row() {
  local name=$1 ours=$2 ref=$3 div=$4 max=$5
  if [ -z "$ours" ] || [ -z "$ref" ] || [ "$ref" = 0 ]; then
    row "$name" "${ours:-error}" "${ref:-error}" - "<= ${max} x ref" NO; return
  fi
  row "$name" "$(awk "BEGIN {printf \"%.1f\", $ours / $div}")" "$(awk "BEGIN {printf \"%.1f\", $ref / $div}")" \
      "$(awk "BEGIN {printf \"%.2f\", $ours / $ref}")" "<= ${max} x ref" "$(met "$ours <= $max * $ref")"
}

# lat_row NAME KEY GAMELINE REFLINE LIMIT_US: a percentile of both latency
# runs, met when ours is within the limit.
lat_row() {
  local ours ref
  ours=$(kv "$2" "$3"); ref=$(kv "$2" "$4")
  if [ -z "$ours" ] || [ -z "$ref" ] || [ "$ref" -le 0 ]; then
    row "$1" "${ours:-error}" "${ref:-error}" - "<= $(($5 / 1000)) ms" NO; return
  fi
  row "$1" "$(awk "BEGIN {printf \"%.2f\", $ours / 1000}")" "$(awk "BEGIN {printf \"%.2f\", $ref / 1000}")" \
      "$(awk "BEGIN {printf \"%.2f\", $ours / $ref}")" "<= $(($5 / 1000)) ms" "$(met "$ours <= $5")"
}

# count_row NAME COUNTED SENT HISCORE: met when every press was counted once
# and the best score written is SENT / 10.
count_row() {
  local name=$1 counted=${2:-error} sent=$3 best=$4 ratio=-
  [[ $counted =~ ^[0-9]+$ ]] && ratio=$(awk "BEGIN {printf \"%.4f\", $counted / $sent}")
  local ok=NO
  [ "$counted" = "$sent" ] && [ "$best" = "$((sent / 10))" ] && ok=yes
  row "$name" "$counted" "$sent sent" "$ratio" "= $sent, best $((sent / 10))" "$ok (best $best)"
}

# best_row NAME SENT BEST CHANGES: for a path whose exact count cannot be
# read back, the count as the range that the best score written allows
# (best x 10 to best x 10 + 9), and the field changes the probe saw (a lower
# bound: two counts drawn between two reads show as one change). Met when
# the best score is SENT / 10 and no more changes were seen than presses sent.
best_row() {
  local name=$1 sent=$2 best=$3 changes=${4:-0} ours=error ratio=- ok=NO
  if [[ $best =~ ^[0-9]+$ ]]; then
    ours="$((best * 10))-$((best * 10 + 9))"
    ratio=$(awk "BEGIN {printf \"%.4f\", $best * 10 / $sent}")
    [ "$best" = "$((sent / 10))" ] && [ "$changes" -le "$sent" ] && ok=yes
  fi
  row "$name" "$ours" "$sent sent" "$ratio" "= $sent, best $((sent / 10))" "$ok (best $best)"
}

# cpu_row NAME OURS REF: percent of one core, met at 3 % or less.
cpu_row() {
  local ratio=-
  if [ -z "$2" ]; then row "$1" error "${3:-error}" - "<= 3 %" NO; return; fi
  [ -n "$3" ] && awk "BEGIN {exit !($3 > 0)}" && ratio=$(awk "BEGIN {printf \"%.1f\", $2 / $3}")
  row "$1" "$2" "${3:-error}" "$ratio" "<= 3 %" "$(met "$2 <= 3")"
}

# loop_rows OUTPUT: the two loop-rate rows from bench/loop_rate's report,
# whose lines name each loop and end in its passes per second.
loop_rows() {
  local kit limit bare
  kit=$(awk '/kit loop/ {print $NF}' <<<"$1")
  limit=$(awk '/limit loop/ {print $NF}' <<<"$1")
  bare=$(awk '/bare loop/ {print $NF}' <<<"$1")
  if [ -z "$kit" ] || [ -z "$limit" ] || [ -z "$bare" ]; then
    row "loop passes/s vs bare pump loop" error - - ">= 10 x bare" "NO (no loop_rate output)"
    row "loop passes/s vs clock+byte loop" error - - ">= 0.5 x limit" NO
    return
  fi
  row "loop passes/s vs bare pump loop" "$kit" "$bare" "$(awk "BEGIN {printf \"%.1f\", $kit / $bare}")" \
      ">= 10 x bare" "$(met "$kit >= 10 * $bare")"
  row "loop passes/s vs clock+byte loop" "$kit" "$limit" "$(awk "BEGIN {printf \"%.2f\", $kit / $limit}")" \
      ">= 0.5 x limit" "$(met "$kit >= 0.5 * $limit")"
}
