#!/usr/bin/env bash
# Checks how mashmeter installs:
#   1. the icons made from resources/mashmeter.svg are current;
#   2. `cmake --install` into a scratch root lays out every file, and the
#      installed launcher starts the real game (under Xvfb) in a fresh
#      per-user data directory with the example settings file;
#   3. `cpack -G DEB` builds a package with the right control fields, files
#      and dependencies, which lintian passes without an error or a warning;
#   4. only with MASHMETER_INSTALL_DEB=1 (as root; it changes this system):
#      apt-get installs the package, the installed game starts, and
#      apt-get removes it again.
# Usage: check-install.sh BUILD_DIR   (a configured build tree; the game is built first)
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
# The game's copies here meet only each other: the script runs in a network
# namespace of its own (see tests/e2e/lib/in_private_network.sh).
[ -n "${MASHMETER_PRIVATE_NETWORK:-}" ] || exec bash "$src/tests/e2e/lib/in_private_network.sh" bash "$0" "$@"
# shellcheck source=../e2e/lib/xvfb.sh
source "$src/tests/e2e/lib/xvfb.sh"

passed=0
failed=0
pass() { passed=$((passed + 1)); }
miss() { echo "FAIL: $*" >&2; failed=$((failed + 1)); }
# expect WHAT EXPECTED GOT
expect() {
  if [ "$2" == "$3" ]; then pass; else miss "$1: expected '$2', got '$3'"; fi
}
# expect_true WHAT COMMAND...: the command succeeds
expect_true() {
  local what=$1
  shift
  if "$@"; then pass; else miss "$what: expected success of: $*"; fi
}

# Paths with spaces on purpose: nothing may split them.
scratch=$(mktemp -d)
game_pid=
cleanup() {
  if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
start_xvfb
# shellcheck disable=SC2064  # keeps the Xvfb trap, expanded now on purpose
trap "$(trap -p EXIT | sed -E "s/^trap -- '(.*)' EXIT$/\1/"); cleanup" EXIT
export XDG_RUNTIME_DIR=$scratch/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "== building the game"
# The programs and the generated documents that the install lays down.
cmake --build "$build" --target mashmeter mashmeter-report manual_pages package_changelog -j2 >/dev/null

# Files below the prefix, the same for `cmake --install` and the package.
expected_files=(
  games/mashmeter
  games/mashmeter-launch
  games/mashmeter-report
  share/man/man6/mashmeter.6.gz
  share/man/man6/mashmeter-launch.6.gz
  share/man/man6/mashmeter-report.6.gz
  share/doc/mashmeter/THIRD-PARTY-NOTICES
  share/doc/mashmeter/copyright
  share/doc/mashmeter/changelog.gz
  share/applications/mashmeter.desktop
  share/metainfo/org.example.mashmeter.metainfo.xml
  share/icons/hicolor/16x16/apps/mashmeter.png
  share/icons/hicolor/24x24/apps/mashmeter.png
  share/icons/hicolor/32x32/apps/mashmeter.png
  share/icons/hicolor/48x48/apps/mashmeter.png
  share/icons/hicolor/64x64/apps/mashmeter.png
  share/icons/hicolor/128x128/apps/mashmeter.png
  share/icons/hicolor/256x256/apps/mashmeter.png
  share/icons/hicolor/scalable/apps/mashmeter.svg
  share/mashmeter/mashmeter.ini
)
[ -e "$src/README.md" ] && expected_files+=(share/doc/mashmeter/README.md)
expected_list=$(printf '%s\n' "${expected_files[@]}" | sort)

pixels_differ() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
# Little-endian integer of LENGTH bytes at OFFSET of FILE.
le_at() { od -An -tu"$3" -j"$2" -N"$3" --endian=little "$1" | tr -d ' '; }

echo "== icons"
fresh="$scratch/fresh icons"
mkdir "$fresh"
expect_true "make-icons.sh runs" sh "$src/resources/make-icons.sh" "$fresh"
# Every generated file is committed as make-icons.sh makes it, byte for byte.
for f in icon48.bmp mashmeter.ico icons/mashmeter-{16,24,32,48,64,128,256}.png; do
  expect_true "committed $f is what make-icons.sh makes" cmp -s "$fresh/$f" "$src/resources/$f"
done
png48=$src/resources/icons/mashmeter-48.png
for n in 16 24 32 48 64 128 256; do
  png=$src/resources/icons/mashmeter-$n.png
  expect "icon $n size" "${n}x${n}" "$(identify -format '%wx%h' "$png")"
  # The corners show the desktop through, the middle is the picture.
  expect "icon $n corner alpha" 0 "$(convert "$png" -format '%[fx:int(255*p{0,0}.a)]' info:)"
  expect "icon $n centre alpha" 255 "$(convert "$png" -format "%[fx:int(255*p{$((n / 2)),$((n / 2))}.a)]" info:)"
done
expect "window icon vs 48 px icon, differing pixels" 0 "$(pixels_differ "$png48" "$src/resources/icon48.bmp")"
# The .ico keeps 24 bits a pixel and a 1-bit mask: the picture over the
# outline's navy where it is at least half opaque, the desktop elsewhere.
convert "$png48" \( +clone -background '#1e2a44' -flatten \) \( -clone 0 -alpha extract -threshold 50% \) \
  -delete 0 -compose multiply -composite "$scratch/ico-want.png"
convert "$src/resources/mashmeter.ico" -background black -alpha background -alpha off "$scratch/ico-got.png"
expect "ICO vs 48 px icon over navy, differing pixels" 0 "$(pixels_differ "$scratch/ico-want.png" "$scratch/ico-got.png")"
ico=$src/resources/mashmeter.ico
# name | offset | bytes | expected
while IFS='|' read -r name offset bytes want; do
  expect "ICO $name" "$want" "$(le_at "$ico" "$offset" "$bytes")"
done <<'ROWS'
type (1 = icon)|2|2|1
image count|4|2|1
entry width|6|1|48
entry height|7|1|48
entry bits per pixel|12|2|24
bitmap width|26|4|48
bitmap height (colour + mask)|30|4|96
bitmap bits per pixel|36|2|24
ROWS
# The files of the resource script's ICON and manifest (type 24) lines.
for f in $(grep -E '^[A-Z0-9]+ +(ICON|24) +"' "$src/resources/mashmeter.rc" | grep -o '"[^"]*"' | tr -d '"'); do
  expect_true "resource file $f named by mashmeter.rc exists" test -f "$src/resources/$f"
done

echo "== cmake --install"
dest="$scratch/dest dir"
prefix="/opt/mash meter"
root=$dest$prefix
DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >/dev/null
expect "installed files" "$expected_list" "$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)"
for f in games/mashmeter games/mashmeter-launch games/mashmeter-report; do
  expect_true "$f is executable" test -x "$root/$f"
done
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
expect "the installed launcher is app/mashmeter-launch with the version filled in" \
  "$(sed "s/@PROJECT_VERSION@/$project_version/" "$src/app/mashmeter-launch")" "$(cat "$root/games/mashmeter-launch")"
for f in games/mashmeter-launch games/mashmeter-report; do
  expect "$f --version" "$(basename "$f") (mashmeter) $project_version" "$("$root/$f" --version | head -n 1)"
done
# source | installed copy
while IFS='|' read -r from to; do
  expect_true "$to is $from" cmp -s "$src/$from" "$root/$to"
done <<'ROWS'
THIRD-PARTY-NOTICES|share/doc/mashmeter/THIRD-PARTY-NOTICES
resources/mashmeter.desktop|share/applications/mashmeter.desktop
resources/icons/mashmeter-16.png|share/icons/hicolor/16x16/apps/mashmeter.png
resources/icons/mashmeter-256.png|share/icons/hicolor/256x256/apps/mashmeter.png
resources/mashmeter.svg|share/icons/hicolor/scalable/apps/mashmeter.svg
resources/mashmeter.ini|share/mashmeter/mashmeter.ini
ROWS
desktop=$root/share/applications/mashmeter.desktop
expect_true "desktop-file-validate accepts the desktop entry" desktop-file-validate "$desktop"
expect "desktop entry Exec" mashmeter-launch "$(sed -n 's/^Exec=//p' "$desktop" | head -n 1)"
expect "desktop entry Icon" mashmeter "$(sed -n 's/^Icon=//p' "$desktop")"
expect "desktop entry actions" "show-runs;" "$(sed -n 's/^Actions=//p' "$desktop")"
expect "desktop action show-runs" "Show my runs|mashmeter-launch --runs" \
  "$(sed -n '/^\[Desktop Action show-runs\]/,$p' "$desktop" | sed -n 's/^Name=//p; s/^Exec=//p' | paste -sd'|')"


# The AppStream metainfo: the validator finds nothing to say, not even a
# pedantic hint; the entry it launches, the programs it provides and its
# newest release are those installed.
metainfo=$root/share/metainfo/org.example.mashmeter.metainfo.xml
if appstreamcli validate --no-net --pedantic "$metainfo" >"$scratch/appstream.out" 2>&1 &&
   ! grep -Eq '^[EWIP]: ' "$scratch/appstream.out"; then
  pass
else
  miss "appstreamcli validate --no-net --pedantic finds issues in the metainfo: $(cat "$scratch/appstream.out")"
fi
# xpath QUERY: the metainfo's text at QUERY, one value a line.
xpath() { python3 -c 'import sys, xml.etree.ElementTree as t
for e in t.parse(sys.argv[1]).getroot().findall(sys.argv[2]): print(e.text if e.text is not None else "")' "$metainfo" "$1"; }
xattr() { python3 -c 'import sys, xml.etree.ElementTree as t
for e in t.parse(sys.argv[1]).getroot().findall(sys.argv[2]): print(e.get(sys.argv[3]))' "$metainfo" "$1" "$2"; }
expect "metainfo id" org.example.mashmeter "$(xpath id)"
expect_true "metainfo launches the installed desktop entry" test -f "$root/share/applications/$(xpath launchable)"
expect "metainfo provides the installed programs" "$(cd "$root/games" && ls | sort)" "$(xpath provides/binary | sort)"
expect "metainfo's newest release is the project's version" "$project_version" "$(xattr releases/release version | head -n 1)"
expect "metainfo's categories are the desktop entry's" "$(sed -n 's/^Categories=//p' "$desktop" | tr ';' '\n' | sed '/^$/d')" \
  "$(xpath categories/category)"
expect "metainfo has a caption for each screenshot" "$(xpath screenshots/screenshot/image | wc -l)" \
  "$(xpath screenshots/screenshot/caption | grep -c .)"
while read -r url; do
  expect_true "screenshot $url is one of docs/" test -f "$src/docs/$(basename "$url")"
done < <(xpath screenshots/screenshot/image)

# run_launcher NAME BINDIR CWD DATADIR INI_BEFORE ENV...
# Starts BINDIR/mashmeter-launch from CWD with only ENV set (plus DISPLAY and
# XDG_RUNTIME_DIR), waits for the game's Log.txt in DATADIR and checks that
# the launcher became the game from BINDIR, running in DATADIR with the right
# settings file. INI_BEFORE is a settings file to put there first, or "".
# Then ends the game.
run_launcher() {
  local name=$1 bindir=$2 cwd=$3 datadir=$4 ini_before=$5
  shift 5
  local want_ini=$bindir/../share/mashmeter/mashmeter.ini
  if [ -n "$ini_before" ]; then
    mkdir -p "$datadir"
    cp "$ini_before" "$datadir/mashmeter.ini"
    want_ini=$ini_before
  fi
  local launcher=$bindir/mashmeter-launch
  [ "$cwd" == "$bindir" ] && launcher=./mashmeter-launch
  (cd "$cwd" && exec env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" \
     XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" "$@" "$launcher") \
    >"$scratch/launch.out" 2>&1 &
  game_pid=$!
  local waited=0
  while [ ! -e "$datadir/Log.txt" ] && kill -0 "$game_pid" 2>/dev/null && [ $waited -lt 150 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  if ! kill -0 "$game_pid" 2>/dev/null; then
    local rc=0
    wait "$game_pid" || rc=$?
    game_pid=
    miss "$name: the game ended at once (exit code $rc); its output:"
    cat "$scratch/launch.out" >&2
    return
  fi
  expect_true "$name: Log.txt in the data directory" test -f "$datadir/Log.txt"
  expect_true "$name: settings file in the data directory" cmp -s "$want_ini" "$datadir/mashmeter.ini"
  expect "$name: the launcher became the game beside it" \
    "$(readlink -f "$bindir/mashmeter")" "$(readlink "/proc/$game_pid/exe")"
  expect "$name: the game's working directory" \
    "$(readlink -f "$datadir")" "$(readlink "/proc/$game_pid/cwd")"
  # SIGTERM reads as closing the window: the game ends with 0 after its
  # one-second pause.
  kill -TERM "$game_pid" 2>/dev/null || true
  waited=0
  while kill -0 "$game_pid" 2>/dev/null && [ $waited -lt 100 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  kill -KILL "$game_pid" 2>/dev/null || true
  local rc=0
  wait "$game_pid" 2>/dev/null || rc=$?
  game_pid=
  expect "$name: exit code after SIGTERM" 0 "$rc"
}

echo "== the installed launcher"
custom_ini=$scratch/custom.ini
sed 's/^BackCol=.*/BackCol=000080/' "$src/resources/mashmeter.ini" > "$custom_ini"
home_a="$scratch/home a"
data_a="$scratch/data home a"
home_b="$scratch/home b"
mkdir "$home_a" "$home_b"
run_launcher "XDG_DATA_HOME set, nothing there yet" "$root/games" / "$data_a/mashmeter" "" \
  HOME="$home_a" XDG_DATA_HOME="$data_a"
run_launcher "XDG_DATA_HOME unset, own settings file there" "$root/games" "$root/games" \
  "$home_b/.local/share/mashmeter" "$custom_ini" HOME="$home_b"
run_launcher "XDG_DATA_HOME relative, ignored" "$root/games" "$scratch" \
  "$home_a/.local/share/mashmeter" "" HOME="$home_a" XDG_DATA_HOME=relative
expect_true "relative XDG_DATA_HOME made nothing" test ! -e "$scratch/relative"

echo "== the installed launcher: Show my runs"
# The page of the runs in the data directory, handed to the desktop's
# browser: here an xdg-open that notes what it was given.
fakebin="$scratch/fake bin"
mkdir "$fakebin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/xdg-open.args"\n' "$scratch" > "$fakebin/xdg-open"
chmod +x "$fakebin/xdg-open"
cp "$src/tests/report/fixture/History.csv" "$data_a/mashmeter/History.csv"
(cd / && env -i PATH="$fakebin:/usr/bin:/bin" HOME="$home_a" XDG_DATA_HOME="$data_a" \
   "$root/games/mashmeter-launch" --runs) >"$scratch/runs.out" 2>&1 || { cat "$scratch/runs.out" >&2; miss "mashmeter-launch --runs failed"; }
expect_true "History.html made in the data directory" grep -q '2 lines were left out' "$data_a/mashmeter/History.html"
expect "xdg-open was given the page" "$(readlink -f "$data_a/mashmeter/History.html")" "$(cat "$scratch/xdg-open.args" 2>/dev/null)"

echo "== cpack -G DEB"
pkgdir=$scratch/package
mkdir "$pkgdir"
(cd "$build" && cpack -G DEB -B "$pkgdir" >"$scratch/cpack.out" 2>&1) ||
  { cat "$scratch/cpack.out" >&2; fail "cpack -G DEB failed"; }
shopt -s nullglob
debs=("$pkgdir"/mashmeter_*.deb)
shopt -u nullglob
[ ${#debs[@]} -eq 1 ] || fail "expected one mashmeter_*.deb in $pkgdir, got ${#debs[@]}"
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
expect "package file name" "mashmeter_${version}_${arch}.deb" "$(basename "$deb")"
# field | expected value
while IFS='|' read -r name want; do
  expect "control field $name" "$want" "$(field "$name")"
done <<ROWS
Package|mashmeter
Version|$version
Architecture|$arch
Section|games
ROWS
expect_true "control field Maintainer is 'name <address>'" \
  grep -Eq '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' <<<"$(field Maintainer)"
expect_true "control field Description has a summary and a long text" \
  test "$(field Description | wc -l)" -ge 2
depends=$(field Depends)
depends_names=$(tr ',' '\n' <<<"$depends" | sed -E 's/^ *([^ (]+).*/\1/' | sort)
for p in libsdl2-2.0-0 libfreetype6 libfontconfig1 libx11-6 fonts-ipafont-gothic; do
  expect_true "Depends names $p (Depends: $depends)" grep -qx "$p" <<<"$depends_names"
done
expect "package files" "$(sed 's|^|usr/|' <<<"$expected_list")" \
  "$(dpkg-deb -c "$deb" | grep -v '^d' | sed -E 's|.* \./||' | sort)"
# Modes and owners as dpkg will lay them down.
while read -r mode owner _ _ _ path; do
  case $path in
    */) continue ;;
    ./usr/games/*) expect "mode of $path" -rwxr-xr-x "$mode" ;;
    *) expect "mode of $path" -rw-r--r-- "$mode" ;;
  esac
  expect "owner of $path" root/root "$owner"
done < <(dpkg-deb -c "$deb")
# Every library the packaged game links must come from a package it depends on.
unpacked=$scratch/unpacked
dpkg-deb -x "$deb" "$unpacked"
mkdir -p "$scratch/shlibs/debian"
printf 'Source: mashmeter\n\nPackage: mashmeter\nArchitecture: any\n' > "$scratch/shlibs/debian/control"
shlibs=$(cd "$scratch/shlibs" && dpkg-shlibdeps -O "$unpacked/usr/games/mashmeter" 2>/dev/null)
# Each as "name" or "name (>= version)": ours must name it, with a floor no lower.
floor() {
  awk -F'[()]' -v p="$1" '{ n = $1; gsub(/ /, "", n) }
    n == p && sub(/^>= */, "", $2) { print $2 }'
}
while read -r p; do
  expect_true "Depends names $p, whose library the game links ($shlibs)" grep -qx "$p" <<<"$depends_names"
  need=$(tr ',' '\n' <<<"${shlibs#shlibs:Depends=}" | floor "$p")
  [ -n "$need" ] || continue
  have=$(tr ',' '\n' <<<"$depends" | floor "$p")
  expect_true "Depends asks $p (>= ${need}) or newer, the game needs it (Depends: $depends)" \
    dpkg --compare-versions "${have:-0}" ge "$need"
done < <(tr ',' '\n' <<<"${shlibs#shlibs:Depends=}" | sed -E 's/^ *([^ (]+).*/\1/')

# The package's documents: the project's licence in Debian's copyright
# format, and a changelog whose latest entry is this version.
copyright=$unpacked/usr/share/doc/mashmeter/copyright
expect "copyright file format" \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$(head -n 1 "$copyright")"
expect "copyright file: the licence text is LICENSE's" \
  "$(sed -n '/^Permission /,$p' "$src/LICENSE")" \
  "$(sed -n '/^License: Expat$/,/^$/p' "$copyright" | sed -e '1d' -e 's/^ //' -e 's/^\.$//')"
gzip -dc "$unpacked/usr/share/doc/mashmeter/changelog.gz" >"$scratch/changelog"
expect "changelog's latest version" "$version" "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)"
# Each program in the package has its manual page, named after it.
for program in "$unpacked"/usr/games/*; do
  page=$unpacked/usr/share/man/man6/$(basename "$program").6.gz
  expect "manual page of $(basename "$program") is named after it" \
    "$(basename "$program")" "$(gzip -dc "$page" 2>/dev/null | sed -n 's/^\.TH \([^ ]*\) .*/\1/p' | tr 'A-Z' 'a-z' | sed 's/\\-/-/g')"
done
# lintian: no error and no warning (its notes on style are allowed).
if lintian --fail-on error,warning "$deb" >"$scratch/lintian.out" 2>&1; then
  pass
else
  miss "lintian finds errors or warnings in the package: $(grep -E "^[EW]: " "$scratch/lintian.out" || tail -n 5 "$scratch/lintian.out")"
fi

if [ "${MASHMETER_INSTALL_DEB:-}" == 1 ]; then
  echo "== apt-get install of the package into this system"
  [ "$(id -u)" -eq 0 ] || fail "MASHMETER_INSTALL_DEB=1 needs root"
  # apt reads local packages as its own unprivileged user.
  chmod a+rx "$scratch" "$pkgdir"
  chmod a+r "$deb"
  (cd "$pkgdir" && DEBIAN_FRONTEND=noninteractive apt-get install -y --reinstall \
     "./$(basename "$deb")" >"$scratch/apt.out" 2>&1) ||
    { cat "$scratch/apt.out" >&2; fail "apt-get install failed"; }
  expect_true "/usr/games/mashmeter is there" test -x /usr/games/mashmeter
  expect "man finds the manual page of mashmeter-launch" /usr/share/man/man6/mashmeter-launch.6.gz "$(man -w mashmeter-launch 2>&1)"
  expect "dpkg -s mashmeter: Status" "install ok installed" \
    "$(dpkg-query -W -f='${Status}' mashmeter 2>&1)"
  expect_true "dpkg -s mashmeter" dpkg -s mashmeter >/dev/null
  home_c="$scratch/home c"
  mkdir "$home_c"
  run_launcher "installed package, fresh home" /usr/games "$home_c" \
    "$home_c/.local/share/mashmeter" "" HOME="$home_c"
  (DEBIAN_FRONTEND=noninteractive apt-get remove -y mashmeter >"$scratch/apt.out" 2>&1) ||
    { cat "$scratch/apt.out" >&2; fail "apt-get remove failed"; }
  expect_true "/usr/games/mashmeter is gone after removal" test ! -e /usr/games/mashmeter
fi

echo "install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
