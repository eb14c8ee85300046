#!/usr/bin/env bash
# Where the real program's window opens, and what it stores, on a 1440 x 900
# screen under a window manager (openbox, which draws a title bar):
#  - a position stored near the bottom-right corner is pulled in so that the
#    whole window, frame included, is on the screen;
#  - at 200% scale, where the window is taller than the screen, its title bar
#    and menu bar are still on the screen;
#  - a first run stores no position until the window is really moved, and a
#    move is stored and used by the next run.
#   whole_program_placement_test.sh PROGRAM STANDIN_DIR SCENARIO
set -euo pipefail
source "$(dirname "$0")/support/program_session.sh"
start_session 1440x900
trap end_session EXIT
start_window_manager
screen_w=1440 screen_h=900

# 1. Stored near the bottom-right corner, as a run on a larger screen leaves it.
store_preferences window_position_x=1000 window_position_y=600
open_window "$@"
read -r x y w h fl fr ft fb <<<"${place[*]}"
frame_right=$((x + w + fr)) frame_bottom=$((y + h + fb))
[ $((y - ft)) -ge 0 ] && [ $((x - fl)) -ge 0 ] && [ "$frame_right" -le "$screen_w" ] && [ "$frame_bottom" -le "$screen_h" ] \
  || fail "window at ${place[*]} is not wholly on the ${screen_w}x${screen_h} screen"
[ $((screen_h - frame_bottom)) -le 10 ] && [ $((screen_w - frame_right)) -le 10 ] \
  || fail "window at ${place[*]} was pulled in further than 10 pixels inside the screen"
[ "$h" -gt 537 ] || fail "window height $h has no menu bar"
stop_program
[ "$(stored_rows | grep window_position | tr '\n' ' ')" = "window_position_x=1000 window_position_y=600 " ] \
  || fail "opening the window stored a position: $(stored_rows | tr '\n' ' ')"
echo "ok: stored 1000/600 opens at ${place[*]}, wholly on the screen"

# 2. The same at 200%: 600 x 537 and its menu bar are taller than the 450 pixels of the screen.
QT_SCALE_FACTOR=2 open_window "$@"
read -r x y w h fl fr ft fb <<<"${place[*]}"
[ "$h" -gt "$screen_h" ] || fail "at 200% the window is only $h pixels high"
[ $((y - ft)) -ge 0 ] && [ $((x - fl)) -ge 0 ] || fail "at 200% the title bar is off the screen: ${place[*]}"
[ $((x + w + fr)) -le "$screen_w" ] || fail "at 200% the window overhangs the right edge: ${place[*]}"
stop_program
echo "ok: at 200% the window opens at ${place[*]}, title bar and menu bar on the screen"

# 3. A first run, then a move by the window manager (as a user's drag ends).
rm -f "$XDG_DATA_HOME/$PREFERENCES_DB_PATH"
open_window "$@"
[ "${place[0]} ${place[1]}" = "10 60" ] || fail "a first run opened at ${place[*]}, not at 10/60"
sleep 0.5
[ -z "$(stored_rows | grep window_position || true)" ] || fail "the first show was stored as a move: $(stored_rows | tr '\n' ' ')"
xdotool windowmove "$id" 300 200
moved() { [ "$(stored_rows | grep window_position | tr '\n' ' ')" = "window_position_x=300 window_position_y=200 " ]; }
wait_for 5 moved || fail "a move to 300/200 stored [$(stored_rows | tr '\n' ' ')]"
stop_program
open_window "$@"
[ "${place[0]} ${place[1]}" = "300 200" ] || fail "the next run opened at ${place[*]}, not where the window was moved to"
stop_program
echo "ok: a first run stores nothing until the window is moved; the move is stored and used"
echo "PASS: the window opens on the screen, title bar included, and only real moves are stored"
