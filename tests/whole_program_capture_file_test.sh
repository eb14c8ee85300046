#!/usr/bin/env bash
# The capture file on the real program (the stand-in plays a known stream:
# a note every 10 ms whose two data bytes count it, a short SysEx every 50th):
#  - killed with SIGKILL mid-stream, its capture file keeps every message up
#    to the last second, whole and in order, as a reader written from
#    docs/capture-format.md alone reads it; `--print` (no display) agrees
#    with that reader message for message;
#  - the next start opens it in a window of its own titled "(recovered)",
#    asks nothing, and closes it without losing a message;
#  - `--capture FILE --duration S` captures without a window; stopped by a
#    file size limit it says so, exits 1, and what it wrote reads back whole;
#    a window stopped the same way says so over its list and goes on.
#   whole_program_capture_file_test.sh PROGRAM STANDIN_DIR
set -euo pipefail
source "$(dirname "$0")/support/program_session.sh"
here=$(cd "$(dirname "$0")" && pwd)
program=$1 standin=$2
start_session
trap end_session EXIT

# The known stream: message i is a note on whose data bytes are i's two
# 7-bit halves, or every 50th a SysEx F0 7D <i halves> F7.
expected() {
  python3 - "$1" <<'PY'
import sys
for i in range(int(sys.argv[1])):
    lo, hi = i % 128, i // 128
    print("F07D%02X%02XF7 (ended)" % (lo, hi) if i % 50 == 49 else "90%02X%02X" % (lo, hi))
PY
}
scenario() { # scenario FILE COUNT GAP_MS
  python3 - "$@" <<'PY'
import sys
path, count, gap = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path, "w") as out:
    out.write('0 input "Stand-in Keyboard"\n')
    for i in range(count):
        lo, hi = i % 128, i // 128
        data = "F0 7D %02X %02X F7" % (lo, hi) if i % 50 == 49 else "90 %02X %02X" % (lo, hi)
        out.write('%d send "Stand-in Keyboard" %s\n' % (200 + gap * i, data))
PY
}
# What the format page's reader reads of a capture: "device bytes" a message.
read_by_the_page() {
  python3 "$here/support/read_capture.py" "$1" | awk 'NR > 1 && !/^lost:/ { print $3, $4, $5, $6, $7, $8 }' \
    | sed -E 's/^Stand-in Keyboard (channel|sysex) //; s/ +$//'
}
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LD_LIBRARY_PATH="$standin" "$@"; }
captures_folder="$XDG_DATA_HOME/com.orvelle.kestrapod/Captures"

scenario "$WORK/stream.scn" 3000 10
expected 3000 >"$WORK/expected"

# Killed mid-stream.
start_program "$program" "$standin" "$WORK/stream.scn"
received() { grep -c '^MIDI: ' "$WORK/log" || true; }
enough() { [ "$(received)" -ge 300 ]; }
wait_for 30 enough || fail "the stream did not arrive ($(received) messages)"
kill -KILL "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
PROGRAM_PID=
# The debug log tells of each message once the list has it: what the window had.
had=$(received)
mapfile -t files < <(find "$captures_folder" -name '*.kcap')
[ "${#files[@]}" = 1 ] || fail "the Captures folder holds ${#files[@]} capture files"
file=${files[0]}
[ "$(stat -c %a "$file")" = 600 ] || fail "the capture file can be read by others ($(stat -c %a "$file"))"

read_by_the_page "$file" >"$WORK/kept"
kept=$(wc -l <"$WORK/kept")
head -n "$kept" "$WORK/expected" | cmp -s - "$WORK/kept" \
  || fail "what the file kept is not the stream's beginning: $(diff <(head -n "$kept" "$WORK/expected") "$WORK/kept" | head -5)"
# A second of the stream is 100 messages.
[ "$kept" -ge $((had - 100)) ] || fail "the file kept $kept messages of the $had the window had"
echo "ok: killed with $had messages in the window, the file kept the first $kept of them, whole and in order"

# --print, without a display, agrees with the page's reader: a row with a time a message, same times and device.
headless "$program" --print "$file" >"$WORK/printed" 2>"$WORK/print.err" || fail "--print failed: $(cat "$WORK/print.err")"
awk -F'\t' '$1 != "" { print $1, $2 }' "$WORK/printed" >"$WORK/printed-times"
python3 "$here/support/read_capture.py" "$file" | awk 'NR > 1 && !/^lost:/ { print $2, $3, $4 }' >"$WORK/read-times"
cmp -s "$WORK/printed-times" "$WORK/read-times" \
  || fail "--print and the page's reader differ: $(diff "$WORK/printed-times" "$WORK/read-times" | head -5)"
sysex_rows=$(grep -c "	SysEx end byte:247" "$WORK/printed" || true)
[ "$sysex_rows" = $((kept / 50)) ] || fail "--print shows $sysex_rows SysEx ends for $((kept / 50)) SysEx messages"
echo "ok: --print without a display gives the same $kept messages, at the same times"

# The next start: the capture opens in a window of its own, and the live window monitors on.
scenario "$WORK/quiet.scn" 0 10
start_program "$program" "$standin" "$WORK/quiet.scn"
name=$(basename "$file")
recovered() { xdotool search --onlyvisible --name "^$(sed 's/[.()]/\\&/g' <<<"$name") \\(recovered\\)" >/dev/null 2>&1; }
wait_for 15 recovered || fail "no window titled \"$name (recovered)\""
live_shown() { [ -n "$(shown_window_id)" ]; }
wait_for 5 live_shown || fail "the live window is not on the screen beside it"
modal=$(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | wc -l)
[ "$modal" -le 2 ] || fail "$modal windows are open: something asked"
read_by_the_page "$file" | cmp -s - "$WORK/kept" || fail "recovering the file changed what it keeps"
stop_program
[ "$PROGRAM_STATUS" = 0 ] || fail "the program ended with status $PROGRAM_STATUS"
echo "ok: the next start opened \"$name (recovered)\" beside the live window, asking nothing, and kept every message"

# --capture without a window, for a while.
scenario "$WORK/short.scn" 200 5
expected 200 >"$WORK/expected-short"
KESTRAPOD_STANDIN_SCENARIO="$WORK/short.scn" headless "$program" --capture "$WORK/rig.kcap" --duration 2.5 2>"$WORK/rig.err" \
  || fail "--capture failed: $(tail -3 "$WORK/rig.err")"
read_by_the_page "$WORK/rig.kcap" | cmp -s - "$WORK/expected-short" || fail "--capture did not keep the stream whole"
KESTRAPOD_STANDIN_SCENARIO="$WORK/short.scn" headless "$program" --capture "$WORK/rig.kcap" --duration 1 2>"$WORK/rig.err" \
  && fail "--capture wrote over an existing file"
grep -q "exists already" "$WORK/rig.err" || fail "--capture over an existing file says [$(cat "$WORK/rig.err")]"
echo "ok: --capture kept the whole stream of 200 messages without a window, and leaves an existing file alone"

# A file size limit (as a full disk): the writing stops, what was written
# reads back whole. (What the program says goes through a pipe, which no limit stops.)
limited() { (trap '' XFSZ; ulimit -f 16; exec "$@"); }
scenario "$WORK/long.scn" 3000 2
expected 3000 >"$WORK/expected-long"
status=0
limited env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LD_LIBRARY_PATH="$standin" KESTRAPOD_STANDIN_SCENARIO="$WORK/long.scn" \
  "$program" --capture "$WORK/full.kcap" --duration 20 2> >(cat >"$WORK/full.err") || status=$?
sleep 0.2 # the pipe's last lines
[ "$status" = 1 ] || fail "--capture on a full disk ended with status $status"
grep -q "could not be written" "$WORK/full.err" || fail "--capture on a full disk says [$(tail -3 "$WORK/full.err")]"
read_by_the_page "$WORK/full.kcap" >"$WORK/full-kept"
full_kept=$(wc -l <"$WORK/full-kept")
[ "$full_kept" -gt 100 ] && head -n "$full_kept" "$WORK/expected-long" | cmp -s - "$WORK/full-kept" \
  || fail "what the full file kept ($full_kept messages) is not the stream's beginning"
echo "ok: on a full disk --capture says so and exits 1; the $full_kept messages written read back whole"

rm -rf "$captures_folder"
PROGRAM_PID=
# One subshell that becomes the program, so that $! is the program itself
# (a function run in the background is a shell of its own, which a SIGTERM
# would end and leave the program running).
(trap '' XFSZ; ulimit -f 16; exec env LD_LIBRARY_PATH="$standin" KESTRAPOD_STANDIN_SCENARIO="$WORK/long.scn" "$program") 2> >(cat >"$WORK/log") &
PROGRAM_PID=$!
notice() { [ -n "$(read_list --named "The capture file could not be written")" ]; }
wait_for 20 notice || fail "the window does not say the capture file could not be written"
before=$(rows)
sleep 1
[ "$(rows)" -gt "$before" ] || fail "rows stopped arriving once the file could not be written"
echo "ok: on a full disk the window says so over its list and the capture goes on in memory"
stop_program
[ "$PROGRAM_STATUS" = 0 ] || fail "after a full disk the program ended with status $PROGRAM_STATUS on SIGTERM"
