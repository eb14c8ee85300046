#!/usr/bin/env bash
# The inspector on the real program under openbox, driven with xdotool and
# read over AT-SPI as a screen reader reads it. Stand-in devices send an
# Identity Reply, an NRPN, a pitch bend and a clock at 120 BPM, and a
# keyboard holds a chord (tests/scenarios/details.scn):
#  - Ctrl+I opens the inspector on the newest row; its Timing part reads the
#    clock's tempo and the transport, its Channels part the notes held, the
#    controllers, the pitch bend and the NRPN's value;
#  - a double-click on the Identity Reply's first row shows the reply decoded
#    and its bytes as a hex dump; choosing rows with the keyboard moves the
#    inspector with them: the NRPN's data entry, the pitch bend;
#  - Escape closes it, and where it was left is stored;
#  - a screen reader's "press" on a row opens it on that row.
#   whole_program_details_test.sh PROGRAM STANDIN_DIR SCREENGRAB SCENARIO [PICTURE.png]
set -euo pipefail
source "$(dirname "$0")/support/program_session.sh"
start_session 1400x900
trap end_session EXIT
start_window_manager
SCREENGRAB=$3
picture=${5:-}

read_text() { "$(dirname "$0")/support/read_accessible.py" kestrapod --text "$1" 2>/dev/null || true; }
inspector_id() { xdotool search --onlyvisible --name '^Inspector$' 2>/dev/null | head -1 || true; }
inspector_open() { [ -n "$(inspector_id)" ]; }
says() { local text; text=$(read_text "$1"); grep -qF -- "$2" <<<"$text"; }
expect_text() {
  wait_for 15 says "$1" "$2" || fail "the inspector's $1 part does not say \"$2\": $(read_text "$1")"
}

open_window "$1" "$2" "$4"
# 15 SysEx rows, 4 NRPN, a bend, 3 notes, 2 controllers, Start, 192 clocks, Stop.
wait_for 20 at_least 219 || fail "the scenario did not arrive ($(rows) rows)"

xdotool windowactivate --sync "$id" key ctrl+i
wait_for 10 inspector_open || fail "Ctrl+I opened no inspector"
expect_text Message "Newest (no row is selected)"
expect_text Message "Stop"
timing=$(read_text Timing)
bpm=$(grep -o 'Firmware Board: clock [0-9.]* BPM' <<<"$timing" | grep -o '[0-9.]* BPM' | cut -d' ' -f1 || true)
[ -n "$bpm" ] || fail "no tempo in the Timing part: $timing"
awk -v b="$bpm" 'BEGIN { exit !(b >= 119.0 && b <= 121.0) }' || fail "a 120 BPM clock reads $bpm BPM"
grep -qF "transport stopped, song position" <<<"$timing" || fail "the transport is not read: $timing"
grep -qF "Keystation 61: no clock" <<<"$timing" || fail "the keyboard has no timing line: $timing"
expect_text Channels "Keystation 61, channel 1: notes held: 60 (C 5) velocity 100, 64 (E 5) velocity 90, 67 (G 5) velocity 80"
expect_text Channels "Channel Volume 100"
expect_text Channels "Damper Pedal (Sustain) 127"
expect_text Channels "Firmware Board, channel 1: pitch bend +4096"
expect_text Channels "NRPN 1/8 = 8197"

# Escape closes it, and where it was is stored.
xdotool windowactivate --sync "$(inspector_id)" key Escape
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Inspector\$' >/dev/null" || fail "Escape did not close the inspector"
stored() { local all; all=$(stored_rows); grep -q '^Inspector_Width=' <<<"$all"; }
wait_for 5 stored || fail "the inspector's place was not stored: $(stored_rows)"
all=$(stored_rows)
for key in Inspector_X Inspector_Y Inspector_Height; do
  grep -q "^$key=" <<<"$all" || fail "no $key stored: $all"
done

# A double-click on a row opens it again on that row: the NRPN's data entry (row 18).
xdotool windowactivate --sync "$id" key Home
read -r x y w h < <(read_list "MIDI Data" --cells 17 | sed -n 3p)
xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click --repeat 2 --delay 80 1
wait_for 10 inspector_open || fail "a double-click on a row opened no inspector"
expect_text Message "Selected: row 18, from Firmware Board"
expect_text Message "Sets NRPN 1/8: 8192 (MSB 64)"

# The inspector follows the rows chosen with the keyboard: up to the Identity
# Reply's first row, whole, then down to the pitch bend (row 20).
xdotool windowactivate --sync "$id" key Home
expect_text Message "Selected: row 1, from Firmware Board"
expect_text Message "Sub-ID #2: 02 Identity Reply"
expect_text Message "Manufacturer: Roland Corporation (41)"
expect_text Message "Family: 170 (2A 01, LSB first)"
expect_text Message "Version: 00 01 00 00"
dump=$(read_list "SysEx bytes")
grep -qF "00000000  F0 7E 10 06 02 41 2A 01  03 00 00 01 00 00 F7" <<<"$dump" || fail "the hex dump reads: $dump"
[ -z "$picture" ] || "$SCREENGRAB" --window "$(inspector_id)" "$picture"
xdotool key --delay 30 --repeat 19 Down
expect_text Message "Selected: row 20, from Firmware Board"
expect_text Message "Pitch Bend, channel 1"
expect_text Message "Value: +4096"

# A screen reader's "press" on a row does what a double-click does.
xdotool windowactivate --sync "$(inspector_id)" key Escape
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Inspector\$' >/dev/null" || fail "Escape did not close the inspector"
read_list "MIDI Data" --press 25 >/dev/null
wait_for 10 inspector_open || fail "pressing a row over AT-SPI opened no inspector"
expect_text Message "Selected: row 26, from Firmware Board"
expect_text Message "Start"

stop_program
[ "$PROGRAM_STATUS" = 0 ] || fail "the program ended with $PROGRAM_STATUS"
echo "PASS: the inspector decodes, times and follows the chosen row, read as a screen reader reads it"
