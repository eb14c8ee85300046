#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <portmidi.h>

// Thin object wrappers over PortMidi: each operation is one PortMidi call or one
// field of a PortMidi record. The one rule they add: a stream opened before the
// last re-initialisation of the library is dead. PortMidi freed it in Pm_Terminate,
// so it is never polled, read or closed again (that would be a use-after-free).

// Input streams are opened with room for this many events: at a 20 ms display
// tick that holds far more than a USB MIDI device can deliver in one tick.
inline constexpr int32_t kInputBufferSize = 4096;

class PortMidiDeviceInfoMBS {
public:
    explicit PortMidiDeviceInfoMBS(const PmDeviceInfo& info) : info_(info) {}
    QString Name() const { return QString::fromUtf8(info_.name ? info_.name : ""); }
    bool HasInput() const { return info_.input != 0; }

private:
    const PmDeviceInfo& info_;
};

class PortMidiMBS {
public:
    // Pm_Terminate then Pm_Initialize: the device table is enumerated afresh and
    // every stream opened so far becomes dead.
    static PmError ReInitialize();
    static int CountDevices();
    static std::optional<PortMidiDeviceInfoMBS> DeviceInfo(int device);
    // Counts re-initialisations; a stream remembers the one it was opened in.
    static uint64_t Generation();
};

class PortMidiEventMBS {
public:
    PmEvent event {};

    int RawData0() const { return static_cast<int>(event.message & 0xFF); }
    int RawData1() const { return static_cast<int>((event.message >> 8) & 0xFF); }
    int RawData2() const { return static_cast<int>((event.message >> 16) & 0xFF); }
    int RawData3() const { return static_cast<int>((static_cast<uint32_t>(event.message) >> 24) & 0xFF); }
    int Status() const { return RawData0(); }
    int Data1() const { return RawData1(); }
    int Data2() const { return RawData2(); }
    PmTimestamp When() const { return event.timestamp; }
};

class PortMidiStreamMBS {
public:
    PortMidiStreamMBS() = default;
    ~PortMidiStreamMBS();
    PortMidiStreamMBS(PortMidiStreamMBS&& other) noexcept;
    PortMidiStreamMBS& operator=(PortMidiStreamMBS&& other) noexcept;
    PortMidiStreamMBS(const PortMidiStreamMBS&) = delete;
    PortMidiStreamMBS& operator=(const PortMidiStreamMBS&) = delete;

    // Pm_OpenInput with PortMidi's own clock, default filter and channel mask.
    PmError OpenInput(int device, int32_t bufferSize);
    // 1 when an event waits, 0 when none, negative for a stream that is not open
    // (never opened, or dead since a re-initialisation).
    int Poll();
    // Reads one event: 1 when one was read, 0 when none waited, negative on error
    // (pmBufferOverflow once after the queue overflowed).
    int Read(PortMidiEventMBS& into);

private:
    bool IsLive() const;
    void Close();

    PortMidiStream* stream_ = nullptr;
    uint64_t generation_ = 0;
};
