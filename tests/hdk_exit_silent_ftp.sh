#!/usr/bin/env bash
# hdk ends at once on SIGTERM while its upload worker waits on an FTP server that
# accepted the connection and says nothing, and the unfinished job stays saved.
set -u
hdk=$1
if [ "${HDK_SILENT_FTP_INSIDE:-}" != 1 ]; then
  HDK_SILENT_FTP_INSIDE=1 exec unshare -n "$0" "$@"
fi
ip link set lo up
home=$(mktemp -d)
xvfb=
server=
trap 'kill $xvfb $server 2>/dev/null; rm -rf "$home"' EXIT
exec 3>"$home/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do grep -q . "$home/display" 2>/dev/null && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$home/display")"

# The server: takes connections, keeps them open, never answers.
/usr/bin/python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(8)
print(s.getsockname()[1], flush=True)
held = []
while True:
    c, _ = s.accept(); held.append(c)
    open(sys.argv[1], "a").write("accepted\n")
' "$home/accepted" >"$home/port" &
server=$!
for _ in $(seq 50); do grep -q . "$home/port" 2>/dev/null && break; sleep 0.1; done
port=$(head -n1 "$home/port")

mkdir -p "$home/HDK"
head -c 1000000 /dev/urandom >"$home/film.mkv"
printf '[Task-0]\nFileName=%s\nAccount=hdk\nPassword=c2VjcmV0\nDestination=/pub/film.mkv\nIP=127.0.0.1\nPort=%s\n[Info]\nTask_Num=1\n' \
  "$home/film.mkv" "$port" >"$home/HDK/FerryTask.conf"

HOME=$home XDG_CONFIG_HOME=$home/.config "$hdk" >"$home/log" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q accepted "$home/accepted" 2>/dev/null && break; sleep 0.1; done
grep -q accepted "$home/accepted" 2>/dev/null || { cat "$home/log" >&2; echo "hdk_exit_silent_ftp: the worker never connected" >&2; exit 1; }
sleep 0.5
start=$(date +%s%N)
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"; cat "$home/log" >&2; echo "hdk_exit_silent_ftp: hdk did not end within 5 s" >&2; exit 1
fi
wait "$pid"; status=$?
ms=$((($(date +%s%N) - start) / 1000000))
[ "$status" -eq 0 ] || { cat "$home/log" >&2; echo "hdk_exit_silent_ftp: exit status $status" >&2; exit 1; }
[ "$ms" -lt 2000 ] || { echo "hdk_exit_silent_ftp: the exit took $ms ms" >&2; exit 1; }
grep -q "^FileName=$home/film.mkv\$" "$home/HDK/FerryTask.conf" ||
  { cat "$home/HDK/FerryTask.conf" >&2; echo "hdk_exit_silent_ftp: the job was not saved" >&2; exit 1; }
echo "hdk_exit_silent_ftp: ended in $ms ms with the job saved"
