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

# Processor time of a process over the next SECONDS, in percent of one core:
# the scheduler's nanosecond count of run time, summed over its threads.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {if (NR) printf "%.0f\n", n}'; }
cpu_share() {
  local pid=$1 secs=$2 t0 t1 c0 c1
  c0=$(cpu_ns "$pid"); t0=$(date +%s%N)
  sleep "$secs"
  c1=$(cpu_ns "$pid"); t1=$(date +%s%N)
  [ -n "$c0" ] && [ -n "$c1" ] || { echo ""; return; }
  awk -v c="$((c1 - c0))" -v ns="$((t1 - t0))" 'BEGIN {printf "%.3f", 100 * c / ns}'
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

row() { printf '%-38s %11s %11s %8s %-18s %s\n' "$@"; }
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

# min_ratio_row NAME OURS REF MINRATIO: met when OURS >= MINRATIO x REF.
min_ratio_row() {
  local name=$1 ours=$2 ref=$3 min=$4
  if [ -z "$ours" ] || [ -z "$ref" ] || [ "$ref" = 0 ]; then
    row "$name" "${ours:-error}" "${ref:-error}" - ">= $min x ref" NO; return
  fi
  row "$name" "$ours" "$ref" "$(awk "BEGIN {printf \"%.2f\", $ours / $ref}")" ">= $min x ref" \
      "$(met "$ours >= $min * $ref")"
}

# context_row NAME OURS REF [DIVISOR]: a figure shown for context, no target.
context_row() {
  local name=$1 ours=$2 ref=$3 div=${4:-1} ratio=-
  [ -n "$ours" ] && [ -n "$ref" ] && awk "BEGIN {exit !($ref > 0)}" &&
    ratio=$(awk "BEGIN {printf \"%.2f\", $ours / $ref}")
  if [ "$div" != 1 ] && [ -n "$ours" ] && [ -n "$ref" ]; then
    ours=$(awk "BEGIN {printf \"%.1f\", $ours / $div}"); ref=$(awk "BEGIN {printf \"%.1f\", $ref / $div}")
  fi
  row "$name" "${ours:-error}" "${ref:-error}" "$ratio" "(context)" -
}

# lat_row NAME KEY GAMELINE REFLINE LIMIT_US [MAXRATIO]: a percentile of
# both latency runs, met when ours is within the limit (and within MAXRATIO x
# the reference, when given) and every press showed.
lat_row() {
  local ours ref lost max=${6:-0} target
  ours=$(kv "$2" "$3"); ref=$(kv "$2" "$4"); lost=$(kv timeouts "$3")
  target="<= $(awk "BEGIN {print $5 / 1000}") ms"
  [ "$max" != 0 ] && target="$target, $max x"
  if [ -z "$ours" ] || [ -z "$ref" ] || [ "$ref" -le 0 ]; then
    row "$1" "${ours:-error}" "${ref:-error}" - "$target" NO; return
  fi
  local ok
  ok=$(met "$ours <= $5 && ($max == 0 || $ours <= $max * $ref) && ${lost:-1} == 0")
  [ "${lost:-1}" != 0 ] && ok="$ok (${lost:-?} never shown)"
  row "$1" "$(awk "BEGIN {printf \"%.2f\", $ours / 1000}")" "$(awk "BEGIN {printf \"%.2f\", $ref / 1000}")" \
      "$(awk "BEGIN {printf \"%.2f\", $ours / $ref}")" "$target" "$ok"
}

# wait_row NAME "US US ..." REF_US LIMIT_US: the worst of a few presses made
# during a wait, each timed to its pixels; an empty or negative sample is a
# press that never showed.
wait_row() {
  local name=$1 worst=-1 n=0 bad=0 v
  for v in $2; do
    n=$((n + 1))
    if ! [[ $v =~ ^[0-9]+$ ]]; then bad=$((bad + 1)); continue; fi
    [ "$v" -gt "$worst" ] && worst=$v
  done
  if [ "$n" = 0 ] || [ "$worst" -lt 0 ] || [ -z "$3" ]; then
    row "$name" error "${3:-error}" - "<= $(($4 / 1000)) ms" NO; return
  fi
  local ok
  ok=$(met "$worst <= $4 && $bad == 0")
  [ "$bad" != 0 ] && ok="$ok ($bad never shown)"
  row "$name" "$(awk "BEGIN {printf \"%.2f\", $worst / 1000}")" "$(awk "BEGIN {printf \"%.2f\", $3 / 1000}")" \
      "$(awk "BEGIN {printf \"%.2f\", $worst / ($3 > 0 ? $3 : 1)}")" "<= $(($4 / 1000)) ms, $n" "$ok"
}

# count_row NAME COUNTED SENT: met when every press sent was counted once.
count_row() {
  local name=$1 counted=${2:-error} sent=${3:-error} ratio=-
  [[ $counted =~ ^[0-9]+$ ]] && [[ $sent =~ ^[1-9][0-9]*$ ]] &&
    ratio=$(awk "BEGIN {printf \"%.4f\", $counted / $sent}")
  local ok=NO
  [[ $sent =~ ^[1-9][0-9]*$ ]] && [ "$counted" = "$sent" ] && ok=yes
  row "$name" "$counted" "$sent sent" "$ratio" "= sent" "$ok"
}

# cpu_row NAME OURS REF MAXRATIO: percent of one core, met at MAXRATIO x the
# reference's or less.
cpu_row() {
  local ratio=-
  if [ -z "$2" ] || [ -z "$3" ] || ! awk "BEGIN {exit !($3 > 0)}"; then
    row "$1" "${2:-error}" "${3:-error}" - "<= $4 x ref" NO; return
  fi
  ratio=$(awk "BEGIN {printf \"%.2f\", $2 / $3}")
  row "$1" "$2" "$3" "$ratio" "<= $4 x ref" "$(met "$2 <= $4 * $3")"
}
