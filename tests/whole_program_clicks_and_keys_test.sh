#!/usr/bin/env bash
# The real program driven by the mouse and keyboard as a user drives them
# (xdotool, under openbox), with a device sending a note every 50 ms:
#  - with "Space Clear" off, a click on Clear empties the list, and a space
#    press after it removes nothing;
#  - with it on, a click on Clear, then the space bar held for a second: the
#    press empties the list, and what arrived while the key was held stays
#    after the release;
#  - a key whose release never comes (Return closed Save Rows with its press,
#    its release went to the closed dialog) repeats into the window for
#    seconds: the release poll says "space released" once for it, not at
#    every repeat;
#  - a right-click on either list opens a menu with About and Quit, which
#    open the About window and quit; F1 opens the About window.
#   whole_program_clicks_and_keys_test.sh PROGRAM STANDIN_DIR
set -euo pipefail
source "$(dirname "$0")/support/program_session.sh"
start_session
trap end_session EXIT
start_window_manager

steady_keyboard "$WORK/notes.scn" 60000 90 3C 64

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

# A key left held: Save Rows typed into from the keyboard, closed by Return's
# press; its release is sent to the dialog, gone by then, so the X server
# repeats Return into the main window until the real release.
open_window "$1" "$2" "$WORK/notes.scn"
wait_for 10 at_least 5 || fail "no notes arrived"
xdotool key ctrl+s
dialog_open() { [ -n "$(xdotool search --onlyvisible --name '^Save Rows As' 2>/dev/null)" ]; }
wait_for 5 dialog_open || fail "Ctrl+S opened no Save Rows dialog"
dialog=$(xdotool search --onlyvisible --name '^Save Rows As' | head -1)
xdotool type --delay 20 "$WORK/Held Return.txt"
released() { grep -c '^space released$' "$WORK/log" || true; }
before=$(released)
xdotool keydown Return
saved() { [ -s "$WORK/Held Return.txt" ]; }
wait_for 5 saved || fail "Return in the dialog saved nothing"
xdotool keyup --window "$dialog" Return 2>/dev/null || true # the dialog is gone: X keeps the key down
sleep 3
repeated=$(( $(released) - before ))
xdotool keyup Return
sleep 0.3
[ "$repeated" -le 1 ] || fail "Return held for 3 s after the dialog logged \"space released\" $repeated times"
xdotool key a
sleep 0.3
[ $(( $(released) - before - repeated )) = 1 ] || fail "a press of a after it logged \"space released\" $(( $(released) - before - repeated )) times, not once"
stop_program
echo "ok: Return held after it closed Save Rows: \"space released\" $repeated times in 3 s; a press of a after it: once"

# About and Quit: the list's menu, then F1.
about_shown() { [ -n "$(xdotool search --onlyvisible --name '^About Orvelle MIDI Monitor$' 2>/dev/null)" ]; }
about_gone() { ! about_shown; }
menu_id() { xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | grep -vx "$id" | head -1 || true; }
menu_open() { menu=$(menu_id); [ -n "$menu" ]; }
# right_click_menu X Y: right-clicks there and leaves the menu's "left top width height" in `menu_place`.
right_click_menu() {
  xdotool mousemove --sync "$1" "$2" click 3
  wait_for 3 menu_open || fail "a right-click at $1/$2 opened no menu"
  read -r -a menu_place <<<"$(window_place "$menu")"
}

open_window "$1" "$2" "$WORK/notes.scn"
menu_bar=$((place[3] - 537))
right_click_menu $((place[0] + 100)) $((place[1] + menu_bar + 60))  # the device list
xdotool key Down Down Return # Rescan Devices, then About
wait_for 3 about_shown || fail "About in the device list's menu opened no About window"
xdotool key Escape
wait_for 3 about_gone || fail "Escape left the About window open"
xdotool mousemove --sync $((place[0] + 300)) $((place[1] + menu_bar + 250)) # over the data list
xdotool key F1
wait_for 3 about_shown || fail "F1 opened no About window"
xdotool key Escape
wait_for 3 about_gone || fail "Escape left the About window open"
right_click_menu $((place[0] + 300)) $((place[1] + menu_bar + 250))  # the data list
xdotool key Up Return # its last item
program_ended() { ! kill -0 "$PROGRAM_PID" 2>/dev/null; }
wait_for 5 program_ended || fail "Quit in the data list's menu left the program running"
wait "$PROGRAM_PID" && status=0 || status=$?
PROGRAM_PID=
[ "$status" = 0 ] || fail "Quit ended the program with status $status"
echo "ok: the lists' menu opened About and quit (status 0); F1 opened About"
echo "PASS: a click on Clear leaves the space bar to the lists and to Space Clear; About and Quit are a right-click away"
