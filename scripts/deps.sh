#!/usr/bin/env bash
# Installs the Debian packages that are missing from the lists named as
# arguments: build, run and test (scripts/packages-<name>.txt), or a path to
# a list of its own. With no argument, all three. Runs apt-get as root, or
# through sudo. An entry PACKAGE?COMMAND is needed only when COMMAND is not
# on the PATH.
#
#   bash scripts/deps.sh build run     what building and playing the game need
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || set -- build run test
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
