// Systems without a set-up notification service (Windows watches the device
// count instead): the client never registers.

#include "midi/MidiClientMBS.h"

struct MidiClientMBS::Platform {};

MidiClientMBS::~MidiClientMBS()
{
    delete platform_;
}

bool MidiClientMBS::Init(const QString&)
{
    return false;
}
