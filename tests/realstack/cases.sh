#!/usr/bin/env bash
# The real-stack cases, run inside the VM by run-vm (make test-real):
#   cases.sh BUILD_DIR
# The program runs with Debian's PortMidi against the kernel's sequencer. Raw
# MIDI is played into the VirMIDI ports (as from a keyboard on a cable) and
# from programs' own sequencer ports. What the program shows is read from its
# debug log and, where rows matter, from its lists over AT-SPI.
set -uo pipefail
BUILD=$1
source "$(dirname "$0")/session.sh"

# ---- helpers ---------------------------------------------------------------

# The sequencer's clients, one "NUMBER NAME" a line.
sequencer_clients() { sed -n 's/^Client \+\([0-9]\+\) : "\(.*\)" .*/\1 \2/p' /proc/asound/seq/clients; }

# The log's MIDI lines from line FROM on (1-based), as "b0 b1 b2 b3".
midi_lines_from() { tail -n +"$1" "$WORK/log" | sed -n 's/^MIDI: //p'; }
log_lines() { wc -l < "$WORK/log"; }

# Unpacks the SysEx words of MIDI lines into one byte a line (decimal), up to the F7.
sysex_bytes() { awk '{ for (i = 1; i <= 4; i++) { print $i; if ($i == 247) exit } }'; }

# Waits until the sequencer has a client named NAME; prints the time then.
wait_client() {
  for _ in $(seq 1 200); do
    sequencer_clients | grep -q " $1\$" && { echo "$EPOCHREALTIME"; return 0; }
    sleep 0.02
  done
  return 1
}

# Waits until the log has one more device scan than COUNT; prints the seconds
# it took since START (default: now).
wait_next_scan() {
  local before=$1 start=${2:-$EPOCHREALTIME}
  for _ in $(seq 1 100); do
    if [ "$(log_count '^mac device list changed$')" -gt "$before" ]; then
      awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f\n", b - a }'
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# ---- cases -----------------------------------------------------------------

sequencer_tests_of_the_suite() {
  # The suite's own tests that need a sequencer (they skip without one).
  local out
  out=$(QT_QPA_PLATFORM=offscreen "$BUILD/tests/test_midi" --gtest_filter='*Alsa*:*ReadablePorts*' 2>&1)
  echo "$out" | grep -q '\[  PASSED  \] 4 tests' || { echo "$out" | tail -n 15 >&2; return 1; }
}

# Ten idle seconds with the four VirMIDI ports open: no rescan, no set-up
# change, and the program asleep, measured beside aseqdump on the same ports.
idle_ten_seconds() {
  wait_log '^mac device list changed$' 1 20 || { echo "no first scan" >&2; return 1; }
  local ports dump_pid dump_figures figures
  ports=$(sequencer_clients | awk '/Virtual Raw MIDI/ { printf "%s%s:0", sep, $1; sep = "," }')
  aseqdump -p "$ports" >/dev/null 2>&1 &
  dump_pid=$!
  sleep 1
  local clients_before; clients_before=$(sequencer_clients)
  idle_figures "$dump_pid" 10 > "$WORK/aseqdump.idle" &
  local measuring=$!
  figures=$(idle_figures "$PROGRAM_PID" 10)
  wait "$measuring" && dump_figures=$(cat "$WORK/aseqdump.idle")
  local clients_after; clients_after=$(sequencer_clients)
  kill "$dump_pid" 2>/dev/null; wait "$dump_pid" 2>/dev/null
  echo "idle 10 s, four VirMIDI ports open: kestrapod $figures; aseqdump -p $ports beside it ${dump_figures:-(did not run)}" > "$RESULTS/idle.measured"
  local scans changes
  scans=$(log_count '^mac device list changed$')
  changes=$(log_count '^MacSetupChanged$')
  check "$scans scans and $changes set-up changes in 11 idle seconds (want 1 and 0)" [ "$scans" = 1 ] && [ "$changes" = 0 ] || return 1
  check "sequencer clients changed while idle: [$clients_before] -> [$clients_after]" [ "$clients_before" = "$clients_after" ] || return 1
  local wakeups=${figures%% wake-ups*}
  check "the idle program woke $wakeups times a second, want 2 at most" awk -v w="$wakeups" 'BEGIN { exit !(w <= 2.0) }'
}

every_message_kind() {
  local from; from=$(( $(log_lines) + 1 ))
  local rows_before; rows_before=$(read_list "MIDI Data" --count)
  # Note off, note on, aftertouch, control change, program change, channel
  # aftertouch, pitch bend; MTC quarter frame, song position, song select,
  # tune request; clock, start, continue, stop, active sensing (filtered), reset.
  "$PLAYER" raw "$(virmidi 0)" 81 3C 40 91 3C 64 A2 3C 10 B3 07 64 C4 05 D5 20 E6 00 40 \
    F1 10 F2 10 20 F3 05 F6 F8 FA FB FC FE FF
  wait_log '^MIDI: 255 0 0 0$' 1 10 || { echo "the messages did not all arrive" >&2; return 1; }
  local expected="129 60 64 0
145 60 100 0
162 60 16 0
179 7 100 0
196 5 0 0
213 32 0 0
230 0 64 0
241 16 0 0
242 16 32 0
243 5 0 0
246 0 0 0
248 0 0 0
250 0 0 0
251 0 0 0
252 0 0 0
255 0 0 0"
  local got; got=$(midi_lines_from "$from")
  check "log lines were [$got]" [ "$got" = "$expected" ] || return 1
  local events
  events=$(read_list "MIDI Data" --from "$rows_before" --columns 1,2,3,4,5)
  local want="VirMIDI 0-0	Note Off	2	60 (C 5)	64
VirMIDI 0-0	Note On	2	60 (C 5)	100
VirMIDI 0-0	Aftertouch	3	60 (C 5)	16
VirMIDI 0-0	Control Change	4	7	100
VirMIDI 0-0	Program Change	5	5	
VirMIDI 0-0	Channel Aftertouch	6	32	0
VirMIDI 0-0	Pitch Bend	7	0	64
VirMIDI 0-0	MTC Quarter Frame	--	16	--
VirMIDI 0-0	Song Position	--	16	32
VirMIDI 0-0	Song Select	--	5	--
VirMIDI 0-0	Tune Request	--	--	--
VirMIDI 0-0	Timing Clock	--	--	--
VirMIDI 0-0	Start	--	--	--
VirMIDI 0-0	Continue	--	--	--
VirMIDI 0-0	Stop	--	--	--
VirMIDI 0-0	System Reset	--	--	--"
  check "rows were [$events]" [ "$events" = "$want" ]
}

sysex_short_long_and_with_clock_inside() {
  local from rows_before
  # Short.
  from=$(( $(log_lines) + 1 )); rows_before=$(read_list "MIDI Data" --count)
  "$PLAYER" raw "$(virmidi 0)" F0 7E 01 02 F7
  wait_log '^MIDI: 247 0 0 0$' 1 10 || { echo "the short SysEx did not end" >&2; return 1; }
  local rows; rows=$(read_list "MIDI Data" --from "$rows_before" --columns 2)
  check "short SysEx rows: [$rows]" [ "$rows" = $'SysEx start byte:240\nSysEx byte:126\nSysEx byte:1\nSysEx byte:2\nSysEx end byte:247' ] || return 1

  # Long: 1,000 bytes, which the kernel passes on in pieces of 256.
  from=$(( $(log_lines) + 1 )); rows_before=$(read_list "MIDI Data" --count)
  local sent=(F0) i
  for ((i = 1; i < 999; i++)); do sent+=("$(printf '%02X' $(( (i * 7) % 128 )))"); done
  sent+=(F7)
  "$PLAYER" raw "$(virmidi 0)" "${sent[@]}"
  local expected_bytes; expected_bytes=$(for b in "${sent[@]}"; do echo $((16#$b)); done)
  got_all() { [ "$(midi_lines_from "$from" | sysex_bytes | tail -n 1)" = 247 ]; }
  wait_for 20 got_all || { echo "the long SysEx did not end" >&2; return 1; }
  check "the long SysEx's bytes differ from those sent" [ "$(midi_lines_from "$from" | sysex_bytes)" = "$expected_bytes" ] || return 1
  local count; count=$(read_list "MIDI Data" --count)
  check "the long SysEx made $((count - rows_before)) rows, want 1000" [ $((count - rows_before)) = 1000 ] || return 1
  check "its last row is not the end byte" [ "$(read_list "MIDI Data" --last 1 --columns 2)" = "SysEx end byte:247" ] || return 1

  # A clock sent inside a SysEx: the kernel holds the SysEx, the clock comes first.
  from=$(( $(log_lines) + 1 )); rows_before=$(read_list "MIDI Data" --count)
  "$PLAYER" raw "$(virmidi 0)" F0 01 02 F8 03 04 05 F7
  wait_log '^MIDI: 4 5 247 0$' 1 10 || { echo "the SysEx with a clock did not end" >&2; return 1; }
  local got; got=$(midi_lines_from "$from")
  check "log lines for a clock inside a SysEx: [$got]" [ "$got" = $'248 0 0 0\n240 1 2 3\n4 5 247 0' ] || return 1
  rows=$(read_list "MIDI Data" --from "$rows_before" --columns 2)
  check "rows for a clock inside a SysEx: [$rows]" \
    [ "$rows" = $'Timing Clock\nSysEx start byte:240\nSysEx byte:1\nSysEx byte:2\nSysEx byte:3\nSysEx byte:4\nSysEx byte:5\nSysEx end byte:247' ]
}

sysex_cut_short_by_a_note() {
  # PortMidi's handling of a SysEx that a status byte cuts short, and what the
  # program then shows; the note after it must not be lost on the way.
  local from rows_before
  from=$(( $(log_lines) + 1 )); rows_before=$(read_list "MIDI Data" --count)
  "$PLAYER" raw "$(virmidi 0)" F0 01 02 03 04 05 90 3C 64
  sleep 1
  "$PLAYER" raw "$(virmidi 0)" 90 3D 64
  wait_log '^MIDI: 144 61 100 0$' 1 10 || { echo "the note after it never came" >&2; return 1; }
  local got; got=$(midi_lines_from "$from")
  echo "PortMidi gave: $(echo "$got" | tr '\n' ',')" > "$RESULTS/sysex_cut_short.measured"
  local rows; rows=$(read_list "MIDI Data" --from "$rows_before" --columns 2,4)
  echo "rows: $(echo "$rows" | tr '\n' ',')" >> "$RESULTS/sysex_cut_short.measured"
  check "the program shows no note 60 after the cut SysEx: [$rows]" grep -q -x $'Note On\t60 (C 5)' <<<"$rows" || return 1
  check "the note after it is not shown: [$rows]" grep -q -x $'Note On\t61 (C# 5)' <<<"$rows" || return 1
  # A long one: the kernel has passed its first 256 bytes on when the note comes.
  from=$(( $(log_lines) + 1 ))
  local long=(F0) i
  for ((i = 1; i < 300; i++)); do long+=(11); done
  "$PLAYER" raw "$(virmidi 0)" "${long[@]}" 90 3E 64
  sleep 1
  "$PLAYER" raw "$(virmidi 0)" 90 3F 64
  wait_log '^MIDI: 144 63 100 0$' 1 10 || { echo "the note after the long cut SysEx never came" >&2; return 1; }
  got=$(midi_lines_from "$from")
  echo "long SysEx cut short, PortMidi gave $(echo "$got" | grep -c '^17 17 17 17$') full words of 17, then: $(echo "$got" | grep -v '^17 17 17 17$' | tr '\n' ',')" >> "$RESULTS/sysex_cut_short.measured"
  # PortMidi 217 drops the message that cut it (measured above); the program
  # leaves the SysEx and shows what comes next.
  check "the note after a long cut SysEx is not in the log: [$(echo "$got" | tail -n 3 | tr '\n' ',')]" grep -q -x '144 63 100 0' <<<"$got" || return 1
  rows=$(read_list "MIDI Data" --last 1 --columns 1,2,4)
  check "the last row after a long cut SysEx: [$rows]" [ "$rows" = $'VirMIDI 0-0\tNote On\t63 (D# 5)' ]
}

# A kernel port and a program's port plugged in while a clock runs on another
# device: each is listed within 2 s, and what the program's port plays shows.
hotplug_while_a_clock_runs() {
  HOTPLUG_FIRST_ROW=$(read_list "MIDI Data" --count)
  "$PLAYER" raw-paced "$(virmidi 2)" 50 160 F8 &
  local clock=$!
  sleep 1.5
  local scans took
  scans=$(log_count '^mac device list changed$')
  # Timed from the moment the port exists: loading a module in a slow VM can
  # itself take over a second.
  modprobe snd-seq-dummy &
  local loader=$! appeared_at
  appeared_at=$(wait_client "Midi Through") || { kill $clock; echo "Midi Through never appeared" >&2; return 1; }
  wait $loader || { kill $clock; echo "modprobe snd-seq-dummy failed" >&2; return 1; }
  took=$(wait_next_scan "$scans" "$appeared_at") || { kill $clock; echo "no rescan after the kernel port came" >&2; return 1; }
  check "Midi Through was listed after $took s, want 2 s at most" awk -v t="$took" 'BEGIN { exit !(t <= 2.0) }' || { kill $clock; return 1; }
  sleep 1.5
  scans=$(log_count '^mac device list changed$')
  "$PLAYER" port "Kestrapod Plug" wait-sub:20 paced:50:5:90,4F,7F hold &
  PLUG_PID=$!
  local plugged_at; plugged_at=$(wait_client "Kestrapod Plug") || { kill $clock; echo "the player's port never appeared" >&2; return 1; }
  took=$(wait_next_scan "$scans" "$plugged_at") || { kill $clock; echo "no rescan after the program's port came" >&2; return 1; }
  check "the program's port was listed after $took s, want 2 s at most" awk -v t="$took" 'BEGIN { exit !(t <= 2.0) }' || { kill $clock; return 1; }
  wait $clock
  local inputs; inputs=$(read_list "MIDI Inputs")
  check "device list: [$inputs]" grep -q -x "Midi Through Port-0" <<<"$inputs" || return 1
  check "device list: [$inputs]" grep -q -x "Kestrapod Plug" <<<"$inputs" || return 1
  # (A coprocess's pipes reach command substitutions, not pipelines.)
  local rows; rows=$(read_list "MIDI Data" --from "$HOTPLUG_FIRST_ROW" --columns 1,2,4)
  local plugged; plugged=$(grep -c -x $'Kestrapod Plug\tNote On\t79 (G 6)' <<<"$rows")
  check "the program's port played 5 notes, $plugged shown" [ "$plugged" = 5 ] || return 1
  local clocks; clocks=$(log_count '^MIDI: 248 0 0 0$')
  check "160 clocks sent during the rescans, $clocks arrived" [ "$clocks" -ge 155 ]
}

unplug_and_replug_while_open() {
  local scans driver=/sys/bus/platform/drivers/snd_virmidi
  scans=$(log_count '^mac device list changed$')
  echo snd_virmidi.0 > "$driver/unbind" || { echo "cannot unbind the VirMIDI card" >&2; return 1; }
  wait_next_scan "$scans" >/dev/null || { echo "no rescan after the unplug" >&2; return 1; }
  sleep 0.5
  local inputs; inputs=$(read_list "MIDI Inputs")
  check_not "VirMIDI still listed after the unplug: [$inputs]" grep -q VirMIDI <<<"$inputs" || return 1
  scans=$(log_count '^mac device list changed$')
  echo snd_virmidi.0 > "$driver/bind" || { echo "cannot bind the VirMIDI card again" >&2; return 1; }
  wait_next_scan "$scans" >/dev/null || { echo "no rescan after the replug" >&2; return 1; }
  wait_for 5 test -e "$(virmidi 3)"
  sleep 0.5
  inputs=$(read_list "MIDI Inputs")
  check "VirMIDI 0-3 not listed again: [$inputs]" grep -q -x "VirMIDI 0-3" <<<"$inputs" || return 1
  "$PLAYER" raw "$(virmidi 3)" 92 2A 33
  wait_log '^MIDI: 146 42 51 0$' 1 10 || { echo "a note played after the replug did not arrive" >&2; return 1; }
  local last; last=$(read_list "MIDI Data" --last 1 --columns 1,2,4)
  check "last row after the replug: [$last]" [ "$last" = $'VirMIDI 0-3\tNote On\t42 (F# 3)' ]
}

# Every device's "When" only goes forward, across the rebuilds since the hotplug case.
when_never_goes_back() {
  local rows; rows=$(read_list "MIDI Data" --from "${HOTPLUG_FIRST_ROW:-0}" --columns 0,1) || { echo "cannot read the rows" >&2; return 1; }
  check "only $(wc -l <<<"$rows") rows to look at" [ "$(grep -c . <<<"$rows")" -ge 150 ] || return 1
  local backwards
  backwards=$(awk -F '\t' '$1 != "" { if (($2 in last) && $1 + 0 < last[$2]) print "row " NR ": " $2 " " last[$2] " -> " $1; last[$2] = $1 + 0 }' <<<"$rows" | head -n 3)
  check "When went back: $backwards" [ -z "$backwards" ] || return 1
  local scans; scans=$(log_count '^mac device list changed$')
  check "only $scans scans: the run had too few rebuilds to show it" [ "$scans" -ge 4 ]
}

# Bursts: whole, or the loss is shown. Each phase plays its own note on
# channel 2 (status 145), with the velocity going 2..127 in turn (so a gap
# says where messages went), and then, on the same port, the same note at
# velocity 1 as a marker: a device's messages arrive in order, so once the
# marker is logged everything sent before it has been logged too, or was
# lost. No count rests on how long the program takes.
# Overflow rows are counted from OVERFLOWS_BEFORE, taken before the player
# started: a port's player starts the moment the program opens it.
burst_phase() { # NAME NOTE_HEX DEVICE_NAME SENT OVERFLOWS_BEFORE -- PLAY COMMAND...
  local name=$1 note=$((16#$2)) device=$3 sent=$4 overflows_before=$5; shift 6
  local line="^MIDI: 145 $note ([2-9]|[1-9][0-9]+) 0$" marker="^MIDI: 145 $note 1 0$"
  local got overflows previous=-1
  "$@" || { echo "$name: the player failed" >&2; return 1; }
  if ! wait_log "$marker" 1 90; then
    # The marker itself was lost: wait until nothing more arrives.
    for _ in $(seq 1 30); do
      sleep 2
      got=$(log_count "$line")
      [ "$got" = "$previous" ] && break
      previous=$got
    done
  fi
  sleep 0.5 # the kernel's drop count is read every 10 ms while events flow
  got=$(log_count "$line")
  overflows=$(( $(overflow_rows "$device") - overflows_before ))
  echo "$name: $got of $sent arrived, $overflows overflow rows" >> "$RESULTS/burst.measured"
  whole_or_shown() { [ "$got" = "$sent" ] || [ "$overflows" -ge 1 ]; }
  check "$name: $got of $sent arrived and no loss was shown; $(first_gap "$line")" whole_or_shown
}

overflow_rows() { log_count "^Buffer overflow: $1\$"; }

# first_gap LINE_PATTERN: where the velocities of a ramp first skip.
first_gap() {
  grep -E "$1" "$WORK/log" | awk '{ want = 2 + n % 126; if ($4 != want) { print "after " n " messages the velocity is " $4 ", not " want; found = 1; exit } n++ }
    END { if (!found) print "no gap in " n " messages" }'
}

raw_burst() { # PORT N NOTE_HEX: the ramp in one write, then the marker once the kernel has settled
  timeout 30 "$PLAYER" raw-ramp "$(virmidi "$1")" "$2" 91 "$3" || return 1
  sleep 0.2
  "$PLAYER" raw "$(virmidi "$1")" 91 "$3" 01
}

bursts() {
  local raw="VirMIDI 0-1" port="Kestrapod Burst"
  burst_phase "200 notes in one write to a raw port" 50 "$raw" 200 "$(overflow_rows "$raw")" -- raw_burst 1 200 50 || return 1
  burst_phase "2,000 notes in one write to a raw port" 51 "$raw" 2000 "$(overflow_rows "$raw")" -- raw_burst 1 2000 51 || return 1
  burst_phase "20,000 notes in one write to a raw port" 52 "$raw" 20000 "$(overflow_rows "$raw")" -- raw_burst 1 20000 52 || return 1
  # From a program's port, an event at a time, as fast as the sequencer takes them.
  local scans; scans=$(log_count '^mac device list changed$')
  local before next=$WORK/next-burst; before=$(overflow_rows "$port")
  rm -f "$next"
  # The second phase waits until the first is counted.
  "$PLAYER" port "$port" wait-sub:30 ramp:2000:91,35 sleep:200 paced:0:1:91,35,01 \
    "wait-file:$next" ramp:20000:91,36 sleep:200 paced:0:1:91,36,01 sleep:5000 &
  BURST_PID=$!
  local status=0
  if wait_next_scan "$scans" >/dev/null; then
    burst_phase "2,000 notes from a program's port" 35 "$port" 2000 "$before" -- true || status=1
    [ "$status" = 0 ] && { burst_phase "20,000 notes from a program's port" 36 "$port" 20000 "$(overflow_rows "$port")" -- touch "$next" || status=1; }
  else
    echo "the burst port was not picked up" >&2
    status=1
  fi
  [ "$status" = 0 ] || kill "$BURST_PID" 2>/dev/null
  wait "$BURST_PID"
  return $status
}

sigterm_exits_cleanly() {
  kill -0 "$PLUG_PID" 2>/dev/null && kill "$PLUG_PID"
  sleep 0.5
  stop_program
  check "exit status $PROGRAM_STATUS after SIGTERM" [ "$PROGRAM_STATUS" = 0 ] || return 1
  sleep 0.5
  local left; left=$(sequencer_clients | grep -v -x -F -f <(echo "$CLIENTS_BEFORE") || true)
  check "sequencer clients left behind: [$left]" [ -z "$left" ]
}

clock_tempo_and_jitter_in_the_inspector() {
  # A clock every 25 ms (100 BPM) into a raw MIDI port, as from a cable, timed
  # by the kernel and PortMidi; the inspector reads its tempo and steadiness.
  # It is opened as a screen reader opens it: the last row's action.
  "$PLAYER" raw-paced "$(virmidi 1)" 25 120 F8 || return 1
  # Each look is bounded: a reader that hangs fails the case, not the run.
  local reader=$here_realstack/../support/read_accessible.py
  local rows; rows=$(read_list "MIDI Data" --count)
  timeout 60 "$reader" kestrapod "MIDI Data" --press $((rows - 1)) >/dev/null 2>&1 || { echo "pressing row $((rows - 1)) failed" >&2; return 1; }
  local timing line bpm until=$((SECONDS + 90))
  while :; do
    timing=$(timeout 60 "$reader" kestrapod --text Timing 2>/dev/null || true)
    line=$(grep -F "VirMIDI 0-1: clock" <<<"$timing" || true)
    [ -n "$line" ] && break
    [ "$SECONDS" -lt "$until" ] || { echo "the inspector's Timing part has no clock line: [$timing]" >&2; return 1; }
    sleep 1
  done
  echo "inspector, clock every 25 ms: $line" > "$RESULTS/clock_tempo.measured"
  bpm=$(grep -o 'clock [0-9.]* BPM' <<<"$line" | cut -d' ' -f2)
  check "a 100 BPM clock read as [$line]" awk -v b="$bpm" 'BEGIN { exit !(b >= 97.0 && b <= 103.0) }' || return 1
  check "no jitter in [$line]" grep -q 'jitter [0-9.]* ms (intervals [0-9]* to [0-9]* ms over the last 96)' <<<"$line"
}

hidden_and_shown_real_time_in_a_second_run() {
  # A run with active sensing no longer hidden (PortMidi's own filter off)
  # and the clock hidden (read and logged, no row).
  store_preferences Hide_Active_Sensing=False Hide_Timing_Clock=True
  start_real_program
  # The run's reader went with the first program: this run's rows are read
  # by a reader of their own.
  read_directly() { "$here_realstack/../support/read_accessible.py" kestrapod "$@"; }
  shown() { [ -n "$(main_window_id)" ]; }
  wait_for 30 shown || { echo "the second run's window did not appear" >&2; return 1; }
  wait_log '^mac device list changed$' 1 20 || { echo "no first scan" >&2; return 1; }
  sleep 1
  "$PLAYER" raw "$(virmidi 0)" FE F8 90 3C 64
  wait_log '^MIDI: 144 60 100 0$' 1 10 || { echo "the note did not arrive" >&2; return 1; }
  local logged; logged=$(midi_lines_from 1)
  check "log lines were [$logged]" [ "$logged" = "254 0 0 0
248 0 0 0
144 60 100 0" ] || return 1
  local events; events=$(read_directly "MIDI Data" --columns 1,2)
  check "rows were [$events]" [ "$events" = "VirMIDI 0-0	Active Sensing
VirMIDI 0-0	Note On" ] || return 1
  stop_program
  check "exit status $PROGRAM_STATUS" [ "$PROGRAM_STATUS" = 0 ]
}

a_midi_file_beside_live_input() {
  # A MIDI file named on the command line opens in a window of its own while
  # the live window goes on monitoring the real devices.
  [ -z "${PROGRAM_PID:-}" ] || stop_program
  /usr/bin/python3 - "$WORK/song.mid" <<'PY' || { echo "could not make the MIDI file" >&2; return 1; }
import sys, mido
song = mido.MidiFile(type=1, ticks_per_beat=480)
track = mido.MidiTrack([mido.MetaMessage('track_name', name='Piano'),
                        mido.Message('note_on', note=60, velocity=90, time=0),
                        mido.Message('note_off', note=60, velocity=0, time=480)])
song.tracks.append(track)
song.save(sys.argv[1])
PY
  start_real_program "$WORK/song.mid"
  read_directly() { "$here_realstack/../support/read_accessible.py" kestrapod "$@"; }
  file_rows() { read_directly "MIDI Data of song.mid" --columns 0,1,2,4 2>/dev/null || true; }
  opened() { [ -n "$(file_rows)" ]; }
  wait_for 30 opened || { echo "the file's window shows no rows" >&2; return 1; }
  local rows; rows=$(file_rows)
  check "the file's rows were [$rows]" [ "$rows" = "0	Piano	Note On	60 (C 5)
500	Piano	Note Off	60 (C 5)" ] || return 1
  wait_log '^mac device list changed$' 1 20 || { echo "no first scan" >&2; return 1; }
  sleep 1
  "$PLAYER" raw "$(virmidi 0)" 90 3E 64
  wait_log '^MIDI: 144 62 100 0$' 1 10 || { echo "the live note did not arrive" >&2; return 1; }
  live_note() { read_directly "MIDI Data" --columns 2,4 2>/dev/null | grep -q -x -F "Note On	62 (D 5)"; }
  wait_for 10 live_note || { echo "the live list did not show the note" >&2; return 1; }
  check "the file's rows after live input were [$(file_rows)]" [ "$(file_rows)" = "$rows" ] || return 1
  stop_program
  check "exit status $PROGRAM_STATUS" [ "$PROGRAM_STATUS" = 0 ]
}

a_capture_file_kept_through_sigkill() {
  # Notes that count themselves in their data bytes go into a raw port, as
  # from a cable; the program is killed with SIGKILL while they arrive. Its
  # capture file keeps them in order up to the last second, and the next
  # start opens it in a window titled "(recovered)".
  [ -z "${PROGRAM_PID:-}" ] || stop_program
  local captures=$XDG_DATA_HOME/com.orvelle.kestrapod/Captures reader=$here_realstack/../support/read_capture.py
  rm -rf "$captures"
  start_real_program
  shown() { [ -n "$(main_window_id)" ]; }
  wait_for 30 shown || { echo "the window did not appear" >&2; return 1; }
  wait_log '^mac device list changed$' 1 20 || { echo "no first scan" >&2; return 1; }
  sleep 1
  (
    exec 7>"$(virmidi 0)"
    for ((i = 0; i < 3000; i++)); do
      printf "\\x90\\x$(printf %02x $((i % 128)))\\x$(printf %02x $((i / 128)))" >&7
      sleep 0.01
    done
  ) &
  local sender=$!
  wait_log '^MIDI: 144 ' 300 60 || { kill "$sender"; echo "the notes did not arrive" >&2; return 1; }
  kill -KILL "$PROGRAM_PID"
  wait "$PROGRAM_PID" 2>/dev/null
  PROGRAM_PID=
  local had; had=$(log_count '^MIDI: 144 ')
  kill "$sender" 2>/dev/null; wait "$sender" 2>/dev/null
  local files; files=$(find "$captures" -name '*.kcap')
  check "capture files after SIGKILL: [$files]" [ "$(wc -l <<<"$files")" = 1 ] && [ -n "$files" ] || return 1
  local out; out=$(python3 "$reader" "$files" | awk 'NR > 1 && !/^lost:/ { print $NF }')
  local kept; kept=$(wc -l <<<"$out")
  local expected; expected=$(for ((i = 0; i < kept; i++)); do printf '90%02X%02X\n' $((i % 128)) $((i / 128)); done)
  echo "SIGKILL with $had notes in the window: the file kept the first $kept, in order" > "$RESULTS/capture_file.measured"
  check "the file does not hold the notes' beginning in order" [ "$out" = "$expected" ] || return 1
  check "the file kept $kept of the $had notes the window had" [ "$kept" -ge $((had - 100)) ] || return 1
  start_real_program
  local name; name=$(basename "$files")
  recovered() { xdotool search --onlyvisible --name "^$(sed 's/[.()]/\\&/g' <<<"$name") \\(recovered\\)" >/dev/null 2>&1; }
  wait_for 30 recovered || { echo "no window titled \"$name (recovered)\"" >&2; return 1; }
  local printed; printed=$(env -u DISPLAY "$PROGRAM" --print "$files" 2>/dev/null | awk -F'\t' '$1 != ""' | wc -l)
  check "--print gives $printed rows of the $kept messages kept" [ "$printed" = "$kept" ] || return 1
  stop_program
  check "exit status $PROGRAM_STATUS" [ "$PROGRAM_STATUS" = 0 ]
}

# raw_reader DEVICE SECONDS OUT: what the raw device gives (what was sent to
# its sequencer port) for SECONDS, in the background: OUT gets the bytes in
# hex, a line each, "<seconds since the first byte> <hex>".
raw_reader() {
  /usr/bin/python3 - "$1" "$2" "$3" <<'PY' &
import os, sys, time
device, seconds, out = sys.argv[1], float(sys.argv[2]), sys.argv[3]
fd = os.open(device, os.O_RDONLY | os.O_NONBLOCK)
end, first, lines = time.monotonic() + seconds, None, []
while time.monotonic() < end:
    try:
        chunk = os.read(fd, 4096)
    except BlockingIOError:
        time.sleep(0.001)
        continue
    now = time.monotonic()
    first = first if first is not None else now
    lines += ["%.4f %02X" % (now - first, b) for b in chunk]
open(out, "w").write("\n".join(lines) + "\n")
PY
  READER_OF_RAW=$!
}

sending_a_sysex_dump_paced() {
  # A 64 KB .syx of 256 SysEx messages of 256 bytes, sent by the program's
  # MIDI thread with Debian's PortMidi to VirMIDI 0-1 at 31,250 bytes a
  # second with 10 ms between messages: the raw device reads every byte in
  # order, taking as long as the pace says. Then one message of 16 KB at a
  # cable's 3,125 bytes a second: PortMidi would pass it on whole at its F7,
  # and the kernel kept 4,096 bytes of such a burst; it goes in pieces
  # straight to the sequencer, each as it is due, and arrives whole.
  local dump=$WORK/dump.syx big=$WORK/big.syx
  /usr/bin/python3 - "$dump" "$big" <<'PY'
import sys
dump = b"".join(bytes([0xF0, 0x41, 0x10, 0x42, 0x12, m % 128]) + bytes((m + k) % 128 for k in range(249)) + b"\xF7" for m in range(256))
open(sys.argv[1], "wb").write(dump)
open(sys.argv[2], "wb").write(b"\xF0" + bytes(k % 128 for k in range(16382)) + b"\xF7")
PY
  # send_to FILE PAUSE_MS RATE READ_SECONDS PACE_SECONDS NAME: sends the file to VirMIDI 0-1 and checks what its raw device read.
  send_to() {
    raw_reader "$(virmidi 1)" "$4" "$WORK/$6.read"
    sleep 0.5
    local said expected got took
    said=$("$BUILD/tests/send_tool" "VirMIDI 0-1" "$2" "$3" "$1" 2>&1) || { echo "send_tool: $said" >&2; kill "$READER_OF_RAW"; return 1; }
    wait "$READER_OF_RAW"
    expected=$(od -An -v -tx1 "$1" | tr -s ' ' '\n' | sed '/^$/d' | tr a-f A-F)
    got=$(awk '{ print $2 }' "$WORK/$6.read")
    took=$(awk 'END { print $1 }' "$WORK/$6.read")
    echo "$6: $(wc -l <<<"$got") of $(wc -l <<<"$expected") bytes read at VirMIDI 0-1's raw device in ${took} s (the pace: $5 s); send_tool: $said" > "$RESULTS/$6.measured"
    check "$6: the raw device read $(wc -l <<<"$got") bytes, not all in order" [ "$got" = "$expected" ] || return 1
    check "$6 took $took s, not about $5 s" awk -v t="$took" -v p="$5" 'BEGIN { exit !(t >= p * 0.93 && t <= p * 1.25) }'
  }
  # 65,536 bytes at 31,250 a second and 255 pauses of 10 ms: 4.65 s (the time of the first message's bytes not seen).
  send_to "$dump" 10 31250 12 4.65 send_64_kb_dump || return 1
  # 16,384 bytes at 3,125 a second: 5.24 s.
  send_to "$big" 0 3125 10 5.24 send_16_kb_message
}

the_program_port_takes_what_others_send() {
  # The program's own sequencer port, "kestrapod": aconnect lists it among
  # the ports that can be written to, and connects a program's port to it;
  # the program's notes show as from "kestrapod" (and, once the device scan
  # has found the program's port, from the program's port too, as PortMidi
  # reads it), and "kestrapod" is not among the devices the program lists.
  local clients; clients=$(sequencer_clients)
  check "no sequencer client named kestrapod: [$clients]" grep -q " kestrapod\$" <<<"$clients" || return 1
  check "aconnect -o does not list the port kestrapod" bash -c "aconnect -o | grep -q \"'kestrapod'\"" || return 1
  local rows_before; rows_before=$(read_list "MIDI Data" --count)
  "$PLAYER" port Sender wait-sub sleep:2000 notes:5 hold &
  local player=$!
  local connected=0
  for _ in $(seq 1 100); do
    aconnect Sender:0 kestrapod:0 2>/dev/null && { connected=1; break; }
    sleep 0.05
  done
  check "aconnect could not connect Sender to kestrapod" [ "$connected" = 1 ] || { kill "$player"; return 1; }
  # Read directly, by a reader started for the case, as the cases after it read.
  read_directly() { "$here_realstack/../support/read_accessible.py" kestrapod "$@" 2>/dev/null || true; }
  from_port() { read_directly "MIDI Data" --from "$rows_before" --columns 1,2 | grep -c -x -F "kestrapod	Note On" || true; }
  five() { [ "$(from_port)" -ge 5 ]; }
  wait_for 30 five || { kill "$player"; echo "the list shows $(from_port) Note Ons from kestrapod" >&2; return 1; }
  kill "$player" 2>/dev/null; wait "$player" 2>/dev/null
  if read_directly "MIDI Inputs" | grep -q kestrapod; then
    echo "the device list shows kestrapod" >&2
    return 1
  fi
}

# open_send_window: Ctrl+T in the main window, given the keyboard's focus
# (there is no window manager here to give it).
open_send_window() {
  xdotool windowfocus --sync "$(main_window_id)"
  sleep 0.5
  xdotool key ctrl+t
  send_window() { xdotool search --onlyvisible --name '^Send$' >/dev/null 2>&1; }
  wait_for 20 send_window
}

an_identity_request_answered() {
  # The Send window's Identity Request: to Midi Through, which passes it on
  # to its input, so it comes back as a row from Midi Through (and is no
  # reply); then to VirMIDI 0-2, where a device on the cable answers, and
  # its reply is listed. The Send window opens on the output last sent to.
  [ -z "${PROGRAM_PID:-}" ] || stop_program
  local reader=$here_realstack/../support/read_accessible.py
  read_directly() { "$reader" kestrapod "$@" 2>/dev/null || true; }
  replies() { read_directly "Replies"; }
  # Midi Through is the sequencer's snd-seq-dummy (a case before plugs it in).
  grep -q '"Midi Through"' /proc/asound/seq/clients || modprobe snd-seq-dummy || { echo "no Midi Through" >&2; return 1; }
  store_preferences "Send_To=Midi Through Port-0"
  start_real_program
  wait_for 30 main_window_up || { echo "the window did not appear" >&2; return 1; }
  wait_log '^mac device list changed$' 1 20 || { echo "no first scan" >&2; return 1; }
  open_send_window || { echo "Ctrl+T opened no Send window" >&2; return 1; }
  "$reader" kestrapod --press "Identity Request" >/dev/null 2>&1
  wait_log '^MIDI: 240 126 127 6$' 1 20 || { echo "the request did not come back from Midi Through" >&2; return 1; }
  through() { read_directly "MIDI Data" --columns 1,2 | grep -q -x -F "Midi Through Port-0	SysEx start byte:240"; }
  wait_for 20 through || { echo "no SysEx row from Midi Through: [$(read_directly "MIDI Data" --columns 1,2)]" >&2; return 1; }
  no_reply() { [ "$(replies)" = "no reply" ]; }
  wait_for 20 no_reply || { echo "the replies read [$(replies)], not \"no reply\"" >&2; return 1; }
  stop_program

  store_preferences "Send_To=VirMIDI 0-2"
  /usr/bin/python3 - "$(virmidi 2)" <<'PY' &
import os, sys, time
device = sys.argv[1]
fd = os.open(device, os.O_RDONLY | os.O_NONBLOCK)
seen, end = b"", time.monotonic() + 60
while time.monotonic() < end and b"\xF0\x7E\x7F\x06\x01\xF7" not in seen:
    try:
        seen += os.read(fd, 64)
    except BlockingIOError:
        time.sleep(0.005)
out = os.open(device, os.O_WRONLY)
os.write(out, bytes.fromhex("F07E10060241 2B02 0000 00010000 F7".replace(" ", "")))
PY
  local responder=$!
  start_real_program
  wait_for 30 main_window_up || { kill "$responder"; echo "the window did not appear" >&2; return 1; }
  wait_log '^mac device list changed$' 1 20 || { kill "$responder"; echo "no first scan" >&2; return 1; }
  open_send_window || { kill "$responder"; echo "Ctrl+T opened no Send window" >&2; return 1; }
  "$reader" kestrapod --press "Identity Request" >/dev/null 2>&1
  answered() { replies | grep -q "^VirMIDI 0-2: "; }
  wait_for 30 answered || { kill "$responder" 2>/dev/null; echo "the replies listed: [$(replies)]" >&2; return 1; }
  wait "$responder" 2>/dev/null
  local reply; reply=$(replies)
  echo "an Identity Request to VirMIDI 0-2, answered on its cable: $reply" > "$RESULTS/identity.measured"
  check "the reply listed was [$reply]" grep -q "Identity Reply; Manufacturer: Roland Corporation (41); Family: 299" <<<"$reply" || return 1
  sent() { read_directly "MIDI Data" --columns 1 | grep -c -x -F "To VirMIDI 0-2" || true; }
  check "the request shows as $(sent) rows to VirMIDI 0-2, not one" [ "$(sent)" = 1 ] || return 1
  stop_program
  check "exit status $PROGRAM_STATUS" [ "$PROGRAM_STATUS" = 0 ]
}

# ---- the run ---------------------------------------------------------------

start=$SECONDS
run_step sequencer_tests_of_the_suite sequencer_tests_of_the_suite
start_session
start_reader
CLIENTS_BEFORE=$(sequencer_clients)
PLUG_PID=
start_real_program
if wait_for 30 main_window_up; then
  for case in idle_ten_seconds every_message_kind sysex_short_long_and_with_clock_inside sysex_cut_short_by_a_note \
      bursts hotplug_while_a_clock_runs unplug_and_replug_while_open when_never_goes_back \
      clock_tempo_and_jitter_in_the_inspector the_program_port_takes_what_others_send sigterm_exits_cleanly \
      sending_a_sysex_dump_paced \
      hidden_and_shown_real_time_in_a_second_run a_midi_file_beside_live_input a_capture_file_kept_through_sigkill \
      an_identity_request_answered; do
    run_step "$case" "$case"
  done
else
  echo "FAIL: the program's window did not appear; its log ends:"
  tail -n 15 "$WORK/log"
  failed=$((failed + 1))
fi
[ -n "${PROGRAM_PID:-}" ] && stop_program
cp "$WORK/log" "$RESULTS/program.log" 2>/dev/null || true
stop_reader
end_session
cat "$RESULTS"/*.measured 2>/dev/null | sed 's/^/measured: /'
echo "real stack: $((SECONDS - start)) s in the VM"
finish
