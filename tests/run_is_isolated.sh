#!/usr/bin/env bash
# The whole test run sits in a network namespace of its own with loopback only:
# no test can reach the machine's real network.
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
echo "run_is_isolated: namespace $own, interfaces: $links"
