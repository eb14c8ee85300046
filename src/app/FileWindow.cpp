#include "app/FileWindow.h"

#include <QCloseEvent>
#include <QFileInfo>

#include "capture/StoredCapture.h"
#include "display/DataListView.h"
#include "display/NoticeLine.h"
#include "display/StoredPlace.h"

FileWindow::FileWindow(std::unique_ptr<StoredCapture> capture, const QString& path, Options& programOptions,
    std::function<void(QWidget*)> open, Platform platform, bool recovered)
    : ListWindow(QFileInfo(path).fileName() + (recovered ? QStringLiteral(" (recovered)") : QString()), QStringLiteral("File"),
          QStringLiteral("MIDI Data of %1").arg(QFileInfo(path).fileName()))
    , capture_(std::move(capture))
    , path_(path)
    , programOptions_(programOptions)
{
    // Everything the file holds shows at first, active sensing too: there is
    // no reading of it to leave out, as the live list does by default.
    OwnOptions().SetHidden(Options::RealTime::ActiveSensing, false);
    // A capture file can be saved as a capture again; a MIDI or SysEx file has none.
    CaptureCommands commands;
    commands.open = std::move(open);
    if (capture_->Started())
        commands.captureFile = [this] { return path_; };
    ShowCapture(DataListPanel::Parts { .capture = *capture_,
        .list = *DataList(),
        .filterOptions = OwnOptions(),
        .programOptions = programOptions_,
        .chooseFile = std::move(platform.chooseFile),
        .report = std::move(platform.report),
        .commands = std::move(commands),
        .captureName = QFileInfo(path).fileName(),
        .live = false });
    // A file is looked at from its start.
    DataList()->SetScrollPosition(0);
}

// Defined here, where StoredCapture and DataListPanel are complete types; the header only declares
// them, and a unique_ptr cannot delete an incomplete type.
FileWindow::~FileWindow() = default;

void FileWindow::SayLost(const QStringList& lost)
{
    Notice().Say(lost.join(QLatin1Char(' ')));
}

void FileWindow::Place(const QWidget& beside)
{
    PlaceAddedWindow(*this, programOptions_.FileWindowGeometry(), beside);
}

void FileWindow::closeEvent(QCloseEvent* event)
{
    // Read while the window still exists, and without its frame. All file windows share this one
    // stored place, so the last one closed decides where Place() puts the next.
    programOptions_.StoreFileWindowGeometry(geometry());
    QWidget::closeEvent(event);
}
