#include "display/MidiLogLine.h"

// Made by hand: this runs for every event, at up to a million a second.
QString MidiLogLine(const PortMidiEvent& event)
{
    char line[32] = "MIDI:";
    int length = 5;
    for (const int byte : { event.RawData0(), event.RawData1(), event.RawData2(), event.RawData3() }) {
        line[length++] = ' ';
        if (byte >= 100)
            line[length++] = static_cast<char>('0' + byte / 100);
        if (byte >= 10)
            line[length++] = static_cast<char>('0' + byte / 10 % 10);
        line[length++] = static_cast<char>('0' + byte % 10);
    }
    return QString::fromLatin1(line, length);
}
