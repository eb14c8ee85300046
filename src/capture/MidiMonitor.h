#pragma once

#include <QObject>
#include <QStringList>
#include <array>
#include <bitset>
#include <memory>

#include "capture/Capture.h"
#include "capture/CaptureStore.h"
#include "capture/DeviceLifecycle.h"
#include "capture/InputDeviceSet.h"
#include "capture/InputIngestion.h"
#include "capture/SendTarget.h"
#include "core/PlatformFlavour.h"
#include "core/Timer.h"
#include "midi/PortMidiThread.h"
#include "midi/SystemInputCount.h"

// Watches every MIDI input device and captures what it sends. It owns the
// thread that makes every PortMidi call, the current device set (each
// device's queue and decoder), the capture (messages, rows, live state), the
// display tick that takes the queued input into the capture
// (InputIngestion) and the device scan that keeps the device set
// (DeviceLifecycle). It needs no window: what a window shows of it goes out
// as signals.
class MidiMonitor : public QObject, public Capture {
    Q_OBJECT
public:
    // Under Windows the device scan rebuilds when `countInputDevices` changes.
    explicit MidiMonitor(PlatformFlavour flavour, PortMidiThread::Polling polling = PortMidiThread::Polling::OwnThread,
        InputDeviceCounter countInputDevices = SystemInputDeviceCount, QObject* parent = nullptr);
    ~MidiMonitor() override;

    // The display tick's timer ("Timer1_Display_MIDI_Input_Data") and the
    // device scan's ("Timer2_Check_New_Devices").
    Timer& DisplayTimer() { return ingestion_->DisplayTimer(); }
    Timer& ScanTimer() { return lifecycle_->ScanTimer(); }
    // Every PortMidi call goes through it.
    PortMidiThread& Midi() { return *midi_; }
    CapturedRows& Rows() override { return store_->Rows(); }
    // What the data list shows of them.
    RowView& View() override { return store_->View(); }
    // Where the decoders' messages go.
    MessageStage& Stage() { return store_->Stage(); }
    // What each device has told the program so far: timing and channel
    // state, kept for every message read, shown or not, until Clear.
    const LiveState& Live() const override { return store_->Live(); }
    const TimelineSummary& Summary() const override { return store_->Summary(); }
    // The program's clock, in the milliseconds rows are timed in.
    static int32_t Now();
    int32_t TimeNow() const override { return Now(); }
    // When the capture began: the program's start, or the last Clear.
    std::optional<CaptureClock> Started() const override { return started_; }
    // The SysEx repaint counters, and the flavour they pace for.
    SysExPacing& Pacing() { return ingestion_->Pacing(); }

    // The input devices of the last device scan, in the order they are read.
    const InputDeviceSet& Devices() const { return devices_; }
    // The output devices of the last device scan.
    const std::vector<OutputDevice>& Outputs() const { return lifecycle_->Outputs(); }

    // Sending. The outputs there are to send to, in the order the system lists them.
    std::vector<SendTarget> SendTargets() const;
    // Sends whole messages to `to` (see PortMidiThread::Send); what goes out
    // is captured as sent. Nothing is ever sent but what a person asks for.
    std::shared_ptr<const OutputSend> Send(const SendTarget& to, std::vector<TimedMessage> messages, OutputPacing pacing)
    {
        return midi_->Send(to.name, to.occurrence, std::move(messages), pacing);
    }
    void CancelSend(const std::shared_ptr<const OutputSend>& send) { midi_->Cancel(send); }
    // The notes known to be held on an output, by channel: those the program
    // sent it and those its input of the same name sent, not ended since.
    std::array<std::bitset<128>, 16> NotesHeld(const SendTarget& on) const;

    void SetupChanged() { lifecycle_->SetupChanged(); }
    bool RebuildPending() const { return lifecycle_->RebuildPending(); }
    int64_t LastWindowsDevice() const { return lifecycle_->LastWindowsDevice(); }

    // Whether active sensing is read at all: PortMidi's own filter keeps it
    // out unless asked (every other message is read and captured).
    bool ActiveSensingRead() const override { return activeSensingRead_; }
    void SetActiveSensingRead(bool read);
    // Active sensing hidden is active sensing not read; the rest is the view's.
    void ApplyFilter(const ViewFilter& filter, bool hideActiveSensing) override;

    void DisplayTick() { ingestion_->DisplayTick(); }
    void Scan() { lifecycle_->Scan(); }
    void Rescan() { lifecycle_->Rescan(); }
    // Empties the capture: a new one begins.
    void Clear();
    // "Pause Capture": while paused, the messages that arrive are not kept.
    void SetPaused(bool paused) { store_->Stage().Pause(paused); }
    bool Paused() { return store_->Stage().Paused(); }
    // Where the capture is written as it arrives; none: not written.
    void Record(MessageSink* file) { store_->Record(file); }
    void Release() { lifecycle_->Release(); }
    void Reacquire() { lifecycle_->Reacquire(); }

signals:
    // A rebuild's device list, as shown: each input's name, with " (Not Available)" where it did not open.
    void DeviceListChanged(const QStringList& shown);
    // The rows appended so far are published; the list should show `row`.
    void ScrollTo(int row);
    // Under Windows, a long SysEx asks the window to repaint while the tick runs.
    void RepaintNow();

private:
    CaptureStore* store_ = nullptr;
    InputDeviceSet devices_;
    InputDeviceSet sent_; // the outputs, with what the program wrote to each
    InputIngestion* ingestion_ = nullptr;    // before midi_: the MIDI thread asks it for ticks until it ends
    std::unique_ptr<PortMidiThread> midi_;
    DeviceLifecycle* lifecycle_ = nullptr;
    bool activeSensingRead_ = false;
    CaptureClock started_;
};
