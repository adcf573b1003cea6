# Sourced by the scripts that run the program or its tests (scripts/test, scripts/demo,
# the bench scripts): private network, mount and PID namespaces where the only peers are
# our own simulated devices, a display of the script's own, and clean-up on exit.
#
#   . "$(dirname "$0")/lib/isolation.sh"
#   if ! hdk_isolated; then
#     hdk_require_root NAME "why"
#     ...install, build...
#     hdk_reenter "$0" ARGS...        # the script again, inside its own namespaces
#   fi
#   hdk_namespace_ready               # loopback up, a /run/netns of its own
#   hdk_start_display                 # Xvfb; DISPLAY set
#
# Inside, the script is the first process of its PID namespace: every process it starts,
# however far it wandered from its parent, ends when the script ends. Temporary names come
# from mktemp in TMPDIR, a folder of the run's own that is removed once the namespaces are
# gone (so even a server still busy at the end cannot keep a folder); hdk_on_exit collects
# what the EXIT trap undoes.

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

# The unshare options of a run: network, mount and PID namespaces of its own, a /proc that
# shows only the run, and the run's first process killed should unshare itself be killed.
HDK_UNSHARE=(unshare --net --mount --propagation private --pid --fork --mount-proc --kill-child)

# Runs the script (with its arguments) again in new namespaces, then removes the run's
# temporary folder and exits with the script's status.
hdk_reenter() { # SCRIPT ARGS...
  mkdir -p /run/netns
  HDK_HOST_NETNS=$(readlink /proc/self/ns/net)
  HDK_HOST_PIDNS=$(readlink /proc/self/ns/pid)
  HDK_RUN_TMP=$(mktemp -d /tmp/hdk-run.XXXXXX)
  chmod 1777 "$HDK_RUN_TMP"
  export HDK_HOST_NETNS HDK_HOST_PIDNS HDK_RUN_TMP
  # unshare returns once every process of the namespace is gone: nothing holds the folder then
  hdk_on_exit "rm -rf '$HDK_RUN_TMP'"
  local status=0
  HDK_ISOLATED=1 TMPDIR=$HDK_RUN_TMP "${HDK_UNSHARE[@]}" -- "$@" || status=$?
  exit $status
}

# Inside a new namespace: only loopback, and a /run/netns of our own, so the namespaces
# the simulated LAN makes are seen by nobody outside.
hdk_namespace_ready() {
  mount -t tmpfs -o size=1m,mode=0755 hdk-netns /run/netns
  ip link set lo up
}

# Runs one command in namespaces of its own (ready as above) and returns its status; what
# the command leaves running ends with it.
hdk_run_isolated() { # COMMAND ARGS...
  mkdir -p /run/netns
  "${HDK_UNSHARE[@]}" -- bash -c \
    'mount -t tmpfs -o size=1m,mode=0755 hdk-netns /run/netns && ip link set lo up && "$@"' \
    hdk-isolated "$@"
}

# Inside: the run's temporary folder becomes /tmp, for the programs that write to /tmp by
# name; what they leave there goes with the run (and hdk_check_nothing_left sees it). The
# given folders (the checkout first, then its build folders) that lie in /tmp are bound
# back at their own paths first, so a checkout cloned into /tmp stays where the build
# knows it. Only the empty folders under them are the run's: the clean-up outside, where
# the binding is not seen, removes just those.
HDK_KEPT_IN_TMP=()
hdk_private_tmp() { # [FOLDER...]
  local folder kept inside
  for folder in "$@"; do
    [ -d "$folder" ] || continue
    folder=$(realpath "$folder")
    [[ $folder == /tmp/* ]] || continue
    inside=
    for kept in "${HDK_KEPT_IN_TMP[@]}"; do
      [[ $folder == "$kept" || $folder == "$kept"/* ]] && inside=1
    done
    [ -z "$inside" ] || continue
    mkdir -p "$HDK_RUN_TMP/${folder#/tmp/}"
    mount --bind "$folder" "$HDK_RUN_TMP/${folder#/tmp/}"
    HDK_KEPT_IN_TMP+=("$folder")
  done
  mount --rbind "$HDK_RUN_TMP" /tmp
  export TMPDIR=/tmp
}

# Starts Xvfb and points DISPLAY at it; it ends with the script. With "private", the
# display's socket folder is this mount namespace's own, so no other display answers.
hdk_start_display() { # [private] [extra Xvfb options...]
  if [ "${1:-}" = private ]; then
    shift
    mkdir -p /tmp/.X11-unix
    mount -t tmpfs -o size=1m,mode=1777 hdk-x11 /tmp/.X11-unix
  fi
  HDK_DISPLAY_FILE=$(mktemp -t hdk-display.XXXXXX)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$HDK_DISPLAY_FILE" >/dev/null 2>&1 &
  HDK_XVFB_PID=$!
  hdk_on_exit hdk_stop_display
  for _ in $(seq 50); do [ -s "$HDK_DISPLAY_FILE" ] && break; sleep 0.1; done
  [ -s "$HDK_DISPLAY_FILE" ] || { echo "Xvfb did not start" >&2; return 1; }
  DISPLAY=":$(head -n1 "$HDK_DISPLAY_FILE")"
  export DISPLAY NO_AT_BRIDGE=1 GTK_A11Y=none
}

# Ends the display that hdk_start_display started and waits until it is gone.
hdk_stop_display() {
  [ -n "${HDK_XVFB_PID:-}" ] || return 0
  kill "$HDK_XVFB_PID" 2>/dev/null || true
  wait "$HDK_XVFB_PID" 2>/dev/null || true
  rm -f "$HDK_DISPLAY_FILE"
  HDK_XVFB_PID=
}

# Prints the live processes of this PID namespace other than this shell and the given ones
# ("pid: command line" each). Reads /proc with builtins only, so it never sees itself.
hdk_processes_left() { # [PID...]
  local keep=" $$ $* " dir pid line state args
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    [[ $keep == *" $pid "* ]] && continue
    state=
    { while read -r line; do
        [[ $line == State:* ]] && { state=${line#State:}; break; }
      done <"$dir/status"; } 2>/dev/null
    state=${state#"${state%%[![:space:]]*}"}
    # gone already, or a zombie: it holds nothing and is reaped by this shell
    [[ -z $state || $state == Z* || $state == X* ]] && continue
    mapfile -d '' args 2>/dev/null <"$dir/cmdline" || continue
    echo "$pid: ${args[*]}"
  done
}

# After a run: true when no process but this shell is left in the run's PID namespace and
# the run's temporary folder is empty; else says what is left (it goes with the run).
hdk_check_nothing_left() {
  local left tries=50 status=0
  while left=$(hdk_processes_left "$BASHPID") && [ -n "$left" ] && [ $((tries--)) -gt 0 ]; do
    sleep 0.1   # a process that is ending gets a moment
  done
  if [ -n "$left" ]; then
    echo "processes left by the run:" >&2
    sed 's/^/  /' <<<"$left" >&2
    status=1
  fi
  rmdir "$TMPDIR/.X11-unix" 2>/dev/null   # the displays' socket folder, empty once they ended
  # Each thing left is named by its top folder; the folders bound back and the ones that
  # lead to them are not left by the run, but what a test put beside them is.
  local kept bound=(-false) leading=(-false)
  for kept in "${HDK_KEPT_IN_TMP[@]}"; do
    bound+=(-o -path "$kept")
    while kept=${kept%/*}; [ "$kept" != /tmp ]; do leading+=(-o -path "$kept"); done
  done
  left=$(find "$TMPDIR" -mindepth 1 \( "${bound[@]}" \) -prune -o \( "${leading[@]}" \) -o -print -prune)
  if [ -n "$left" ]; then
    echo "temporary files and folders left by the run:" >&2
    sed 's/^/  /' <<<"$left" >&2
    status=1
  fi
  return $status
}
