#include "commands/TimelineCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeView>

#include "capture/Capture.h"
#include "capture/CapturedRows.h"
#include "capture/RowView.h"
#include "capture/TimelineSummary.h"
#include "capture/TimelineTexts.h"
#include "commands/DetailsCommands.h"
#include "commands/SaveCommands.h"
#include "commands/WindowKeys.h"
#include "display/DataListView.h"
#include "display/StoredPlace.h"
#include "display/TimelineView.h"
#include "display/TimelineWindow.h"
#include "prefs/Options.h"

namespace {

constexpr size_t kStuckNamedAChannel = 6;

QTimer* SingleShot(int ms, QObject* parent)
{
    auto* timer = new QTimer(parent);
    timer->setSingleShot(true);
    timer->setInterval(ms);
    return timer;
}

} // namespace

TimelineCommands::TimelineCommands(QWidget& window, Capture& capture, DataListView& dataList, DetailsCommands& inspect, SaveCommands& save,
    Options& options, const QString& name, bool live)
    : window_(window)
    , capture_(capture)
    , dataList_(dataList)
    , inspect_(inspect)
    , save_(save)
    , options_(options)
    , live_(live)
{
    timeline_ = new TimelineWindow(&window);
    timeline_->SetCaptureName(name);
    TimelineView& view = timeline_->View();
    view.Show(capture_);
    timelineItem_ = new QAction(QStringLiteral("Timeline…"), this);
    timelineItem_->setObjectName(QStringLiteral("TimelineShortcut"));
    GiveWindowKeys(*timelineItem_, QKeySequence(Qt::CTRL | Qt::Key_G), window);
    connect(timelineItem_, &QAction::triggered, this, &TimelineCommands::Show);
    timeline_->addAction(timelineItem_);

    refresh_ = SingleShot(kRefreshMs, this);
    connect(refresh_, &QTimer::timeout, this, [this] {
        timeline_->View().Refresh();
        if (!statistics_->isActive())
            statistics_->start();
    });
    statistics_ = SingleShot(kStatisticsMs, this);
    connect(statistics_, &QTimer::timeout, this, &TimelineCommands::RefreshStatistics);
    heldNotes_ = new QTimer(this);
    heldNotes_->setInterval(kHeldNotesMs);
    connect(heldNotes_, &QTimer::timeout, this, [this] {
        if (!capture_.Summary().Notes().AnyHeld())
            heldNotes_->stop();
        else
            Refresh();
    });
    progress_ = new QTimer(this);
    progress_->setInterval(250);
    connect(progress_, &QTimer::timeout, this, &TimelineCommands::Refresh);
    counting_ = SingleShot(0, this);
    connect(counting_, &QTimer::timeout, this, &TimelineCommands::CountShown);

    // The buttons and choices of the window.
    connect(&timeline_->FitAllButton(), &QPushButton::clicked, &view, [&view] {
        view.SetFollowing(false);
        view.FitAll();
    });
    connect(&timeline_->ZoomInButton(), &QPushButton::clicked, &view, [&view] { view.Zoom(TimelineView::kZoomStep); });
    connect(&timeline_->ZoomOutButton(), &QPushButton::clicked, &view, [&view] { view.Zoom(1 / TimelineView::kZoomStep); });
    timeline_->FollowButton().setVisible(live_);
    connect(&timeline_->FollowButton(), &QPushButton::toggled, &view, &TimelineView::SetFollowing);
    connect(&view, &TimelineView::FollowingChanged, &timeline_->FollowButton(), &QPushButton::setChecked);
    connect(&timeline_->SavePictureButton(), &QPushButton::clicked, this,
        [this] { save_.SavePictureAs(timeline_, [this](bool svg) { return timeline_->Picture(svg); }); });
    timeline_->StuckSeconds().setValue(options_.TimelineStuckSeconds());
    view.SetStuckRule(StuckRule { options_.TimelineStuckSeconds() * 1000 });
    connect(&timeline_->StuckSeconds(), &QSpinBox::valueChanged, this, [this](int seconds) {
        options_.SetTimelineStuckSeconds(seconds);
        timeline_->View().SetStuckRule(StuckRule { seconds * 1000 });
        RefreshStatistics();
    });
    timeline_->CountShownOnly().setChecked(options_.TimelineCountsShownOnly());
    connect(&timeline_->CountShownOnly(), &QCheckBox::toggled, this, [this](bool on) {
        options_.SetTimelineCountsShownOnly(on);
        shown_.Restart();
        RefreshStatistics();
    });

    // The timeline and the list choose together.
    connect(&view, &TimelineView::MessageChosen, this, &TimelineCommands::ChooseInList);
    connect(&view, &TimelineView::MessageActivated, this, &TimelineCommands::InspectMessage);
    connect(&view, &TimelineView::CursorTextChanged, this, &TimelineCommands::SayCursor);
    connect(&view, &TimelineView::MeasurementChanged, this, &TimelineCommands::SayMeasured);
    connect(&dataList_, &DataListView::SelectedRowChanged, this, &TimelineCommands::ShowListChoice);
    SayMeasured();

    RowView& rows = capture_.View();
    connect(&rows, &RowView::Published, this, &TimelineCommands::ScheduleRefresh);
    connect(&rows, &RowView::Reset, this, [this] {
        // A new filter, or the capture cleared: what the list shows is counted again.
        shown_.Restart();
        if (timeline_->isVisible())
            Refresh();
    });
    // A capture file's summary comes once it is worked out.
    capture_.WhenLiveStateChanges([guard = QPointer<TimelineCommands>(this)] {
        if (guard && guard->timeline_->isVisible())
            guard->Refresh();
    });
    connect(&timeline_->Statistics(), &QAbstractItemModel::modelReset, this, [this] { expanded_.clear(); });
    connect(timeline_, &TimelineWindow::Hidden, this, [this] {
        refresh_->stop();
        statistics_->stop();
        heldNotes_->stop();
        progress_->stop();
        counting_->stop();
        options_.StoreTimelineGeometry(timeline_->geometry());
    });
}

TimelineCommands::~TimelineCommands()
{
    if (timeline_->isVisible())
        options_.StoreTimelineGeometry(timeline_->geometry());
    // The window goes with the commands: the capture it shows may go first (a file's window holds it).
    timeline_->Statistics().Forget();
    timeline_->View().Forget();
    delete timeline_;
}

void TimelineCommands::Show()
{
    if (!placed_)
        Place();
    const bool opening = !timeline_->isVisible();
    timeline_->show();
    if (opening && live_)
        timeline_->View().SetFollowing(true);
    Refresh();
    timeline_->raise();
    timeline_->activateWindow();
    timeline_->View().setFocus();
    if (opening && dataList_.SelectedRow() >= 0)
        ShowListChoice(dataList_.SelectedRow());
}

void TimelineCommands::Place()
{
    placed_ = true;
    PlaceAddedWindow(*timeline_, options_.TimelineGeometry(), window_);
}

void TimelineCommands::ScheduleRefresh()
{
    if (timeline_->isVisible() && !refresh_->isActive())
        refresh_->start();
}

void TimelineCommands::Refresh()
{
    refresh_->stop();
    capture_.PrepareSummary();
    const int progress = capture_.SummaryProgress();
    if (progress < 100) {
        timeline_->View().SetNote(QStringLiteral("Reading the capture file for the timeline: %1%").arg(progress));
        if (timeline_->isVisible())
            progress_->start();
        return;
    }
    progress_->stop();
    timeline_->View().SetNote(QString());
    timeline_->View().Refresh();
    RefreshStatistics();
    if (live_ && timeline_->isVisible() && capture_.Summary().Notes().AnyHeld() && !heldNotes_->isActive())
        heldNotes_->start();
}

void TimelineCommands::RefreshStatistics()
{
    statistics_->stop();
    if (capture_.SummaryProgress() < 100)
        return;
    const bool shownOnly = timeline_->CountShownOnly().isChecked();
    if (shownOnly && !counting_->isActive() && shown_.Counted() < capture_.Rows().Messages().Count())
        counting_->start();
    const MessageStatistics& counted = shownOnly ? shown_.Statistics() : capture_.Summary().Statistics();
    timeline_->Statistics().Show(counted, capture_.Rows(), capture_.TimeNow(), StuckNotes());
    // A device opens with its channels in sight when it first shows (after that, as the person leaves it).
    for (int row = 0; row < timeline_->Statistics().rowCount(); ++row) {
        if (expanded_.insert(timeline_->Statistics().DeviceAt(row)).second)
            timeline_->StatisticsTable().expand(timeline_->Statistics().index(row, 0));
    }
    if (!shownOnly)
        timeline_->SayProgress(QString());
}

void TimelineCommands::CountShown()
{
    const int total = capture_.Rows().Messages().Count();
    const bool done = shown_.Advance(capture_.View(), kCountedASlice);
    if (!done) {
        timeline_->SayProgress(QStringLiteral("Counting what the list shows: %1%").arg(static_cast<int64_t>(shown_.Counted()) * 100 / std::max(total, 1)));
        counting_->start();
        return;
    }
    timeline_->SayProgress(QString());
    RefreshStatistics();
}

void TimelineCommands::FinishCounting()
{
    while (!shown_.Advance(capture_.View(), kCountedASlice)) {
    }
    counting_->stop();
    RefreshStatistics();
}

StatisticsModel::StuckNotes TimelineCommands::StuckNotes() const
{
    StatisticsModel::StuckNotes stuck;
    const StuckRule& rule = timeline_->View().Stuck();
    const int32_t now = capture_.TimeNow();
    const auto consider = [&](const NoteSpan& note) {
        const StuckReason reason = rule.Of(note, now);
        if (reason == StuckReason::None)
            return;
        std::vector<QString>& named = stuck[{ note.device, note.channel }];
        if (named.size() < kStuckNamedAChannel)
            named.push_back(TimelineTexts::StuckNote(reason, note, now));
        else if (named.size() == kStuckNamedAChannel)
            named.push_back(QStringLiteral("and more"));
    };
    for (const NoteSpan& note : capture_.Summary().Notes().Ended())
        consider(note);
    for (const NoteSpan& note : capture_.Summary().Notes().Held())
        consider(note);
    return stuck;
}

void TimelineCommands::ChooseInList(int message)
{
    const std::optional<int> captured = capture_.Rows().FirstRowOfMessage(message);
    const std::optional<int> row = captured ? capture_.View().ViewRowOf(*captured) : std::nullopt;
    if (row && *row != dataList_.SelectedRow())
        dataList_.ChooseRow(*row);
    SayCursor();
}

void TimelineCommands::InspectMessage(int message)
{
    const std::optional<int> captured = capture_.Rows().FirstRowOfMessage(message);
    const std::optional<int> row = captured ? capture_.View().ViewRowOf(*captured) : std::nullopt;
    inspect_.Inspect(row.value_or(-1));
}

void TimelineCommands::ShowListChoice(int row)
{
    if (!timeline_->isVisible() || row < 0 || row >= capture_.View().Count())
        return;
    timeline_->View().ShowMessage(capture_.Rows().PlaceOf(capture_.View().CapturedIndex(row)).message);
}

void TimelineCommands::SayCursor()
{
    QString text = timeline_->View().CursorText();
    const int message = timeline_->View().CursorMessage();
    if (message >= 0) {
        const std::optional<int> captured = capture_.Rows().FirstRowOfMessage(message);
        const std::optional<int> row = captured ? capture_.View().ViewRowOf(*captured) : std::nullopt;
        text += row ? QStringLiteral(" (row %1 of the list)").arg(*row + 1) : QStringLiteral(" (the list's filter hides it)");
    }
    timeline_->AtCursor().setText(text);
    timeline_->AtCursor().setCursorPosition(0);
}

void TimelineCommands::SayMeasured()
{
    const TimelineView& view = timeline_->View();
    if (!view.FirstPoint() || !view.SecondPoint()) {
        timeline_->Measured().setText(QStringLiteral("Choose two points (a click each, or Left and Right): the time between them shows here."));
        return;
    }
    const double first = *view.FirstPoint();
    const double second = *view.SecondPoint();
    timeline_->Measured().setText(QStringLiteral("%1 between %2 and %3")
                                      .arg(TimelineTexts::Span(second - first), TimelineTexts::Time(std::min(first, second)),
                                          TimelineTexts::Time(std::max(first, second))));
}
