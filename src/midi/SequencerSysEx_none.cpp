// Where PortMidi passes a SysEx's pieces on as they are written (CoreMIDI, WinMM).

#include "midi/SequencerSysEx.h"

std::unique_ptr<SequencerSysEx> SequencerSysEx::Open()
{
    return nullptr;
}
