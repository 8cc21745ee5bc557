#!/usr/bin/env bash
# The game in hostile places: its log, its single-instance lock and the
# desktop's message bus. Each row prepares a folder and the environment,
# starts the game (as `nobody` when run as root) and checks the outcome.
#   $1: the game binary   $2: the source tree
set -u
game=$(realpath "$1")
src=$2
source "$2/tests/e2e/lib/xvfb.sh"
start_xvfb
make_workdir
chmod 755 "$WORKDIR"
cd "$WORKDIR" || fail "no working directory"
# The player may not reach the build tree (a clone in a private folder): it
# runs a copy of the game from here.
cp "$game" "$WORKDIR/mashmeter-game" && chmod 755 "$WORKDIR/mashmeter-game" || fail "cannot copy the game"
game=$WORKDIR/mashmeter-game

player=()
if [ "$(id -u)" = 0 ]; then player=(setpriv --reuid=nobody --regid=nogroup --clear-groups); fi
pids=()
at_exit 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done'

# folder NAME: a scratch folder the player owns, holding the settings file.
folder() {
  mkdir -m 777 "$WORKDIR/$1" && cp "$src/resources/mashmeter.ini" "$WORKDIR/$1/" && chmod 644 "$WORKDIR/$1/mashmeter.ini"
  [ "$(id -u)" = 0 ] && chown -R nobody:nogroup "$WORKDIR/$1"
  echo "$WORKDIR/$1"
}
# start DIR ENV...: the game in DIR with ENV -> GAME
start() {
  local dir=$1
  shift
  (cd "$dir" && exec "${player[@]}" env "$@" "$game") > "$dir/game.out" 2>&1 &
  GAME=$!
  pids+=("$GAME")
}
# started DIR: the game in DIR has started its kit
started() {
  for _ in $(seq 1 100); do
    grep -q 'kit started' "$1/Log.txt" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# stop PID: SIGTERM reads as a close; the game ends with 0 after its pause.
stop() {
  kill -TERM "$1" 2>/dev/null
  wait "$1"
}
# refused DIR ENV...: a copy started in DIR ends with -1 at once
refused() {
  local dir=$1 status
  shift
  (cd "$dir" && exec "${player[@]}" env "$@" timeout 20 "$game") > "$dir/second.out" 2>&1
  status=$?
  [ "$status" = 255 ]
}

# 1. Without a session bus (as over ssh) the game leaves no process behind.
# First of the rows: a bus that an earlier copy had started on this X server
# would be found and used.
# It runs in a PID namespace of its own whose first process, a shell, lists
# what is left there once the game has ended.
d=$(folder d)
mkdir -m 700 "$d/run" && [ "$(id -u)" = 0 ] && chown nobody:nogroup "$d/run"
own_pids=(unshare --pid --fork --mount-proc)
[ "$(id -u)" = 0 ] || own_pids=(unshare --user --map-current-user --pid --fork --mount-proc)
left=$(cd "$d" && "${own_pids[@]}" sh -c '
  "$@" > game.out 2>&1 &
  game=$!
  for _ in $(seq 1 100); do grep -q "kit started" Log.txt 2>/dev/null && break; sleep 0.1; done
  sleep 1
  kill -TERM $game
  wait $game || echo "exit code $?"
  sleep 0.5
  ps -e -o pid=,args= | grep -v -e "^ *1 " -e " ps -e" -e " grep "' \
  sh "${player[@]}" env -u DBUS_SESSION_BUS_ADDRESS HOME="$d" XDG_RUNTIME_DIR="$d/run" "$game")
grep -q 'kit started' "$d/Log.txt" || fail "expected the game to start without a session bus, Log.txt: $(cat "$d/Log.txt" 2>/dev/null)"
[ -z "$left" ] || fail "expected no process left behind and exit code 0, got: $left"

# Rows 2-4: one copy runs with XDG_RUNTIME_DIR unset.
a=$(folder a)
start "$a" -u XDG_RUNTIME_DIR
started "$a" || fail "expected the first copy to start, Log.txt: $(cat "$a/Log.txt" 2>/dev/null)"

# 2. A second copy with XDG_RUNTIME_DIR set, in the same folder: refused.
mkdir -m 777 "$WORKDIR/run-b"
refused "$a" XDG_RUNTIME_DIR="$WORKDIR/run-b" || fail "expected a copy with another XDG_RUNTIME_DIR refused"
grep -q 'kit started' "$a/Log.txt" || fail "expected the running copy's log kept, got: $(cat "$a/Log.txt")"

# 3. A refused copy whose folder's Log.txt is a link to another file, or a
# FIFO: nothing written through the link, no wait on the FIFO.
b=$(folder b)
echo "someone's file" > "$b/other.txt"
ln -s other.txt "$b/Log.txt"
refused "$b" || fail "expected the copy in $b refused"
[ "$(cat "$b/other.txt")" = "someone's file" ] || fail "expected nothing written through Log.txt, got: $(cat "$b/other.txt")"
[ -L "$b/Log.txt" ] || fail "expected the link left as it was"
b2=$(folder b2)
mkfifo -m 666 "$b2/Log.txt"
refused "$b2" || fail "expected the copy in $b2 refused at once, not held by a FIFO at Log.txt"
stop "$GAME" || fail "expected exit 0 after SIGTERM"

# 4. A running copy whose folder's Log.txt is a link: its own new log.
c=$(folder c)
echo "someone's file" > "$c/other.txt"
ln -s other.txt "$c/Log.txt"
start "$c"
started "$c" || fail "expected the copy in $c to start with a log of its own, got: $(ls -l "$c")"
[ "$(cat "$c/other.txt")" = "someone's file" ] || fail "expected nothing written through Log.txt"
stop "$GAME" || fail "expected exit 0 after SIGTERM"

# 5, 6. Places the old lock depended on: /tmp/mashmeter-<uid> made first by
# another user, and an unwritable XDG_RUNTIME_DIR. In a /tmp of this test's
# own (a mount namespace); X is still reached through its abstract socket.
if [ "$(id -u)" = 0 ]; then
  e=$(folder e)
  # The game, too, may lie under /tmp: a copy in the folder is run by a
  # relative name.
  cp "$game" "$e/mashmeter" && chmod 755 "$e/mashmeter"
  mkdir -m 500 "$WORKDIR/run-e" && chown nobody:nogroup "$WORKDIR/run-e"
  unshare --mount --propagation private sh -c '
    cd "$1" || exit 9  # the folder lies under /tmp: entered before /tmp is covered
    mount -t tmpfs tmpfs /tmp && mkdir -m 777 /tmp/mashmeter-65534 && chown 1:1 /tmp/mashmeter-65534 || exit 9
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups env -u XDG_RUNTIME_DIR ./mashmeter' \
    sh "$e" > "$e/game.out" 2>&1 &
  GAME=$!
  pids+=("$GAME")
  started "$e" || fail "expected the game to start past another user's /tmp/mashmeter-65534, got: $(cat "$e/game.out" "$e/Log.txt" 2>/dev/null)"
  stop "$GAME" || fail "expected exit 0 after SIGTERM"
  f=$(folder f)
  start "$f" XDG_RUNTIME_DIR="$WORKDIR/run-e"
  started "$f" || fail "expected the game to start with an unwritable XDG_RUNTIME_DIR, got: $(cat "$f/Log.txt" 2>/dev/null)"
  stop "$GAME" || fail "expected exit 0 after SIGTERM"
else
  echo "SKIP: the rows of another user's /tmp/mashmeter-<uid> and an unwritable XDG_RUNTIME_DIR need root"
fi

echo "PASS: one copy whatever XDG_RUNTIME_DIR says; no write through a linked Log.txt; no process left without a session bus; no other user's folder stops the start"
