#!/usr/bin/env bash
# Builds the Windows game with mingw-w64 into build-win/:
#   build-win/app/mashmeter.exe            one static program, system DLLs only
#   build-win/mashmeter-<version>-win64.zip  the game, mashmeter.ini, README.md
#   build-win/mashmeter-<version>-win64.exe  per-user installer (NSIS)
# SDL2 and FreeType come from Debian's source packages, built once per
# version into ~/.cache/mashmeter (scripts/windows-libs.sh).
#
#   bash scripts/windows.sh           build
#   bash scripts/windows.sh --test    build, then run the Windows tests under
#                                     Wine: unit and kit tests, then the game,
#                                     its installer and its start screen
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINDOWS_BUILD:-$root/build-win}
run_tests=no
[ "${1:-}" = --test ] && run_tests=yes

bash "$root/scripts/deps.sh"
bash "$root/scripts/deps.sh" "$root/scripts/windows-packages.txt"
mapfile -t prefixes < <(bash "$root/scripts/windows-libs.sh")
[ ${#prefixes[@]} = 2 ] || { echo "windows.sh: SDL2 and FreeType were not built" >&2; exit 1; }

# The programs' time stamps (the linker's) and the packages' dates are those
# of the last commit, so that a build can be repeated byte for byte
# (scripts/reproducible.sh).
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null); then
  export SOURCE_DATE_EPOCH
fi
werror=OFF
[ -n "${CI:-}" ] && werror=ON
# The tests' Wine prefixes live in the build folder.
export MASHMETER_WINE_PREFIXES=$build/wine-prefixes
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
      "-DMASHMETER_WIN_PREFIXES=${prefixes[0]};${prefixes[1]}" -DCMAKE_BUILD_TYPE=Release \
      -DMASHMETER_BENCH=OFF -DMASHMETER_WERROR=$werror >/dev/null
# Everything, tests included: CPack builds it all anyway.
cmake --build "$build" -j2

# The program must start on a bare Windows: it may import system DLLs only.
exe=$build/app/mashmeter.exe
system_dlls='^(advapi32|gdi32|imm32|kernel32|msvcrt|ole32|oleaut32|setupapi|shell32|user32|version|winmm)\.dll$'
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
others=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' | grep -Ev "$system_dlls" || true)
[ -z "$others" ] || { echo "windows.sh: mashmeter.exe imports non-system DLLs: $others" >&2; exit 1; }
grep -q 'Subsystem.*Windows GUI' <<<"$headers" ||
  { echo "windows.sh: mashmeter.exe is not a GUI program" >&2; exit 1; }
report_imports=$(x86_64-w64-mingw32-objdump -p "$build/report/mashmeter-report.exe" | sed -n 's/^\s*DLL Name: //p' |
  tr '[:upper:]' '[:lower:]' | grep -Ev "$system_dlls" || true)
[ -z "$report_imports" ] || { echo "windows.sh: mashmeter-report.exe imports non-system DLLs: $report_imports" >&2; exit 1; }

(cd "$build" && cpack -G "ZIP;NSIS" >/dev/null)
echo "built $exe"
ls "$build"/mashmeter-*-win64.zip "$build"/mashmeter-*-win64.exe

[ "$run_tests" = yes ] || exit 0
# The unit and kit tests share one Wine prefix, whose server is kept running
# so that each test does not wait for a new one; one test at a time, since
# the kit tests' copies would refuse each other within one server.
export WINEPREFIX=$MASHMETER_WINE_PREFIXES/unit WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$MASHMETER_WINE_PREFIXES"
wine wineboot -i >/dev/null 2>&1
wineserver -w
wineserver -p
# Wine's own services start with the first program and stay with the server;
# started here, they hold no test's output open.
wine wineboot >/dev/null 2>&1
trap 'WINEPREFIX=$MASHMETER_WINE_PREFIXES/unit wineserver -k 2>/dev/null || true' EXIT
(cd "$build" && ctest --output-on-failure --timeout 300 --label-exclude e2e)
wineserver -k || true
unset WINEPREFIX
(cd "$build" && ctest --output-on-failure --timeout 300 --label-regex e2e)
