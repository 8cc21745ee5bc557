# shellcheck shell=bash
# Sourced by tests/wine/*.test.sh after tests/e2e/lib/xvfb.sh and game.sh:
# the game under 64-bit Wine, each test in a Wine prefix of its own.
#   wine_prefix BUILD      a fresh prefix for this test -> WINEPREFIX, made from
#                          one base prefix kept in BUILD/wine-prefixes; it sees
#                          no font of the machine's (FONTCONFIG_FILE), only
#                          those given to it
#   give_fonts FILE...     shows these font files to the test's prefix
#   take_fonts             shows it no font again
#   restart_wine           ends the prefix's server, so the next program
#                          reads the fonts afresh
#   map_builtin_face FACE  maps the built-in face's names onto FACE, as
#                          Wine's font replacements
#   run_wine ARGS...       wine in that prefix
#   start_wine_game EXE    runs it in the current directory -> GAME_PID
#   wait_wine_exit SECS    -> GAME_STATUS (0..255)
#   alt_f4 WINDOW          Alt+F4 to the focused window
#   prefix_path WINPATH    the Linux path of a path in the prefix's C: drive

export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installers: they cannot be downloaded and nothing needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="

# A fontconfig configuration that lists one folder of its own:
# font_config FOLDER -> FOLDER/fonts.conf, fonts going into FOLDER/faces.
font_config() {
  mkdir -p "$1/faces" "$1/cache" || return 1
  printf '<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' "$1/faces" "$1/cache" \
    >"$1/fonts.conf"
}

# The base prefix: booted once with no font at all, and no font mapping.
make_base_prefix() {
  local base=$1
  [ -f "$base/.ready" ] && return 0
  rm -rf "$base" "$base.fonts"
  mkdir -p "$(dirname "$base")"
  font_config "$base.fonts" || return 1
  FONTCONFIG_FILE=$base.fonts/fonts.conf WINEPREFIX=$base wine wineboot -i >/dev/null 2>&1 || return 1
  WINEPREFIX=$base wineserver -w
  touch "$base/.ready"
}

# A copy of the base prefix: its files linked, the registry files that Wine
# rewrites copied, so no test changes another's prefix. Wine finds the
# machine's fonts through fontconfig: the test's own configuration lists
# only a folder of the test's.
wine_prefix() {
  local base=$1/wine-prefixes/bare
  make_base_prefix "$base" || fail "cannot make the base Wine prefix $base"
  export WINEPREFIX=$WORKDIR/prefix
  cp -al "$base" "$WINEPREFIX" || fail "cannot copy the Wine prefix"
  local f
  for f in "$WINEPREFIX"/*.reg; do cp --remove-destination "$base/$(basename "$f")" "$f"; done
  font_config "$WORKDIR/fonts" || fail "cannot make the test's font configuration"
  export FONTCONFIG_FILE=$WORKDIR/fonts/fonts.conf
  at_exit "WINEPREFIX='$WINEPREFIX' wineserver -k 2>/dev/null"
}

# Fonts are read when a Wine program starts: the server ends so that the
# next program sees the change.
restart_wine() {
  wineserver -k 2>/dev/null
  wineserver -w
}

give_fonts() {
  local file
  for file in "$@"; do
    [ -f "$file" ] || fail "no font file $file"
    ln -sf "$file" "$WORKDIR/fonts/faces/" || fail "cannot give the font $file"
  done
  restart_wine
}

take_fonts() {
  rm -f "$WORKDIR/fonts/faces/"*
  restart_wine
}

map_builtin_face() {
  local reg
  reg=$(mktemp --suffix=.reg)
  # regedit reads version-5 files as UTF-16LE with a byte-order mark.
  printf '\xff\xfe' >"$reg"
  iconv -f UTF-8 -t UTF-16LE >>"$reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"ＭＳ ゴシック"="$1"
"MS Gothic"="$1"
REG
  wine regedit /S "$reg" >/dev/null 2>&1 || fail "cannot map the built-in face onto $1"
  rm -f "$reg"
  restart_wine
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
