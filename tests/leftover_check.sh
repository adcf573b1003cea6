#!/usr/bin/env bash
# The end-of-run check sees what a test leaves behind: a daemon that left its parent's
# process group and session, and a file in the run's temporary folder; an ending process
# and a zombie are not counted. Runs in a PID namespace and temporary folder of its own.
set -u
fail() { echo "leftover_check: $*" >&2; exit 1; }
if [ "${HDK_LEFTOVER_INSIDE:-}" != 1 ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  HDK_LEFTOVER_INSIDE=1 TMPDIR=$tmp unshare --pid --fork --mount-proc --kill-child -- "$0"
  exit
fi
. "$(dirname "$0")/../scripts/lib/isolation.sh"

hdk_check_nothing_left 2>/dev/null || fail "an empty run is said to leave something"

# A zombie: a child that has ended and is not reaped yet.
sh -c 'exit 0' &
zombie=$!
sleep 0.2
hdk_check_nothing_left 2>/dev/null || fail "an unreaped child that has ended counts as left"
wait $zombie

# A process that ends shortly after the run is given its moment.
sleep 0.5 &
hdk_check_nothing_left 2>/dev/null || fail "a process ending within the grace time counts as left"

setsid sleep 60 </dev/null >/dev/null 2>&1 &
touch "$TMPDIR/hdk-forgotten"
report=$(hdk_check_nothing_left 2>&1) && fail "a daemon and a forgotten file went unseen"
grep -q "sleep 60" <<<"$report" || fail "the daemon is not named: $report"
grep -q "hdk-forgotten" <<<"$report" || fail "the file is not named: $report"
echo "leftover_check: the check sees a daemon and a forgotten file"
