#!/usr/bin/env bash
# hdk starts in an empty network namespace under the test display and ends
# cleanly when the session ends (SIGTERM).
set -u
hdk=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_CONFIG_HOME=$home/.config unshare -n "$hdk" >"$home/log" 2>&1 &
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
