#!/usr/bin/env bash
# Installs the Debian packages that are missing from the lists named as
# arguments (scripts/packages-<name>.txt), or a path to a list of its own:
#   build    building the programs (cmake -DBUILD_TESTING=OFF)
#   run      playing the game
#   test     the unit, kit and font tests (ctest -L unit, -L kit, -L font)
#   desktop  the end-to-end tests: desktops, the browser, the install and
#            package checks
#   bench    the benchmarks and the fuzz targets
# With no argument, all of them: what scripts/test.sh, .ci/run and
# scripts/bench.sh need. Runs apt-get as root, or through sudo. An entry
# PACKAGE?COMMAND is needed only when COMMAND is not on the PATH.
#
#   bash scripts/deps.sh build run     what building and playing the game need
#   bash scripts/deps.sh build test    what the fast tests need
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || set -- build run test desktop bench
wanted=()
for list in "$@"; do
  [ -f "$list" ] || list=$here/packages-$list.txt
  [ -f "$list" ] || { echo "deps.sh: no package list $list" >&2; exit 2; }
  mapfile -t -O "${#wanted[@]}" wanted < <(grep -v '^\s*#' "$list" | grep -v '^\s*$')
done
missing=()
for p in "${wanted[@]}"; do
  if [[ $p == *\?* ]]; then
    command -v "${p#*\?}" >/dev/null && continue
    p=${p%%\?*}
  fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
