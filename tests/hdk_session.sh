# Sourced by the start-up checks: hdk in an empty network namespace on a display of its
# own, ended by SIGTERM as the end of a desktop session ends it.
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/isolation.sh"

# Starts PROGRAM with HOME as its home and its output in LOG, lets it run SETTLE seconds
# (it must still be running then), sends SIGTERM and expects a clean end within LIMIT
# seconds. What went wrong is printed; the status is 1 then.
hdk_until_sigterm() { # PROGRAM HOME LOG SETTLE LIMIT
  local program=$1 home=$2 log=$3 settle=$4 limit=$5 pid status
  HOME=$home XDG_CONFIG_HOME=$home/.config "$program" >"$log" 2>&1 &
  pid=$!
  sleep "$settle"
  if ! kill -0 $pid 2>/dev/null; then
    wait $pid; status=$?; echo "ended by itself (status $status)"; return 1
  fi
  kill -TERM $pid 2>/dev/null
  for _ in $(seq $((limit * 5))); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
  if kill -0 $pid 2>/dev/null; then
    kill -KILL $pid; wait $pid; echo "ignored SIGTERM"; return 1
  fi
  wait $pid; status=$?
  [ $status -eq 0 ] || { echo "exit status $status"; return 1; }
}
