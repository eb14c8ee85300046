#!/usr/bin/env bash
# The Clear button and the space bar in the real program, with a device
# sending a note every 50 ms, driven by the mouse and keyboard as a user
# drives them (xdotool, under openbox):
#  - with "Space Clear" off, a click on Clear empties the list, and a space
#    press after it removes nothing;
#  - with it on, a click on Clear, then the space bar held for a second: the
#    press empties the list, and what arrived while the key was held stays
#    after the release.
#   whole_program_clear_test.sh PROGRAM STANDIN_DIR
set -euo pipefail
source "$(dirname "$0")/support/program_session.sh"
start_session
trap end_session EXIT
start_window_manager

{
  echo '0 input "Stand-in Keyboard"'
  for t in $(seq 200 50 60000); do echo "$t send \"Stand-in Keyboard\" 90 3C 64"; done
} > "$WORK/notes.scn"

rows() { read_list "MIDI Data" --count; }
at_least() { local n; n=$(rows); [ -n "$n" ] && [ "$n" -ge "$1" ]; }
# Clicks the Clear button: in the window's content, below its menu bar, at the button's centre.
click_clear() {
  local menu_bar=$((place[3] - 537))
  xdotool mousemove --sync $((place[0] + 300)) $((place[1] + menu_bar + 491)) click 1
}
fewer_than() { local n; n=$(rows); [ -n "$n" ] && [ "$n" -lt "$1" ]; }
# Clicks Clear once 40 rows are there, and waits until the list has been emptied.
clear_by_click() {
  wait_for 10 at_least 40 || fail "no notes arrived"
  click_clear
  wait_for 3 fewer_than 20 || fail "Clear left $(rows) rows"
}

# "Space Clear" off.
open_window "$1" "$2" "$WORK/notes.scn"
clear_by_click
wait_for 5 at_least 40 || fail "no notes arrived after Clear"
before=$(rows)
xdotool key space
sleep 0.5
after=$(rows)
[ "$after" -ge "$before" ] || fail "with Space Clear off a space press took the list from $before rows to $after"
stop_program
echo "ok: Space Clear off: Clear emptied the list; space after it left $before rows (now $after)"

# "Space Clear" on.
store_preferences Space_Clear_Enable=True
open_window "$1" "$2" "$WORK/notes.scn"
clear_by_click
wait_for 5 at_least 40 || fail "no notes arrived after Clear"
xdotool keydown space
wait_for 3 fewer_than 20 || fail "the space press left $(rows) rows"
sleep 1
held=$(rows)
xdotool keyup space
sleep 0.5
after=$(rows)
[ "$held" -ge 10 ] || fail "only $held rows arrived while the space bar was held"
[ "$after" -ge "$held" ] || fail "the release took the list from $held rows to $after"
stop_program
grep -c '^Space pressed$' "$WORK/log" | grep -qx 1 || fail "the held space bar was seen as $(grep -c '^Space pressed$' "$WORK/log") presses"
echo "ok: Space Clear on: the press emptied the list; $held rows arrived while held, $after after the release"
echo "PASS: a click on Clear leaves the space bar to the lists and to Space Clear"
