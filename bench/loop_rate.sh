#!/usr/bin/env bash
# Runs the loop-rate benchmark under a private Xvfb server.
#   bench/loop_rate.sh [BUILD-DIR] [SECONDS-PER-LOOP]   (defaults: build, 2)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
# The game's copies here meet only each other: the script runs in a network
# namespace of its own (see tests/e2e/lib/in_private_network.sh).
[ -n "${MASHMETER_PRIVATE_NETWORK:-}" ] || exec bash "$root/tests/e2e/lib/in_private_network.sh" bash "$0" "$@"
build=$(cd "${1:-$root/build}" && pwd) || exit 1
seconds=${2:-2}
source "$root/bench/benchmarks_built.sh"
benchmarks_built "$build" loop_rate || { echo "cannot build loop_rate in $build" >&2; exit 1; }
source "$root/tests/e2e/lib/xvfb.sh"
start_xvfb
make_workdir
export XDG_RUNTIME_DIR=$WORKDIR
cd "$WORKDIR" && "$build/bench/loop_rate" "$seconds"
