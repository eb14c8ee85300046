#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "core/PlatformFlavour.h"
#include "core/Timer.h"
#include "display/RowFilter.h"
#include "display/StreamDecoder.h"
#include "display/SysExPacing.h"
#include "midi/MidiInputThread.h"
#include "midi/PortMidiEvent.h"
#include "midi/QueuedInputStream.h"
#include "midi/SystemInputCount.h"

class DataListModel;
struct DataRow;

// Watches every MIDI input device and turns what it sends into rows of the
// data list. It owns the input thread and the streams of the current device
// set, each stream's decoder (its SysEx state), the data list's rows, and the two timers
// that drive it: the display tick (every 20 ms: drain the queues into rows)
// and the device scan (every second: rebuild the device set when the devices
// changed). It needs no window: what a window shows of it goes out as signals.
class MidiMonitor : public QObject {
    Q_OBJECT
public:
    // Under Windows the device scan rebuilds when `countInputDevices` changes.
    explicit MidiMonitor(PlatformFlavour flavour, MidiInputThread::Polling polling = MidiInputThread::Polling::OwnThread,
        InputDeviceCounter countInputDevices = SystemInputDeviceCount, QObject* parent = nullptr);
    ~MidiMonitor() override;

    // The display tick's timer ("Timer1_Display_MIDI_Input_Data") and the
    // device scan's ("Timer2_Check_New_Devices").
    Timer& DisplayTimer() { return *displayTimer_; }
    Timer& ScanTimer() { return *scanTimer_; }
    // Every PortMidi call goes through it.
    MidiInputThread& Input() { return *input_; }
    DataListModel& Rows() { return *rows_; }
    // The SysEx repaint counters, and the flavour they pace for.
    SysExPacing& Pacing() { return pacing_; }

    // The input streams of the last device scan and their devices' names, index by index.
    const std::vector<QueuedInputStream>& Streams() const { return streams_; }
    const QStringList& DeviceNames() const { return deviceNames_; }
    // Whether stream k is inside a SysEx (kept across ticks, per stream).
    bool InSysEx(size_t k) const { return k < decoders_.size() && decoders_[k] && decoders_[k]->InSysEx(); }

    // Under Mac: the device set is rebuilt at the next scan. The platform's
    // set-up watcher calls it; a new monitor starts with it set.
    void SetupChanged() { rebuildPending_ = true; }
    bool RebuildPending() const { return rebuildPending_; }
    // Under Windows: the highest input device index at the last rebuild; a
    // new monitor starts with one that matches no count.
    int64_t LastWindowsDevice() const { return lastWindowsDevice_; }
    void SetLastWindowsDevice(int64_t index) { lastWindowsDevice_ = index; }

    // The real-time messages that get no row. Active sensing is left to
    // PortMidi's own filter, so what it hides is not read at all.
    const RowFilter& Filter() const { return filter_; }
    void SetFilter(const RowFilter& filter);

    // Drains what the input thread queued for every stream into rows.
    void DisplayTick();
    // Rebuilds the device set when the devices changed.
    void Scan();
    // Empties the data list.
    void Clear();
    // Gives every device back to the system (the display and the scan stop),
    // and takes them again at the next scan after Reacquire().
    void Release();
    void Reacquire();

signals:
    // A rebuild's device list, as shown: each input's name, with " (Not Available)" where it did not open.
    void DeviceListChanged(const QStringList& shown);
    // The rows appended so far are published; the list should show `row`.
    void ScrollTo(int row);
    // Under Windows, a long SysEx asks the window to repaint while the tick runs.
    void RepaintNow();

private:
    void RebuildDeviceSet();
    // Shows what the streams of the current device set still hold.
    void ShowQueuedInput();
    // A new device set: every SysEx in progress ends, names are interned afresh.
    void ForgetStreamStates() { decoders_.clear(); }

    // Stream k's decoder, made with its first event (which interns its device's name).
    StreamDecoder& DecoderOf(size_t k);
    void AppendRow(const DataRow& row);
    void PaceSysExEvent();
    void ShowOverflow(size_t k);
    // Tells the view about the rows appended so far and scrolls as they asked.
    void PublishRows();

    std::unique_ptr<MidiInputThread> input_;
    InputDeviceCounter countInputDevices_;
    std::vector<QueuedInputStream> streams_;
    QStringList deviceNames_;
    std::vector<std::optional<StreamDecoder>> decoders_;
    DataListModel* rows_ = nullptr;
    Timer* displayTimer_ = nullptr;
    Timer* scanTimer_ = nullptr;
    const PlatformFlavour flavour_;
    SysExPacing pacing_;
    RowFilter filter_;
    PortMidiEvent event_; // the tick's event, replaced by each read
    int pendingScrollRow_ = -1;
    bool rebuildPending_ = true;      // the first scan rebuilds under Mac
    int64_t lastWindowsDevice_ = -2; // matches no count: the first scan rebuilds under Windows
};
