#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it in play/, a working
# directory that holds its settings file and its hi-score file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target mashmeter -j"$(nproc)"
mkdir -p "$root/play"
[ -e "$root/play/mashmeter.ini" ] || cp "$root/resources/mashmeter.ini" "$root/play/mashmeter.ini"
cd "$root/play"
exec "$root/build/app/mashmeter"
