#pragma once

#include <cstdint>
#include <memory>

// Counts the events that the system's MIDI service dropped before PortMidi
// could read them. On Linux PortMidi reads the ALSA sequencer only when it is
// called; the sequencer keeps about 200 events for it and drops what does not
// fit, and PortMidi does not pass that on. The sequencer itself counts them
// (in the input pool of PortMidi's client), so the input thread can still say
// that messages were lost.
class KernelOverrunCounter {
public:
    virtual ~KernelOverrunCounter() = default;
    // The number of events dropped so far, or -1 where it cannot be known.
    virtual int64_t DroppedEvents() { return -1; }
};

// The counter for this platform: the ALSA sequencer's on Linux, none elsewhere.
std::unique_ptr<KernelOverrunCounter> MakePlatformOverrunCounter();
