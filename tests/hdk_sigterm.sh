#!/usr/bin/env bash
# hdk starts in an empty network namespace on a display of its own and ends
# cleanly when the session ends (SIGTERM).
set -u
hdk=$1
if [ "${HDK_SIGTERM_INSIDE:-}" != 1 ]; then
  HDK_SIGTERM_INSIDE=1 exec unshare -n "$0" "$@"
fi
ip link set lo up
home=$(mktemp -d)
xvfb=
trap 'kill $xvfb 2>/dev/null; rm -rf "$home"' EXIT
exec 3>"$home/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do grep -q . "$home/display" 2>/dev/null && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$home/display")"

HOME=$home XDG_CONFIG_HOME=$home/.config "$hdk" >"$home/log" 2>&1 &
pid=$!
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"; status=$?; cat "$home/log" >&2; echo "hdk_sigterm: hdk ended by itself (status $status)" >&2; exit 1
fi
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"; cat "$home/log" >&2; echo "hdk_sigterm: hdk ignored SIGTERM" >&2; exit 1
fi
wait "$pid"; status=$?
[ "$status" -eq 0 ] || { cat "$home/log" >&2; echo "hdk_sigterm: exit status $status" >&2; exit 1; }
echo "hdk_sigterm: started and ended cleanly"
