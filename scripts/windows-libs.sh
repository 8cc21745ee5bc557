#!/usr/bin/env bash
# Builds SDL2 and FreeType as static libraries for 64-bit Windows from
# Debian's own source packages and prints their two install prefixes, one a
# line. The versions are pinned below; each build is kept in the cache
# (${XDG_CACHE_HOME:-~/.cache}/mashmeter/win64/<package>-<Debian version>),
# so a kept machine builds each version once.
#
#   bash scripts/windows-libs.sh        (needs scripts/windows-packages.txt)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$root/cmake/mingw-w64-x86_64.cmake
cache=${XDG_CACHE_HOME:-$HOME/.cache}/mashmeter/win64
jobs=${MASHMETER_JOBS:-2}

# Source package, upstream version, CMake options of its static build.
sdl2_options=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF)
freetype_options=(-DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
                  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON)

say() { echo "windows-libs: $*" >&2; }
# logged LOG COMMAND...: runs it with its output in LOG; on failure shows
# the end of LOG and stops.
logged() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { tail -n 40 "$log" >&2; say "failed: $* (see $log)"; exit 1; }
}
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# apt-get source needs a deb-src entry for the suites the system installs
# from; one is added beside the deb entries when there is none.
ensure_deb_src() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' && return 0
  local list=/etc/apt/sources.list.d/mashmeter-deb-src
  say "adding deb-src entries ($list.*)"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | as_root tee "$list.sources" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      grep -i debian | sed 's/^deb /deb-src /' | as_root tee "$list.list" >/dev/null
  fi
  as_root apt-get -o DPkg::Lock::Timeout=900 update -qq
}

# The newest Debian version of a source package whose upstream version is $2.
debian_version() {
  apt-cache showsrc "$1" | sed -n 's/^Version: //p' | grep -E "^([0-9]+:)?$2[+~-]" | sort -V | tail -n 1
}

# build <source package> <upstream version> <options...>: prints the prefix.
build() {
  local package=$1 upstream=$2; shift 2
  local version
  version=$(debian_version "$package" "$upstream")
  [ -n "$version" ] || { say "no source of $package $upstream in the configured suites"; return 1; }
  local prefix=$cache/$package-$version
  # How the build was made; one in the cache made otherwise is made again.
  local recipe="build folder mapped out; $*"
  if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$recipe" ]; then
    echo "$prefix"
    return 0
  fi
  local work
  work=$(mktemp -d "$cache/.work-$package.XXXXXX")
  say "building $package $version for Windows in $work"
  (cd "$work" && apt-get source -qq "$package=$version" >/dev/null)
  local src
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  # The build folder's random name is mapped out of what the libraries carry
  # (the file names of SDL's assertions), so every machine builds the same
  # bytes.
  local map="-ffile-prefix-map=$work=."
  logged "$work/configure.log" env CFLAGS="$map" CXXFLAGS="$map" \
         cmake -S "$src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
         -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$work/prefix" "$@"
  logged "$work/build.log" cmake --build "$work/build" -j"$jobs"
  logged "$work/install.log" cmake --install "$work/build"
  printf '%s\n' "$recipe" >"$work/prefix/.built"
  rm -rf "$prefix"
  mv "$work/prefix" "$prefix"
  rm -rf "$work"
  echo "$prefix"
}

mkdir -p "$cache"
ensure_deb_src
build libsdl2 2.26.5 "${sdl2_options[@]}"
build freetype 2.12.1 "${freetype_options[@]}"
