#include "commands/DetailsCommands.h"

#include <QAction>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "capture/Capture.h"
#include "capture/CapturedRows.h"
#include "capture/LiveState.h"
#include "capture/RowView.h"
#include "commands/WindowKeys.h"
#include "capture/RowDetails.h"
#include "display/DataListView.h"
#include "display/DetailsWindow.h"
#include "display/StoredPlace.h"
#include "prefs/Options.h"

namespace {

QString HeadingFor(const RowDetails& inspection, int shownRow, bool selected)
{
    if (inspection.row < 0)
        return QStringLiteral("No rows yet: the newest message shows here as it comes.");
    const QString where = QStringLiteral("row %1, from %2").arg(shownRow + 1).arg(inspection.device);
    return selected ? QStringLiteral("Selected: ") + where : QStringLiteral("Newest (no row is selected): ") + where;
}

} // namespace

DetailsCommands::DetailsCommands(QWidget& window, Capture& capture, DataListView& dataList, Options* placeKeptIn)
    : window_(window)
    , capture_(capture)
    , dataList_(dataList)
    , placeKeptIn_(placeKeptIn)
{
    inspector_ = new DetailsWindow(&window);
    inspectItem_ = new QAction(QStringLiteral("Inspect…"), this);
    inspectItem_->setObjectName(QStringLiteral("InspectShortcut"));
    GiveWindowKeys(*inspectItem_, QKeySequence(Qt::CTRL | Qt::Key_I), window);
    connect(inspectItem_, &QAction::triggered, this, [this] { Inspect(); });
    // The inspector's own Ctrl+I brings it forward again.
    inspector_->addAction(inspectItem_);

    refresh_ = new QTimer(this);
    refresh_->setSingleShot(true);
    refresh_->setInterval(kRefreshMs);
    connect(refresh_, &QTimer::timeout, this, &DetailsCommands::RefreshAfterPublish);
    nextChange_ = new QTimer(this);
    nextChange_->setSingleShot(true);
    nextChange_->setTimerType(Qt::PreciseTimer);
    connect(nextChange_, &QTimer::timeout, this, &DetailsCommands::OnNextChange);

    connect(&dataList_, &DataListView::RowActivated, this, [this](int row) { Inspect(row); });
    connect(&dataList_, &DataListView::SelectedRowChanged, this, [this] {
        if (inspector_->isVisible())
            RefreshMessage();
    });
    // A capture file's live state comes once it is worked out: what the inspector says may change with it.
    capture_.WhenLiveStateChanges([guard = QPointer<DetailsCommands>(this)] {
        if (guard && guard->inspector_->isVisible())
            guard->Refresh();
    });
    // The list shows the view: its rows are what the inspector's row numbers count.
    RowView& view = capture_.View();
    connect(&view, &RowView::Published, this, [this] { ScheduleRefresh(); });
    connect(&view, &RowView::Reset, this, [this] {
        if (inspector_->isVisible())
            Refresh();
    });
    connect(inspector_, &DetailsWindow::Hidden, this, [this] {
        refresh_->stop();
        nextChange_->stop();
        if (placeKeptIn_)
            placeKeptIn_->StoreInspectorGeometry(inspector_->geometry());
    });
}

DetailsCommands::~DetailsCommands()
{
    if (inspector_->isVisible() && placeKeptIn_)
        placeKeptIn_->StoreInspectorGeometry(inspector_->geometry());
}

void DetailsCommands::Inspect(int row)
{
    if (row >= 0 && row != dataList_.SelectedRow())
        dataList_.ChooseRow(row);
    if (!placed_)
        Place();
    inspector_->show();
    Refresh();
    inspector_->raise();
    inspector_->activateWindow();
}

void DetailsCommands::Place()
{
    placed_ = true;
    PlaceAddedWindow(*inspector_, placeKeptIn_ ? placeKeptIn_->InspectorGeometry() : std::nullopt, window_);
}

void DetailsCommands::ScheduleRefresh()
{
    if (!inspector_->isVisible())
        return;
    rowsPending_ = true;
    const bool rowToShow = capture_.View().LastScrollTarget() != shownScrollTarget_;
    const int delay = rowToShow ? kRefreshMs : kQuietRefreshMs;
    // The timing lines' own change comes sooner and shows the rows too.
    if (!rowToShow && nextChange_->isActive() && nextChange_->remainingTime() <= delay)
        return;
    if (!refresh_->isActive() || refresh_->remainingTime() > delay)
        refresh_->start(delay);
}

void DetailsCommands::OnNextChange()
{
    if (rowsPending_)
        RefreshAfterPublish();
    else
        RefreshLive();
}

void DetailsCommands::Refresh()
{
    RefreshParts(true);
}

void DetailsCommands::RefreshAfterPublish()
{
    RefreshParts(false);
}

void DetailsCommands::RefreshParts(bool message)
{
    rowsPending_ = false;
    refresh_->stop();
    shownScrollTarget_ = capture_.View().LastScrollTarget();
    // A chosen row's message does not change, unless it is a SysEx still arriving.
    if (message || dataList_.SelectedRow() < 0 || lastWasIncompleteSysEx_)
        RefreshMessage();
    RefreshLive();
}

void DetailsCommands::RefreshMessage()
{
    const int selected = dataList_.SelectedRow();
    const RowView& view = capture_.View();
    const int row = selected >= 0 ? selected : qMin(dataList_.rowCount(), view.Count()) - 1;
    const int captured = row >= 0 ? view.CapturedIndex(row) : -1;
    // A capture without a start is a MIDI or SysEx file, timed by itself.
    const std::optional<CaptureClock> started = capture_.Started();
    const RowDetails inspection = DetailsOfRow(capture_.Rows(), capture_.Live(), captured, started,
        started ? RowTimes::ProgramClock : RowTimes::FileTime);
    lastWasIncompleteSysEx_ = inspection.sysEx && !inspection.complete;
    inspector_->ShowMessage(HeadingFor(inspection, row, selected >= 0), inspection);
}

void DetailsCommands::RefreshLive()
{
    const int32_t now = capture_.TimeNow();
    const LiveState& live = capture_.Live();
    inspector_->ShowTiming(live.TimingLines(capture_.Rows(), now, capture_.ActiveSensingRead()));
    inspector_->ShowChannels(live.ChannelLines(capture_.Rows()));
    ArmNextChange();
}

void DetailsCommands::ArmNextChange()
{
    const int32_t now = capture_.TimeNow();
    const std::optional<int32_t> next = capture_.Live().NextChange(now);
    if (next && inspector_->isVisible())
        nextChange_->start(qMax(1, *next - now));
    else
        nextChange_->stop();
}
