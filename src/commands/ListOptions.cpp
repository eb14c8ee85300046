#include "commands/ListOptions.h"

#include "display/DataListView.h"
#include "prefs/Options.h"

void ListOptions::Apply()
{
    list_.SetReadableColours(options_.ReadableColours());
    list_.SetScrollToEveryRow(options_.ScrollToEveryRow());
}

bool ListOptions::ReadableColours() const
{
    return options_.ReadableColours();
}

void ListOptions::SetReadableColours(bool on)
{
    options_.SetReadableColours(on);
    Apply();
}

bool ListOptions::ScrollToEveryRow() const
{
    return options_.ScrollToEveryRow();
}

void ListOptions::SetScrollToEveryRow(bool on)
{
    options_.SetScrollToEveryRow(on);
    Apply();
}
