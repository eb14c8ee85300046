#pragma once

// The ALSA library prints its own errors to stderr (one per PortMidi
// initialisation on a machine without a sequencer), which is also where the
// debug log goes on Linux. This keeps them out of the log's stream.
void SilenceAlsaErrors();
