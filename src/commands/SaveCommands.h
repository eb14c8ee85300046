#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <optional>

#include "capture/CaptureClock.h"
#include "capture/SysExDump.h"

class RowView;
class Options;
class QWidget;

// Where a file dialog opens: `lastUsed` while it is a folder, else the
// user's documents folder, else the home folder.
QString StartingFolder(const QString& lastUsed);

// What the data list's rows can become outside the program: a text file of
// every row, a .syx file of one SysEx message, the clipboard.
class SaveCommands {
public:
    // What the save dialog is asked: its caption, the suggested path (in the
    // folder last used), the name filters, and a note to show in the dialog
    // itself (empty for none).
    struct SaveRequest {
        QString caption;
        QString suggestedPath;
        QString filters;
        QString note;
    };
    // What it answers: the chosen path (empty when the user cancelled) and filter.
    struct SaveAnswer {
        QString path;
        QString filter;
    };
    // Asks where to save. Tests answer in its place.
    using ChooseFile = std::function<SaveAnswer(QWidget*, const SaveRequest&)>;
    // Tells the user something went wrong: (parent, title, text).
    using Report = std::function<void(QWidget*, const QString&, const QString&)>;

    // `options` keeps the folder last saved to between runs (none: for this run only).
    SaveCommands(const RowView& rows, Options* options = nullptr, ChooseFile choose = {}, Report report = {});

    // When the capture began, where it is known: lets saved rows begin with their time of day.
    void SetStarted(std::function<std::optional<CaptureClock>()> started) { started_ = std::move(started); }

    // "Save Rows As…": every row, as shown, to a UTF-8 file; tab-separated, or
    // comma-separated for a name ending in ".csv". A progress dialog that can
    // cancel shows when it takes longer than half a second. Two more file
    // types begin each line with its time of day, where the start is known.
    void SaveRowsAs(QWidget* parent);
    // The same to a chosen path. The file is written beside the path and
    // renamed onto it when whole, so a failed or cancelled save leaves any
    // file of that name as it was. Returns what went wrong, empty on success.
    QString SaveRowsTo(const QString& path, QWidget* progressParent = nullptr, bool timeOfDay = false);

    // "Save as MIDI File…": every row, as shown, as a Standard MIDI File
    // (see WriteMidiFile); what a MIDI file cannot hold is said in the dialog.
    // Written whole or not at all, with progress, as Save Rows As… is.
    void SaveMidiFileAs(QWidget* parent);
    QString SaveMidiFileTo(const QString& path, QWidget* progressParent = nullptr);
    // "Save SysEx As…": the SysEx message row `row` belongs to, F0 to F7 as
    // received, as a .syx file. An incomplete one is saved as received, and
    // the dialog's caption says so. Nothing happens on a row of no SysEx.
    void SaveSysExAs(QWidget* parent, int row);
    QString SaveSysExTo(const QString& path, int row);
    // Whether row `row` is part of a SysEx message.
    bool IsSysExRow(int row) const;

    // "Save Capture As…": a copy of the capture's file (`captureFile` says
    // which, once it is written up to now; empty where there is none), whole
    // and ended, as a capture file that opens again as it is now.
    void SaveCaptureAs(QWidget* parent, const std::function<QString()>& captureFile);
    QString SaveCaptureTo(const QString& path, const QString& captureFile);

    // "Save Picture…" (the timeline's): `picture(svg)` as a PNG file, or an
    // SVG file where that type is chosen or the name ends in ".svg", written whole.
    void SavePictureAs(QWidget* parent, const std::function<QByteArray(bool svg)>& picture);
    QString SavePictureTo(const QString& path, const QByteArray& bytes);

    // "Copy All Rows": every row as tab-separated text, a line each.
    void CopyAllRows() const;
    // Whether there is a row to save or copy.
    bool HasRows() const;

    // Where the save dialog opens: the folder last saved to, or at first the
    // user's documents folder.
    QString SaveFolder() const;

    static const QString kSaveRowsCaption;
    static const QString kSaveMidiFileCaption;
    static const QString kSaveSysExCaption;
    static const QString kSaveCaptureCaption;
    static const QString kSavePictureCaption;
    static const QString kTextWithTimeOfDay;
    static const QString kCsvWithTimeOfDay;
    static const QString kIncompleteSysExCaption;
    static const QString kIncompleteSysExNote;

private:
    // Writes `count` rows with `write` as SaveFileWhole does, showing a
    // progress dialog that can cancel once it has taken half a second.
    QString SaveWithProgress(const QString& path, const QString& label, int count, QWidget* progressParent,
        const std::function<bool(QIODevice&, const std::function<bool(int)>&)>& write);
    // The SysEx that shown row `row` is part of.
    std::optional<SysExDump> SysExAt(int row) const;
    // Asks for a path, adds the chosen filter's extension where the name has
    // none, and remembers its folder; empty when cancelled.
    // `chosenFilter`, where given, hears the file type chosen.
    QString AskPath(QWidget* parent, SaveRequest request, const QString& what, const QString& extension, QString* chosenFilter = nullptr);

    const RowView& rows_; // what the list shows
    Options* options_;
    QString lastFolder_; // this run's, where no options keep it
    ChooseFile choose_;
    Report report_;
    std::function<std::optional<CaptureClock>()> started_;
};
