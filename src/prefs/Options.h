#pragma once

#include <array>
#include <QJsonObject>
#include <QRect>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <cstdint>

#include "core/PlatformFlavour.h"

class PreferencesStore;

// Every option the user chooses, and where the window was left, as this run
// has them: loaded from the preferences store when the window opens and
// stored there as soon as one changes, each under its own key and in the
// store's forms. It is the one owner of these values; the commands read and
// set them here.
//
// The Settings menu's options restore with a log line each ("Space_Clear_Enable:
// True"); the data list menu's options restore silently, and a missing key
// gives the option as a first run has it.
class Options {
public:
    explicit Options(PreferencesStore& store)
        : store_(store)
    {
    }

    // Opens the store; true when it created the file in this run.
    bool Open(PlatformFlavour flavour);

    // Restoring, in the order the window's opening runs it.
    void RestoreSpaceBarOptions();
    void RestoreListMenuOptions();
    // Under "windows" only: on, and stored, when the file is new in this run;
    // otherwise as stored.
    void RestoreReleaseDevices(bool fileIsNew);

    // "Space Clear": the space bar empties the data list.
    bool SpaceClear() const { return spaceClear_; }
    void SetSpaceClear(bool on);
    // "Space Longpress Exit": holding the space bar for a second quits.
    bool SpaceLongpressExit() const { return spaceLongpressExit_; }
    void SetSpaceLongpressExit(bool on);
    // "Release MIDI Devices When Not Active ": under "windows", the devices
    // are given back while another application is active. On until restored.
    bool ReleaseDevices() const { return releaseDevices_; }
    void SetReleaseDevices(bool on);

    // The real-time messages the data list's menu hides.
    enum class RealTime { TimingClock, ActiveSensing, OtherRealTime };
    bool Hidden(RealTime kind) const { return hidden_[static_cast<size_t>(kind)]; }
    void SetHidden(RealTime kind, bool hidden);

    // The rest of the data list's filter, in its stored forms (see the keys).
    struct StoredFilter {
        uint32_t hiddenKinds = 0;
        uint32_t hiddenChannels = 0;
        QList<int> hiddenControllers;
        QStringList hiddenDevices;
        bool operator==(const StoredFilter&) const = default;
    };
    const StoredFilter& Filter() const { return filter_; }
    void SetFilter(const StoredFilter& filter);

    // "Readable Colours": the colour keys drawn to be read on the list's background.
    bool ReadableColours() const { return readableColours_; }
    void SetReadableColours(bool on);
    // "Scroll to Every Row": the list scrolls to system real-time rows too.
    bool ScrollToEveryRow() const { return scrollToEveryRow_; }
    void SetScrollToEveryRow(bool on);

    // The folder the last save went to (empty before the first).
    QString LastSaveFolder() const;
    void SetLastSaveFolder(const QString& folder);

    // Where the window was left: its top-left corner, 0 where nothing was stored.
    struct Position {
        int64_t x = 0;
        int64_t y = 0;
    };
    Position StoredPosition() const;
    void StorePosition(int x, int y);

    // How many captures the Captures folder keeps: at most so many gigabytes
    // (2 unless chosen), and none older than so many days (0: no limit; so is
    // a stored number that is negative or more than an int holds).
    int CapturesKeepGigabytes() const;
    void SetCapturesKeepGigabytes(int gigabytes);
    int CapturesKeepDays() const;
    void SetCapturesKeepDays(int days);
    static constexpr int kDefaultKeepGigabytes = 2;

    // Where the inspector was left and its size; none before it was first placed.
    std::optional<QRect> InspectorGeometry() const;
    void StoreInspectorGeometry(const QRect& frame);
    // The same for the window of an opened file, a list window of the live capture, and the Captures window.
    std::optional<QRect> FileWindowGeometry() const;
    void StoreFileWindowGeometry(const QRect& frame);
    std::optional<QRect> ListWindowGeometry() const;
    void StoreListWindowGeometry(const QRect& frame);
    std::optional<QRect> CapturesWindowGeometry() const;
    void StoreCapturesWindowGeometry(const QRect& frame);
    std::optional<QRect> TimelineGeometry() const;
    void StoreTimelineGeometry(const QRect& frame);

    // The timeline: how long a note is held before it counts as stuck (10 s
    // unless chosen; 1 s to an hour), and whether its statistics count only
    // what the list shows (off: everything captured).
    int TimelineStuckSeconds() const;
    void SetTimelineStuckSeconds(int seconds);
    static constexpr int kDefaultStuckSeconds = 10;
    bool TimelineCountsShownOnly() const;
    void SetTimelineCountsShownOnly(bool on);

    // Sending: the output last sent to, by its label ("Synth 2"); empty before the first send.
    QString SendTo() const;
    void SetSendTo(const QString& output);
    // How SysEx is paced for an output, by its label; none before it was set.
    struct Pacing {
        int pauseMs = 0;
        int bytesPerSecond = 0;
        bool operator==(const Pacing&) const = default;
    };
    std::optional<Pacing> SendPacing(const QString& output) const;
    void SetSendPacing(const QString& output, const Pacing& pacing);
    std::optional<QRect> SendWindowGeometry() const;
    void StoreSendWindowGeometry(const QRect& frame);

private:
    // A window's place and size under four keys: x, y, width, height.
    std::optional<QRect> StoredGeometry(const std::array<QString, 4>& keys) const;
    void StoreGeometry(const std::array<QString, 4>& keys, const QRect& frame);
    QJsonObject StoredSendPacing() const;

    PreferencesStore& store_;
    bool spaceClear_ = false;
    bool spaceLongpressExit_ = false;
    bool releaseDevices_ = true;
    // By RealTime: clock shown, active sensing hidden (as PortMidi does by
    // itself), the other real-time messages shown.
    std::array<bool, 3> hidden_ { false, true, false };
    bool readableColours_ = false; // the list's own colour keys, as they always were
    bool scrollToEveryRow_ = false; // the designed rule: a clock's rows are not scrolled to
    StoredFilter filter_;
};
