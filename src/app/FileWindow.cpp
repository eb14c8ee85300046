/*
 * Builds a window around one stored capture: the list and the box's title read the capture's view,
 * and a DataListPanel adds the filter, find, saves, inspector and menus. The constructor's order
 * counts: the list comes before the notice line and the panel that use it, and the window's own
 * filter options are set before ApplyOptions puts them to work. Closing stores the window's place
 * and then deletes it.
 */
#include "app/FileWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeySequence>
#include <QVBoxLayout>

#include "app/DataListPanel.h"
#include "capture/StoredCapture.h"
#include "commands/WindowKeys.h"
#include "display/DataListView.h"
#include "display/NoticeLine.h"
#include "display/ShownTitle.h"
#include "display/StoredPlace.h"

namespace {
const QString kDataTitle = QStringLiteral("MIDI Data");
} // namespace

FileWindow::FileWindow(std::unique_ptr<StoredCapture> capture, const QString& path, Options& programOptions,
    std::function<void(QWidget*)> open, Platform platform, bool recovered)
    : QWidget(nullptr, Qt::Window)
    , capture_(std::move(capture))
    , path_(path)
    , programOptions_(programOptions)
{
    setObjectName(QStringLiteral("FileWindow"));
    // The window must be made with new, and pointers to it are dangling once it has closed unless
    // they are guarded, as FileOpener's are.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString name = QFileInfo(path).fileName() + (recovered ? QStringLiteral(" (recovered)") : QString());
    setWindowTitle(QStringLiteral("%1 — Orvelle MIDI Monitor").arg(name));
    resize(640, 560);

    auto* layout = new QVBoxLayout(this);
    dataBox_ = new QGroupBox(kDataTitle, this);
    dataBox_->setObjectName(QStringLiteral("FileData"));
    layout->addWidget(dataBox_);
    auto* boxLayout = new QVBoxLayout(dataBox_);
    dataList_ = new DataListView(dataBox_);
    dataList_->setObjectName(QStringLiteral("FileDataList"));
    // Named apart from the live list, which a screen reader also finds.
    dataList_->setAccessibleName(QStringLiteral("%1 of %2").arg(kDataTitle, QFileInfo(path).fileName()));
    boxLayout->addWidget(dataList_);
    notice_ = new NoticeLine(*dataList_);
    // The title is worked out from the view as it stands, so both signals have it set again.
    connect(&capture_->View(), &RowView::Reset, this, &FileWindow::ShowTitle);
    connect(&capture_->View(), &RowView::Published, this, &FileWindow::ShowTitle);

    // Everything the file holds shows at first, active sensing too: there is
    // no reading of it to leave out, as the live list does by default.
    ownOptions_.SetHidden(Options::RealTime::ActiveSensing, false);
    // A capture file can be saved as a capture again; a MIDI or SysEx file has none.
    std::function<QString()> captureFile;
    if (capture_->Started())
        captureFile = [this] { return path_; };
    // The panel keeps using what it is given by reference: the capture and both sets of options.
    // panel_ is the last member, so it is destroyed before those that are members here. Parts left
    // out keep their defaults: no device list, no rescan, and an inspector that is not given the
    // program's options.
    panel_ = std::make_unique<DataListPanel>(*this,
        DataListPanel::Parts { .capture = *capture_,
            .list = *dataList_,
            .filterOptions = ownOptions_,
            .programOptions = programOptions_,
            .chooseFile = std::move(platform.chooseFile),
            .report = std::move(platform.report),
            .open = std::move(open),
            .captureFile = std::move(captureFile) });

    auto* close = new QAction(QStringLiteral("Close"), this);
    GiveWindowKeys(*close, QKeySequence(Qt::CTRL | Qt::Key_W), *this);
    connect(close, &QAction::triggered, this, &QWidget::close);

    // Before the scrolling below, because the filter decides which rows there are to scroll.
    panel_->ApplyOptions();
    // A file is looked at from its start.
    dataList_->SetScrollPosition(0);
    ShowTitle();
}

// Defined here, where StoredCapture and DataListPanel are complete types; the header only declares
// them, and a unique_ptr cannot delete an incomplete type.
FileWindow::~FileWindow() = default;

// The references these functions return point into the panel and end with the window.
SaveCommands& FileWindow::Saving() { return panel_->Saving(); }
DetailsCommands& FileWindow::Inspecting() { return panel_->Inspecting(); }
FilterCommands& FileWindow::FilterWindow() { return panel_->FilterWindow(); }
FilterOptions& FileWindow::Filter() { return panel_->Filter(); }
FindCommands& FileWindow::Finding() { return panel_->Finding(); }
ListMenus& FileWindow::RightClickMenus() { return panel_->RightClickMenus(); }

void FileWindow::ShowTitle()
{
    dataBox_->setTitle(ShownTitle(kDataTitle, capture_->View()));
}

void FileWindow::SayLost(const QStringList& lost)
{
    // FileOpener calls this for each file it shows, so the text is empty when nothing was lost.
    // Several sentences become one line with spaces between them.
    notice_->Say(lost.join(QLatin1Char(' ')));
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
