#!/usr/bin/env bash
# The real program against the stand-in PortMidi under Xvfb: it must list both
# input devices of the scenario (read over AT-SPI, as a screen reader would),
# write its start-up log lines, and exit cleanly on SIGTERM.
#   whole_program_test.sh PROGRAM STANDIN_DIR SCENARIO
set -euo pipefail
program=$1 standin=$2 scenario=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
source "$here/../scripts/xvfb-session.sh"
start_xvfb

export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

fail() { echo "FAIL: $*"; echo "--- program log"; cat "$work/log" 2>/dev/null || true; exit 1; }

# One D-Bus session holds the program and the reader; the AT-SPI bus starts on demand.
dbus-run-session -- bash -s "$program" "$standin" "$scenario" "$work" "$here" >"$work/session" 2>&1 <<'SESSION' \
  || fail "the session failed: $(cat "$work/session")"
set -euo pipefail
program=$1 standin=$2 scenario=$3 work=$4 here=$5
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LD_LIBRARY_PATH=$standin KESTRAPOD_STANDIN_SCENARIO=$scenario \
  "$program" 2>"$work/log" &
pid=$!
devices=""
for _ in $(seq 1 100); do
  sleep 0.1
  devices=$("$here/support/read_accessible.py" kestrapod "MIDI Inputs" 2>/dev/null || true)
  [ "$(printf '%s' "$devices" | grep -c .)" -ge 2 ] && break
done
printf '%s\n' "$devices" > "$work/devices"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
echo "$status" > "$work/status"
SESSION

expected=$'Stand-in Keyboard A\nStand-in Keyboard B'
[ "$(cat "$work/devices")" = "$expected" ] || fail "device list shows [$(cat "$work/devices")], expected [$expected]"
[ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status") after SIGTERM"
we_are_on=$(grep -n '^We are on: ' "$work/log" | head -1 | cut -d: -f1)
os_is=$(grep -n '^OS is: mac$' "$work/log" | head -1 | cut -d: -f1)
[ -n "$we_are_on" ] && [ -n "$os_is" ] && [ "$we_are_on" -lt "$os_is" ] || fail "start-up log lines missing or out of order"
grep -q '^mac device list changed$' "$work/log" || fail "no device scan in the log"
echo "PASS: both devices listed, start-up logged, clean exit on SIGTERM"
