#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "capture/MidiMonitor.h"

// Flag values as the application's Open handler fixes them from these descriptions.
inline const QString kMacDescription = QStringLiteral("macOS 14.2.1 (23C71)");
inline const QString kWindowsDescription = QStringLiteral("Windows 10.0.19045 (19045)");

// The platform as the tests play it: the Windows input-device count and
// whether the space bar is down (none: the last press or release seen
// counts). Tests put both back when they end.
struct FakePlatform {
    std::function<int64_t()> countInputDevices;
    std::function<bool()> spaceDown;
};
FakePlatform& Fakes();
// The Windows input count as Fakes() plays it (0 when it plays none).
int64_t FakeInputCount();

// A monitor alone, as the window of a program opened with that description
// would hold it, counting Windows inputs through Fakes().
std::unique_ptr<MidiMonitor> StartMonitor(const QString& versionDescription,
    PortMidiThread::Polling polling = PortMidiThread::Polling::OwnThread);

// A display tick once the MIDI thread has queued everything the devices sent
// before this call.
void RunDisplayTick(MidiMonitor& monitor);
