#!/usr/bin/env bash
# shellcheck disable=SC2046  # xdotool takes the presses as separate words
# Saves made by the players of a folder, as users of this test's own (numeric
# ids, no accounts made): alice 2901 and bob 2902 in group games2 2900, and
# mallory 2903. Each row plays real runs (x, then presses of Z, then SIGTERM)
# and checks what HiScore.dat holds (4 bytes, little-endian):
#   1. a shared folder (2775 root:games2, umask 002): alice 7, bob 9, bob 11,
#      alice 13, each saved;
#   2. root played once in alice's folder: alice 7, root 9, alice 11, and
#      every file there stays readable by its owner; 2b: root saved first
#      there (his HiScore.dat, 7), then alice 9;
#   3. bob plants a hard link of alice's notes.txt (0664) as
#      .HiScore.dat.lock in a sticky folder: alice's best is saved, and
#      notes.txt keeps its mode, contents and link;
#   4. a hard-link snapshot (cp -al game game.bak) never stops the next save,
#      and keeps its own old best;
#   5. afterwards, the players' tar of each folder of rows 1 to 4 exits 0;
#   6. mallory holds every abstract name of alice's single-instance lock
#      (connected, bound or listening sockets): alice's game starts all the
#      same;
#   7. a History.csv that alice may write but not read (0200) gets the run.
# Each row runs in a network namespace of its own (the single-instance lock
# is per user and per namespace) with its own Xvfb, two rows at a time: a
# game keeps a processor busy during a run, and a game starved of one misses
# short presses. A save is checked against the score of Log.txt's run line;
# each run is 20 presses longer than the one before it, so a few presses
# lost on a busy machine still leave a new best.
#   $1: the game binary   $2: the source tree
set -u
[ "$(id -u)" = 0 ] || { echo "SKIP: playing as other users needs root"; exit 77; }
game=$(realpath "$1")
src=$(realpath "$2")
source "$src/tests/e2e/lib/xvfb.sh"
source "$src/tests/e2e/lib/game.sh"

declare -A uid=([root]=0 [alice]=2901 [bob]=2902 [mallory]=2903)
declare -A gid=([root]=0 [alice]=2901 [bob]=2902 [mallory]=2903)
declare -A groups=([alice]="2901,2900" [bob]="2902,2900" [mallory]=2903)
games2=2900
python=/usr/bin/python3
[ -x "$python" ] || python=python3

# as_user USER: the command that runs the rest of a line as one of the
# test's users, with its groups -> AS
as_user() {
  AS=()
  [ "$1" = root ] || AS=(setpriv --reuid="${uid[$1]}" --regid="${gid[$1]}" --groups="${groups[$1]}")
}
# as USER COMMAND...
as() {
  as_user "$1"
  shift
  "${AS[@]}" "$@"
}

# ---------------------------------------------------------------- one row ---
# Started as `bash save_players.test.sh GAME SOURCE --row N WORKDIR` by the
# table below, in a network namespace of its own.

# folder DIR USER GROUP MODE: a folder of USER's (GROUP a number, or the
# user's own group) with the settings file in it.
folder() {
  local owner=${uid[$2]} group=${3/#own/${gid[$2]}}
  if ! { mkdir -p "$1" && chown "$owner:$group" "$1" && chmod "$4" "$1" &&
    install -m 644 -o "$owner" -g "$group" "$src/resources/mashmeter.ini" "$1/mashmeter.ini"; }; then
    fail "row $ROW: cannot make the folder $1"
  fi
}

value_of() {
  [ -f "$1" ] || { echo "no file"; return; }
  [ "$(stat -c %s "$1")" = 4 ] || { echo "$(stat -c %s "$1") bytes: $(od -An -tx1 "$1" | tr -s ' ')"; return; }
  od -An -tu4 --endian=little "$1" | tr -d ' '
}

# What Log.txt in DIR says about files and the lock.
log_lines() { grep -E 'HiScore|History|lock|^run:|start' "$1/Log.txt" 2>/dev/null | sed 's/^/    Log.txt: /'; }

pids=()
# start USER DIR: the game as USER in DIR -> GAME
start() {
  local user=$1 dir=$2 home=$WORKDIR/home/$1
  as_user "$user"
  (cd "$dir" && umask "$UMASK" &&
    exec env -u DBUS_SESSION_BUS_ADDRESS HOME="$home" XDG_RUNTIME_DIR="$home/run" "${AS[@]}" "$game") \
    > "$LANE/$user.out" 2>&1 &
  GAME=$!
  pids+=("$GAME")
}

# Whether the game runs, or how it ended.
game_state() {
  if kill -0 "$GAME" 2>/dev/null; then echo "the game runs"; else wait "$GAME"; echo "the game ended with $?"; fi
}

# stop: SIGTERM reads as a close; the game ends with 0 after its pause.
stop() {
  kill -TERM "$GAME" 2>/dev/null
  local status
  for _ in $(seq 1 100); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$GAME" 2>/dev/null && fail "row $ROW: expected the game to end within 10 s of SIGTERM"
  wait "$GAME"
  status=$?
  [ "$status" = 0 ] || fail "row $ROW: expected exit code 0 after SIGTERM, got $status"
}

# play USER DIR PRESSES: one run of PRESSES presses by USER in DIR, to its
# run line in Log.txt, then SIGTERM -> RUN_LINE
play() {
  local user=$1 dir=$2 presses=$3
  start "$user" "$dir"
  GAME_WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name "$GAME_TITLE" | head -1)
  [ -n "$GAME_WINDOW" ] || fail "row $ROW: expected $user's game window within 20 s, got none; $(game_state)
$(log_lines "$dir")"
  xdotool windowfocus --sync "$GAME_WINDOW" || fail "row $ROW: cannot focus window $GAME_WINDOW"
  wait_for_screen start_screen 10 || fail "row $ROW: expected $user's start screen"
  xdotool $(press_args x 1) $(press_args z "$presses") || fail "row $ROW: xdotool could not press keys"
  RUN_LINE=""
  for _ in $(seq 1 300); do
    RUN_LINE=$(grep -m 1 '^run: ' "$dir/Log.txt" 2>/dev/null) && break
    sleep 0.1
  done
  [ -n "$RUN_LINE" ] || fail "row $ROW: expected a run line in $user's Log.txt within 30 s
$(log_lines "$dir")"
  echo "row $ROW: $user pressed Z $presses times; $RUN_LINE"
  stop
}

# best DIR VALUE WHAT: HiScore.dat in DIR holds VALUE after WHAT.
best() {
  local got
  for _ in $(seq 1 30); do
    got=$(value_of "$1/HiScore.dat")
    [ "$got" = "$2" ] && return 0
    sleep 0.1
  done
  fail "row $ROW: expected HiScore.dat = $2 after $3, got $got (the run: $RUN_LINE)
$(log_lines "$1")"
}

# saved DIR WHAT: the run just played beat the best in DIR, BEST, so
# HiScore.dat holds its score, as its run line in Log.txt gives it -> BEST
saved() {
  local score
  score=$(sed -n 's/^run: [0-9]* presses, score \([0-9]*\),.*/\1/p' <<<"$RUN_LINE")
  [ "${score:-0}" -gt "$BEST" ] ||
    fail "row $ROW: expected $2 to beat the best of $BEST, but too few presses counted (a busy machine?): $RUN_LINE"
  best "$1" "$score" "$2"
  BEST=$score
}

# owner_can_read DIR: every file in DIR has its owner's read bit.
owner_can_read() {
  local unreadable
  unreadable=$(find "$1" -type f ! -perm -u=r -printf '%M %u %p\n')
  [ -z "$unreadable" ] || fail "row $ROW: expected every file readable by its owner, got: $unreadable"
}

row_1() {
  local d=$WORKDIR/row1
  folder "$d" root "$games2" 2775
  UMASK=002
  play alice "$d" 79
  saved "$d" "alice's 79 presses"
  play bob "$d" 99
  saved "$d" "bob's 99 presses"
  play bob "$d" 119
  saved "$d" "bob's 119 presses"
  play alice "$d" 139
  saved "$d" "alice's 139 presses"
}

row_2() {
  local d=$WORKDIR/row2
  folder "$d" alice own 755
  play alice "$d" 79
  saved "$d" "alice's 79 presses"
  play root "$d" 99
  saved "$d" "root's 99 presses"
  play alice "$d" 119
  saved "$d" "alice's 119 presses, after root's save"
  owner_can_read "$d"
}

# Root's first save in alice's empty folder makes a file of root's there;
# alice may not write it, but may replace it.
row_2b() {
  local d=$WORKDIR/row2b
  folder "$d" alice own 755
  play root "$d" 79
  saved "$d" "root's 79 presses"
  play alice "$d" 99
  saved "$d" "alice's 99 presses over root's file"
  owner_can_read "$d"
}

row_3() {
  local d=$WORKDIR/row3 notes="alice's notes: the high score is mine"$'\n' linked_by=bob
  folder "$d" root "$games2" 3777
  # Alice's notes, and her best of 5.
  (cd "$d" && as alice sh -c 'printf "%s" "$1" > notes.txt && chmod 664 notes.txt &&
    printf "\005\000\000\000" > HiScore.dat' sh "$notes") || fail "row 3: alice cannot write her files"
  # fs.protected_hardlinks lets bob link a file he may read and write.
  if ! as bob ln "$d/notes.txt" "$d/.HiScore.dat.lock" 2>/dev/null; then
    linked_by=root
    ln "$d/notes.txt" "$d/.HiScore.dat.lock" || fail "row 3: cannot plant the link"
  fi
  local inode
  inode=$(stat -c %i "$d/notes.txt")
  play alice "$d" 79
  local mode got
  mode=$(stat -c '%a %u' "$d/notes.txt")
  [ "$mode" = "664 ${uid[alice]}" ] || fail "row 3: expected notes.txt to stay mode 664 and alice's (${uid[alice]}), got $mode
$(log_lines "$d")"
  got=$(cat "$d/notes.txt"; echo .)
  [ "$got" = "$notes." ] || fail "row 3: expected notes.txt's contents kept, got '${got%.}'"
  [ "$(stat -c %i "$d/.HiScore.dat.lock" 2>/dev/null)" = "$inode" ] ||
    fail "row 3: expected the planted link left as it was, got: $(stat -c '%i %h %a %u %n' "$d/.HiScore.dat.lock" 2>&1)"
  saved "$d" "alice's 79 presses beside the link $linked_by planted"
}

row_4() {
  local d=$WORKDIR/row4
  folder "$d" alice own 755
  folder "$d/game" alice own 755
  play alice "$d/game" 79
  saved "$d/game" "alice's 79 presses"
  local kept=$BEST
  (cd "$d" && as alice cp -al game game.bak) || fail "row 4: alice cannot snapshot her folder"
  play alice "$d/game" 99
  saved "$d/game" "alice's 99 presses after cp -al game game.bak"
  local got
  got=$(value_of "$d/game.bak/HiScore.dat")
  [ "$got" = "$kept" ] || fail "row 4: expected game.bak/HiScore.dat to keep $kept, got $got"
}

# Mallory's sockets on alice's lock names: python3 NAME STATE...; each name
# in turn (NAME, NAME-1, NAME-2...) is bound, then connected to a listener
# of her own, made to listen, or left bound.
hold_names='
import signal, socket, sys
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(b"\0mashmeter-test-other-users-listener")
listener.listen(64)
held = [listener]
for i, state in enumerate(sys.argv[2:]):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(b"\0" + (sys.argv[1] + ("-%d" % i if i else "")).encode())
    if state == "listening":
        s.listen(1)
    elif state == "connected":
        s.connect(b"\0mashmeter-test-other-users-listener")
        held.append(listener.accept()[0])
    held.append(s)
print("ready", flush=True)
signal.pause()
'

row_6() {
  local d=$WORKDIR/row6 states=(connected bound listening connected connected connected connected connected)
  folder "$d" alice own 755
  as_user mallory
  (exec "${AS[@]}" "$python" -c "$hold_names" "mashmeter-${uid[alice]}-mashmeter.exe" "${states[@]}") \
    > "$LANE/mallory.out" 2>&1 &
  pids+=("$!")
  for _ in $(seq 1 100); do grep -q ready "$LANE/mallory.out" && break; sleep 0.1; done
  grep -q ready "$LANE/mallory.out" || fail "row 6: mallory could not hold the names: $(cat "$LANE/mallory.out")"
  local names=""
  for i in "${!states[@]}"; do names+=" -$i ${states[$i]}"; done
  start alice "$d"
  # A start takes well under a second; a busy machine gets 20 s. A start
  # stalled by the names ends the game with -1 sooner.
  for _ in $(seq 1 200); do
    grep -q 'kit started' "$d/Log.txt" 2>/dev/null && break
    kill -0 "$GAME" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q 'kit started' "$d/Log.txt" 2>/dev/null; then
    fail "row 6: expected alice's game to start while mallory holds her lock names (${names# }), got: $(game_state)
$(sed 's/^/    Log.txt: /' "$d/Log.txt" 2>/dev/null)"
  fi
  stop
}

row_7() {
  local d=$WORKDIR/row7 old
  folder "$d" alice own 755
  (cd "$d" && as alice sh -c 'printf "%s\n%s\n" "when,presses,score,best_before,passes,cut_short,press_ms" \
    "2026-12-15T09:00:00+00:00,1,0,0,10,no,7" > History.csv && chmod 200 History.csv') ||
    fail "row 7: alice cannot write History.csv"
  old=$(stat -c %s "$d/History.csv")
  play alice "$d" 79
  local size mode last presses
  size=$(stat -c %s "$d/History.csv")
  mode=$(stat -c %a "$d/History.csv")
  last=$(tail -n 1 "$d/History.csv")
  presses=$(sed -n 's/^run: \([0-9]*\) presses.*/\1/p' <<<"$RUN_LINE")
  [ "$size" -gt "$old" ] || fail "row 7: expected the run appended to the write-only History.csv ($old bytes), got $size bytes
$(log_lines "$d")"
  [ "$(cut -d, -f2 <<<"$last")" = "$presses" ] ||
    fail "row 7: expected the last line to be the run of $presses presses, got '$(cut -c1-80 <<<"$last")'"
  [ "$mode" = 200 ] || fail "row 7: expected History.csv to stay mode 200, got $mode"
  grep -q '^History.csv: .*read' "$d/Log.txt" ||
    fail "row 7: expected Log.txt to say History.csv cannot be read, got:
$(log_lines "$d")"
}

if [ "${3:-}" = --row ]; then
  ROW=$4
  WORKDIR=$5
  LANE=$WORKDIR/lane$ROW
  UMASK=022
  BEST=5  # the game's best before the first save
  mkdir -p "$LANE" && cd "$LANE" || fail "row $ROW: no scratch folder"
  start_xvfb
  at_exit 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done'
  "row_$ROW"
  exit 0
fi

# -------------------------------------------------------------- the table ---
make_workdir
chmod 755 "$WORKDIR"
# The players may not reach the build tree: they run a copy from here.
install -m 755 "$game" "$WORKDIR/mashmeter-game" || fail "cannot copy the game"
game=$WORKDIR/mashmeter-game
for user in root alice bob mallory; do
  install -d -m 700 -o "${uid[$user]}" -g "${gid[$user]}" "$WORKDIR/home/$user" "$WORKDIR/home/$user/run" ||
    fail "cannot make $user's home"
done
chmod 755 "$WORKDIR/home"

# row N: one row in a network namespace of its own -> row N's .result
row() {
  unshare --net -- bash "$0" "$game" "$src" --row "$1" "$WORKDIR" > "$WORKDIR/row$1.log" 2>&1
  echo $? > "$WORKDIR/row$1.result"
}
began=$(date +%s)
{ row 1; row 3; row 7; } &
{ row 2; row 2b; row 4; row 6; } &
wait

# 5. The players' backups of what rows 1 to 4 left.
ROW=5
tar_as() {
  local user=$1 dir=$2 out
  out=$(cd "$dir" && as "$user" tar cf "$WORKDIR/home/$user/backup.tar" . 2>&1)
  local status=$?
  [ "$status" = 0 ] || echo "FAIL: row 5: expected $user's tar of ${dir#"$WORKDIR"/} to exit 0, got $status: $out"
}
{
  tar_as alice "$WORKDIR/row1"
  tar_as bob "$WORKDIR/row1"
  tar_as alice "$WORKDIR/row2"
  tar_as alice "$WORKDIR/row2b"
  tar_as alice "$WORKDIR/row3"
  tar_as alice "$WORKDIR/row4"
} > "$WORKDIR/row5.log"
if [ -s "$WORKDIR/row5.log" ]; then echo 1; else echo 0; fi > "$WORKDIR/row5.result"

failed=0
for n in 1 2 2b 3 4 5 6 7; do
  if [ "$(cat "$WORKDIR/row$n.result")" = 0 ]; then
    echo "row $n: pass"
  else
    failed=1
    echo "row $n: FAIL"
    sed 's/^/  /' "$WORKDIR/row$n.log"
  fi
done
echo "took $(($(date +%s) - began)) s"
[ "$failed" = 0 ] || fail "see the rows above"
echo "PASS: every player's save kept, nothing of theirs touched, backups readable, the game starts past another user's sockets"
