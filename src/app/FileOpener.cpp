/*
 * Turns paths from the dialog, the command line or a drop into windows, one for each file that can
 * be read. Open and OpenRecovered read the files in turn, pass over failures and give the rest to
 * Show, which builds, places and raises the window. File windows delete themselves when closed, so
 * windows_ keeps guarded pointers that turn null; null entries stay in the list until CloseAll,
 * and whoever walks it must expect them.
 */
#include "app/FileOpener.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include "capture/StoredCapture.h"
#include "commands/SaveCommands.h"
#include "core/DebugLog.h"
#include "display/StoredPlace.h"
#include "files/CaptureFolder.h"
#include "files/OpenedFile.h"
#include "prefs/Options.h"

namespace {

QStringList AskWithDialog(QWidget* parent, const QString& folder)
{
    return QFileDialog::getOpenFileNames(parent, FileOpener::kOpenCaption, folder,
        QStringLiteral("Captures, MIDI and SysEx files (*.kcap *.mid *.midi *.kar *.rmi *.smf *.syx);;Captures (*.kcap);;"
                       "MIDI files (*.mid *.midi *.kar *.rmi *.smf);;SysEx files (*.syx);;All files (*)"));
}

void WarnWithMessageBox(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text);
}

// Folders, web addresses and files that no longer exist are dropped: a drag of a folder together
// with a.mid gives a.mid alone.
QStringList LocalFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

const QString FileOpener::kOpenCaption = QStringLiteral("Open…");

// Becomes a child of `window`, which therefore deletes it. An empty `choose` or `report` is
// replaced by the real dialog here, so both can be called later without a check.
FileOpener::FileOpener(QWidget& window, Options& options, ChooseFiles choose, Report report, FileWindow::Platform platform)
    : QObject(&window)
    , window_(window)
    , options_(options)
    , choose_(choose ? std::move(choose) : AskWithDialog)
    , report_(report ? std::move(report) : WarnWithMessageBox)
    , platform_(std::move(platform))
{
}

void FileOpener::Ask(QWidget* parent)
{
    // Where the last save went, as the save dialogs do.
    Open(choose_(parent, StartingFolder(options_.LastSaveFolder())), parent);
}

// A failure does not stop the rest: three paths with one unreadable give one message, two windows
// and the result 2. An empty list, as from a cancelled dialog, does nothing, and a path given
// twice opens two windows.
int FileOpener::Open(const QStringList& paths, QWidget* parent)
{
    int opened = 0;
    for (const QString& path : paths) {
        OpenedCapture read = OpenFileAsCapture(path);
        if (!read.capture) {
            DebugLog(read.error);
            report_(parent, kOpenCaption, read.error);
            continue;
        }
        Show(std::move(read), path, false);
        ++opened;
    }
    return opened;
}

int FileOpener::OpenRecovered(const QStringList& paths)
{
    int opened = 0;
    for (const QString& path : paths) {
        OpenedCapture read = OpenFileAsCapture(path);
        if (!read.capture) {
            // Only logged, as nothing is asked here. CloseLeftOpen is not reached, so the file
            // stays as it was found.
            DebugLog(read.error);
            continue;
        }
        Show(std::move(read), path, true);
        // Ended only once its window is up; were the program to stop before that, the capture
        // would still be left open.
        CaptureFolder::CloseLeftOpen(path);
        ++opened;
    }
    return opened;
}

FileWindow* FileOpener::Show(OpenedCapture opened, const QString& path, bool recovered)
{
    // The path is made absolute so that it still holds if the working directory changes. The
    // lambda keeps `this`, so no file window may outlive the opener; the destructor sees to that
    // through CloseAll.
    auto* window = new FileWindow(std::move(opened.capture), QFileInfo(path).absoluteFilePath(), options_, [this](QWidget* over) { Ask(over); },
        platform_, recovered);
    QStringList notice = opened.lost;
    if (recovered)
        notice.prepend(QStringLiteral("This capture was not closed: the program or the computer stopped while it was written. "
                                      "What it held up to a second before is here."));
    window->SayLost(notice);
    AcceptDrops(*window);
    // The first where the last was left (or beside the live window), the
    // next cascaded from the last one open, so that none hides another.
    if (windows_.isEmpty() || !windows_.last())
        window->Place(window_);
    else
        CascadeAddedWindow(*window, *windows_.last());
    window->show();
    window->raise();
    window->activateWindow();
    // Added only after placing, because windows_.last() above has to be the window before this
    // one.
    windows_ << window;
    return window;
}

QList<FileWindow*> FileOpener::Windows() const
{
    QList<FileWindow*> open;
    for (const QPointer<FileWindow>& window : windows_) {
        if (window)
            open << window.data();
    }
    return open;
}

void FileOpener::CloseAll()
{
    // Deleting skips FileWindow::closeEvent, so no window's place is stored here. It turns the
    // list's entry null without changing the list, and deleting a null entry does nothing.
    for (const QPointer<FileWindow>& window : std::as_const(windows_))
        delete window.data();
    windows_.clear();
}

void FileOpener::AcceptDrops(QWidget& target)
{
    // Both are needed: without accepting drops the widget gets no drag events, and the filter is
    // what handles them.
    target.setAcceptDrops(true);
    target.installEventFilter(this);
}

bool FileOpener::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::DragEnter) {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        // Returning false leaves the event to the widget itself, so a drag of plain text, say, is
        // treated as if there were no filter.
        if (LocalFiles(enter->mimeData()).isEmpty())
            return false;
        enter->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = LocalFiles(drop->mimeData());
        if (paths.isEmpty())
            return false;
        drop->acceptProposedAction();
        // The widget dropped on becomes the parent of a message about a file that cannot be read.
        Open(paths, qobject_cast<QWidget*>(watched));
        return true;
    }
    return QObject::eventFilter(watched, event);
}
