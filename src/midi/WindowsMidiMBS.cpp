#include "midi/WindowsMidiMBS.h"

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <windows.h>
#include <mmsystem.h>
#endif

namespace {

WindowsMidiMBS::CountSource& Source()
{
    static WindowsMidiMBS::CountSource source;
    return source;
}

int64_t SystemCount()
{
#if defined(Q_OS_WIN)
    return static_cast<int64_t>(midiInGetNumDevs());
#else
    return 0;
#endif
}

} // namespace

int64_t WindowsMidiMBS::NumberOfMidiInputDevices() const
{
    return Source() ? Source()() : SystemCount();
}

WindowsMidiMBS::CountSource WindowsMidiMBS::SetCountSource(CountSource source)
{
    CountSource previous = std::move(Source());
    Source() = std::move(source);
    return previous;
}
