#pragma once

#include <cstdint>
#include <string>

// The ALSA sequencer's description of its clients, /proc/asound/seq/clients,
// or the empty text where there is none.
std::string ReadSequencerClientsFile();

// The "Alloc failures" of the input pool of one client in that text: the
// events the sequencer dropped because the client's input queue was full.
// -1 when the client or its input pool is not in the text.
int64_t InputPoolFailures(const std::string& clientsFile, int client);
