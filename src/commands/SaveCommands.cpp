#include "commands/SaveCommands.h"

#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStandardPaths>

#include "capture/RowView.h"
#include "capture/SysExDump.h"
#include "files/CaptureFolder.h"
#include "files/MidiFileWriter.h"
#include "files/RowsText.h"
#include "files/SaveFile.h"
#include "files/SaveNames.h"
#include "files/SysExFile.h"
#include "prefs/Options.h"

namespace {

constexpr int kProgressAfterMs = 500;

SaveCommands::SaveAnswer AskWithDialog(QWidget* parent, const SaveCommands::SaveRequest& request)
{
    QFileDialog dialog(parent, request.caption, request.suggestedPath, request.filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!request.note.isEmpty()) {
        // Said in the dialog itself: a window manager may cut its title.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            auto* note = new QLabel(request.note, &dialog);
            note->setObjectName(QStringLiteral("SaveNote"));
            note->setWordWrap(true);
            note->setTextFormat(Qt::PlainText);
            grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return { dialog.selectedFiles().first(), dialog.selectedNameFilter() };
}

void WarnWithMessageBox(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text);
}

} // namespace

const QString SaveCommands::kSaveRowsCaption = QStringLiteral("Save Rows As…");
const QString SaveCommands::kSaveMidiFileCaption = QStringLiteral("Save as MIDI File…");
const QString SaveCommands::kSaveSysExCaption = QStringLiteral("Save SysEx As…");
const QString SaveCommands::kTextWithTimeOfDay = QStringLiteral("Text with time of day, tab-separated (*.txt)");
const QString SaveCommands::kCsvWithTimeOfDay = QStringLiteral("CSV with time of day (*.csv)");
const QString SaveCommands::kSaveCaptureCaption = QStringLiteral("Save Capture As…");
const QString SaveCommands::kSavePictureCaption = QStringLiteral("Save Picture…");
const QString SaveCommands::kIncompleteSysExCaption
    = QStringLiteral("Save SysEx As… (incomplete: cut short, lost or still arriving; saved as received)");
const QString SaveCommands::kIncompleteSysExNote = QStringLiteral(
    "This SysEx message is incomplete: it was cut short, part of it was lost, or it is still arriving. It is saved as received.");

SaveCommands::SaveCommands(const RowView& rows, Options* options, ChooseFile choose, Report report)
    : rows_(rows)
    , options_(options)
    , choose_(choose ? std::move(choose) : AskWithDialog)
    , report_(report ? std::move(report) : WarnWithMessageBox)
{
}

QString StartingFolder(const QString& lastUsed)
{
    if (!lastUsed.isEmpty() && QFileInfo(lastUsed).isDir())
        return lastUsed;
    // Where there is no documents folder, the dialog would open in the working directory.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString SaveCommands::SaveFolder() const
{
    return StartingFolder(options_ ? options_->LastSaveFolder() : lastFolder_);
}

QString SaveCommands::AskPath(QWidget* parent, SaveRequest request, const QString& what, const QString& extension, QString* chosenFilter)
{
    request.suggestedPath = QDir(SaveFolder()).filePath(SuggestedFileName(what, QDateTime::currentDateTime(), extension));
    const SaveAnswer answer = choose_(parent, request);
    if (chosenFilter)
        *chosenFilter = answer.filter;
    QString path = WithFilterExtension(answer.path, answer.filter);
    if (path.isEmpty())
        return {};
    const QString folder = QFileInfo(path).absolutePath();
    if (options_)
        options_->SetLastSaveFolder(folder);
    else
        lastFolder_ = folder;
    return path;
}

bool SaveCommands::HasRows() const
{
    return rows_.Count() > 0;
}

void SaveCommands::SaveRowsAs(QWidget* parent)
{
    if (!HasRows())
        return;
    QString filters = QStringLiteral("Text, tab-separated (*.txt);;CSV (*.csv);;All files (*)");
    if (started_ && started_())
        filters += QStringLiteral(";;") + kTextWithTimeOfDay + QStringLiteral(";;") + kCsvWithTimeOfDay;
    QString chosenFilter;
    const QString path = AskPath(parent, { kSaveRowsCaption, {}, filters, {} }, QStringLiteral("MIDI rows"), QStringLiteral("txt"), &chosenFilter);
    if (path.isEmpty())
        return;
    const bool timeOfDay = chosenFilter == kTextWithTimeOfDay || chosenFilter == kCsvWithTimeOfDay;
    const QString failed = SaveRowsTo(path, parent, timeOfDay);
    if (!failed.isEmpty() && failed != kSaveStopped)
        report_(parent, kSaveRowsCaption, QStringLiteral("The rows could not be saved to %1: %2").arg(path, failed));
}

QString SaveCommands::SaveRowsTo(const QString& path, QWidget* progressParent, bool timeOfDay)
{
    const int count = rows_.Count();
    RowsLayout layout { FormatForFileName(path), {} };
    if (timeOfDay && started_)
        layout.timeOfDay = started_();
    return SaveWithProgress(path, QStringLiteral("Saving rows…"), count, progressParent,
        [&](QIODevice& out, const std::function<bool(int)>& progress) {
            return WriteRows(rows_, count, out, layout, progress);
        });
}

QString SaveCommands::SaveWithProgress(const QString& path, const QString& label, int count, QWidget* progressParent,
    const std::function<bool(QIODevice&, const std::function<bool(int)>&)>& write)
{
    return SaveFileWhole(path, [&](QIODevice& out) {
        // The dialog is made only once the save has taken half a second.
        std::unique_ptr<QProgressDialog> progress;
        QElapsedTimer clock;
        clock.start();
        return write(out, [&](int written) {
            if (!progress && clock.elapsed() >= kProgressAfterMs && written < count) {
                progress = std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, count, progressParent);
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

void SaveCommands::SaveMidiFileAs(QWidget* parent)
{
    if (!HasRows())
        return;
    const MidiFileLeftOut leftOut = LeftOutOfMidiFile(rows_, rows_.Count());
    const QString path = AskPath(parent, { kSaveMidiFileCaption, {}, QStringLiteral("MIDI file (*.mid);;All files (*)"), leftOut.Note() },
        QStringLiteral("MIDI"), QStringLiteral("mid"));
    if (path.isEmpty())
        return;
    const QString failed = SaveMidiFileTo(path, parent);
    if (!failed.isEmpty() && failed != kSaveStopped)
        report_(parent, kSaveMidiFileCaption, QStringLiteral("The MIDI file could not be saved to %1: %2").arg(path, failed));
}

QString SaveCommands::SaveMidiFileTo(const QString& path, QWidget* progressParent)
{
    const int count = rows_.Count();
    return SaveWithProgress(path, QStringLiteral("Saving MIDI file…"), count, progressParent,
        [&](QIODevice& out, const std::function<bool(int)>& progress) { return WriteMidiFile(rows_, count, out, progress); });
}

bool SaveCommands::IsSysExRow(int row) const
{
    // A look at one row: the menu asks on every right-click.
    return row >= 0 && row < rows_.Count() && ::IsSysExRow(rows_.Rows(), rows_.CapturedIndex(row));
}

std::optional<SysExDump> SaveCommands::SysExAt(int row) const
{
    if (row < 0 || row >= rows_.Count())
        return std::nullopt;
    return SysExAround(rows_.Rows(), rows_.CapturedIndex(row));
}

void SaveCommands::SaveSysExAs(QWidget* parent, int row)
{
    const std::optional<SysExDump> dump = SysExAt(row);
    if (!dump)
        return;
    const bool complete = dump->Complete();
    const QString path = AskPath(parent,
        { complete ? kSaveSysExCaption : kIncompleteSysExCaption, {}, QStringLiteral("SysEx (*.syx);;All files (*)"),
            complete ? QString() : kIncompleteSysExNote },
        QStringLiteral("SysEx"), QStringLiteral("syx"));
    if (path.isEmpty())
        return;
    // The message the dialog spoke of, gathered once: rows may arrive, or the
    // list be cleared, while the dialog is open.
    const QString failed = SaveSysExFile(path, *dump);
    if (!failed.isEmpty())
        report_(parent, kSaveSysExCaption, QStringLiteral("The SysEx could not be saved to %1: %2").arg(path, failed));
}

QString SaveCommands::SaveSysExTo(const QString& path, int row)
{
    const std::optional<SysExDump> dump = SysExAt(row);
    if (!dump)
        return QStringLiteral("The row is not part of a SysEx message.");
    return SaveSysExFile(path, *dump);
}

void SaveCommands::SavePictureAs(QWidget* parent, const std::function<QByteArray(bool svg)>& picture)
{
    const QString path = AskPath(parent, { kSavePictureCaption, {}, QStringLiteral("PNG image (*.png);;SVG drawing (*.svg)"), {} },
        QStringLiteral("MIDI timeline"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    const QString failed = SavePictureTo(path, picture(path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)));
    if (!failed.isEmpty())
        report_(parent, kSavePictureCaption, QStringLiteral("The picture could not be saved to %1: %2").arg(path, failed));
}

QString SaveCommands::SavePictureTo(const QString& path, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("there was nothing to draw");
    return SaveFileWhole(path, [&](QIODevice& out) { return out.write(bytes) == bytes.size(); });
}

void SaveCommands::SaveCaptureAs(QWidget* parent, const std::function<QString()>& captureFile)
{
    const QString path = AskPath(parent, { kSaveCaptureCaption, {}, QStringLiteral("Capture (*.kcap);;All files (*)"), {} },
        QStringLiteral("Capture"), QStringLiteral("kcap"));
    if (path.isEmpty())
        return;
    const QString failed = SaveCaptureTo(path, captureFile());
    if (!failed.isEmpty())
        report_(parent, kSaveCaptureCaption, QStringLiteral("The capture could not be saved to %1: %2").arg(path, failed));
}

QString SaveCommands::SaveCaptureTo(const QString& path, const QString& captureFile)
{
    if (captureFile.isEmpty())
        return QStringLiteral("This capture has no file (capture files could not be written).");
    return CaptureFolder::Copy(captureFile, path);
}

void SaveCommands::CopyAllRows() const
{
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    WriteRows(rows_, rows_.Count(), text, {});
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data()));
}
