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
