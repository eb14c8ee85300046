#!/usr/bin/env bash
# What a person meets next, on the real program under openbox, driven with
# xdotool and read over AT-SPI and from the screen's pixels:
#  - a right-click on a row opens the menu and chooses no row: scrolling up
#    and back to the bottom afterwards follows new rows again;
#  - a selected row's text is drawn in the selection's own text colour, so a
#    control change's blue does not vanish on the selection's blue;
#  - "Readable Colours" draws the keys darker on the light list, is stored,
#    and is back in the next run;
#  - the data list's columns: dragging Device wider keeps Data 1 and Data 2
#    in sight; a cell cut short shows its whole text as a tooltip; a
#    double-click on a header divider fits the column to its texts;
#  - "Save Rows As…" (Ctrl+S) suggests a name that says what and when, adds
#    the extension to a name typed without one, opens next time in the
#    folder last used, and is not offered while the list is empty;
#  - the keyboard: a focused list shows it, Up with no row chosen chooses the
#    last row in sight, the Menu key and Shift+F10 open the list's menu, and
#    the About window's links are links that Tab reaches, and a screen
#    reader finds only the menus the menu bar shows;
#  - "New List Window" (Ctrl+N): the live capture in a resizable window of
#    its own, that opens where it was left;
#  - with no input device the MIDI Inputs list says so (and, without the ALSA
#    sequencer, what to load) in grey text, not as a row; "Rescan Devices"
#    (F5) finds a device plugged in later.
#   whole_program_meets_test.sh PROGRAM STANDIN_DIR SCREENGRAB
set -euo pipefail
source "$(dirname "$0")/support/program_session.sh"
start_session
trap end_session EXIT
start_window_manager

top() { read_list "MIDI Data" --top; }
following() { local n t; n=$(rows); t=$(top); [ -n "$t" ] && [ $((n - t)) -le 20 ]; }
# The middle of the data list's row `row` in sight, in screen coordinates: the
# list starts 166 px into the content (as under "mac"), below it a header of
# 18 px, then rows 18 px apart.
list_point() { echo $((place[0] + 120)) $((place[1] + place[3] - 537 + 166 + 18 + 9 + 18 * $1)); }
menu_open() { [ -n "$(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | grep -vx "$id" | head -1)" ]; }
right_click_row() {
  xdotool mousemove --sync $(list_point "$1") click 3
  wait_for 3 menu_open || fail "a right-click on the data list opened no menu"
}
read_accessible_links() { "$(dirname "$0")/support/read_accessible.py" kestrapod --links 2>/dev/null || true; }
pixels() { "$SCREENGRAB" --window "$id" "$WORK/screen.png" "$@" | awk '{ print $2 }'; }
SCREENGRAB=$3

# A right-click leaves the list following, with a clock running (clock rows
# are not scrolled into view, so the view is not at its very last row).
steady_keyboard "$WORK/notes.scn" 90000 90 3C 64 F8
open_window "$1" "$2" "$WORK/notes.scn"
wait_for 15 at_least 100 || fail "no notes arrived"
following || fail "a new list does not follow its rows (top $(top) of $(rows))"
right_click_row 0
xdotool key Escape
sleep 1
over_list() { xdotool mousemove --sync $(list_point 5); }
over_list
xdotool click --delay 20 --repeat 3 4
sleep 0.5
! following || fail "scrolling up did not hold the list (top $(top) of $(rows))"
xdotool click --delay 2 --repeat $(( $(rows) / 3 + 100 )) 5
before=$(rows)
sleep 2
[ "$(rows)" -gt $((before + 20)) ] || fail "rows stopped arriving"
following || fail "after a right-click, scrolling back to the bottom left the list at row $(top) of $(rows)"
echo "ok: a right-click chose no row: back at the bottom the list follows (top $(top) of $(rows))"
stop_program

# Rows arriving out of sight: a clock alone after a note is not scrolled to,
# and a bar over the list's bottom edge says how many rows are below; a
# screen reader reads it, and pressing it goes to the last row.
{
  echo '0 input "Stand-in Clock"'
  echo '300 send "Stand-in Clock" 90 3C 64'
  for t in $(seq 400 20 60000); do echo "$t send \"Stand-in Clock\" F8"; done
} > "$WORK/clock.scn"
open_window "$1" "$2" "$WORK/clock.scn"
wait_for 10 at_least 100 || fail "the clock's rows did not arrive"
new_rows_bar() { bar=$(read_list --buttons | grep -E '^[0-9,]+ new rows? below$' || true); [ -n "$bar" ]; }
wait_for 5 new_rows_bar || fail "no \"new rows below\" bar with a clock running: $(read_list --buttons | tr '\n' '|')"
below=${bar%% *}; below=${below//,/}
[ "$below" -ge 50 ] || fail "the bar says \"$bar\" with $(rows) rows"
# Its count changes once a second: pressed by the name it has at the time.
pressed() { new_rows_bar && read_list --press "$bar" >/dev/null && sleep 0.5 && [ "$(top)" -ge $(( $(rows) - 60 )) ]; }
wait_for 5 pressed || fail "pressing \"$bar\" left the list at row $(top) of $(rows)"
echo "ok: a running clock's rows out of sight are said (\"$bar\"); pressing it goes to the last row"
stop_program

# More rows in sight: Ctrl+N opens the live capture in a window of its own,
# rows arriving in it; grown taller it shows more of them; closed, its place
# is kept, and it opens there in the next run.
{
  echo '0 input "Stand-in Keyboard"'
  for t in $(seq 200 5 1200); do echo "$t send \"Stand-in Keyboard\" 90 3C 64"; done
  for t in $(seq 1500 500 60000); do echo "$t send \"Stand-in Keyboard\" 90 3E 64"; done
} > "$WORK/steady.scn"
open_window "$1" "$2" "$WORK/steady.scn"
wait_for 10 at_least 150 || fail "no notes arrived"
list_window() { xdotool search --onlyvisible --name '^Live MIDI Data — Orvelle MIDI Monitor$' 2>/dev/null | head -1; }
list_window_open() { lid=$(list_window); [ -n "$lid" ]; }
xdotool windowactivate --sync "$id" key ctrl+n
wait_for 5 list_window_open || fail "Ctrl+N opened no list window"
live_rows() { read_list "Live MIDI Data" --count; }
# Rows below the top row, read between two readings of the top that agree (rows still arrive).
in_sight() {
  local top count again
  while :; do
    top=$(read_list "Live MIDI Data" --top); count=$(live_rows); again=$(read_list "Live MIDI Data" --top)
    [ -n "$top" ] && [ "$top" = "$again" ] && break
  done
  echo $((count - top))
}
arriving() { local n; n=$(live_rows); [ -n "$n" ] && sleep 1.2 && [ "$(live_rows)" -gt "$n" ]; }
wait_for 5 arriving || fail "rows do not arrive in the list window"
[ "$(live_rows)" -ge $(( $(rows) - 30 )) ] || fail "the list window holds $(live_rows) rows, the program's list $(rows)"
small=$(in_sight)
xdotool windowsize --sync "$lid" 700 900
sleep 1
tall=$(in_sight)
[ "$tall" -gt $((small + 10)) ] || fail "grown taller, the list window shows $tall rows in sight (before: $small)"
echo "ok: Ctrl+N opens the live capture in a window of its own; grown taller it shows $tall rows in sight instead of $small"
xdotool windowmove --sync "$lid" 150 120
sleep 0.5
read -r -a left_at <<<"$(window_place "$lid")"
xdotool windowactivate --sync "$lid" key ctrl+w
list_window_closed() { ! list_window_open; }
wait_for 5 list_window_closed || fail "Ctrl+W did not close the list window"
stop_program
grep -qx "List_Window_Height=${left_at[3]}" <<<"$(stored_rows)" || fail "the list window's place was not stored: $(stored_rows | grep List_ | tr '\n' ' ')"
open_window "$1" "$2" "$WORK/steady.scn"
xdotool windowactivate --sync "$id" key ctrl+n
wait_for 5 list_window_open || fail "Ctrl+N opened no list window in the next run"
sleep 0.5
read -r -a again <<<"$(window_place "$lid")"
[ "${again[*]:0:4}" = "${left_at[*]:0:4}" ] || fail "the list window opened at ${again[*]:0:4}, left at ${left_at[*]:0:4}"
"$SCREENGRAB" "${KEEP_SCREENS:-$WORK}/list-window.png" >/dev/null
stop_program
echo "ok: the list window opens where it was left (${again[*]:0:4})"

# A selected control change: its text in the selection's text colour.
{
  echo '0 input "Stand-in Synth"'
  echo '300 send "Stand-in Synth" 90 3C 64 B0 07 64 80 3C 00'
} > "$WORK/three.scn"
open_window "$1" "$2" "$WORK/three.scn"
wait_for 10 at_least 3 || fail "the three rows did not arrive"
sleep 0.3
[ "$(pixels 198CDD)" -gt 5 ] || fail "no control change blue on the screen before selecting"
xdotool mousemove --sync $(list_point 1) click 1
no_blue() { [ "$(pixels 198CDD)" = 0 ]; }
wait_for 3 no_blue || fail "the selected control change is still drawn in its key's blue on the selection"
[ "$(pixels 06FF06)" -gt 5 ] && [ "$(pixels 0C9449)" -gt 5 ] || fail "the rows not selected lost their keys"
echo "ok: a selected row's text is drawn in the selection's text colour"

# Readable Colours: the first item after the three Hide options.
right_click_row 2
xdotool key Down Down Down Down Down Return
no_designed_greens() { [ "$(pixels 06FF06)" = 0 ] && [ "$(pixels 0C9449)" = 0 ]; }
wait_for 3 no_designed_greens || fail "Readable Colours left the designed green keys on the light list"
[ "$(read_list "MIDI Data" --count)" = 3 ] || fail "the rows changed"
# As drawn, anti-aliased: the strongest pixel of each green key's text reads at
# 4.5:1 or better against the list (the most common colour in the window).
contrast=$("$SCREENGRAB" --window "$id" "$WORK/screen.png" all | python3 -c '
import colorsys, sys
counts = {int(c, 16): int(n) for c, n in (line.split() for line in sys.stdin)}
def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb >> 16, rgb >> 8 & 255, rgb & 255
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)
def ratio(a, b):
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)
list_colour = max(counts, key=counts.get)
greens = [c for c in counts if (lambda h, l, s: abs(h - 1 / 3) < 0.08 and s > 0.4)(*colorsys.rgb_to_hls((c >> 16) / 255, (c >> 8 & 255) / 255, (c & 255) / 255))]
print("%.2f" % max(ratio(c, list_colour) for c in greens) if greens else "none")')
awk -v c="$contrast" 'BEGIN { exit !(c != "none" && c >= 4.5) }' || fail "the readable green keys are drawn at $contrast:1 at best"
echo "ok: the readable green keys are drawn at $contrast:1 against the list"
stop_program
stored=$(stored_rows)
grep -qx 'Readable_Colours=True' <<<"$stored" || fail "Readable_Colours was not stored: $(tr '\n' ' ' <<<"$stored")"
open_window "$1" "$2" "$WORK/three.scn"
wait_for 10 at_least 3 || fail "the three rows did not arrive in the second run"
sleep 1
[ "$(pixels 06FF06)" = 0 ] || fail "the second run draws the designed note-on green again"
stop_program
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after SIGTERM"
echo "ok: Readable Colours changes the keys, is stored and is back in the next run"
# Columns, with a device whose name is longer than its column.
long_name="Studio Rack Expander With A Name Too Long For Its Column"
{
  echo "0 input \"$long_name\""
  echo "300 send \"$long_name\" 90 38 64 90 3F 64"
} > "$WORK/long.scn"
open_window "$1" "$2" "$WORK/long.scn"
wait_for 10 at_least 2 || fail "the two notes did not arrive"
sleep 0.3
cells() { read_list "MIDI Data" --cells 0; }
mapfile -t cell < <(cells)
read -r list_x cell_y _ cell_h <<<"${cell[0]}"
read -r last_x _ last_w _ <<<"${cell[5]}"
list_right=$((last_x + last_w))
read -r device_x _ device_w _ <<<"${cell[1]}"
divider=$((device_x + device_w))
header_y=$((cell_y - cell_h / 2 - 2))
tooltip_shown() { [ -n "$(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | grep -vx "$id" | head -1)" ]; }
xdotool mousemove --sync $((device_x + 20)) $((cell_y + cell_h / 2))
wait_for 4 tooltip_shown || fail "no tooltip over the device name cut short"
xdotool mousemove --sync $((list_x + 10)) $((cell_y + cell_h / 2)) # over the time: not cut
sleep 0.3
xdotool mousemove --sync $((list_x + 12)) $((cell_y + cell_h / 2))
sleep 1.5
! tooltip_shown || fail "a tooltip over a cell that is not cut"
echo "ok: a cell cut short shows a tooltip, a whole one none"
# Device dragged 250 px wider: the other columns make room, Data 2 stays in sight.
xdotool mousemove --sync $divider $header_y mousedown 1 mousemove --sync $((divider + 120)) $header_y \
  mousemove --sync $((divider + 250)) $header_y mouseup 1
sleep 0.5
mapfile -t cell < <(cells)
read -r _ _ device_wide _ <<<"${cell[1]}"
[ "$device_wide" -gt $((device_w + 100)) ] || fail "dragging the divider did not widen Device ($device_w -> $device_wide)"
read -r x5 _ w5 _ <<<"${cell[5]}"
[ "$w5" -gt 0 ] && [ $((x5 + w5)) -le "$list_right" ] || fail "Data 2 went out of sight: x $x5 width $w5, list ends at $list_right; cells: $(tr "\n" "," <<<"$(cells)")"
echo "ok: Device widened to $device_wide px, Data 2 still in sight"
# A double-click on the divider right of Device fits it to the long name.
read -r device_x _ device_w _ <<<"${cell[1]}"
xdotool mousemove --sync $((device_x + device_w)) $header_y click --repeat 2 --delay 80 1
sleep 0.5
mapfile -t cell < <(cells)
read -r _ _ device_fit _ <<<"${cell[1]}"
[ "$device_fit" != "$device_w" ] || fail "a double-click on the divider did not fit Device ($device_w px)"
xdotool mousemove --sync $((device_x + 30)) $((cell_y + cell_h / 2))
sleep 1.5
! tooltip_shown || fail "the fitted Device column still cuts the name"
"$SCREENGRAB" --window "$id" "${KEEP_SCREENS:-$WORK}/columns.png" >/dev/null
stop_program
echo "ok: a double-click on the divider fits Device to its text ($device_fit px)"

# Saving: the dialog as a person meets it.
mkdir -p "$HOME/Documents" "$WORK/saved"
open_window "$1" "$2" "$WORK/three.scn"
wait_for 10 at_least 3 || fail "the three rows did not arrive"
save_dialog() { xdotool search --onlyvisible --name '^Save Rows As' 2>/dev/null | head -1; }
dialog_open() { [ -n "$(save_dialog)" ]; }
dialog_gone() { ! dialog_open; }
xdotool windowactivate --sync "$id" key ctrl+s
wait_for 5 dialog_open || fail "Ctrl+S opened no save dialog"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 5 "$WORK/saved/rows"
xdotool key Return
wait_for 5 dialog_gone || fail "the save dialog stayed open"
wait_for 5 test -s "$WORK/saved/rows.txt" || fail "a name typed without an extension was not saved as rows.txt: $(ls "$WORK/saved")"
[ "$(wc -l <"$WORK/saved/rows.txt")" = 3 ] || fail "rows.txt holds $(wc -l <"$WORK/saved/rows.txt") lines"
xdotool windowactivate --sync "$id" key ctrl+s
wait_for 5 dialog_open || fail "the second Ctrl+S opened no save dialog"
sleep 0.5
xdotool key Return # the suggested name, in the folder last used
wait_for 5 dialog_gone || fail "the second save dialog stayed open"
suggested() { ls "$WORK/saved" | grep -E '^MIDI rows [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}\.[0-9]{2}\.txt$'; }
wait_for 5 suggested >/dev/null || fail "the suggested name was not saved in the folder last used: [$(ls "$WORK/saved" | tr '\n' ' ')]"
echo "ok: saved as rows.txt, then as \"$(suggested)\" in the folder last used"
xdotool mousemove --sync $((place[0] + 300)) $((place[1] + place[3] - 537 + 491)) click 1 # Clear
sleep 0.5
xdotool windowactivate --sync "$id" key ctrl+s
sleep 1.5
dialog_gone || fail "Ctrl+S opened a save dialog for an empty list"
stop_program
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after SIGTERM"
stored=$(stored_rows)
grep -qxF "Last_Save_Folder=$WORK/saved" <<<"$stored" || fail "the folder last used ($WORK/saved) was not kept: $(tr '\n' ' ' <<<"$stored")"
echo "ok: an empty list offers no save; the folder last used is kept for the next run"

# The keyboard.
open_window "$1" "$2" "$WORK/three.scn"
wait_for 10 at_least 3 || fail "the three rows did not arrive"
highlight=$("$SCREENGRAB" --window "$id" "$WORK/k.png" 308CC6 | awk '{ print $2 }')
xdotool mousemove --sync $(list_point 8) click 1 # below the rows: the list takes the focus, no row is chosen
framed() { [ "$(pixels 308CC6)" -gt $((highlight + 500)) ]; }
wait_for 3 framed || fail "the focused data list does not show it ($highlight -> $(pixels 308CC6) highlight pixels)"
[ -z "$(read_list "MIDI Data" --selected)" ] || fail "a click below the rows chose one"
xdotool key Tab Tab # the device list, then the Clear button
unframed() { [ "$(pixels 308CC6)" -lt $((highlight + 100)) ]; }
wait_for 3 unframed || fail "with the focus on Clear a list still shows a focus frame ($(pixels 308CC6) pixels)"
xdotool key Tab # the data list again
wait_for 3 framed || fail "the data list does not show the focus Tab gave it"
xdotool key Up
last_in_sight() { [ "$(read_list "MIDI Data" --selected)" = 2 ]; }
wait_for 3 last_in_sight || fail "Up with no row chosen chose [$(read_list "MIDI Data" --selected)], not the last in sight (2)"
for keys in Menu shift+F10; do
  xdotool key $keys
  wait_for 3 menu_open || fail "$keys opened no menu on the data list"
  xdotool key Escape
  sleep 0.3
done
echo "ok: the focused list shows it; Up chose the last row in sight; Menu and Shift+F10 open the menu"
menubar=$("$(dirname "$0")/support/read_accessible.py" kestrapod --menubar 2>/dev/null || true)
[ "$menubar" = "$(printf 'Settings\nCapture')" ] || fail "a screen reader finds these menus in the bar: [$(tr '\n' ',' <<<"$menubar")]"
xdotool key F1
about_open() { [ -n "$(xdotool search --onlyvisible --name '^About Orvelle MIDI Monitor$' 2>/dev/null)" ]; }
wait_for 3 about_open || fail "F1 opened no About window"
sleep 0.5
found_links=$(read_accessible_links)
grep -qx $'PayPal\tfocusable' <<<"$found_links" || fail "the About window's links, as a screen reader finds them: [$found_links]"
[ "$(grep -c $'\tfocusable$' <<<"$found_links")" = 2 ] || fail "not both links can take the focus: [$found_links]"
xdotool key Escape
stop_program
echo "ok: the About window's two links are links a screen reader finds and Tab reaches; the bar offers only Settings"

# No input device yet; one plugged in after two seconds, found by F5.
{
  echo '0 output "Stand-in Out"'
  echo '2000 input "Late Keys"'
} > "$WORK/late.scn"
open_window "$1" "$2" "$WORK/late.scn"
inputs() { read_list "MIDI Inputs"; }
sleep 1
[ -z "$(inputs)" ] || fail "the MIDI Inputs list has rows with no input device: [$(inputs)]"
said=$(read_list "MIDI Inputs" --description)
grep -q "^No MIDI input device found.$" <<<"$said" || fail "the empty MIDI Inputs list says [$said]"
if [ ! -e /dev/snd/seq ]; then
  grep -q 'sudo modprobe snd-seq' <<<"$said" || fail "without /dev/snd/seq the list does not say how to load it: [$said]"
fi
"$SCREENGRAB" --window "$id" "${KEEP_SCREENS:-$WORK}/empty.png" >/dev/null
echo "ok: the empty MIDI Inputs list says: $(tr '\n' ' ' <<<"$said")"
sleep 1.5
[ -z "$(inputs)" ] || fail "a device plugged in later was listed without a rescan (no set-up service here): [$(inputs)]"
xdotool mousemove --sync $(list_point 2) click 1 key F5
found() { [ "$(inputs)" = "Late Keys" ]; }
wait_for 3 found || fail "F5 did not list the device plugged in later: [$(inputs)]"
[ -z "$(read_list "MIDI Inputs" --description)" ] || fail "the list still describes itself as empty"
grep -q '^mac device list changed$' "$WORK/log" || fail "the rescan was not logged as a rebuild"
stop_program
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after SIGTERM"
echo "ok: Rescan Devices (F5) lists the device plugged in later"
echo "PASS: a right-click does not hold the list; selected rows and Readable Colours can be read; columns keep in sight and fit; saves suggest names and folders; the empty inputs list says so and F5 rescans"
