#pragma once

#include <QString>
#include <functional>

class CapturedRows;
class QWidget;

// What the data list's rows can become outside the program: a text file of
// every row, a .syx file of one SysEx message, the clipboard.
class SaveCommands {
public:
    // Asks where to save: (parent, caption, suggested name, name filters) -> the
    // chosen path, empty when the user cancelled. Tests answer in its place.
    using ChooseFile = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
    // Tells the user something went wrong: (parent, title, text).
    using Report = std::function<void(QWidget*, const QString&, const QString&)>;

    SaveCommands(const CapturedRows& rows, ChooseFile choose = {}, Report report = {});

    // "Save Rows As…": every row, as shown, to a UTF-8 file; tab-separated, or
    // comma-separated for a name ending in ".csv". A progress dialog that can
    // cancel shows when it takes longer than half a second.
    void SaveRowsAs(QWidget* parent);
    // The same to a chosen path. The file is written beside the path and
    // renamed onto it when whole, so a failed or cancelled save leaves any
    // file of that name as it was. Returns what went wrong, empty on success.
    QString SaveRowsTo(const QString& path, QWidget* progressParent = nullptr);

    // "Save SysEx As…": the SysEx message row `row` belongs to, F0 to F7 as
    // received, as a .syx file. An incomplete one is saved as received, and
    // the dialog's caption says so. Nothing happens on a row of no SysEx.
    void SaveSysExAs(QWidget* parent, int row);
    QString SaveSysExTo(const QString& path, int row);
    // Whether row `row` is part of a SysEx message.
    bool IsSysExRow(int row) const;

    // "Copy All Rows": every row as tab-separated text, a line each.
    void CopyAllRows() const;

    static const QString kSaveRowsCaption;
    static const QString kSaveSysExCaption;
    static const QString kIncompleteSysExCaption;

private:
    const CapturedRows& rows_;
    ChooseFile choose_;
    Report report_;
};
