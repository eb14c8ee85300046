/*
 * Joins a view of the live capture to a list window and passes each published scroll target on to
 * the list. The filter goes into the window's own options, while its place is read from and stored
 * in the program's, so that the next window can use it.
 */
#include "app/LiveListWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "capture/LiveCaptureView.h"
#include "capture/RowView.h"
#include "display/DataListView.h"
#include "display/StoredPlace.h"

LiveListWindow::LiveListWindow(
    Capture& live, Options& programOptions, CaptureCommands commands, std::function<void()> clearCapture, Platform platform)
    : ListWindow(QStringLiteral("Live MIDI Data"), QStringLiteral("LiveList"), QStringLiteral("Live MIDI Data"))
    , programOptions_(programOptions)
    , view_(new LiveCaptureView(live, this))
{
    // Copied once, before ShowCapture applies the options; later changes to the program's choices
    // are not copied here.
    for (const auto kind : { Options::RealTime::TimingClock, Options::RealTime::ActiveSensing, Options::RealTime::OtherRealTime })
        OwnOptions().SetHidden(kind, programOptions.Hidden(kind));
    OwnOptions().SetFilter(programOptions.Filter());

    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    clear->setObjectName(QStringLiteral("LiveListClear"));
    clear->setAutoDefault(false);
    // As the program's Clear: the space bar stays the list's.
    clear->setFocusPolicy(Qt::TabFocus);
    connect(clear, &QPushButton::clicked, this, std::move(clearCapture));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(clear);
    buttons->addStretch();
    BoxLayout().addLayout(buttons);

    ShowCapture(DataListPanel::Parts { .capture = *view_,
        .list = *DataList(),
        .filterOptions = OwnOptions(),
        .programOptions = programOptions_,
        .chooseFile = std::move(platform.chooseFile),
        .report = std::move(platform.report),
        .commands = std::move(commands) });
    // As the program's list is told after each burst, once the list has the rows.
    connect(&view_->View(), &RowView::Published, DataList(), [this] {
        // Qt runs slots in the order they were connected, so this one, connected after
        // ShowCapture, follows those connected to the signal there.
        const int target = view_->View().TakeScrollTarget();
        // Row 0 is a valid target; a negative one leaves the list where it is.
        if (target >= 0)
            DataList()->ShowNewRow(target);
    });
    // What was captured before it opened is in sight, at its end.
    DataList()->FollowNewRows();
}

// The view is this window's child, so Qt deletes it only after ListWindow's panel_, which was
// given it, has gone.
LiveListWindow::~LiveListWindow() = default;

void LiveListWindow::Place(const QWidget& beside)
{
    PlaceAddedWindow(*this, programOptions_.ListWindowGeometry(), beside);
}

void LiveListWindow::closeEvent(QCloseEvent* event)
{
    // With several windows open, the last one closed decides the place kept.
    programOptions_.StoreListWindowGeometry(geometry());
    QWidget::closeEvent(event);
}
