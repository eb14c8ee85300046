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

bool Open(PreferencesStore& store, PlatformFlavour flavour)
{
    return store.Open(flavour);
}

bool Restore(const PreferencesStore& store, const QString& key)
{
    const bool on = Preferences::ToBool(store.Value(key));
    LogOption(key, on);
    return on;
}

bool RestoreReleaseDevices(PreferencesStore& store, bool fileIsNew)
{
    const QString& key = Preferences::Key::kReleaseDevices;
    if (!fileIsNew)
        return Restore(store, key);
    store.SetValue(key, true);
    LogOption(key, true);
    return true;
}

Position StoredPosition(const PreferencesStore& store)
{
    return { Preferences::ToInt64(store.Value(Preferences::Key::kWindowPositionX)),
        Preferences::ToInt64(store.Value(Preferences::Key::kWindowPositionY)) };
}

void StorePosition(PreferencesStore& store, int x, int y)
{
    store.SetValue(Preferences::Key::kWindowPositionX, static_cast<qlonglong>(x));
    store.SetValue(Preferences::Key::kWindowPositionY, static_cast<qlonglong>(y));
}

} // namespace StoredOptions
