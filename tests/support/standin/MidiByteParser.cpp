#include "MidiByteParser.h"

int MidiByteParser::DataBytesFor(uint8_t status)
{
    if (status < 0xF0)
        return (status & 0xE0) == 0xC0 ? 1 : 2; // program change, channel pressure: one
    switch (status) {
    case 0xF1: // MTC quarter frame
    case 0xF3: // song select
        return 1;
    case 0xF2: // song position
        return 2;
    default: // tune request, undefined
        return 0;
    }
}
