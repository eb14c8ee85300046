#pragma once

#include <cstdint>
#include <functional>

// The system's count of MIDI input devices, asked once per device-scan tick
// under "windows" to notice devices coming and going. On Windows it is
// midiInGetNumDevs(); other systems never run that branch and report 0.
// Tests replace the source of the count.
class WindowsMidiMBS {
public:
    int64_t NumberOfMidiInputDevices() const;

    using CountSource = std::function<int64_t()>;
    // An empty source restores the system's count. Returns the previous source.
    static CountSource SetCountSource(CountSource source);
};
