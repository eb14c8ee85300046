#!/usr/bin/env bash
# MIDI files on the real program under openbox, driven with xdotool and read
# over AT-SPI (tests/scenarios/files.scn):
#  - Ctrl+Shift+S saves what the list shows as a MIDI file, which an
#    independent reader (python3-mido) reads: format 1, a track a device;
#  - the saved file named on the command line opens in a window of its own
#    that shows the live rows again (but for the clock and the SysEx still
#    arriving, which the dialog said were left out);
#  - a file that is not MIDI is refused with its name and why, and the
#    program goes on.
#   whole_program_files_test.sh PROGRAM STANDIN_DIR SCENARIO [SCREENGRAB PICTURE.png]
# With SCREENGRAB and PICTURE, the opened file's window is saved as PICTURE (make screenshot).
set -euo pipefail
picture=${5:-}
source "$(dirname "$0")/support/program_session.sh"
start_session
trap end_session EXIT
start_window_manager

named_window() { xdotool search --onlyvisible --name "^$1( |\$)" 2>/dev/null | head -1 || true; }

open_window "$1" "$2" "$3"
wait_for 15 at_least 270 || fail "the rows did not arrive ($(rows))"
live=$(read_list "MIDI Data")

# Save as MIDI File: the dialog says what is left out; a name typed is saved.
xdotool windowactivate --sync "$id" key ctrl+shift+s
dialog_open() { [ -n "$(named_window "Save as MIDI File…")" ]; }
wait_for 5 dialog_open || fail "Ctrl+Shift+S opened no save dialog"
note=$(read_list --named "1 system message")
[ "$note" = "1 system message (clock, start, stop, time code and the like) is left out: a MIDI file keeps time by its own tempo. 1 SysEx message that was cut short or is still arriving is left out." ] \
  || fail "the dialog says [$note]"
sleep 0.3
xdotool type --delay 20 "$WORK/capture"
xdotool key Return
saved() { [ -s "$WORK/capture.mid" ]; }
wait_for 10 saved || fail "no capture.mid was saved"
read_back=$(/usr/bin/python3 - "$WORK/capture.mid" <<'PY'
import sys, mido
f = mido.MidiFile(sys.argv[1])
names = [m.name for t in f.tracks for m in t if m.type == 'track_name']
print(f.type, len(f.tracks), ','.join(names))
PY
) || fail "mido could not read the file: $read_back"
[ "$read_back" = "1 3 Keystation 61,Firmware Board" ] || fail "mido reads [$read_back]"
stop_program

# Opened from the command line: the same rows, but for the clock and the SysEx still arriving.
cp "$WORK/capture.mid" "$WORK/again.mid"
LD_LIBRARY_PATH=$2 KESTRAPOD_STANDIN_SCENARIO=/dev/null "$1" "$WORK/capture.mid" "$WORK/again.mid" 2>"$WORK/log" &
PROGRAM_PID=$!
file_open() { [ -n "$(named_window "capture.mid")" ] && [ -n "$(named_window "again.mid")" ]; }
wait_for 15 file_open || fail "the files named on the command line opened no windows"
# None on top of another: the live window, the first file's window beside it,
# the second cascaded from the first; all on the screen.
sleep 0.5
places=$(for w in "$(shown_window_id)" "$(named_window "capture.mid")" "$(named_window "again.mid")"; do window_place "$w"; done)
screen=$(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
/usr/bin/python3 - "$screen" "$places" <<'PY' || fail "windows on top of each other or off the screen: $(tr '\n' '|' <<<"$places")"
import sys
sw, sh = map(int, sys.argv[1].split())
rects = [list(map(int, line.split()))[:4] for line in sys.argv[2].splitlines() if line.strip()]
corners = [(x, y) for x, y, w, h in rects]
assert len(set(corners)) == 3, corners
for (x1, y1), (x2, y2) in [(corners[0], corners[1]), (corners[0], corners[2]), (corners[1], corners[2])]:
    assert abs(x1 - x2) >= 20 or abs(y1 - y2) >= 20, (corners)
for x, y, w, h in rects:
    assert x >= 0 and y >= 0 and x + min(w, sw) <= sw + 1 and y < sh, (x, y, w, h)
PY
echo "ok: the live window and two files' windows, none on top of another: $(tr '\n' '|' <<<"$places")"
opened_rows() { read_list "MIDI Data of capture.mid"; }
has_rows() { [ -n "$(opened_rows)" ]; }
wait_for 5 has_rows || fail "the file's window shows no rows"
if [ -n "$picture" ]; then
  sleep 0.5
  "$4" --window "$(named_window "capture.mid")" "$picture"
fi
printf '%s\n' "$live" >"$WORK/live.txt"
printf '%s\n' "$(opened_rows)" >"$WORK/opened.txt"
/usr/bin/python3 - "$WORK/live.txt" "$WORK/opened.txt" <<'PY' || fail "the opened file does not show the live rows: $(cat "$WORK/opened.txt")"
import sys
live = [l.rstrip('\n').split('\t') for l in open(sys.argv[1]) if l.strip()]
opened = [l.rstrip('\n').split('\t') for l in open(sys.argv[2]) if l.strip()]
# Drop the clock, and the SysEx still arriving (the last one): its start row and its bytes up to the next timed row.
kept = [r for r in live if r[2] != 'Timing Clock']
starts = [i for i, r in enumerate(kept) if r[2].startswith('SysEx start')]
cut = starts[-1]
end = cut + 1
while end < len(kept) and not kept[end][0]:
    end += 1
kept = kept[:cut] + kept[end:]
if kept != opened:
    print('live:', kept, file=sys.stderr)
    print('opened:', opened, file=sys.stderr)
    sys.exit(1)
PY
stop_program

# Not a MIDI file: the program says so and goes on.
printf 'GIF89a' >"$WORK/picture.mid"
LD_LIBRARY_PATH=$2 KESTRAPOD_STANDIN_SCENARIO=/dev/null "$1" "$WORK/picture.mid" 2>"$WORK/log" &
PROGRAM_PID=$!
refused() { grep -q "picture.mid could not be opened: it is neither a MIDI file nor a SysEx file" "$WORK/log"; }
wait_for 15 refused || fail "a picture named on the command line was not refused"
box() { [ -n "$(named_window "Open…")" ]; }
wait_for 5 box || fail "no message box says why"
[ -n "$(shown_window_id)" ] || fail "the main window is not shown"
kill -0 "$PROGRAM_PID" || fail "the program ended"
stop_program

# What is not a regular file: refused at once, the window on the screen, and
# SIGTERM still ends the program (a FIFO used to block it in the open, and
# /dev/zero to read it without end).
mkfifo "$WORK/pipe.mid"
mkdir "$WORK/folder.mid"
for target in "$WORK/pipe.mid" /dev/zero "$WORK/folder.mid"; do
  name=$(basename "$target")
  LD_LIBRARY_PATH=$2 KESTRAPOD_STANDIN_SCENARIO=/dev/null "$1" "$target" 2>"$WORK/log" &
  PROGRAM_PID=$!
  refused() { grep -q "$name could not be opened: it is " "$WORK/log"; }
  wait_for 15 refused || fail "$target named on the command line was not refused: $(tail -3 "$WORK/log")"
  window_up() { [ -n "$(shown_window_id)" ]; }
  wait_for 5 window_up || fail "the main window is not shown after $target"
  ended_at=$EPOCHREALTIME
  stop_program
  [ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after SIGTERM with $target"
  awk -v s="$ended_at" -v e="$EPOCHREALTIME" 'BEGIN { exit !(e - s < 3) }' || fail "SIGTERM took more than 3 s with $target"
  echo "ok: $(grep -o "$name could not be opened: [^.]*" "$WORK/log" | head -1)"
done
echo "whole_program_files: pass"
