#include "commands/HideOptions.h"

#include "display/MidiMonitor.h"
#include "prefs/Preferences.h"

namespace {

const QString& KeyOf(HideOptions::Kind kind)
{
    switch (kind) {
    case HideOptions::Kind::TimingClock: return Preferences::Key::kHideTimingClock;
    case HideOptions::Kind::ActiveSensing: return Preferences::Key::kHideActiveSensing;
    case HideOptions::Kind::OtherRealTime: break;
    }
    return Preferences::Key::kHideOtherRealTime;
}

bool& FlagOf(RowFilter& filter, HideOptions::Kind kind)
{
    switch (kind) {
    case HideOptions::Kind::TimingClock: return filter.hideClock;
    case HideOptions::Kind::ActiveSensing: return filter.hideActiveSensing;
    case HideOptions::Kind::OtherRealTime: break;
    }
    return filter.hideOtherRealTime;
}

} // namespace

void HideOptions::Restore()
{
    RowFilter filter; // a first run's options
    for (Kind kind : { Kind::TimingClock, Kind::ActiveSensing, Kind::OtherRealTime }) {
        const QVariant stored = store_.Value(KeyOf(kind));
        if (stored.isValid())
            FlagOf(filter, kind) = Preferences::ToBool(stored);
    }
    monitor_.SetFilter(filter);
}

bool HideOptions::IsHidden(Kind kind) const
{
    RowFilter filter = monitor_.Filter();
    return FlagOf(filter, kind);
}

void HideOptions::SetHidden(Kind kind, bool hidden)
{
    RowFilter filter = monitor_.Filter();
    FlagOf(filter, kind) = hidden;
    monitor_.SetFilter(filter);
    store_.SetValue(KeyOf(kind), hidden);
}
