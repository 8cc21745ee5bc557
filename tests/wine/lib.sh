# shellcheck shell=bash
# Sourced by tests/wine/*.test.sh after tests/e2e/lib/xvfb.sh and game.sh:
# the game under 64-bit Wine, each test in a Wine prefix of its own.
#   wine_prefix BUILD      a fresh prefix for this test -> WINEPREFIX, made from
#                          one base prefix kept in BUILD/wine-prefixes
#   run_wine ARGS...       wine in that prefix
#   start_wine_game EXE    runs it in the current directory -> GAME_PID
#   wait_wine_exit SECS    -> GAME_STATUS (0..255)
#   alt_f4 WINDOW          Alt+F4 to the focused window
#   prefix_path WINPATH    the Linux path of a path in the prefix's C: drive

export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installers: they cannot be downloaded and nothing needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="

# The base prefix: booted once, with the built-in face's names mapped onto
# IPAGothic, the face the Linux build uses, so both builds draw with one file.
make_base_prefix() {
  local base=$1 reg
  [ -f "$base/.ready" ] && return 0
  rm -rf "$base"
  mkdir -p "$(dirname "$base")"
  WINEPREFIX=$base wine wineboot -i >/dev/null 2>&1 || return 1
  reg=$(mktemp --suffix=.reg)
  # regedit reads version-5 files as UTF-16LE with a byte-order mark.
  printf '\xff\xfe' >"$reg"
  iconv -f UTF-8 -t UTF-16LE >>"$reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"ＭＳ ゴシック"="IPAGothic"
"MS Gothic"="IPAGothic"
REG
  WINEPREFIX=$base wine regedit /S "$reg" >/dev/null 2>&1 || return 1
  rm -f "$reg"
  WINEPREFIX=$base wineserver -w
  touch "$base/.ready"
}

# A copy of the base prefix: its files linked, the registry files that Wine
# rewrites copied, so no test changes another's prefix.
wine_prefix() {
  local base=$1/wine-prefixes/base
  make_base_prefix "$base" || fail "cannot make the base Wine prefix $base"
  export WINEPREFIX=$WORKDIR/prefix
  cp -al "$base" "$WINEPREFIX" || fail "cannot copy the Wine prefix"
  local f
  for f in "$WINEPREFIX"/*.reg; do cp --remove-destination "$base/$(basename "$f")" "$f"; done
  at_exit "WINEPREFIX='$WINEPREFIX' wineserver -k 2>/dev/null"
}

run_wine() { wine "$@"; }

prefix_path() {
  local path=${1#[Cc]:}
  echo "$WINEPREFIX/drive_c${path//\\//}"
}

start_wine_game() {
  wine "$1" >game.out 2>&1 &
  GAME_PID=$!
  prepend_exit_trap "kill $GAME_PID 2>/dev/null; wait $GAME_PID 2>/dev/null"
}

wait_wine_exit() { wait_game_exit "$1"; }

alt_f4() {
  xdotool windowfocus --sync "$1" 2>/dev/null
  xdotool key alt+F4 || fail "xdotool could not press Alt+F4"
}
