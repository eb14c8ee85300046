#pragma once

#include <map>

// This process's own handles on the ALSA sequencer (Linux), as the kernel
// sees them. PortMidi keeps its handle to itself, but that handle is a file
// descriptor of this process like any other.

// The handles open for both input and output (PortMidi opens its client so;
// the program's own set-up and counting clients open one way each), by
// client number: each one's file descriptor.
std::map<int, int> DuplexSequencerHandles();

// Makes the input queue of the client behind a handle hold `events` events,
// leaving its output pool as it is. The queue loses what it held. False when
// the sequencer refused.
bool SetInputQueueSize(int handle, int client, int events);
