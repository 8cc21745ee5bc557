#!/usr/bin/env bash
# Without a readable settings file the game ends at once with exit code -1
# (255), leaves no window behind, writes no HiScore.dat, and Log.txt says why.
# A FIFO or a directory at the settings file's name is no exception: the game
# never waits on it.
#   $1: the game binary   $2: the source tree
set -u
game=$(realpath "$1")
source "$2/tests/e2e/lib/xvfb.sh"
source "$2/tests/e2e/lib/game.sh"
start_xvfb
enter_game_workdir

# Each case writes (or leaves out) mashmeter.ini in an empty directory, and
# names the line Log.txt must hold.
no_file() { why="mashmeter.ini: cannot open it: No such file or directory"; }
six_lines() { head -n -1 "$2/resources/mashmeter.ini" > mashmeter.ini; why="mashmeter.ini: not loaded"; }
# A line that is neither a setting nor a comment ends the reading.
blank_line() { { echo; cat "$2/resources/mashmeter.ini"; } > mashmeter.ini; why="mashmeter.ini: not loaded"; }
fifo() { mkfifo mashmeter.ini; why="mashmeter.ini: not read: it is not a regular file"; }
directory() { mkdir mashmeter.ini; why="mashmeter.ini: not read: it is not a regular file"; }

for case in no_file six_lines blank_line fifo directory; do
  mkdir "$WORKDIR/$case" && cd "$WORKDIR/$case" || fail "$case: no working directory"
  "$case" "$@"
  timeout 20 "$game" > game.out 2>&1
  status=$?
  [ "$status" = 255 ] || fail "$case: expected exit code -1 (255), got $status; output: $(cat game.out)"
  windows=$(xdotool search --name "$GAME_TITLE" | wc -l)
  [ "$windows" = 0 ] || fail "$case: expected no window left, got $windows"
  [ -e HiScore.dat ] && fail "$case: expected no HiScore.dat, got one"
  grep -q 'video driver x11' Log.txt ||
    fail "$case: expected the window to have been opened on X (Log.txt names the driver), got: $(cat Log.txt)"
  grep -qF "$why" Log.txt || fail "$case: expected Log.txt to say \"$why\", got: $(cat Log.txt)"
done

echo "PASS: no file, six lines, a blank line, a FIFO, a directory: exit 255, no window, no HiScore.dat, the reason logged"
