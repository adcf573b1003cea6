#!/usr/bin/env bash
# hdk against damaged homes, each in an empty network namespace on a display of
# its own: a read-only home and a full one never hang start-up, a start-up
# message ends on SIGTERM, and a link in place of HDK.conf touches no other file.
set -u
hdk=$1
if [ "${HDK_HOME_INSIDE:-}" != 1 ]; then
  HDK_HOME_INSIDE=1 exec unshare -n -m --propagation private "$0" "$@"
fi
. "$(dirname "$0")/hdk_session.sh"
ip link set lo up
work=$(mktemp -d)
hdk_on_exit "rm -rf '$work'"
hdk_on_exit "umount '$work/home' 2>/dev/null"
hdk_start_display -noreset || exit 1
failed=0
fail() { echo "hdk_damaged_home: $case: $*" >&2; cat "$work/log" >&2; failed=1; }

# Starts hdk with the home; it must still run after 2 s and end within 5 s of SIGTERM.
run() { # PROGRAM
  local problem
  problem=$(hdk_until_sigterm "$1" "$work/home" "$work/log" 2 5) || fail "$problem"
}

fresh_home() {
  umount "$work/home" 2>/dev/null
  rm -rf "$work/home"
  mkdir -p "$work/home"
}

case="read-only home"
fresh_home
mount -t tmpfs -o ro,size=1m hdkhome "$work/home"
run "$hdk"
grep -q "Cannot create the data folder" "$work/log" || fail "no message about the data folder"

case="full home"
fresh_home
mount -t tmpfs -o size=64k hdkhome "$work/home"
dd if=/dev/zero of="$work/home/fill" bs=4k count=100 2>/dev/null
run "$hdk"
grep -q "lock file" "$work/log" || fail "no word about the lock"

case="start-up message"
fresh_home
mkdir "$work/bare"
cp "$hdk" "$work/bare/hdk" # a program folder without its data: the message asks to re-install
run "$work/bare/hdk"

case="link in place of HDK.conf"
fresh_home
mkdir "$work/home/HDK"
printf '[General]\nLanguage=fr\nroot=$6$hash\n' >"$work/home/shadow"
chmod 640 "$work/home/shadow"
ln -s "$work/home/shadow" "$work/home/HDK/HDK.conf"
run "$hdk"
[ "$(stat -c %a "$work/home/shadow")" = 640 ] || fail "the linked file's mode changed"
[ "$(cat "$work/home/shadow")" = "$(printf '[General]\nLanguage=fr\nroot=$6$hash')" ] || fail "the linked file changed"
[ -L "$work/home/HDK/HDK.conf.moved" ] || fail "the link was not moved aside"
[ "$(stat -c %F.%a "$work/home/HDK/HDK.conf")" = "regular file.600" ] || fail "HDK.conf is not a private file"
grep -q root "$work/home/HDK/HDK.conf" && fail "the linked file's lines were copied"
[ "$(ls -A "$work/home/HDK" | grep '^HDK' | tr '\n' ' ')" = "HDK.conf HDK.conf.moved " ] || fail "stray files: $(ls -A "$work/home/HDK")"

[ $failed -eq 0 ] && echo "hdk_damaged_home: every case ended promptly"
exit $failed
