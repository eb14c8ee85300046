#include "commands/SaveCommands.h"

#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressDialog>

#include "capture/CapturedRows.h"
#include "capture/SysExDump.h"
#include "files/RowsText.h"
#include "files/SaveFile.h"
#include "files/SysExFile.h"

namespace {

constexpr int kProgressAfterMs = 500;

QString AskWithDialog(QWidget* parent, const QString& caption, const QString& suggested, const QString& filters)
{
    return QFileDialog::getSaveFileName(parent, caption, suggested, filters);
}

void WarnWithMessageBox(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text);
}

} // namespace

const QString SaveCommands::kSaveRowsCaption = QStringLiteral("Save Rows As…");
const QString SaveCommands::kSaveSysExCaption = QStringLiteral("Save SysEx As…");
const QString SaveCommands::kIncompleteSysExCaption
    = QStringLiteral("Save SysEx As… (incomplete: cut short, lost or still arriving; saved as received)");

SaveCommands::SaveCommands(const CapturedRows& rows, ChooseFile choose, Report report)
    : rows_(rows)
    , choose_(choose ? std::move(choose) : AskWithDialog)
    , report_(report ? std::move(report) : WarnWithMessageBox)
{
}

void SaveCommands::SaveRowsAs(QWidget* parent)
{
    const QString path = choose_(parent, kSaveRowsCaption, QStringLiteral("MIDI rows.txt"),
        QStringLiteral("Text, tab-separated (*.txt);;CSV (*.csv);;All files (*)"));
    if (path.isEmpty())
        return;
    const QString failed = SaveRowsTo(path, parent);
    if (!failed.isEmpty() && failed != kSaveStopped)
        report_(parent, kSaveRowsCaption, QStringLiteral("The rows could not be saved to %1: %2").arg(path, failed));
}

QString SaveCommands::SaveRowsTo(const QString& path, QWidget* progressParent)
{
    const int count = rows_.Count();
    return SaveFileWhole(path, [&](QIODevice& out) {
        // The dialog is made only once the save has taken half a second.
        std::unique_ptr<QProgressDialog> progress;
        QElapsedTimer clock;
        clock.start();
        return WriteRows(rows_, count, out, FormatForFileName(path), [&](int written) {
            if (!progress && clock.elapsed() >= kProgressAfterMs && written < count) {
                progress = std::make_unique<QProgressDialog>(QStringLiteral("Saving rows…"), QStringLiteral("Cancel"), 0, count, progressParent);
                progress->setWindowModality(Qt::WindowModal);
                progress->setMinimumDuration(0);
            }
            if (!progress)
                return true;
            progress->setValue(written); // runs the event loop: the dialog's Cancel is seen
            return !progress->wasCanceled();
        });
    });
}

bool SaveCommands::IsSysExRow(int row) const
{
    return ::IsSysExRow(rows_, row); // a look at one row: the menu asks on every right-click
}

void SaveCommands::SaveSysExAs(QWidget* parent, int row)
{
    const std::optional<SysExDump> dump = SysExAround(rows_, row);
    if (!dump)
        return;
    const QString path = choose_(parent, dump->Complete() ? kSaveSysExCaption : kIncompleteSysExCaption,
        QStringLiteral("SysEx.syx"), QStringLiteral("SysEx (*.syx);;All files (*)"));
    if (path.isEmpty())
        return;
    const QString failed = SaveSysExTo(path, row);
    if (!failed.isEmpty())
        report_(parent, kSaveSysExCaption, QStringLiteral("The SysEx could not be saved to %1: %2").arg(path, failed));
}

QString SaveCommands::SaveSysExTo(const QString& path, int row)
{
    const std::optional<SysExDump> dump = SysExAround(rows_, row);
    if (!dump)
        return QStringLiteral("The row is not part of a SysEx message.");
    return SaveSysExFile(path, *dump);
}

void SaveCommands::CopyAllRows() const
{
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    WriteRows(rows_, rows_.Count(), text, RowsFormat::TabSeparated);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data()));
}
