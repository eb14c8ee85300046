BUILD=$1
source tests/realstack/session.sh
win() { [ -n "$(main_window_id)" ]; }
start_session; start_real_program; wait_for 30 win
sleep 1
cat /proc/asound/seq/clients | sed -n '/Client 1[2-9][0-9]/,$p'
$PLAYER raw-repeat /dev/snd/midiC0D0 2000 90 3C 64
sleep 3
echo "MIDI lines: $(grep -c '^MIDI: 144' $WORK/log)"
cat /proc/asound/seq/clients | sed -n '/Client 1[2-9][0-9]/,$p'
$PLAYER port "Probe Port" wait-sub:20 notes:2000 sleep:500 &
sleep 8
echo "MIDI lines: $(grep -c '^MIDI: 144' $WORK/log)"
cat /proc/asound/seq/clients | sed -n '/Client 1[2-9][0-9]/,$p'
stop_program; end_session
