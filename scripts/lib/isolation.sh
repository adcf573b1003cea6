# Sourced by the scripts that run the program or its tests (scripts/test, scripts/demo,
# the bench scripts): a private network namespace where the only peers are our own
# simulated devices, a display of the script's own, and clean-up on exit.
#
#   . "$(dirname "$0")/lib/isolation.sh"
#   if ! hdk_isolated; then
#     hdk_require_root NAME "why"
#     ...install, build...
#     hdk_reenter "$0" ARGS...        # the script again, inside its own namespace
#   fi
#   hdk_namespace_ready               # loopback up, a /run/netns of its own
#   hdk_start_display                 # Xvfb; DISPLAY set
#
# Temporary names come from mktemp; hdk_on_exit collects what the EXIT trap undoes.

HDK_EXIT_ACTIONS=()

hdk_run_exit_actions() {
  local k
  for ((k = ${#HDK_EXIT_ACTIONS[@]} - 1; k >= 0; k--)); do
    eval "${HDK_EXIT_ACTIONS[k]}" || true
  done
}
trap hdk_run_exit_actions EXIT

# Runs the command (one string for eval) when the script exits, last added first.
hdk_on_exit() {
  HDK_EXIT_ACTIONS+=("$1")
}

hdk_require_root() { # NAME WHY
  [ "$(id -u)" -eq 0 ] || { echo "$1: run as root ($2)" >&2; exit 1; }
}

# True inside the namespace that hdk_reenter made.
hdk_isolated() {
  [ "${HDK_ISOLATED:-}" = 1 ]
}

# Runs the script (with its arguments) again in a new network and mount namespace.
hdk_reenter() { # SCRIPT ARGS...
  mkdir -p /run/netns
  HDK_HOST_NETNS=$(readlink /proc/self/ns/net)
  export HDK_HOST_NETNS
  HDK_ISOLATED=1 exec unshare --net --mount --propagation private -- "$@"
}

# Inside a new namespace: only loopback, and a /run/netns of our own, so the namespaces
# the simulated LAN makes are seen by nobody outside.
hdk_namespace_ready() {
  mount -t tmpfs -o size=1m,mode=0755 hdk-netns /run/netns
  ip link set lo up
}

# Runs one command in a namespace of its own (ready as above) and returns its status.
hdk_run_isolated() { # COMMAND ARGS...
  mkdir -p /run/netns
  unshare --net --mount --propagation private -- bash -c \
    'mount -t tmpfs -o size=1m,mode=0755 hdk-netns /run/netns && ip link set lo up && exec "$@"' \
    hdk-isolated "$@"
}

# Starts Xvfb and points DISPLAY at it; it ends with the script. With "private", the
# display's socket folder is this mount namespace's own, so no other display answers.
hdk_start_display() { # [private] [extra Xvfb options...]
  if [ "${1:-}" = private ]; then
    shift
    mkdir -p /tmp/.X11-unix
    mount -t tmpfs -o size=1m,mode=1777 hdk-x11 /tmp/.X11-unix
  fi
  local number_file
  number_file=$(mktemp /tmp/hdk-display.XXXXXX)
  hdk_on_exit "rm -f '$number_file'"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$number_file" >/dev/null 2>&1 &
  HDK_XVFB_PID=$!
  hdk_on_exit "kill $HDK_XVFB_PID 2>/dev/null"
  for _ in $(seq 50); do [ -s "$number_file" ] && break; sleep 0.1; done
  [ -s "$number_file" ] || { echo "Xvfb did not start" >&2; return 1; }
  DISPLAY=":$(head -n1 "$number_file")"
  export DISPLAY NO_AT_BRIDGE=1 GTK_A11Y=none
}
