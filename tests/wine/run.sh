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
# Debian's wine starts wine64 when no 32-bit Wine is installed.
exec wine "$@"
