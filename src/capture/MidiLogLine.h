#pragma once

#include <QString>

#include "midi/InputEntry.h"

// "MIDI: " and the event's four bytes in decimal, separated by blanks, as the
// display tick logs every event it reads. Made straight into one text that
// is used again for every line: this runs for every event, at up to a
// million a second, and a text made anew each time would cost more than the
// rest of the event's way into the capture.
class MidiLogLine {
public:
    // The line of `entry`, good until the next call.
    const QString& Of(const InputEntry& entry);

private:
    QString line_;
};
