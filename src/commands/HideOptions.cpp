#include "commands/HideOptions.h"

#include "capture/MidiMonitor.h"

void HideOptions::Apply()
{
    RowFilter filter;
    filter.hideClock = options_.Hidden(Kind::TimingClock);
    filter.hideActiveSensing = options_.Hidden(Kind::ActiveSensing);
    filter.hideOtherRealTime = options_.Hidden(Kind::OtherRealTime);
    monitor_.SetFilter(filter);
}

void HideOptions::SetHidden(Kind kind, bool hidden)
{
    options_.SetHidden(kind, hidden);
    Apply();
}
