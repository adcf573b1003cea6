#!/usr/bin/env bash
# hdk starts in an empty network namespace on a display of its own and ends
# cleanly when the session ends (SIGTERM).
set -u
hdk=$1
if [ "${HDK_SIGTERM_INSIDE:-}" != 1 ]; then
  HDK_SIGTERM_INSIDE=1 exec unshare -n "$0" "$@"
fi
. "$(dirname "$0")/hdk_session.sh"
ip link set lo up
home=$(mktemp -d)
hdk_on_exit "rm -rf '$home'"
hdk_start_display -noreset || exit 1

if ! problem=$(hdk_until_sigterm "$hdk" "$home" "$home/log" 3 10); then
  cat "$home/log" >&2; echo "hdk_sigterm: hdk $problem" >&2; exit 1
fi
echo "hdk_sigterm: started and ended cleanly"
