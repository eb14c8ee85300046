#pragma once

#include <QIODevice>
#include <QString>
#include <functional>

class RowView;

// What a MIDI file of the shown rows leaves out. A MIDI file holds the
// messages a sequencer plays: system messages (clock, start and stop, time
// code, song position, active sensing) belong to the link between devices,
// and a file keeps time by its own tempo; most readers refuse them (the
// definition's escape events could carry them). SysEx messages that were
// cut short (or are still arriving) would leave a device waiting for an end
// that never comes. Bytes that made no message (the rest of one whose start
// was lost) would be read as messages they are not. A Buffer Overflow row is
// no message, so it is kept as a Marker event only.
struct MidiFileLeftOut {
    int systemMessages = 0;
    int cutShortSysEx = 0;
    int strayMessages = 0;
    int overflowRows = 0;
    bool Any() const { return systemMessages > 0 || cutShortSysEx > 0 || strayMessages > 0 || overflowRows > 0; }
    // Said in the save dialog: empty when nothing is left out.
    QString Note() const;
};

// Counts what WriteMidiFile leaves out of rows 0 .. count - 1 of what the list shows.
MidiFileLeftOut LeftOutOfMidiFile(const RowView& rows, int count);

// Writes rows 0 .. count - 1 of what the list shows as a Standard MIDI File,
// format 1: a first track with the tempo (one tick a millisecond: 500 ticks
// a quarter note at 120 beats a minute) and, as an SMPTE Offset, the time of
// the first row; then a track a device, in the order they first show, named
// by a Sequence/Track Name event. Channel messages are MIDI events; complete
// SysEx messages are F0 events at the time of their F0; what MidiFileLeftOut
// counts is left out. A silence longer than one delta time can say (some 74
// hours) is carried by empty Text events. `progress` hears how many
// rows are done now and then and stops the writing by returning false.
// Returns false when it stopped or the device failed.
bool WriteMidiFile(const RowView& rows, int count, QIODevice& out, const std::function<bool(int done)>& progress = {});
