#!/usr/bin/env bash
# The whole test run sits in a network namespace of its own with loopback only
# (no test can reach the machine's real network) and in a PID namespace of its own.
set -u
fail() { echo "run_is_isolated: $*" >&2; exit 1; }
own=$(readlink /proc/self/ns/net)
host=${HDK_HOST_NETNS:-}
[ -n "$host" ] || fail "HDK_HOST_NETNS is not set: run the tests with scripts/test"
[ "$own" != "$host" ] || fail "the tests run in the machine's own network namespace ($own)"
links=$(ip -o link show | awk -F': ' '{print $2}' | sed 's/@.*//' | sort | tr '\n' ' ')
[ "$links" = "lo " ] || fail "interfaces other than loopback exist here: $links"
if ip route get 192.0.2.1 >/dev/null 2>&1; then fail "a route leads out of this namespace"; fi
grep -q ' /run/netns tmpfs ' /proc/self/mounts || fail "/run/netns is not the run's own tmpfs"
# A PID namespace of the run's own, whose end ends whatever a test left running.
[ -n "${HDK_HOST_PIDNS:-}" ] || fail "HDK_HOST_PIDNS is not set: run the tests with scripts/test"
[ "$(readlink /proc/self/ns/pid)" != "$HDK_HOST_PIDNS" ] || fail "the tests run in the machine's own PID namespace"
[ -d /proc/1 ] && [ "$(readlink /proc/1/ns/pid)" = "$(readlink /proc/self/ns/pid)" ] ||
  fail "/proc does not show the run's own PID namespace"
echo "run_is_isolated: namespace $own, interfaces: $links"
