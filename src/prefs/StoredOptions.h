#pragma once

#include <QString>
#include <cstdint>

#include "core/PlatformFlavour.h"

class PreferencesStore;

// What the main window restores when it opens (the options and where it was
// left) and what it stores when it is moved, read from and written to the
// preferences store.
namespace StoredOptions {

// Opens the preferences store; true when it created the file in this run.
bool Open(PreferencesStore& store, PlatformFlavour flavour);
// A stored option (false when missing), logged as "<key>: True" or "<key>: False".
bool Restore(const PreferencesStore& store, const QString& key);
// The device-release option, read under Windows only: on, and stored, when
// the file is new in this run; otherwise as stored. Logged as Restore logs.
bool RestoreReleaseDevices(PreferencesStore& store, bool fileIsNew);

// Where the window was left: its top-left corner, 0 where nothing was stored.
struct Position {
    int64_t x = 0;
    int64_t y = 0;
};
Position StoredPosition(const PreferencesStore& store);
void StorePosition(PreferencesStore& store, int x, int y);

} // namespace StoredOptions
