#pragma once

#include <QString>

#include "midi/InputEntry.h"

// "MIDI: " and the event's four bytes in decimal, separated by blanks, as the
// display tick logs every event it reads.
QString MidiLogLine(const InputEntry& entry);
