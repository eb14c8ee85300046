#pragma once

#include <QString>
#include <functional>
#include <memory>

// A client of the system's MIDI service that is told when the MIDI set-up
// changes (a device or port added, removed or changed): the ALSA sequencer's
// announce port on Linux, a CoreMIDI client on macOS. Every change is logged
// and handed to `onChanged` on the UI thread. Where the service is missing,
// Register fails quietly and no change ever comes. One source file per
// platform (SetupWatcher_<platform>.cpp).
class SetupWatcher {
public:
    // The name the program registers under.
    static constexpr auto kClientName = "test";

    // Makes a watcher that hands every change to `onChanged`; the window is given one of these.
    using Factory = std::function<std::unique_ptr<SetupWatcher>(std::function<void()> onChanged)>;
    static std::unique_ptr<SetupWatcher> Make(std::function<void()> onChanged);

    explicit SetupWatcher(std::function<void()> onChanged);
    ~SetupWatcher();
    SetupWatcher(const SetupWatcher&) = delete;
    SetupWatcher& operator=(const SetupWatcher&) = delete;

    // What to tell a person while no device is found and the system's MIDI
    // service is missing, so that devices plugged in later cannot be seen:
    // what is missing and how to load it. Empty where nothing is missing.
    static QString MissingServiceHint();

    // Registers with the MIDI service under the name; false when there is no
    // service to register with.
    bool Register(const QString& name);
    bool IsRegistered() const;

    // The platform's part calls it for every change it notices.
    void SetupChanged();

private:
    struct Platform;
    Platform* platform_ = nullptr;
    std::function<void()> onChanged_;
};
