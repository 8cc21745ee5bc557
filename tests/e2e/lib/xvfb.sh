# Sourced by the end-to-end tests: starts a private Xvfb server on a free
# display number and stops it when the test's shell exits.
#   start_xvfb [depth]     (default 24)  -> exports DISPLAY
#   fail MESSAGE           prints and exits 1

fail() { echo "FAIL: $*" >&2; exit 1; }

start_xvfb() {
  local depth=${1:-24} n
  for n in $(seq 90 140); do
    [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] && continue
    Xvfb :$n -screen 0 1024x768x$depth -nolisten tcp -noreset >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 100); do
      if xdpyinfo -display :$n >/dev/null 2>&1; then
        export DISPLAY=:$n
        trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null' EXIT
        return 0
      fi
      kill -0 $XVFB_PID 2>/dev/null || break
      sleep 0.05
    done
    kill $XVFB_PID 2>/dev/null
  done
  fail "could not start Xvfb"
}

# A scratch working directory, removed when the test's shell exits.
make_workdir() {
  WORKDIR=$(mktemp -d)
  local old_trap
  old_trap=$(trap -p EXIT | sed -E "s/^trap -- '(.*)' EXIT$/\1/")
  trap "${old_trap:+$old_trap; }rm -rf '$WORKDIR'" EXIT
}
