#!/usr/bin/env bash
# The real program shows what a device sends: notes, a controller, program
# changes and a 4 KB SysEx dump from the stand-in PortMidi become the right
# number of rows (read over AT-SPI), the last ones as expected, and the
# screenshot shows the four colour keys.
#   whole_program_display_test.sh PROGRAM STANDIN_DIR SCREENGRAB
set -euo pipefail
source "$(dirname "$0")/support/program_session.sh"
start_session
trap end_session EXIT

# 4 rows, a 4096-byte SysEx (4096 rows: start, 4094 bytes, end), then 4 rows.
{
  echo '0   input "Stand-in Synth"'
  echo '300 send "Stand-in Synth" 90 3C 64 80 3C 00 B0 07 64 C0 05'
  printf '400 send "Stand-in Synth" F0'
  for _ in $(seq 1 4094); do printf ' 11'; done
  echo ' F7'
  echo '700 send "Stand-in Synth" C0 07 B0 01 40 80 40 00 90 40 64'
} > "$WORK/display.scn"

start_program "$1" "$2" "$WORK/display.scn"
all_rows() { [ "$(read_list "MIDI Data" --count)" = 4104 ]; }
wait_for 20 all_rows || fail "the data list has $(read_list "MIDI Data" --count) rows, expected 4104"
sleep 0.3 # one more paint

last=$(read_list "MIDI Data" --last 5 | cut -f2-)
expected=$(printf '%s\n' \
  $'\tSysEx end byte:247\t\t\t' \
  $'Stand-in Synth\tProgram Change\t1\t7\t' \
  $'Stand-in Synth\tControl Change\t1\t1\t64' \
  $'Stand-in Synth\tNote Off\t1\t64 (E 5)\t0' \
  $'Stand-in Synth\tNote On\t1\t64 (E 5)\t100')
[ "$last" = "$expected" ] || fail "last rows read [$last], expected [$expected]"
sysex=$(read_list "MIDI Data" --rows 4,5,4098,4099 | cut -f2,3)
[ "$sysex" = $'Stand-in Synth\tSysEx start byte:240\n\tSysEx byte:17\n\tSysEx byte:17\n\tSysEx end byte:247' ] \
  || fail "SysEx rows read [$sysex]"

"$3" "$WORK/screen.png" 06FF06 0C9449 198CDD FF0000 > "$WORK/colours"
while read -r colour count; do
  [ "$count" -gt 5 ] || fail "no text in #$colour on screen ($count pixels)"
done < "$WORK/colours"
stop_program
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after SIGTERM"
echo "PASS: 4104 rows, the last ones as sent, all four colour keys on screen"
