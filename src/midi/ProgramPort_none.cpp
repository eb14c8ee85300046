// Where the platform offers no port of a program's own (PortMidi opens no
// virtual ports, and neither WinMM nor this build of CoreMIDI here makes one).

#include "midi/ProgramPort.h"

std::unique_ptr<ProgramPort> ProgramPort::Open()
{
    return nullptr;
}
