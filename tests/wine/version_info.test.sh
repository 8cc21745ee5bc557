#!/usr/bin/env bash
# The version information of the Windows program and of its installer, read
# back from their resources (tests/wine/pe_resources.py, no Wine needed): both
# carry the project's one version (CMakeLists.txt), in the four numbers of the
# fixed part and in the strings the Explorer shows; the program's manifest
# declares per-monitor DPI awareness (v2, with the older form beside it).
#   $1: mashmeter.exe   $2: the source tree   $3: the build folder
set -u
game=$(realpath "$1")
src=$(realpath "$2")
build=$(realpath "$3")
fail() { echo "FAIL: $*" >&2; exit 1; }
installer=$(find "$build" -maxdepth 1 -name 'mashmeter-*-win64.exe' | head -n 1)
[ -n "$installer" ] || fail "expected an installer in $build (run cpack there first)"
version=$(sed -n 's/^project(mashmeter VERSION \([0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] || fail "expected the project's version in CMakeLists.txt"
reader=$src/tests/wine/pe_resources.py

# file | key | expected
while IFS='|' read -r file key want; do
  path=$game
  [ "$file" = installer ] && path=$installer
  got=$(python3 "$reader" "$path" version | sed -n "s/^$key=//p")
  [ "$got" = "$want" ] || fail "$file: expected $key '$want', got '$got'"
done <<ROWS
game|fixed FileVersion|$version.0
game|fixed ProductVersion|$version.0
game|FileVersion|$version
game|ProductVersion|$version
game|ProductName|mashmeter
game|OriginalFilename|mashmeter.exe
installer|fixed FileVersion|$version.0
installer|fixed ProductVersion|$version.0
installer|ProductVersion|$version
installer|ProductName|mashmeter
ROWS

manifest=$(python3 "$reader" "$game" manifest)
grep -q '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>' \
  <<<"$manifest" || fail "expected per-monitor v2 DPI awareness in the manifest, got: $manifest"
grep -q '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
  <<<"$manifest" || fail "expected the older per-monitor DPI awareness in the manifest, got: $manifest"
# objdump agrees that the program has version and manifest resources.
resources=$(x86_64-w64-mingw32-objdump -p "$game" | sed -n '/^The .rsrc Resource Directory/,$p')
# The type table's entries: 0x10 is RT_VERSION, 0x18 RT_MANIFEST.
grep -Eq '^[0-9a-f]+   Entry: ID: 0x000010,' <<<"$resources" || fail "objdump finds no version resource in $game"
grep -Eq '^[0-9a-f]+   Entry: ID: 0x000018,' <<<"$resources" || fail "objdump finds no manifest in $game"

echo "PASS: version $version in the program and the installer; per-monitor DPI awareness in the manifest"
