#include "midi/PortMidiMBS.h"

#include <utility>

namespace {
uint64_t g_generation = 0;
}

PmError PortMidiMBS::ReInitialize()
{
    ++g_generation;
    Pm_Terminate();
    return Pm_Initialize();
}

int PortMidiMBS::CountDevices()
{
    return Pm_CountDevices();
}

std::optional<PortMidiDeviceInfoMBS> PortMidiMBS::DeviceInfo(int device)
{
    const PmDeviceInfo* info = Pm_GetDeviceInfo(device);
    if (!info)
        return std::nullopt;
    return PortMidiDeviceInfoMBS(*info);
}

uint64_t PortMidiMBS::Generation()
{
    return g_generation;
}

PortMidiStreamMBS::~PortMidiStreamMBS()
{
    Close();
}

PortMidiStreamMBS::PortMidiStreamMBS(PortMidiStreamMBS&& other) noexcept
    : stream_(std::exchange(other.stream_, nullptr))
    , generation_(other.generation_)
{
}

PortMidiStreamMBS& PortMidiStreamMBS::operator=(PortMidiStreamMBS&& other) noexcept
{
    if (this != &other) {
        Close();
        stream_ = std::exchange(other.stream_, nullptr);
        generation_ = other.generation_;
    }
    return *this;
}

PmError PortMidiStreamMBS::OpenInput(int device, int32_t bufferSize)
{
    Close();
    generation_ = g_generation;
    PortMidiStream* opened = nullptr;
    const PmError result = Pm_OpenInput(&opened, device, nullptr, bufferSize, nullptr, nullptr);
    stream_ = result == pmNoError ? opened : nullptr;
    return result;
}

bool PortMidiStreamMBS::IsLive() const
{
    return stream_ != nullptr && generation_ == g_generation;
}

int PortMidiStreamMBS::Poll()
{
    return IsLive() ? Pm_Poll(stream_) : pmBadPtr;
}

int PortMidiStreamMBS::Read(PortMidiEventMBS& into)
{
    return IsLive() ? Pm_Read(stream_, &into.event, 1) : pmBadPtr;
}

void PortMidiStreamMBS::Close()
{
    // A dead stream's device was closed by Pm_Terminate; its handle points at freed memory.
    if (IsLive())
        Pm_Close(stream_);
    stream_ = nullptr;
}
