# shellcheck shell=bash
# Sourced by the end-to-end tests, the install check and the benchmarks.
#
# A script that sources this file first starts itself again in a network
# namespace of its own, here, before anything else. The game's
# single-instance lock is an abstract socket, and abstract sockets belong to
# the network namespace: so every copy of the game that one script starts
# meets the others of that script (a second copy is refused as it should be),
# and never a copy run by another test, a benchmark or a player on this
# machine. X clients still reach the private Xvfb through its socket file in
# /tmp/.X11-unix; Wayland compositors and wineserver use socket files too.
# As root the namespace is a bare `unshare --net`; any other user gets
# `unshare --user --map-current-user --net`, a user namespace that maps only
# that user, with the same ids as outside, so the tests run without root.
# Processes the script starts (runuser, setpriv, sway, wine) stay inside.
# MASHMETER_PRIVATE_NETWORK=1 in the environment marks a script as already
# inside one (set on the way in), so it is not started again.
#
#   start_xvfb [depth] [size]
#                        starts a private Xvfb (default depth 24, 1024x768) on a display
#                        number Xvfb picks itself, exports DISPLAY
#   make_workdir         makes a scratch working directory, $WORKDIR, and a
#                        private $XDG_RUNTIME_DIR inside it
#   at_exit COMMAND      runs COMMAND when the shell exits, newest first
#   fail MESSAGE         prints and exits 1

if [ -z "${MASHMETER_PRIVATE_NETWORK:-}" ] && [ -f "$0" ]; then
  export MASHMETER_PRIVATE_NETWORK=1
  if [ "$(id -u)" = 0 ]; then
    _private_network=(unshare --net)
  else
    _private_network=(unshare --user --map-current-user --net)
  fi
  if "${_private_network[@]}" true 2>/dev/null; then
    exec "${_private_network[@]}" -- bash "$0" "$@"
  fi
  echo "warning: no private network namespace; a running copy of the game may refuse this script's copies" >&2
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
