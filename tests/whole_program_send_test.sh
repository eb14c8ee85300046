#!/usr/bin/env bash
# Sending, on the real program under openbox, driven with the keyboard and
# read over AT-SPI as a screen reader reads it. A board under development
# has an input and an output of one name and answers Identity Requests; a
# Midi Through port passes on what it is sent; the board's output records
# each message it gets:
#  - Ctrl+T opens the Send window on the first output; typed bytes are said
#    as they are typed, Return sends them; the board records them, and the
#    list shows them as a row from "To Firmware Board";
#  - "Identity Request" (pressed as a screen reader presses it) gets the
#    board's reply listed under Replies, decoded;
#  - a note sent, then "Panic": every channel is reset and told All Notes
#    Off, and the note held gets its Note Off;
#  - chosen by the keyboard, Midi Through gets a note, which comes back on
#    its input as a row of its own;
#  - Escape closes the window and its place is stored.
#   whole_program_send_test.sh PROGRAM STANDIN_DIR SCREENGRAB [PICTURE.png]
set -euo pipefail
source "$(dirname "$0")/support/program_session.sh"
start_session 1400x900
trap end_session EXIT
start_window_manager
SCREENGRAB=$3
picture=${4:-}
reader="$(dirname "$0")/support/read_accessible.py"

cat >"$WORK/send.scn" <<SCN
0 input "Firmware Board"
0 output "Firmware Board"
0 output "Midi Through Port-0"
0 input "Midi Through Port-0"
0 loop "Midi Through Port-0" "Midi Through Port-0"
0 record "Firmware Board" $WORK/board.txt
0 answer "Firmware Board" "Firmware Board" F0 7E 10 06 02 41 2A 01 03 00 00 01 00 00 F7
SCN
open_window "$1" "$2" "$WORK/send.scn"

send_id() { xdotool search --onlyvisible --name '^Send$' 2>/dev/null | head -1 || true; }
send_open() { [ -n "$(send_id)" ]; }
text_of() { "$reader" kestrapod --text "$1" 2>/dev/null || true; }
column_1() { read_list "MIDI Data" --columns 1,2 2>/dev/null || true; }

xdotool windowactivate --sync "$id" key ctrl+t
wait_for 10 send_open || fail "Ctrl+T opened no Send window"
xdotool windowactivate --sync "$(send_id)"
sleep 0.3
xdotool type --delay 40 "F0 41 10 42 12 40 00 7F 00 41 F7"
says() { text_of "What the bytes mean" | grep -qF "$1"; }
wait_for 10 says "Manufacturer: Roland Corporation (41)" || fail "the typed bytes are said as: $(text_of 'What the bytes mean')"
xdotool key Return
recorded() { grep -qx '[0-9]* F0 41 10 42 12 40 00 7F 00 41 F7' "$WORK/board.txt" 2>/dev/null; }
wait_for 10 recorded || fail "the board did not get the bytes: $(cat "$WORK/board.txt" 2>/dev/null)"
# A SysEx's first row names the device; the rows of its bytes follow.
sent_rows() { column_1 | grep -A 10 -x -F "To Firmware Board	SysEx start byte:240" || true; }
eleven() { [ "$(sent_rows | wc -l)" = 11 ] && sent_rows | tail -n 1 | grep -q "SysEx end byte:247"; }
wait_for 10 eleven || fail "the list shows [$(column_1)], not the SysEx's 11 rows to Firmware Board"
echo "ok: typed bytes said, sent, recorded by the board and shown from \"To Firmware Board\""

"$reader" kestrapod --press "Identity Request" >/dev/null || fail "no Identity Request button"
replies() { read_list "Replies" 2>/dev/null || true; }
answered() { replies | grep -q "^Firmware Board: "; }
wait_for 10 answered || fail "the replies read: [$(replies)]"
replies | grep -qF "Identity Reply; Manufacturer: Roland Corporation (41); Family: 170" || fail "the reply reads: $(replies)"
[ -z "$picture" ] || "$SCREENGRAB" --window "$(send_id)" "$picture"
echo "ok: the Identity Request's reply is listed: $(replies)"

xdotool windowactivate --sync "$(send_id)" key ctrl+a
xdotool type --delay 40 "92 40 7F"
xdotool key Return
held() { grep -qx '[0-9]* 92 40 7F' "$WORK/board.txt" 2>/dev/null; }
wait_for 10 held || fail "the note did not reach the board"
sleep 0.5 # the note is captured, and held
"$reader" kestrapod --press "Panic" >/dev/null || fail "no Panic button"
panicked() { [ "$(grep -c ' B[0-9A-F] 7B 00$' "$WORK/board.txt")" = 16 ]; }
wait_for 10 panicked || fail "Panic sent All Notes Off on $(grep -c ' B[0-9A-F] 7B 00$' "$WORK/board.txt") channels"
[ "$(grep -c ' B[0-9A-F] 79 00$' "$WORK/board.txt")" = 16 ] || fail "Panic reset $(grep -c ' B[0-9A-F] 79 00$' "$WORK/board.txt") channels"
grep -qx '[0-9]* 82 40 00' "$WORK/board.txt" || fail "Panic sent no Note Off for the note held on channel 3"
echo "ok: Panic reset 16 channels, turned their notes off, and ended the note held"

# The output chooser is before the bytes: the keyboard chooses Midi Through there.
xdotool windowactivate --sync "$(send_id)" key shift+Tab
sleep 0.2
xdotool type --delay 40 "Midi"
xdotool key Tab ctrl+a
xdotool type --delay 40 "903C64"
xdotool key Return
through() { column_1 | grep -qx -F "Midi Through Port-0	Note On"; }
wait_for 10 through || fail "the note did not come back from Midi Through: $(column_1 | tail -n 3)"
column_1 | grep -qx -F "To Midi Through Port-0	Note On" || fail "no row to Midi Through"
echo "ok: a note to Midi Through comes back on its input"

xdotool key Escape
closed() { ! send_open; }
wait_for 5 closed || fail "Escape did not close the Send window"
stored() { stored_rows | grep -q '^Send_Window_Width='; }
wait_for 5 stored || fail "the Send window's place was not stored: $(stored_rows)"
stored_rows | grep -qx 'Send_To=Midi Through Port-0' || fail "the output last sent to is not stored: $(stored_rows)"
stop_program
[ "$PROGRAM_STATUS" = 0 ] || fail "the program ended with status $PROGRAM_STATUS"
echo "PASS: the Send window sends typed bytes, an Identity Request (its reply listed) and to Midi Through"
