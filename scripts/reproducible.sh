#!/usr/bin/env bash
# Builds the packages of the last commit twice and checks that the two
# builds are the same byte for byte: the Debian package, the Windows zip and
# the Windows installer. The builds differ in what must not matter: their
# folders (and the length of the folders' names), the time they run, the
# time zone, the locale and the umask of the build. Both take
# SOURCE_DATE_EPOCH from the last commit.
#
#   bash scripts/reproducible.sh [--linux-build DIR] [--windows-build DIR] [deb] [zip]
#
# deb: the Debian package; zip: the Windows zip and installer; both when
# neither is named. The second build is always a new one in a temporary
# folder, from the sources that git holds: the last commit, with the
# changes to its files not committed yet (files git does not track are left
# out). The first is a new one too, unless a build folder of this source
# tree is given, configured as scripts/test.sh (Linux) or scripts/windows.sh
# (Windows) do and already built: then only its packages are made again, so
# that CI compares its own builds with a new one and builds once more, not
# twice. The Windows libraries come from the cache of scripts/windows-libs.sh.
# MASHMETER_REPRODUCIBLE_KEEP=DIR keeps the packages of both builds there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage() { echo "usage: $0 [--linux-build DIR] [--windows-build DIR] [deb] [zip]" >&2; exit 2; }
linux_build=
windows_build=
kinds=()
while [ $# -gt 0 ]; do
  case $1 in
    --linux-build) [ $# -ge 2 ] || usage; linux_build=$(cd "$2" && pwd); shift 2 ;;
    --windows-build) [ $# -ge 2 ] || usage; windows_build=$(cd "$2" && pwd); shift 2 ;;
    deb | zip) kinds+=("$1"); shift ;;
    *) usage ;;
  esac
done
[ ${#kinds[@]} -gt 0 ] || kinds=(deb zip)
wants() { [[ " ${kinds[*]} " == *" $1 "* ]]; }
say() { echo "reproducible: $*" >&2; }
started=$SECONDS

SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
commit=$(git -C "$root" rev-parse --short HEAD)
# A commit of the working tree's changes, made without touching the tree or
# the stash list; none when there are none.
tree=$(git -C "$root" stash create)
[ -z "$tree" ] || commit="$commit with changes not committed"
# Pinned now: both builds take these sources, whatever is committed meanwhile.
tree=${tree:-$(git -C "$root" rev-parse HEAD)}
say "commit $commit, SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T') UTC)"

windows_prefixes=()
if wants zip; then
  mapfile -t windows_prefixes < <(bash "$root/scripts/windows-libs.sh")
  [ ${#windows_prefixes[@]} = 2 ] || { say "SDL2 and FreeType for Windows were not built"; exit 1; }
fi
# A given build folder must be one of this tree, built the way packages are.
for given in "$linux_build" "$windows_build"; do
  [ -n "$given" ] || continue
  cache=$given/CMakeCache.txt
  [ -f "$cache" ] || { say "$given is not a configured build folder"; exit 1; }
  grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$cache" || { say "$given is not a build of $root"; exit 1; }
  grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$cache" || { say "$given is not a Release build"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# package BUILD OUT GENERATORS LOG: the packages of a built folder into OUT.
# CPack writes the Debian package's ar members with the umask's modes, so
# it runs with the usual 022.
package() {
  (cd "$1" && umask 022 && cpack -G "$3" -B "$2" >"$4" 2>&1) || { tail -n 20 "$4" >&2; say "cpack failed"; exit 1; }
}

# build NAME FOLDER: packages into $work/NAME, built in FOLDER from the
# sources git holds, or from the given build folders.
build() {
  local name=$1 folder=$2 out=$work/$1 from=$SECONDS
  mkdir -p "$folder" "$out"
  if [ "$name" = second ] || { wants deb && [ -z "$linux_build" ]; } || { wants zip && [ -z "$windows_build" ]; }; then
    mkdir -p "$folder/source"
    git -C "$root" archive --format=tar "$tree" | tar -x -C "$folder/source"
  fi
  if wants deb; then
    local linux=$folder/build-linux
    if [[ $name == first && -n $linux_build ]]; then
      linux=$linux_build
    else
      cmake -S "$folder/source" -B "$linux" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        >"$out/configure-linux.log"
      cmake --build "$linux" -j2 >"$out/build-linux.log"
    fi
    package "$linux" "$folder/packages-linux" DEB "$out/cpack-linux.log"
    cp "$folder"/packages-linux/mashmeter_*.deb "$out/"
  fi
  if wants zip; then
    local windows=$folder/build-windows
    if [[ $name == first && -n $windows_build ]]; then
      windows=$windows_build
    else
      cmake -S "$folder/source" -B "$windows" \
        -DCMAKE_TOOLCHAIN_FILE="$folder/source/cmake/mingw-w64-x86_64.cmake" \
        "-DMASHMETER_WIN_PREFIXES=${windows_prefixes[0]};${windows_prefixes[1]}" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$out/configure-windows.log"
      cmake --build "$windows" -j2 >"$out/build-windows.log"
    fi
    package "$windows" "$folder/packages-windows" "ZIP;NSIS" "$out/cpack-windows.log"
    cp "$folder"/packages-windows/mashmeter-*-win64.zip "$folder"/packages-windows/mashmeter-*-win64.exe "$out/"
  fi
  say "build $name took $((SECONDS - from)) s"
}

say "first build"
(umask 022 && TZ=UTC0 LC_ALL=C.UTF-8 build first "$work/a")
# Later, elsewhere, under other settings.
sleep 2
say "second build"
(umask 002 && TZ=Pacific/Kiritimati LC_ALL=C build second "$work/second build, in another folder")

if [ -n "${MASHMETER_REPRODUCIBLE_KEEP:-}" ]; then
  mkdir -p "$MASHMETER_REPRODUCIBLE_KEEP"
  cp -r "$work/first" "$work/second" "$MASHMETER_REPRODUCIBLE_KEEP/"
fi

# same FILE: the two builds' FILE are equal, or what differs is shown.
same() {
  if cmp -s "$work/first/$1" "$work/second/$1"; then
    say "same: $1 (sha256 $(sha256sum <"$work/first/$1" | cut -c1-16)...)"
    return 0
  fi
  say "DIFFERENT: $1"
  if command -v diffoscope >/dev/null; then
    diffoscope --text - "$work/first/$1" "$work/second/$1" | head -n 80 >&2 || true
  else
    cmp "$work/first/$1" "$work/second/$1" >&2 || true
  fi
  return 1
}
differ=0
compared=0
cd "$work/first"
for package in mashmeter_*.deb mashmeter-*-win64.zip mashmeter-*-win64.exe; do
  [ -e "$package" ] || continue
  compared=$((compared + 1))
  same "$package" || differ=1
done
[ "$compared" -gt 0 ] || { say "no packages were made"; exit 1; }
say "took $((SECONDS - started)) s in all"
[ "$differ" = 0 ] || { say "the packages differ"; exit 1; }
say "the packages are the same"
