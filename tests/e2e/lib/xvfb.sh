# shellcheck shell=bash
# Sourced by the end-to-end tests, the install check and the benchmarks.
#
# Such a script runs in a network namespace of its own, where the game's
# single-instance lock meets only the script's own copies: CTest starts it
# through lib/in_private_network.sh, and so do the scripts a person runs, on
# their first lines. A script that finds itself outside one
# (MASHMETER_PRIVATE_NETWORK unset) goes on, with a warning.
#
#   start_xvfb [depth] [size]
#                        starts a private Xvfb (default depth 24, 1024x768) on a display
#                        number Xvfb picks itself, exports DISPLAY
#   make_workdir         makes a scratch working directory, $WORKDIR, and a
#                        private $XDG_RUNTIME_DIR inside it
#   at_exit COMMAND      runs COMMAND when the shell exits, newest first
#   fail MESSAGE         prints and exits 1

if [ -z "${MASHMETER_PRIVATE_NETWORK:-}" ]; then
  echo "warning: not in a network namespace of its own (start it through tests/e2e/lib/in_private_network.sh);" \
       "a running copy of the game may refuse this script's copies" >&2
fi

fail() { echo "FAIL: $*" >&2; exit 1; }

_exit_commands=()
_run_exit_commands() {
  local c
  for c in "${_exit_commands[@]}"; do eval "$c"; done
}
at_exit() {
  _exit_commands=("$1" "${_exit_commands[@]}")
  trap _run_exit_commands EXIT
}

start_xvfb() {
  local depth=${1:-24} size=${2:-1024x768} number_file n
  number_file=$(mktemp)
  # -displayfd: Xvfb takes a free display number and writes it once it is
  # ready, so tests started side by side never share a display.
  Xvfb -displayfd 3 -screen 0 "${size}x$depth" -nolisten tcp -noreset \
       3>"$number_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  at_exit "kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null"
  for _ in $(seq 1 200); do
    n=$(head -n 1 "$number_file")
    if [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
      rm -f "$number_file"
      export DISPLAY=":$n"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number_file"
  fail "could not start Xvfb"
}

make_workdir() {
  WORKDIR=$(mktemp -d)
  at_exit "rm -rf '$WORKDIR'"
  mkdir -m 700 "$WORKDIR/.run"
  export XDG_RUNTIME_DIR=$WORKDIR/.run
}
