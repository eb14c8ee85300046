# Sourced by the whole-program tests: an X server (Xvfb), a D-Bus session with
# the accessibility bus, a throw-away HOME, and the real program started
# against the stand-in PortMidi.
#   start_session; start_program PROGRAM STANDIN_DIR SCENARIO; ...; stop_program; end_session

here_support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here_support/../../scripts/xvfb-session.sh"

start_session() {
  WORK=$(mktemp -d)
  use_throwaway_home "$WORK"
  start_xvfb
  local address
  address=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$WORK/dbus.pid" 2>"$WORK/dbus.log")
  export DBUS_SESSION_BUS_ADDRESS=$address
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

end_session() {
  [ -n "${PROGRAM_PID:-}" ] && kill -KILL "$PROGRAM_PID" 2>/dev/null || true
  # The accessibility bus and registry, started on demand, end with the session bus.
  [ -s "$WORK/dbus.pid" ] && kill "$(cat "$WORK/dbus.pid")" 2>/dev/null || true
  stop_xvfb
  rm -rf "$WORK"
}

# Starts the program with the stand-in PortMidi playing SCENARIO; its debug log goes to $WORK/log.
start_program() {
  LD_LIBRARY_PATH=$2 KESTRAPOD_STANDIN_SCENARIO=$3 "$1" 2>"$WORK/log" &
  PROGRAM_PID=$!
}

# Ends the program with SIGTERM; its exit status is left in PROGRAM_STATUS.
stop_program() {
  PROGRAM_STATUS=0
  kill -TERM "$PROGRAM_PID"
  wait "$PROGRAM_PID" || PROGRAM_STATUS=$?
  PROGRAM_PID=
}

# read_list LIST_NAME [--count|--last N]: what a screen reader reads of one of the program's lists.
read_list() {
  "$here_support/read_accessible.py" kestrapod "$@" 2>/dev/null || true
}

# wait_for SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds.
wait_for() {
  local tries=$(( $1 * 10 )); shift
  for _ in $(seq 1 "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

fail() {
  echo "FAIL: $*"
  echo "--- program log (last lines)"
  tail -n 20 "$WORK/log" 2>/dev/null || true
  exit 1
}
