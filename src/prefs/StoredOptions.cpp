#include "prefs/StoredOptions.h"

#include "core/DebugLog.h"
#include "prefs/Preferences.h"

namespace StoredOptions {

namespace {

void LogOption(const QString& key, bool on)
{
    DebugLog(key + QStringLiteral(": ") + LogBool(on));
}

} // namespace

bool Open(PlatformFlavour flavour)
{
    return Preferences::Init_Database(flavour);
}

bool Restore(const QString& key)
{
    const bool on = Preferences::ToBool(Preferences::Value(key));
    LogOption(key, on);
    return on;
}

bool RestoreReleaseDevices(bool fileIsNew)
{
    const QString& key = Preferences::Key::Release_Devices_Enable;
    if (!fileIsNew)
        return Restore(key);
    Preferences::Value(key, true);
    LogOption(key, true);
    return true;
}

Position StoredPosition()
{
    return { Preferences::ToInt64(Preferences::Value(Preferences::Key::window_position_x)),
        Preferences::ToInt64(Preferences::Value(Preferences::Key::window_position_y)) };
}

void StorePosition(int x, int y)
{
    Preferences::Value(Preferences::Key::window_position_x, static_cast<qlonglong>(x));
    Preferences::Value(Preferences::Key::window_position_y, static_cast<qlonglong>(y));
}

} // namespace StoredOptions
