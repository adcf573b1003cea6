#!/usr/bin/env bash
# hdk against damaged homes, each in an empty network namespace on a display of
# its own: a read-only home and a full one never hang start-up, a start-up
# message ends on SIGTERM, and a link in place of HDK.conf touches no other file.
set -u
hdk=$1
if [ "${HDK_HOME_INSIDE:-}" != 1 ]; then
  HDK_HOME_INSIDE=1 exec unshare -n -m --propagation private "$0" "$@"
fi
ip link set lo up
work=$(mktemp -d)
xvfb=
trap 'kill $xvfb 2>/dev/null; umount "$work"/home 2>/dev/null; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do grep -q . "$work/display" 2>/dev/null && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
failed=0
fail() { echo "hdk_damaged_home: $case: $*" >&2; cat "$work/log" >&2; failed=1; }

# Starts hdk with the home, waits, sends SIGTERM and expects the end within 5 s.
# $1: program, $2: "alive" when it must still run before SIGTERM.
run() {
  HOME=$work/home XDG_CONFIG_HOME=$work/home/.config "$1" >"$work/log" 2>&1 &
  local pid=$! t
  sleep 2
  if [ "$2" = alive ] && ! kill -0 $pid 2>/dev/null; then fail "ended by itself"; wait $pid; return; fi
  kill -TERM $pid 2>/dev/null
  for t in $(seq 25); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
  if kill -0 $pid 2>/dev/null; then kill -KILL $pid; wait $pid; fail "ignored SIGTERM"; return; fi
  wait $pid
  local status=$?
  [ $status -eq 0 ] || fail "exit status $status"
}

fresh_home() {
  umount "$work/home" 2>/dev/null
  rm -rf "$work/home"
  mkdir -p "$work/home"
}

case="read-only home"
fresh_home
mount -t tmpfs -o ro,size=1m hdkhome "$work/home"
run "$hdk" alive
grep -q "Cannot create the data folder" "$work/log" || fail "no message about the data folder"

case="full home"
fresh_home
mount -t tmpfs -o size=64k hdkhome "$work/home"
dd if=/dev/zero of="$work/home/fill" bs=4k count=100 2>/dev/null
run "$hdk" alive
grep -q "lock file" "$work/log" || fail "no word about the lock"

case="start-up message"
fresh_home
mkdir "$work/bare"
cp "$hdk" "$work/bare/hdk" # a program folder without its data: the message asks to re-install
run "$work/bare/hdk" alive

case="link in place of HDK.conf"
fresh_home
mkdir "$work/home/HDK"
printf '[General]\nLanguage=fr\nroot=$6$hash\n' >"$work/home/shadow"
chmod 640 "$work/home/shadow"
ln -s "$work/home/shadow" "$work/home/HDK/HDK.conf"
run "$hdk" alive
[ "$(stat -c %a "$work/home/shadow")" = 640 ] || fail "the linked file's mode changed"
[ "$(cat "$work/home/shadow")" = "$(printf '[General]\nLanguage=fr\nroot=$6$hash')" ] || fail "the linked file changed"
[ -L "$work/home/HDK/HDK.conf.moved" ] || fail "the link was not moved aside"
[ "$(stat -c %F.%a "$work/home/HDK/HDK.conf")" = "regular file.600" ] || fail "HDK.conf is not a private file"
grep -q root "$work/home/HDK/HDK.conf" && fail "the linked file's lines were copied"
[ "$(ls -A "$work/home/HDK" | grep '^HDK' | tr '\n' ' ')" = "HDK.conf HDK.conf.moved " ] || fail "stray files: $(ls -A "$work/home/HDK")"

[ $failed -eq 0 ] && echo "hdk_damaged_home: every case ended promptly"
exit $failed
