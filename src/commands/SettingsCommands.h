#pragma once

class PreferencesStore;
class QAction;
class SpaceBarCommands;

// The Settings menu's three options. Each command flips its item's
// checkmark, sets the option where the program reads it, stores the new
// state and logs its press.
class SettingsCommands {
public:
    SettingsCommands(SpaceBarCommands& spaceBar, PreferencesStore& store)
        : spaceBar_(spaceBar)
        , store_(store)
    {
    }

    // Under Windows: give the devices back while the application is inactive.
    bool ReleaseDevicesEnabled() const { return releaseDevicesEnabled_; }
    void SetReleaseDevicesEnabled(bool on) { releaseDevicesEnabled_ = on; }

    // "Space Clear", "Space Longpress Exit", "Release MIDI Devices When Not Active ".
    void ToggleSpaceClear(QAction& item);
    void ToggleSpaceLongpressExit(QAction& item);
    void ToggleReleaseDevices(QAction& item);

private:
    SpaceBarCommands& spaceBar_;
    PreferencesStore& store_;
    bool releaseDevicesEnabled_ = true;
};
