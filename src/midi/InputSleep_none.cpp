// macOS and Windows: PortMidi reads the system's MIDI service on a thread of
// its own and offers no descriptor, so the MIDI thread reads on a timer.

#include "midi/InputSleep.h"

std::unique_ptr<InputSleep> InputSleep::Make()
{
    return nullptr;
}
