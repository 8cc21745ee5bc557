#!/usr/bin/env bash
# The launcher against hostile data directories, in an install laid out in a
# scratch folder. A stub stands in for the game and notes where it ran. Each
# row: how the data home is prepared, and what must come of it.
#   $1: the game binary (unused)   $2: the source tree
set -u
source "$2/tests/e2e/lib/xvfb.sh"
make_workdir
cd "$WORKDIR" || fail "no working directory"
chmod 755 "$WORKDIR"
mkdir -m 777 "$WORKDIR/out"

prefix=$WORKDIR/prefix
mkdir -p "$prefix/bin" "$prefix/share/mashmeter"
cp "$2/app/mashmeter-launch" "$prefix/bin/" || fail "no launcher to copy"
cp "$2/resources/mashmeter.ini" "$prefix/share/mashmeter/" || fail "no settings file to copy"
printf '#!/bin/sh\npwd > "$STUB_RAN"\n' > "$prefix/bin/mashmeter"
chmod 755 "$prefix/bin/mashmeter" "$prefix/bin/mashmeter-launch"
chmod -R a+rX "$prefix"

# The player: nobody when run as root, so that another user (uid 1) can plant.
player=()
if [ "$(id -u)" = 0 ]; then player=(setpriv --reuid=nobody --regid=nogroup --clear-groups); fi
as_other() { [ "$(id -u)" = 0 ] && setpriv --reuid=1 --regid=1 --clear-groups "$@"; }

# run_launcher HOME LAUNCHER: runs the launcher as the player with
# XDG_DATA_HOME=HOME/data -> LAUNCH_STATUS, LAUNCH_OUT, RAN_IN
run_launcher() {
  rm -f "$WORKDIR/out/ran"
  LAUNCH_OUT=$("${player[@]}" env -i PATH=/usr/bin:/bin HOME="$1" XDG_DATA_HOME="$1/data" \
    STUB_RAN="$WORKDIR/out/ran" "$2" 2>&1)
  LAUNCH_STATUS=$?
  RAN_IN=$(cat "$WORKDIR/out/ran" 2>/dev/null)
}

new_home() {
  local home=$WORKDIR/$1
  mkdir -p "$home/data" && chmod 777 "$home" "$home/data"
  [ "$(id -u)" = 0 ] && chown nobody:nogroup "$home" "$home/data"
  chmod 755 "$home"
  echo "$home"
}

# Row: a first start makes the data directory private and copies the example.
home=$(new_home fresh)
run_launcher "$home" "$prefix/bin/mashmeter-launch"
[ "$LAUNCH_STATUS" = 0 ] || fail "fresh: expected the launcher to run the game, got $LAUNCH_STATUS: $LAUNCH_OUT"
[ "$RAN_IN" = "$home/data/mashmeter" ] || fail "fresh: expected the game to run in $home/data/mashmeter, got '$RAN_IN'"
[ "$(stat -c %a "$home/data/mashmeter")" = 700 ] ||
  fail "fresh: expected the data directory private (700), got $(stat -c %a "$home/data/mashmeter")"
cmp -s "$prefix/share/mashmeter/mashmeter.ini" "$home/data/mashmeter/mashmeter.ini" ||
  fail "fresh: expected the example settings file copied"
leftover=$(find "$home/data/mashmeter" -name '.mashmeter.ini.*' | wc -l)
[ "$leftover" = 0 ] || fail "fresh: expected no temporary file left, got $leftover"

# Row: started through a link in the player's own bin directory.
mkdir -p "$home/bin" && ln -s "$prefix/bin/mashmeter-launch" "$home/bin/mashmeter-launch"
run_launcher "$home" "$home/bin/mashmeter-launch"
[ "$LAUNCH_STATUS" = 0 ] && [ "$RAN_IN" = "$home/data/mashmeter" ] ||
  fail "through a link: expected the game to run in $home/data/mashmeter, got $LAUNCH_STATUS '$RAN_IN': $LAUNCH_OUT"

# Row: another user made the data directory first (0777) and planted links at
# the names a launcher would write: the directory is refused, nothing written.
if [ "$(id -u)" = 0 ]; then
  home=$(new_home foreign)
  echo "the player's own file" > "$home/precious"
  chown nobody:nogroup "$home/precious"
  as_other mkdir -m 777 "$home/data/mashmeter"
  as_other ln -s "$home/precious" "$home/data/mashmeter/mashmeter.ini"
  for n in 1 2 3; do as_other ln -s "$home/precious" "$home/data/mashmeter/.mashmeter.ini.$n"; done
  run_launcher "$home" "$prefix/bin/mashmeter-launch"
  [ "$LAUNCH_STATUS" = 1 ] || fail "foreign directory: expected exit 1, got $LAUNCH_STATUS: $LAUNCH_OUT"
  [ -z "$RAN_IN" ] || fail "foreign directory: expected the game not to run, it ran in $RAN_IN"
  echo "$LAUNCH_OUT" | grep -q 'belongs to another user' ||
    fail "foreign directory: expected the reason, got: $LAUNCH_OUT"
  [ "$(cat "$home/precious")" = "the player's own file" ] || fail "foreign directory: the player's file was written"
else
  echo "SKIP: the foreign directory row needs root"
fi

echo "PASS: fresh private data directory, start through a link, a foreign data directory refused"
