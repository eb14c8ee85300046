#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <functional>

#include "capture/InputDeviceSet.h"
#include "capture/MidiLogLine.h"
#include "capture/SysExPacing.h"
#include "capture/TickRequest.h"
#include "core/PlatformFlavour.h"
#include "core/Timer.h"

class CaptureStore;

// The display tick: it drains what the MIDI thread queued for every device,
// in the order the devices are read (what the program sent first: a
// request comes before its answer), decodes each read into messages for the
// capture, and publishes the rows. It runs while there is something to show:
// the MIDI thread starts it when it queues something (TickRequest), and a
// tick that finds nothing stops it, so the program does not wake while no
// device plays. It never sleeps and never touches the device scan's timer:
// whatever is queued is read and the tick returns to the event loop (a
// rebuild, on the same thread, never falls in the middle of reading a stream).
class InputIngestion : public QObject {
    Q_OBJECT
public:
    // `sent`: the outputs, each with what the program wrote to it.
    InputIngestion(InputDeviceSet& devices, InputDeviceSet& sent, CaptureStore& store, PlatformFlavour flavour, QObject* parent = nullptr);

    // "Timer1_Display_MIDI_Input_Data": every 20 ms while input arrives.
    Timer& DisplayTimer() { return *displayTimer_; }
    // The SysEx repaint counters, and the flavour they pace for.
    SysExPacing& Pacing() { return pacing_; }
    // How the MIDI thread asks for a tick: set it to call Asked() on this thread.
    TickRequest& Request() { return request_; }

    // Drains what the MIDI thread queued for every device; after a tick that
    // found nothing to read, the display tick's timer stops.
    void DisplayTick();
    // The MIDI thread queued something: a tick now after a quiet spell, or
    // every 20 ms from now until one finds nothing.
    void Asked();
    // Shows everything the queues of the device set hold, before a rebuild drops them.
    void ShowQueued();
    // The device set is being rebuilt or given back: no tick until Open.
    void Close();
    // The device set is open: what its streams queued before now is shown by the
    // first tick, what they queue later starts it.
    void Open();

signals:
    // The rows appended so far are published; the list should show `row`.
    void ScrollTo(int row);
    // Under Windows, a long SysEx asks the window to repaint while the tick runs.
    void RepaintNow();

private:
    // Reads what one device queued, up to the end of a SysEx; false when it had nothing.
    bool ReadDevice(InputDevice& device);
    // Reads what the program wrote to one output.
    bool ReadSent(InputDevice& output);
    bool AnyQueued() const { return devices_.AnyQueued() || sent_.AnyQueued(); }
    void PaceSysExEvent();
    // Publishes the rows appended so far and scrolls to the last shown one that asks to be.
    void PublishRows();

    InputDeviceSet& devices_;
    InputDeviceSet& sent_;
    CaptureStore& store_;
    const PlatformFlavour flavour_;
    SysExPacing pacing_;
    Timer* displayTimer_ = nullptr;
    TickRequest request_;
    MidiLogLine logLine_;
    QElapsedTimer sinceInputRead_; // since the last tick that read something
    bool open_ = false; // a rebuild opened the devices; not given back since
};
