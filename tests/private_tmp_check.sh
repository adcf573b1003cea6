#!/usr/bin/env bash
# A checkout cloned into /tmp stays reachable at its own path when a run mounts its own
# /tmp (its build folder too, even one elsewhere in /tmp), the end-of-run check does not
# count it as left behind but sees what is put beside it, and the clean-up after the run
# leaves it whole. Runs as a run does: in namespaces of its own, through hdk_reenter.
set -u
fail() { echo "private_tmp_check: $*" >&2; exit 1; }
. "$(dirname "$0")/../scripts/lib/isolation.sh"

case ${1:-} in
'')
  place=$(mktemp -d /tmp/hdk-clone.XXXXXX)
  trap 'rm -rf "$place"' EXIT
  mkdir -p "$place/deep/checkout" "$place/elsewhere-build"
  echo source >"$place/deep/checkout/marker"
  echo build >"$place/elsewhere-build/marker"
  ln -s "$place/elsewhere-build" "$place/deep/checkout/build"
  bash "$0" run "$place" || exit 1
  [ "$(cat "$place/deep/checkout/marker" 2>/dev/null)" = source ] ||
    fail "the clean-up after the run removed the checkout"
  [ "$(cat "$place/elsewhere-build/marker" 2>/dev/null)" = build ] ||
    fail "the clean-up after the run removed the build folder"
  [ -f "$place/elsewhere-build/written-inside" ] ||
    fail "what the run wrote into its build folder did not reach it"
  echo "private_tmp_check: the checkout and its build folder stay reachable and whole"
  ;;
run)
  hdk_reenter "$0" inside "$2"
  ;;
inside)
  place=$2
  checkout=$place/deep/checkout
  touch "$place/hidden-by-the-run"
  cd "$checkout" && hdk_private_tmp . build && cd / || fail "hdk_private_tmp failed"
  [ ! -e "$place/hidden-by-the-run" ] || fail "the run's /tmp is not its own"
  [ "$(cat "$checkout/marker" 2>/dev/null)" = source ] || fail "the checkout is hidden in the run"
  [ "$(cat "$checkout/build/marker" 2>/dev/null)" = build ] || fail "the build folder is hidden in the run"
  touch "$checkout/build/written-inside" || fail "the build folder cannot be written in the run"
  hdk_check_nothing_left 2>/dev/null || fail "the bound-back checkout is said to be left behind"
  touch /tmp/hdk-forgotten "$place/deep/beside"
  report=$(hdk_check_nothing_left 2>&1) && fail "files beside the checkout went unseen"
  grep -q "hdk-forgotten" <<<"$report" || fail "the forgotten file is not named: $report"
  grep -q "$place/deep/beside" <<<"$report" || fail "the file beside the checkout is not named: $report"
  grep -q "checkout\|elsewhere-build" <<<"$report" && fail "the checkout is named as left: $report"
  rm -f /tmp/hdk-forgotten "$place/deep/beside"
  ;;
esac
