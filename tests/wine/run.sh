#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine: the cross-compiling emulator of
# the Windows build. Without WINEPREFIX it uses one prefix kept in the build
# tree's folder of test prefixes (MASHMETER_WINE_PREFIXES, else /tmp).
set -u
base=${MASHMETER_WINE_PREFIXES:-${TMPDIR:-/tmp}/mashmeter-wine-$(id -u)}
export WINEPREFIX=${WINEPREFIX:-$base/unit}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers: they cannot be downloaded and nothing needs them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
mkdir -p "$(dirname "$WINEPREFIX")"
# Wine finds the machine's fonts through fontconfig. The tests see only the
# two faces they pin, IPAGothic and DejaVu Sans, whatever else is installed.
if [ -z "${FONTCONFIG_FILE:-}" ]; then
  fonts=$base/unit-fonts
  if [ ! -f "$fonts/fonts.conf" ]; then
    mkdir -p "$fonts/faces" "$fonts/cache"
    ln -sf "$(fc-match -f '%{file}' 'IPAGothic:lang=ja')" "$(fc-match -f '%{file}' 'DejaVu Sans')" "$fonts/faces/"
    printf '<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' "$fonts/faces" "$fonts/cache" \
      >"$fonts/fonts.conf.new"
    mv "$fonts/fonts.conf.new" "$fonts/fonts.conf"
  fi
  export FONTCONFIG_FILE=$fonts/fonts.conf
fi
# Debian's wine starts wine64 when no 32-bit Wine is installed.
exec wine "$@"
