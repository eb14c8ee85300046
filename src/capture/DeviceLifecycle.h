#pragma once

#include <QObject>
#include <QStringList>
#include <vector>

#include "core/PlatformFlavour.h"
#include "core/Timer.h"
#include "midi/PortMidiThread.h"
#include "midi/SystemInputCount.h"

class InputDeviceSet;
class InputIngestion;

// The device set's life: the device scan (every second: rebuild the device
// set when the devices changed), the rebuild itself (every stream closed,
// PortMidi enumerated afresh, one stream opened per input, the outputs
// listed), and giving the devices back to the system and taking them again.
class DeviceLifecycle : public QObject {
    Q_OBJECT
public:
    // Under Windows the device scan rebuilds when `countInputDevices` changes.
    // `sent` gets the outputs, each with the queue of what the program wrote to it.
    DeviceLifecycle(PlatformFlavour flavour, PortMidiThread& midi, InputDeviceSet& devices, InputDeviceSet& sent,
        InputIngestion& ingestion, InputDeviceCounter countInputDevices, QObject* parent = nullptr);

    // "Timer2_Check_New_Devices".
    Timer& ScanTimer() { return *scanTimer_; }
    // Rebuilds the device set when the devices changed.
    void Scan();
    // Rebuilds the device set now, as a set-up change does ("Rescan Devices").
    void Rescan();
    // Gives every device back to the system (the display and the scan stop),
    // and takes them again at the next scan after Reacquire().
    void Release();
    void Reacquire();

    // Under Mac: the device set is rebuilt at the next scan. The platform's
    // set-up watcher calls it; a new monitor starts with it set.
    void SetupChanged() { rebuildPending_ = true; }
    bool RebuildPending() const { return rebuildPending_; }
    // Under Windows: the highest input device index at the last rebuild; a
    // new monitor starts with one that matches no count.
    int64_t LastWindowsDevice() const { return lastWindowsDevice_; }
    // The output devices of the last rebuild, in device order.
    const std::vector<OutputDevice>& Outputs() const { return outputs_; }

signals:
    // A rebuild's device list, as shown: each input's name, with " (Not Available)" where it did not open.
    void DeviceListChanged(const QStringList& shown);

private:
    void RebuildDeviceSet();

    const PlatformFlavour flavour_;
    PortMidiThread& midi_;
    InputDeviceSet& devices_;
    InputDeviceSet& sent_;
    InputIngestion& ingestion_;
    InputDeviceCounter countInputDevices_;
    Timer* scanTimer_ = nullptr;
    std::vector<OutputDevice> outputs_;
    bool rebuildPending_ = true;      // the first scan rebuilds under Mac
    int64_t lastWindowsDevice_ = -2; // matches no count: the first scan rebuilds under Windows
};
