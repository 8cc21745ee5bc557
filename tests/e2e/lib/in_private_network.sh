#!/usr/bin/env bash
# Runs a command in a network namespace of its own:
#   bash tests/e2e/lib/in_private_network.sh COMMAND [ARGS...]
# CTest starts every end-to-end and Wine test this way; the scripts a person
# runs (benchmarks, screenshots, the install check) start themselves again
# through it on their first lines.
#
# The game's single-instance lock is an abstract socket, and abstract sockets
# belong to the network namespace: so every copy of the game that COMMAND
# starts meets the others of COMMAND (a second copy is refused as it should
# be), and never a copy run by another test, a benchmark or a player on this
# machine. X clients still reach a private Xvfb through its socket file in
# /tmp/.X11-unix; Wayland compositors and wineserver use socket files too.
# As root the namespace is a bare `unshare --net`; any other user gets
# `unshare --user --map-current-user --net`, a user namespace that maps only
# that user, with the same ids as outside, so the tests run without root.
# Processes COMMAND starts (runuser, setpriv, sway, wine) stay inside.
#
# COMMAND finds MASHMETER_PRIVATE_NETWORK=1 in its environment. Where no
# namespace can be made, COMMAND runs here all the same, after a warning,
# with MASHMETER_PRIVATE_NETWORK=0.
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
if [ "$(id -u)" = 0 ]; then
  private_network=(unshare --net)
else
  private_network=(unshare --user --map-current-user --net)
fi
if "${private_network[@]}" true 2>/dev/null; then
  export MASHMETER_PRIVATE_NETWORK=1
  exec "${private_network[@]}" -- "$@"
fi
echo "warning: no private network namespace; a running copy of the game may refuse the copies of: $*" >&2
export MASHMETER_PRIVATE_NETWORK=0
exec "$@"
