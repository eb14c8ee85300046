#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <span>

// A SysEx's pieces written to the system's sequencer as each is due, where
// PortMidi cannot pace them. On ALSA, PortMidi passes a SysEx on only once
// its F7 is written, and the kernel keeps no more of a burst than a device's
// buffer takes (4,096 bytes) and drops the rest without a word: a 16 KB
// message sent whole reached the device as its first 4,096 bytes. So on
// Linux each piece goes to the device's sequencer port straight away, from
// a client of the program's own that offers no port to others; everything
// else is written through PortMidi. Elsewhere PortMidi passes pieces on as
// they are written, and Open gives none. One source file per platform
// (SequencerSysEx_<platform>.cpp).
class SequencerSysEx {
public:
    static std::unique_ptr<SequencerSysEx> Open();
    virtual ~SequencerSysEx() = default;

    // Writes a piece of a SysEx to the port PortMidi lists as the
    // `occurrence`th output named `name`. False where there is no such port
    // (`error` empty: PortMidi is to write it), or where the write failed
    // (`error` says why).
    virtual bool Write(const QString& name, int occurrence, std::span<const uint8_t> piece, QString& error) = 0;
    // The devices were enumerated again: the ports are looked up afresh.
    virtual void Forget() = 0;
};
