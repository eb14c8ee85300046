#include "commands/SettingsCommands.h"

#include <QAction>

#include "commands/SpaceBarCommands.h"
#include "core/DebugLog.h"
#include "prefs/Preferences.h"

namespace {

// Flips the item's checkmark and returns the new state.
bool FlipCheckmark(QAction& item)
{
    const bool on = !item.isChecked();
    item.setChecked(on);
    return on;
}

} // namespace

void SettingsCommands::ToggleSpaceClear(QAction& item)
{
    DebugLog(QStringLiteral("Space Clear meuitem pressed"));
    spaceBar_.SetClearEnabled(FlipCheckmark(item));
    store_.SetValue(Preferences::Key::kSpaceClear, spaceBar_.ClearEnabled());
}

void SettingsCommands::ToggleSpaceLongpressExit(QAction& item)
{
    DebugLog(QStringLiteral("Space Longpress Exit meuitem pressed"));
    spaceBar_.SetLongPressExitEnabled(FlipCheckmark(item));
    store_.SetValue(Preferences::Key::kSpaceLongpressExit, spaceBar_.LongPressExitEnabled());
}

void SettingsCommands::ToggleReleaseDevices(QAction& item)
{
    DebugLog(QStringLiteral("Release_Devices meuitem pressed"));
    releaseDevicesEnabled_ = FlipCheckmark(item);
    store_.SetValue(Preferences::Key::kReleaseDevices, releaseDevicesEnabled_);
}
