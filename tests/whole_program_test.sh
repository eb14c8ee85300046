#!/usr/bin/env bash
# The real program against the stand-in PortMidi under Xvfb: it must list both
# input devices of the scenario (read over AT-SPI, as a screen reader would),
# write its start-up log lines, and exit cleanly on SIGTERM.
#   whole_program_test.sh PROGRAM STANDIN_DIR SCENARIO
set -euo pipefail
source "$(dirname "$0")/support/program_session.sh"
start_session
trap end_session EXIT

start_program "$1" "$2" "$3"
expected=$'Stand-in Keyboard A\nStand-in Keyboard B'
both_listed() { [ "$(read_list "MIDI Inputs")" = "$expected" ]; }
wait_for 10 both_listed \
  || fail "device list shows [$(read_list "MIDI Inputs")], expected [$expected]"
stop_program
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after SIGTERM"

we_are_on=$(grep -n '^We are on: ' "$WORK/log" | head -1 | cut -d: -f1)
os_is=$(grep -n '^OS is: mac$' "$WORK/log" | head -1 | cut -d: -f1)
[ -n "$we_are_on" ] && [ -n "$os_is" ] && [ "$we_are_on" -lt "$os_is" ] || fail "start-up log lines missing or out of order"
grep -q '^mac device list changed$' "$WORK/log" || fail "no device scan in the log"
echo "PASS: both devices listed, start-up logged, clean exit on SIGTERM"
