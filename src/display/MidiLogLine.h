#pragma once

#include <QString>

#include "midi/PortMidiMBS.h"

// "MIDI: " and the event's four bytes in decimal, separated by blanks, as the
// display tick logs every event it reads.
QString MidiLogLine(const PortMidiEventMBS& event);
