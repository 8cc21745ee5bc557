#!/usr/bin/env bash
# Runs a kit test program under a private Xvfb server, in a scratch directory.
#   $1: the test program   $2: the source tree
set -u
source "$2/tests/e2e/lib/xvfb.sh"
start_xvfb
make_workdir
cd "$WORKDIR" || fail "no working directory"
export XDG_RUNTIME_DIR=$WORKDIR
"$1"
