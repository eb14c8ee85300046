#!/usr/bin/env bash
# The timeline on the real program under openbox, opened with Ctrl+G and read
# over AT-SPI as a screen reader reads it (tests/scenarios/timeline.scn: a
# keyboard on two channels with a note it never lets go of, a drum machine
# with its clock, a device that floods its queue):
#  - the statistics table: every device's and every channel's messages, as
#    many as the scenario sent (counted here from the scenario file), and the
#    flood's losses;
#  - the note held on after All Notes Off named stuck, on its channel's row;
#  - Down chooses the next lane, Right steps to the first message, said in
#    "At the cursor" and chosen in the list; the canvas says both to a screen
#    reader too;
#  - Escape closes it, and where it was left is stored.
#   whole_program_timeline_test.sh PROGRAM STANDIN_DIR SCREENGRAB SCENARIO [PICTURE.png]
set -euo pipefail
source "$(dirname "$0")/support/program_session.sh"
start_session 1400x900
trap end_session EXIT
start_window_manager
SCREENGRAB=$3
scenario=$4
picture=${5:-}

# What the scenario sends: "device<TAB>channel<TAB>count" (channel 0 the device's whole), read here from its lines.
expected=$(python3 - "$scenario" <<'PY'
import collections, re, sys
counts = collections.Counter()
for line in open(sys.argv[1]):
    line = line.split("#")[0].strip()
    m = re.match(r'^\d+\s+send\s+"([^"]+)"\s+(.*)$', line)
    if not m:
        continue
    device, data = m.group(1), [int(b, 16) for b in m.group(2).split()]
    at = 0
    while at < len(data):
        status = data[at]
        if status == 0xF0:
            end = data.index(0xF7, at) + 1
        elif status >= 0xF8:
            end = at + 1
        else:
            end = at + (2 if 0xC0 <= status < 0xE0 else 3)
        channel = status - (status & 0xF0) + 1 if status < 0xF0 else 17
        counts[(device, channel)] += 1
        counts[(device, 0)] += 1
        at = end
for (device, channel), count in sorted(counts.items()):
    print(f"{device}\t{channel}\t{count}")
PY
)

timeline_id() { xdotool search --onlyvisible --name '^Timeline — Live MIDI Data' 2>/dev/null | head -1 || true; }
timeline_open() { [ -n "$(timeline_id)" ]; }
statistics() { read_list "Statistics"; }
read_text() { "$(dirname "$0")/support/read_accessible.py" kestrapod --text "$1" 2>/dev/null || true; }

open_window "$1" "$2" "$scenario"
# The scenario's last message is at 7 s.
last_ms=$(awk '$1 ~ /^[0-9]+$/ { last = $1 } END { print last + 0 }' "$scenario")
sleep "$(awk -v ms="$last_ms" 'BEGIN { print ms / 1000 + 1 }')"

xdotool windowactivate --sync "$id" key ctrl+g
wait_for 10 timeline_open || fail "Ctrl+G opened no timeline"

# Each device's row, then its channels' rows below it: "name<TAB>messages<TAB>…".
device_of() { awk -F'\t' -v d="$1" '$1 == d { found = 1 } found' <<<"$2"; }
# The row of `name` among the rows from a device's row on (its own, or a channel's).
row_named() { awk -F'\t' -v n="$1" '$1 == n { print; exit }' <<<"$2"; }
table_counts() {
  local table ok=0
  table=$(statistics)
  while IFS=$'\t' read -r device channel count; do
    [ "$device" = "Flood Box" ] && continue # what it sent was lost, in part
    local rows name row
    rows=$(device_of "$device" "$table")
    name=$device
    [ "$channel" = 0 ] || name="Channel $channel"
    [ "$channel" = 17 ] && name="No channel"
    row=$(row_named "$name" "$rows")
    [ "$(cut -f2 <<<"$row")" = "$count" ] || { echo "$device, $name: $(cut -f2 <<<"$row") in the table, $count sent"; ok=1; }
  done <<<"$expected"
  return $ok
}
counted() { table_counts >/dev/null; }
wait_for 15 counted || fail "the statistics do not count what was sent: $(table_counts || true)
$(statistics)"
table=$(statistics)

# The flood lost messages, and says so.
flood=$(row_named "Flood Box" "$table")
losses=$(cut -f8 <<<"$flood")
[ -n "$losses" ] && [ "$losses" -ge 1 ] || fail "the flood's losses are not counted: $flood"
# The note held on after All Notes Off, named on its channel's row.
keys=$(device_of "Keystation 61" "$table")
grep -qF $'84 (C 7), held after All Notes Off' <<<"$(row_named "Channel 1" "$keys")" \
  || fail "no stuck note named on channel 1: $(row_named "Channel 1" "$keys")"
grep -q $'\t1 (Channel 1: 84 (C 7), held after All Notes Off)$' <<<"$(row_named "Keystation 61" "$keys")" \
  || fail "the keyboard's row does not count its stuck note: $(row_named "Keystation 61" "$keys")"

# Down chooses the next lane, said to a screen reader; O opens its device's channels; F fits all of it.
describe() { "$(dirname "$0")/support/read_accessible.py" kestrapod --describe Timeline 2>/dev/null || true; }
xdotool windowactivate --sync "$(timeline_id)" key --delay 100 Down
on_keyboard() { describe | grep -qF "Lane Keystation 61"; }
wait_for 10 on_keyboard || fail "Down did not choose the keyboard's lane: $(describe)"
xdotool key --delay 100 o f

# Right steps to the first message: said, and chosen in the list.
xdotool windowactivate --sync "$(timeline_id)" key --delay 100 Home Right
says_first() { read_text "At the cursor" | grep -qF "(row 1 of the list)"; }
wait_for 10 says_first || fail "Right did not step to the first message: $(read_text "At the cursor")"
grep -qF "Program Change, channel 10" <<<"$(read_text "At the cursor")" || fail "the first message is not said: $(read_text "At the cursor")"
selected=$(read_list "MIDI Data" --selected)
[ "$selected" = 0 ] || fail "the list did not choose the first row: $selected"
grep -qF "Program Change, channel 10" <<<"$(describe)" || fail "the timeline does not tell a screen reader its cursor: $(describe)"
# The next message, and the time between the two.
xdotool key Right
measured() { read_text "Measured" | grep -q " ms between 0\.[0-9]* s and 0\.[0-9]* s$"; }
wait_for 10 measured || fail "no time measured between the two messages: $(read_text "Measured")"
[ -z "$picture" ] || "$SCREENGRAB" --window "$(timeline_id)" "$picture"

# Escape closes it, and where it was is stored.
xdotool windowactivate --sync "$(timeline_id)" key Escape
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Timeline — ' >/dev/null" || fail "Escape did not close the timeline"
stored() { stored_rows | grep -q '^Timeline_Width='; }
wait_for 5 stored || fail "the timeline's place was not stored: $(stored_rows)"

stop_program
[ "$PROGRAM_STATUS" = 0 ] || fail "the program ended with $PROGRAM_STATUS"
echo "PASS: the timeline counts each device and channel, names the stuck note and steps message to message, read as a screen reader reads it"
