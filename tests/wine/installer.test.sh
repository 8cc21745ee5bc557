#!/usr/bin/env bash
# The Windows installer under Wine (made by `cpack` in the build folder):
#   1. /S installs without questions into the user's own programs folder,
#      with a Start-menu entry; the entry starts the game in that folder,
#      and Alt+F4 ends it with 0.
#   2. While that game runs, a silent install over it and a silent
#      uninstall end with a non-zero code and change no file; run by the
#      player, the installer asks to close the game, and cancelled it ends
#      the same way.
#   3. Installing again keeps the player's mashmeter.ini.
#   4. The registration carries QuietUninstallString, EstimatedSize, the
#      publisher and the description of resources/description.txt.
#   5. The uninstaller removes the game, its entry and its registration,
#      and leaves HiScore.dat, the player's best.
#   $1: mashmeter.exe   $2: the source tree   $3: the build folder
set -u
src=$(realpath "$2")
build=$(realpath "$3")
source "$src/tests/e2e/lib/xvfb.sh"
source "$src/tests/e2e/lib/game.sh"
source "$src/tests/wine/lib.sh"
installer=$(find "$build" -maxdepth 1 -name 'mashmeter-*-win64.exe' | head -n 1)
[ -n "$installer" ] || fail "expected an installer in $build (run cpack there first)"
start_xvfb
enter_game_workdir
wine_prefix "$build"

win_env() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
dir_win="$(win_env LOCALAPPDATA)\\Programs\\mashmeter"
dir=$(prefix_path "$dir_win")
shortcut_win="$(win_env APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\mashmeter.lnk"
shortcut=$(prefix_path "$shortcut_win")
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\mashmeter'

install_silently() {
  wine "$installer" /S >install.out 2>&1 || fail "expected the installer to succeed, output: $(cat install.out)"
  wineserver -w
}

install_silently
for f in mashmeter.exe mashmeter.ini README.md LICENSE THIRD-PARTY-NOTICES Uninstall.exe; do
  [ -f "$dir/$f" ] || fail "expected $f in $dir, found: $(ls "$dir" 2>&1)"
done
[ -f "$shortcut" ] || fail "expected the Start-menu entry $shortcut"
# The runs page: the report beside the game, and its own Start-menu entry.
[ -f "$dir/mashmeter-report.exe" ] || fail "expected mashmeter-report.exe in $dir"
runs_shortcut=$(prefix_path "$(win_env APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Show my mashmeter runs.lnk")
[ -f "$runs_shortcut" ] || fail "expected the Start-menu entry $runs_shortcut"
strings -el "$runs_shortcut" | grep -qx -- '--open' || fail "expected the runs entry to pass --open"
strings -el "$runs_shortcut" | grep -q 'mashmeter-report.exe' || fail "expected the runs entry to start mashmeter-report.exe"
wine reg query "$key" >/dev/null 2>&1 || fail "expected the uninstall registration $key"

# The entry's working directory is the install folder: without it the game
# would find no settings file and end at once with no window.
wine start /wait "$shortcut_win" >game.out 2>&1 &
GAME_PID=$!
prepend_exit_trap "kill $GAME_PID 2>/dev/null"
wait_game_window
wait_for_screen start_screen 20 || fail "expected the installed game's start screen, see the saved shot"
[ -f "$dir/Log.txt" ] || fail "expected the installed game's Log.txt in $dir"

# Every file of the install folder with its size, time and contents.
snapshot() { (cd "$dir" && find . -type f -printf '%p %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort); }
before=$(snapshot)
rc=0
wine "$installer" /S >install.out 2>&1 || rc=$?
[ "$rc" != 0 ] || fail "expected a silent install over the running game to fail, it ended with 0"
[ "$(snapshot)" = "$before" ] || fail "expected a refused install to change no file; before: $before; after: $(snapshot)"
# Run by the player, the installer asks to close the game; cancelled, it ends
# with a non-zero code too.
wine "$installer" >asked.out 2>&1 &
asked_pid=$!
question=
for _ in $(seq 1 150); do
  question=$(xdotool search --onlyvisible --name '^mashmeter Setup$' 2>/dev/null | head -n 1)
  [ -n "$question" ] && break
  sleep 0.2
done
[ -n "$question" ] || fail "expected the installer to ask to close the game, no window came"
xdotool windowfocus --sync "$question" key Escape || fail "xdotool could not answer the installer"
rc=0
timeout 30 tail --pid="$asked_pid" -f /dev/null
wait "$asked_pid" || rc=$?
[ "$rc" != 0 ] || fail "expected the installer cancelled while the game runs to end with a non-zero code"
[ "$(snapshot)" = "$before" ] || fail "expected a cancelled install to change no file; after: $(snapshot)"
# The uninstaller runs a copy of itself from the temporary folder unless told
# where the install is (_?=): so told, its own exit code is seen.
rc=0
wine "$dir/Uninstall.exe" /S "_?=$dir_win" >uninstall.out 2>&1 || rc=$?
[ "$rc" != 0 ] || fail "expected a silent uninstall while the game runs to fail, it ended with 0"
[ "$(snapshot)" = "$before" ] || fail "expected a refused uninstall to change no file; after: $(snapshot)"
# `start /wait` on a shortcut returns early: the window tells that the game runs.
xdotool getwindowname "$GAME_WINDOW" >/dev/null 2>&1 ||
  fail "expected the game to run on after the refused install and uninstall"
alt_f4 "$GAME_WINDOW"
wait_game_exit 20
[ "$GAME_STATUS" = 0 ] || fail "expected exit code 0 after Alt+F4, got $GAME_STATUS"
# The game itself, not only `start`, has ended once the prefix is idle.
timeout 30 wineserver -w || fail "expected the game to end after Alt+F4"

# An upgrade keeps the player's settings.
sed -i 's/^TextCol=.*/TextCol=FFFF00\r/' "$dir/mashmeter.ini"
install_silently
grep -q '^TextCol=FFFF00' "$dir/mashmeter.ini" || fail "expected the player's mashmeter.ini kept by a new install"

quiet=$(wine reg query "$key" /v QuietUninstallString 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
[ "$quiet" = "\"$dir_win\\Uninstall.exe\" /S" ] || fail "expected QuietUninstallString to run Uninstall.exe /S, got: $quiet"
size=$(wine reg query "$key" /v EstimatedSize 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_DWORD *//p')
size_kib=$(du -sk --apparent-size "$dir" | cut -f1)
[ -n "$size" ] && [ $((size)) -gt $((size_kib / 2)) ] && [ $((size)) -le $((size_kib + 64)) ] ||
  fail "expected EstimatedSize near the folder's $size_kib KiB, got: '$size'"

reg_text() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'; }
[ "$(reg_text Publisher)" = "mashmeter developers" ] || fail "expected Publisher 'mashmeter developers', got: $(reg_text Publisher)"
description=$(python3 -c 'import re, sys
print(" ".join(p.replace("\n", " ") for p in re.split(r"\n\s*\n", open(sys.argv[1]).read().strip())))' \
  "$src/resources/description.txt")
[ "$(reg_text Comments)" = "$description" ] || fail "expected Comments to be the description, got: $(reg_text Comments)"

printf '\x07\x00\x00\x00' >"$dir/HiScore.dat"
cp "$src/tests/report/fixture/History.csv" "$dir/"
(cd "$dir" && wine ./mashmeter-report.exe >report.out 2>&1) || fail "expected the installed report to make its page"
[ -f "$dir/History.html" ] || fail "expected History.html in $dir"
rm -f "$dir/report.out"
wine "$dir/Uninstall.exe" /S >uninstall.out 2>&1 || fail "expected the uninstaller to succeed"
wineserver -w
left=$(ls -A "$dir" 2>&1)
[ "$left" = "$(printf 'HiScore.dat\nHistory.csv')" ] ||
  fail "expected only HiScore.dat and History.csv left in $dir, got: $left"
[ -e "$shortcut" ] && fail "expected the Start-menu entry removed"
[ -e "$runs_shortcut" ] && fail "expected the runs entry removed"
wine reg query "$key" >/dev/null 2>&1 && fail "expected the uninstall registration removed"

echo "PASS: silent install, game started from its entry; install and uninstall refused while it runs; closed with 0, runs entry and report, settings kept, clean uninstall"
