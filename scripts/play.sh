#!/usr/bin/env bash
# Installs what the game needs and is missing, builds the game and runs it in
# play/, a working directory that holds its settings file and its hi-score file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" build run
# A first build makes the programs only, with the build packages alone; a
# build folder that the tests configured keeps its tests.
testing=()
[ -f "$root/build/CMakeCache.txt" ] || testing=(-DBUILD_TESTING=OFF)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release "${testing[@]}" >/dev/null
cmake --build "$root/build" --target mashmeter -j"$(nproc)"
mkdir -p "$root/play"
[ -e "$root/play/mashmeter.ini" ] || cp "$root/resources/mashmeter.ini" "$root/play/mashmeter.ini"
cd "$root/play"
exec "$root/build/app/mashmeter"
