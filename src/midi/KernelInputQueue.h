#pragma once

#include <cstdint>
#include <memory>

// The queue in which the system's MIDI service holds input until PortMidi
// reads it. On Linux PortMidi reads the ALSA sequencer only when it is
// called; the sequencer holds 200 events for PortMidi's client unless told
// otherwise, drops what does not fit, and PortMidi neither makes the queue
// larger nor passes a drop on. This object does both for it: it grows the
// queue once PortMidi's client exists, and counts what the sequencer dropped
// so that the MIDI thread can still say that messages were lost.
//
// Both are called on the thread that initialises PortMidi.
class KernelInputQueue {
public:
    virtual ~KernelInputQueue() = default;
    // Right after PortMidi is initialised, before any stream opens (growing
    // the queue drops what it holds): makes PortMidi's queue as large as the
    // system allows.
    virtual void Enlarge() {}
    // The number of events dropped so far, or -1 where it cannot be known.
    virtual int64_t DroppedEvents() { return -1; }
    // After Enlarge: a descriptor that polls readable while input waits here
    // for PortMidi to read it, good until PortMidi is initialised again; -1
    // where none is known (the MIDI thread then reads on a timer).
    virtual int InputDescriptor() { return -1; }
};

// The queue for this platform: the ALSA sequencer's on Linux; elsewhere the
// MIDI service queues input for PortMidi's own thread, and there is nothing
// to do.
std::unique_ptr<KernelInputQueue> MakePlatformKernelInputQueue();
