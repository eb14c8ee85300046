#include "TestMonitor.h"

FakePlatform& Fakes()
{
    static FakePlatform fakes;
    return fakes;
}

int64_t FakeInputCount()
{
    return Fakes().countInputDevices ? Fakes().countInputDevices() : 0;
}

std::unique_ptr<MidiMonitor> StartMonitor(const QString& versionDescription, PortMidiThread::Polling polling)
{
    return std::make_unique<MidiMonitor>(FlavourFromDescription(versionDescription), polling, FakeInputCount);
}

void RunDisplayTick(MidiMonitor& monitor)
{
    monitor.Midi().PollOnce();
    monitor.DisplayTimer().Fire();
}
