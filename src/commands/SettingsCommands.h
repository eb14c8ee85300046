#pragma once

class Options;
class QAction;

// The Settings menu's three options. Choosing an item logs its press and
// sets its option from the item's new checkmark; the option is stored at once.
class SettingsCommands {
public:
    explicit SettingsCommands(Options& options)
        : options_(options)
    {
    }

    // Connects the items to their options ("Release MIDI Devices When Not
    // Active " is none under "mac").
    void Bind(QAction& spaceClear, QAction& spaceLongpressExit, QAction* releaseDevices);
    // Shows each option in its item's checkmark (after the options were restored).
    void ShowOptions();

    // "Space Clear", "Space Longpress Exit", "Release MIDI Devices When Not Active ".
    void SetSpaceClear(bool on);
    void SetSpaceLongpressExit(bool on);
    void SetReleaseDevices(bool on);

private:
    Options& options_;
    QAction* spaceClear_ = nullptr;
    QAction* spaceLongpressExit_ = nullptr;
    QAction* releaseDevices_ = nullptr;
};
