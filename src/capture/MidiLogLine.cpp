#include "capture/MidiLogLine.h"

// Made by hand: this runs for every event, at up to a million a second.
QString MidiLogLine(const InputEntry& entry)
{
    char line[32] = "MIDI:";
    int length = 5;
    for (int position = 0; position < 4; ++position) {
        const int byte = entry.Byte(position);
        line[length++] = ' ';
        if (byte >= 100)
            line[length++] = static_cast<char>('0' + byte / 100);
        if (byte >= 10)
            line[length++] = static_cast<char>('0' + byte / 10 % 10);
        line[length++] = static_cast<char>('0' + byte % 10);
    }
    return QString::fromLatin1(line, length);
}
