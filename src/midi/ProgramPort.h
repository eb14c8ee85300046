#pragma once

#include <QString>
#include <memory>

#include "midi/InputEventQueue.h"

// A port of the program's own that other programs send to: on Linux an ALSA
// sequencer client and a writable port, both named "kestrapod", that any
// program (or aconnect) can connect to. What arrives is read as one more
// input device of that name. It sends nothing and reads nothing else: it is
// no output of the program's, and not one of its inputs by PortMidi either.
// Opened on the MIDI thread; none where the platform has no such port.
// One source file per platform (ProgramPort_<platform>.cpp).
class ProgramPort {
public:
    static inline const QString kName = QStringLiteral("kestrapod");

    static std::unique_ptr<ProgramPort> Open();
    virtual ~ProgramPort() = default;

    // Readable while something waits to be read.
    virtual int Descriptor() const = 0;
    // Moves what arrived into `queue`, a message a read (a SysEx four bytes a
    // read, as PortMidi hands them over), timed `now`; true when it moved anything.
    virtual bool Read(InputEventQueue& queue, int32_t now) = 0;
};
