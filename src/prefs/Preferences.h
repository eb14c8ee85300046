#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "core/PlatformFlavour.h"
#include "prefs/SqliteDatabase.h"

// The preferences: where the file lives, its keys, and the forms values are
// stored in. A flag is the text "True" or "False", an integer its plain
// decimal text. Any other text reads as false and as 0.
namespace Preferences {

// The keys in use, as stored in the file.
namespace Key {
inline const QString kSpaceClear = QStringLiteral("Space_Clear_Enable");
inline const QString kSpaceLongpressExit = QStringLiteral("Space_Longpress_Exit_Enable");
inline const QString kReleaseDevices = QStringLiteral("Release_Devices_Enable");
inline const QString kWindowPositionX = QStringLiteral("window_position_x");
inline const QString kWindowPositionY = QStringLiteral("window_position_y");
// The data list's menu: real-time messages that get no row.
inline const QString kHideTimingClock = QStringLiteral("Hide_Timing_Clock");
inline const QString kHideActiveSensing = QStringLiteral("Hide_Active_Sensing");
inline const QString kHideOtherRealTime = QStringLiteral("Hide_Other_Real_Time");
// The data list's menu: colour keys drawn to be read on the list's background.
inline const QString kReadableColours = QStringLiteral("Readable_Colours");
// The data list's menu: every new row scrolled to, a clock's too.
inline const QString kScrollToEveryRow = QStringLiteral("Scroll_To_Every_Row");
// The folder the save dialogs open in: the one last saved to.
inline const QString kLastSaveFolder = QStringLiteral("Last_Save_Folder");
// The data list's filter beyond the Hide options: kinds (a bit each, the
// clock and the other real-time messages kept under their Hide keys),
// channels (bits 0..15, 16 for none), controller numbers ("1,7,64") and
// device names (a JSON array of strings) that are hidden.
inline const QString kFilterHiddenKinds = QStringLiteral("Filter_Hidden_Kinds");
inline const QString kFilterHiddenChannels = QStringLiteral("Filter_Hidden_Channels");
inline const QString kFilterHiddenControllers = QStringLiteral("Filter_Hidden_Controllers");
inline const QString kFilterHiddenDevices = QStringLiteral("Filter_Hidden_Devices");
// The captures kept in the Captures folder: at most so many gigabytes, and
// none older than so many days (0: no limit).
inline const QString kCapturesKeepGigabytes = QStringLiteral("Captures_Keep_Gigabytes");
inline const QString kCapturesKeepDays = QStringLiteral("Captures_Keep_Days");
// Where the Captures window was left and its size.
inline const QString kCapturesWindowX = QStringLiteral("Captures_Window_X");
inline const QString kCapturesWindowY = QStringLiteral("Captures_Window_Y");
inline const QString kCapturesWindowWidth = QStringLiteral("Captures_Window_Width");
inline const QString kCapturesWindowHeight = QStringLiteral("Captures_Window_Height");
// Where the inspector window was left and its size.
inline const QString kInspectorX = QStringLiteral("Inspector_X");
inline const QString kInspectorY = QStringLiteral("Inspector_Y");
inline const QString kInspectorWidth = QStringLiteral("Inspector_Width");
inline const QString kInspectorHeight = QStringLiteral("Inspector_Height");
// Where the last window of an opened file was left, and its size.
inline const QString kFileWindowX = QStringLiteral("File_Window_X");
inline const QString kFileWindowY = QStringLiteral("File_Window_Y");
inline const QString kFileWindowWidth = QStringLiteral("File_Window_Width");
inline const QString kFileWindowHeight = QStringLiteral("File_Window_Height");
// Where the last list window of the live capture was left, and its size.
inline const QString kListWindowX = QStringLiteral("List_Window_X");
inline const QString kListWindowY = QStringLiteral("List_Window_Y");
inline const QString kListWindowWidth = QStringLiteral("List_Window_Width");
inline const QString kListWindowHeight = QStringLiteral("List_Window_Height");
// Sending: the output last sent to (by its label), each output's SysEx
// pacing (JSON: label to [pause ms, bytes a second]), the Send window's place.
inline const QString kSendTo = QStringLiteral("Send_To");
inline const QString kSendPacing = QStringLiteral("Send_Pacing");
inline const QString kSendWindowX = QStringLiteral("Send_Window_X");
inline const QString kSendWindowY = QStringLiteral("Send_Window_Y");
inline const QString kSendWindowWidth = QStringLiteral("Send_Window_Width");
inline const QString kSendWindowHeight = QStringLiteral("Send_Window_Height");
// Where the timeline window was left and its size; how many seconds a note is
// held before it counts as stuck; whether its statistics count only what the
// list shows ("True"/"False").
inline const QString kTimelineX = QStringLiteral("Timeline_X");
inline const QString kTimelineY = QStringLiteral("Timeline_Y");
inline const QString kTimelineWidth = QStringLiteral("Timeline_Width");
inline const QString kTimelineHeight = QStringLiteral("Timeline_Height");
inline const QString kTimelineStuckSeconds = QStringLiteral("Timeline_Stuck_Seconds");
inline const QString kTimelineCountShownOnly = QStringLiteral("Timeline_Count_Shown_Only");
} // namespace Key

inline const QString kFolderName = QStringLiteral("com.orvelle.kestrapod");
inline const QString kFileName = QStringLiteral("Preferences.db");

// Where the file lives: the application-data folder's com.orvelle.kestrapod
// folder (Mac), or Libs under the working directory (Windows).
QString FolderFor(PlatformFlavour flavour);

// A value as the flag or integer it stands for.
bool ToBool(const QVariant& value);
int64_t ToInt64(const QVariant& value);
// The text a value is stored as.
QString StoredText(const QVariant& value);

} // namespace Preferences

// The preferences store: a cache that answers every read and a one-table
// SQLite file ("Preferences.db", table Pref) that receives every write. It
// never reports a failure to anybody: a file that cannot be used leaves the
// program with its defaults, and such a file is never changed or repaired.
class PreferencesStore {
public:
    // Finds or creates the folder and the file and loads the file into the
    // cache. Returns true when it created the file in this run.
    bool Open(PlatformFlavour flavour);
    // Whether a file is in use (false when none could be).
    bool IsOpen() const { return db_ != nullptr; }
    void Close() { db_.reset(); }

    // The cached value of a key; an invalid QVariant when the key is unknown.
    QVariant Value(const QString& key) const { return cache_.value(key); }
    // Stores the value in the file, then in the cache if the file took it.
    // While no file is open, the value goes to the cache only and lives for this run;
    // but a file that is there and cannot be read is never written, as a write that fails.
    void SetValue(const QString& key, const QVariant& value);

private:
    // Loads every row of Pref into the cache; a file whose table cannot be
    // read whole (damaged, no database, without the table), or that SQLite's
    // check finds damaged though its table reads, is refused.
    void ReadTable();

    QHash<QString, QVariant> cache_;
    std::unique_ptr<SqliteDatabase> db_;
    bool refused_ = false; // the file there could not be read: it is neither used nor changed
};
