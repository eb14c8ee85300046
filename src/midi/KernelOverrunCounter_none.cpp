#include "midi/KernelOverrunCounter.h"

// Where the MIDI service queues input for PortMidi's own thread, nothing is
// dropped out of PortMidi's sight.
std::unique_ptr<KernelOverrunCounter> MakePlatformOverrunCounter()
{
    return std::make_unique<KernelOverrunCounter>();
}
