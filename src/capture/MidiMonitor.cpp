#include "capture/MidiMonitor.h"

MidiMonitor::MidiMonitor(PlatformFlavour flavour, PortMidiThread::Polling polling, InputDeviceCounter countInputDevices, QObject* parent)
    : QObject(parent)
    , store_(new CaptureStore(this))
    , ingestion_(new InputIngestion(devices_, sent_, *store_, flavour, this))
    , midi_(std::make_unique<PortMidiThread>(polling))
    , lifecycle_(new DeviceLifecycle(flavour, *midi_, devices_, sent_, *ingestion_, std::move(countInputDevices), this))
{
    midi_->OnQueued([this] { ingestion_->Request().InputQueued(); });
    started_ = CaptureClock::Now(Now());
    connect(lifecycle_, &DeviceLifecycle::DeviceListChanged, this, &MidiMonitor::DeviceListChanged);
    connect(ingestion_, &InputIngestion::ScrollTo, this, &MidiMonitor::ScrollTo);
    connect(ingestion_, &InputIngestion::RepaintNow, this, &MidiMonitor::RepaintNow);
}

// The MIDI thread ends first (midi_), then the parts that hear from it (children).
MidiMonitor::~MidiMonitor() = default;

int32_t MidiMonitor::Now()
{
    return PortMidiThread::Now();
}

void MidiMonitor::Clear()
{
    started_ = CaptureClock::Now(Now());
    store_->Clear();
}

void MidiMonitor::ApplyFilter(const ViewFilter& filter, bool hideActiveSensing)
{
    SetActiveSensingRead(!hideActiveSensing);
    store_->View().SetFilter(filter);
}

void MidiMonitor::SetActiveSensingRead(bool read)
{
    if (read != activeSensingRead_)
        midi_->SetActiveSensingRead(read);
    activeSensingRead_ = read;
}

std::vector<SendTarget> MidiMonitor::SendTargets() const
{
    std::vector<SendTarget> targets;
    for (const OutputDevice& output : Outputs())
        targets.push_back({ output.name, output.occurrence });
    return targets;
}

std::array<std::bitset<128>, 16> MidiMonitor::NotesHeld(const SendTarget& on) const
{
    std::array<std::bitset<128>, 16> held {};
    for (const bool output : { true, false }) {
        const std::optional<uint32_t> device = store_->Rows().IndexOf({ on.name, on.occurrence, output });
        const LiveState::Device* known = device ? Live().Find(*device) : nullptr;
        if (!known)
            continue;
        for (size_t channel = 0; channel < held.size(); ++channel)
            for (int note = 0; note < 128; ++note)
                if (known->channels[channel].HeldVelocity(note) > 0)
                    held[channel].set(static_cast<size_t>(note));
    }
    return held;
}
