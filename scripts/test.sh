#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# unit tests, kit tests and the end-to-end tests under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DMASHMETER_WERROR=$werror >/dev/null
cmake --build "$root/build" -j"$(nproc)"
cd "$root/build"
# Tests that time nothing run side by side; those that measure time or share
# a display run alone (RUN_SERIAL).
# One test more than processors: the end-to-end tests that run side by side
# spend most of their time waiting for a ten-second run to end. Those that
# measure time run alone (RUN_SERIAL) all the same.
ctest --output-on-failure --timeout 300 -j"$(($(nproc) + 1))" "$@"
