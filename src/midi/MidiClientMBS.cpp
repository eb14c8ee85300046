#include "midi/MidiClientMBS.h"

// What the platforms share; each platform's file defines Platform, Init and
// the destructor.

MidiClientMBS::MidiClientMBS()
    : platform_(nullptr)
{
}

bool MidiClientMBS::IsRegistered() const
{
    return platform_ != nullptr;
}
