#include "commands/ReadableColours.h"

#include "display/DataListView.h"
#include "prefs/Options.h"

void ReadableColours::Apply()
{
    list_.SetReadableColours(options_.ReadableColours());
}

bool ReadableColours::IsOn() const
{
    return options_.ReadableColours();
}

void ReadableColours::Set(bool on)
{
    options_.SetReadableColours(on);
    Apply();
}
