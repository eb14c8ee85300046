#include "midi/WindowsMidiMBS.h"

#include "midi/SystemInputCount.h"

namespace {

WindowsMidiMBS::CountSource& Source()
{
    static WindowsMidiMBS::CountSource source;
    return source;
}

} // namespace

int64_t WindowsMidiMBS::NumberOfMidiInputDevices() const
{
    return Source() ? Source()() : SystemInputDeviceCount();
}

WindowsMidiMBS::CountSource WindowsMidiMBS::SetCountSource(CountSource source)
{
    CountSource previous = std::move(Source());
    Source() = std::move(source);
    return previous;
}
