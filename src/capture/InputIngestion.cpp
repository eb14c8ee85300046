#include "capture/InputIngestion.h"

#include "capture/CaptureStore.h"
#include "capture/MidiLogLine.h"
#include "core/DebugLog.h"

namespace {

constexpr int kDisplayPeriodMs = 20;

} // namespace

InputIngestion::InputIngestion(InputDeviceSet& devices, InputDeviceSet& sent, CaptureStore& store, PlatformFlavour flavour, QObject* parent)
    : QObject(parent)
    , devices_(devices)
    , sent_(sent)
    , store_(store)
    , flavour_(flavour)
    , pacing_ { flavour }
    , request_([this] { QMetaObject::invokeMethod(this, [this] { Asked(); }, Qt::QueuedConnection); })
{
    displayTimer_ = new Timer(Timer::RunMode::Off, kDisplayPeriodMs, this);
    displayTimer_->setObjectName(QStringLiteral("Timer1_Display_MIDI_Input_Data"));
    displayTimer_->SetAction([this] { DisplayTick(); });
}

void InputIngestion::DisplayTick()
{
    request_.Rearm();
    pacing_ = SysExPacing { flavour_ }; // fresh counters each tick
    bool readAny = false;
    for (InputDevice& output : sent_)
        readAny = ReadSent(output) || readAny;
    for (InputDevice& device : devices_)
        readAny = ReadDevice(device) || readAny;
    PublishRows();
    if (readAny)
        sinceInputRead_.start();
    // Whatever is queued from now on starts the tick again.
    if (!readAny && !AnyQueued())
        displayTimer_->setRunMode(Timer::RunMode::Off);
}

void InputIngestion::Asked()
{
    if (!open_ || displayTimer_->runMode() != Timer::RunMode::Off)
        return;
    // Input after a quiet spell shows at once, and a lone message (a clock's
    // tick, a note) needs no other tick: the window wakes once for it. Input
    // that comes on soon after the last that was read (a flood, a fast
    // clock) is gathered by the timer, every 20 ms until a tick finds
    // nothing. Half a period: a 120 BPM clock's 20.8 ms, give or take its
    // jitter, is a quiet spell.
    if (sinceInputRead_.isValid() && sinceInputRead_.elapsed() < displayTimer_->period() / 2) {
        displayTimer_->setRunMode(Timer::RunMode::Repeating);
        return;
    }
    DisplayTick();
    if (AnyQueued())
        displayTimer_->setRunMode(Timer::RunMode::Repeating);
}

bool InputIngestion::ReadDevice(InputDevice& device)
{
    bool readAny = false;
    while (const std::optional<InputEntry> entry = device.NextEntry()) {
        readAny = true;
        StreamDecoder& decoder = device.Decoder(store_);
        if (entry->IsLoss()) {
            // Messages from this device were lost: say so in the list and the
            // log, and end any SysEx the lost data was part of.
            decoder.Lose(entry->loss, entry->timestamp);
            DebugLog(QStringLiteral("Buffer overflow: ") + device.Name());
            continue;
        }
        DebugLog(logLine_.Of(*entry));
        if (decoder.TakesAsSysEx(*entry))
            PaceSysExEvent();
        if (decoder.Decode(*entry).ended)
            return true; // the rest of this device's input waits for the next tick
    }
    return readAny;
}

bool InputIngestion::ReadSent(InputDevice& output)
{
    // What the program sent is captured as it went out; the debug log and the
    // SysEx repaints are for what comes in.
    bool readAny = false;
    while (const std::optional<InputEntry> entry = output.NextEntry()) {
        readAny = true;
        output.Decoder(store_).Decode(*entry);
    }
    return readAny;
}

void InputIngestion::ShowQueued()
{
    // Each tick reads at least one entry of a device that has one.
    while (AnyQueued())
        DisplayTick();
}

void InputIngestion::Close()
{
    displayTimer_->setRunMode(Timer::RunMode::Off);
    open_ = false;
}

void InputIngestion::Open()
{
    open_ = true;
    request_.Rearm();
    if (AnyQueued())
        displayTimer_->setRunMode(Timer::RunMode::Repeating);
}

void InputIngestion::PaceSysExEvent()
{
    const SysExPacing::Repaint repaint = pacing_.Pace();
    if (repaint == SysExPacing::Repaint::None)
        return;
    PublishRows();
    emit RepaintNow();
    DebugLog(repaint == SysExPacing::Repaint::First ? QStringLiteral("1st refresh") : QStringLiteral("2nd+ refresh"));
}

void InputIngestion::PublishRows()
{
    store_.Publish();
    const int target = store_.View().TakeScrollTarget();
    if (target >= 0)
        emit ScrollTo(target);
}
