/*
 * Lets a user scroll, zoom, measure and walk through captured messages on a timeline. The stretch
 * in sight is held in from_ and msPerPixel_; code that changes them then calls ClampView,
 * UpdateScrollBars and a viewport update, in that order. Painting builds a frame for the lanes in
 * sight and keeps it, so that ChooseAt can match a click against the bars drawn. Clicks on a
 * message, arrow keys and ShowMessage meet in PutCursor, which moves the cursor, brings it into
 * sight and sends the signals. While following_ is set, Refresh pulls the view to the newest time,
 * so moves to earlier times switch it off first.
 */
#include "display/TimelineView.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "capture/Capture.h"
#include "capture/CapturedRows.h"
#include "capture/TimelineSummary.h"
#include "capture/TimelineTexts.h"

namespace {

// The bar holds a proportion, not a time, so its range fits an int for any length. Over a capture
// of 100 seconds one step is 10 ms.
constexpr int kScrollSteps = 10'000; // the time scroll bar's, whatever the capture's length
// Up to this many pixels sideways, a press still counts as a click.
constexpr int kDragPixels = 4;
constexpr double kReachPixels = 6; // how near a click a message is looked for

} // namespace

TimelineView::TimelineView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("Timeline"));
    setAccessibleName(QStringLiteral("Timeline"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    // Qt then doesn't clear the viewport before painting, so paintEvent must cover every pixel
    // itself; it fills the whole background on both its paths.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setRange(0, kScrollSteps);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMinimumSize(420, 220);
}

TimelineView::~TimelineView() = default;

// Only the address is kept: the capture must outlive its use here.
void TimelineView::Show(Capture& capture)
{
    capture_ = &capture;
    Refresh();
}

void TimelineView::SetStuckRule(const StuckRule& rule)
{
    stuck_ = rule;
    viewport()->update();
}

void TimelineView::SetNote(const QString& note)
{
    note_ = note;
    viewport()->update();
}

// At least 1, since scales are worked out by dividing by it.
int TimelineView::PlotWidth() const
{
    return std::max(1, viewport()->width() - TimelineScene::kLabelWidth);
}

int TimelineView::LanesHeight() const
{
    return std::max(0, viewport()->height() - TimelineScene::kLanesTop);
}

// The first and last times there are to show, in milliseconds. The end is the later of the last
// message and the present, so a live capture grows while nothing arrives. The end is at least 1 ms
// after the start, which keeps lengths above zero even for a single message.
std::pair<double, double> TimelineView::Span() const
{
    if (!capture_ || capture_->Summary().Empty())
        return { 0, 1000 };
    const TimelineSummary& summary = capture_->Summary();
    const double last = std::max<double>(summary.LastTime(), capture_->TimeNow());
    return { summary.FirstTime(), std::max<double>(last, summary.FirstTime() + 1) };
}

void TimelineView::Refresh()
{
    if (!capture_)
        return;
    // Lanes first: the vertical bar's range below depends on their height.
    lanes_.Update(capture_->Summary().Statistics(), capture_->Rows());
    // Fits once, when the first messages are there; later refreshes must not undo the user's zoom.
    if (!fitted_ && !capture_->Summary().Empty()) {
        fitted_ = true;
        FitAll();
    }
    if (following_) {
        const auto [first, last] = Span();
        // Puts the newest time at 98% of the width. With 1000 pixels at 10 ms and the end at
        // 60,000, from_ becomes 50,200 and the end falls on pixel 980. A capture shorter than that
        // starts at the left edge instead.
        from_ = std::max(first, last - PlotWidth() * msPerPixel_ * 0.98);
    }
    ClampView();
    UpdateScrollBars();
    viewport()->update();
}

void TimelineView::SetView(double from, double msPerPixel)
{
    from_ = from;
    msPerPixel_ = msPerPixel;
    ClampView();
    UpdateScrollBars();
    viewport()->update();
}

// Limits the scale first, as the limits for from_ depend on how much is shown. The coarsest scale
// shows twice the capture, and either end may be moved as far as the middle of the plot. For 0 to
// 60,000 ms on 1000 pixels that is at most 120 ms a pixel; at 10 ms a pixel from_ may run from
// -5000 to 55,000.
void TimelineView::ClampView()
{
    const auto [first, last] = Span();
    const double longest = std::max(1.0, (last - first) * 2 / PlotWidth());
    // For a very short capture the longest scale can be below the finest; the inner max keeps the
    // clamp's bounds in order.
    msPerPixel_ = std::clamp(msPerPixel_, kFinestMsPerPixel, std::max(longest, kFinestMsPerPixel));
    const double shown = PlotWidth() * msPerPixel_;
    from_ = std::clamp(from_, first - shown / 2, std::max(first - shown / 2, last - shown / 2));
}

// Leaves an empty hundredth of the length on each side, so that the first and last messages don't
// touch the edges.
void TimelineView::FitAll()
{
    const auto [first, last] = Span();
    msPerPixel_ = std::max(kFinestMsPerPixel, (last - first) * 1.02 / PlotWidth());
    from_ = first - (last - first) * 0.01;
    ClampView();
    UpdateScrollBars();
    viewport()->update();
}

// A factor above 1 zooms in. The cursor's time stays where it is on the screen if it is in sight,
// else the middle does.
void TimelineView::Zoom(double factor)
{
    const double shown = PlotWidth() * msPerPixel_;
    double around = from_ + shown / 2;
    if (cursorTime_ && *cursorTime_ >= from_ && *cursorTime_ <= from_ + shown)
        around = *cursorTime_;
    // Measured in pixels before the scale changes. With from_ 4000 at 10 ms, a time of 5000 is at
    // pixel 100; after a factor of 2 from_ becomes 4500, and 5000 is at pixel 100 again.
    const double place = (around - from_) / msPerPixel_;
    msPerPixel_ /= factor;
    // Clamped before from_ is worked out, because the limit may allow only part of the zoom; and
    // again below, for from_ itself.
    ClampView();
    from_ = around - place * msPerPixel_;
    // Zooming out while following would leave the newest time short of its usual place, so it is
    // put back there.
    if (following_ && factor < 1)
        from_ = std::max(Span().first, Span().second - PlotWidth() * msPerPixel_ * 0.98);
    ClampView();
    UpdateScrollBars();
    viewport()->update();
}

// Negative pixels go to earlier times. That ends following, or the next Refresh would jump back to
// the end.
void TimelineView::Pan(double pixels)
{
    if (pixels < 0)
        SetFollowing(false);
    from_ += pixels * msPerPixel_;
    ClampView();
    UpdateScrollBars();
    viewport()->update();
}

// Switching on goes to the newest time at once through Refresh; switching off leaves the view
// where it is. The early return means the signal is sent only for a real change.
void TimelineView::SetFollowing(bool following)
{
    if (following == following_)
        return;
    following_ = following;
    if (following)
        Refresh();
    emit FollowingChanged(following);
}

void TimelineView::UpdateScrollBars()
{
    // Setting the bars calls scrollContentsBy. The flag stops that from taking from_ back from the
    // bar's rounded value, or from taking the move for the user's and ending following.
    settingScroll_ = true;
    const auto [first, last] = Span();
    const double shown = PlotWidth() * msPerPixel_;
    const double length = std::max(1.0, last - first);
    horizontalScrollBar()->setPageStep(std::clamp(static_cast<int>(kScrollSteps * shown / length), 1, kScrollSteps));
    // The bar stands for the time in the middle of the plot. ClampView's limits for from_, half a
    // plot before the start and half a plot before the end, therefore land on 0 and kScrollSteps.
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(kScrollSteps * std::clamp((from_ - first + shown / 2) / length, 0.0, 1.0))));
    verticalScrollBar()->setRange(0, std::max(0, lanes_.Height() - LanesHeight()));
    verticalScrollBar()->setPageStep(std::max(1, LanesHeight()));
    verticalScrollBar()->setSingleStep(TimelineLanes::kChannelHeight / 2);
    settingScroll_ = false;
}

// Runs when a bar moves. The horizontal value is turned back into from_ by the reverse of the sum
// in UpdateScrollBars; a vertical move needs only a repaint, as paintEvent reads that bar itself.
void TimelineView::scrollContentsBy(int dx, int)
{
    if (!settingScroll_ && dx != 0) {
        const auto [first, last] = Span();
        const double shown = PlotWidth() * msPerPixel_;
        from_ = first - shown / 2 + (last - first) * horizontalScrollBar()->value() / kScrollSteps;
        // A positive dx moves the contents right, towards earlier times.
        if (dx > 0)
            SetFollowing(false);
        ClampView();
    }
    viewport()->update();
}

void TimelineView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The width decides the coarsest scale and how far from_ may go, and the height decides the
    // vertical range.
    ClampView();
    UpdateScrollBars();
}

// `lanes` are indexes into lanes_.Rows(), and the frame's lanes come in the order given. capture_
// must be set.
TimelineFrame TimelineView::MakeFrame(const std::vector<int>& lanes, int width) const
{
    FrameRequest request;
    request.from = from_;
    request.msPerPixel = msPerPixel_;
    request.width = width;
    for (const int lane : lanes)
        request.lanes.push_back(lanes_.Rows()[static_cast<size_t>(lane)].lane);
    request.rateDevices = capture_->Summary().Statistics().Heard();
    // SceneFor sorts the same list in the same way; the rates get their names and colours by
    // position, so the two must agree.
    std::sort(request.rateDevices.begin(), request.rateDevices.end());
    request.now = capture_->TimeNow();
    request.stuck = stuck_;
    return MakeTimelineFrame(capture_->Summary(), capture_->Rows().Messages(), request);
}

// The scene keeps a pointer to `frame`, which must therefore outlive it. `tops` belongs to
// `lanes`, entry by entry.
TimelineScene TimelineView::SceneFor(const TimelineFrame& frame, const std::vector<int>& lanes, const std::vector<int>& tops, int width, int height) const
{
    TimelineScene scene;
    scene.frame = &frame;
    for (const int lane : lanes)
        scene.lanes.push_back(lanes_.Rows()[static_cast<size_t>(lane)]);
    scene.laneTops = tops;
    std::vector<uint32_t> devices = capture_->Summary().Statistics().Heard();
    std::sort(devices.begin(), devices.end());
    for (const uint32_t device : devices) {
        scene.rateLabels.push_back(capture_->Rows().DeviceLabel(device));
        scene.rateHues.push_back(static_cast<int>(device));
    }
    scene.width = width;
    scene.height = height;
    scene.cursor = cursorTime_;
    // cursorLane_ counts all the rows, the scene only those passed in. With lanes 3, 4 and 5 in
    // sight, a cursor on 4 becomes 1; one scrolled away becomes -1.
    const auto place = std::find(lanes.begin(), lanes.end(), cursorLane_);
    scene.cursorLane = place == lanes.end() ? -1 : static_cast<int>(place - lanes.begin());
    scene.firstPoint = firstPoint_;
    scene.secondPoint = secondPoint_;
    scene.note = note_;
    if (note_.isEmpty() && lanes_.Rows().empty())
        scene.note = QStringLiteral("Nothing captured yet: devices, their channels and their messages show here as they come.");
    return scene;
}

void TimelineView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (!capture_) {
        painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
        return;
    }
    // Only the lanes in sight are made.
    const int scroll = verticalScrollBar()->value();
    // These two lists and frame_ are members because ChooseAt looks up the clicked lane in them
    // later.
    frameLanes_.clear();
    frameTops_.clear();
    for (size_t lane = 0; lane < lanes_.Rows().size(); ++lane) {
        const LaneRow& row = lanes_.Rows()[lane];
        // Rows are measured from the top of the lanes, as is the scroll value, so they compare
        // directly; kLanesTop is added only for drawing.
        if (row.top + row.height < scroll || row.top > scroll + LanesHeight())
            continue;
        frameLanes_.push_back(static_cast<int>(lane));
        frameTops_.push_back(TimelineScene::kLanesTop + row.top - scroll);
    }
    // While a note is shown the frame has no width, so no data is drawn behind the text.
    frame_ = MakeFrame(frameLanes_, note_.isEmpty() ? PlotWidth() : 0);
    TimelineScene scene = SceneFor(frame_, frameLanes_, frameTops_, viewport()->width(), viewport()->height());
    // Set here rather than in SceneFor, so a picture made by PaintPicture shows no focus.
    scene.focused = hasFocus();
    PaintTimeline(painter, scene, palette());
}

// High enough for all the lanes, whatever the view has in sight.
QSize TimelineView::PictureSize(int width) const
{
    return { width, TimelineScene::kLanesTop + lanes_.Height() };
}

// Draws every lane from the top, without the scroll. The start and the scale are the view's, so a
// wider picture shows more time. Its frame is local, which leaves the one used for clicks alone.
void TimelineView::PaintPicture(QPainter& painter, const QSize& size) const
{
    if (!capture_)
        return;
    std::vector<int> lanes;
    std::vector<int> tops;
    for (size_t lane = 0; lane < lanes_.Rows().size(); ++lane) {
        lanes.push_back(static_cast<int>(lane));
        tops.push_back(TimelineScene::kLanesTop + lanes_.Rows()[lane].top);
    }
    const TimelineFrame frame = MakeFrame(lanes, std::max(1, size.width() - TimelineScene::kLabelWidth));
    const TimelineScene scene = SceneFor(frame, lanes, tops, size.width(), size.height());
    PaintTimeline(painter, scene, palette());
}

// Only notes where the press began; whether it was a click or a drag shows in the move and the
// release.
void TimelineView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    pressedAt_ = event->position().toPoint();
    pressOnRuler_ = pressedAt_->y() < TimelineScene::kRulerHeight;
    dragged_ = false;
    // Drags are reckoned from this start, not from the last move, so being held at a limit on the
    // way adds no error.
    fromAtPress_ = from_;
}

void TimelineView::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt_)
        return;
    const QPoint at = event->position().toPoint();
    // Once set it stays set for this press: dragging back to the start doesn't turn it into a
    // click.
    if (std::abs(at.x() - pressedAt_->x()) > kDragPixels)
        dragged_ = true;
    if (!dragged_)
        return;
    if (pressOnRuler_) {
        // The stretch to zoom to, shown as the two points.
        firstPoint_ = TimeAtX(pressedAt_->x());
        secondPoint_ = TimeAtX(at.x());
        viewport()->update();
        return;
    }
    // The contents follow the pointer: at 10 ms a pixel, 50 pixels to the right make from_ 500 ms
    // earlier.
    from_ = fromAtPress_ - (at.x() - pressedAt_->x()) * msPerPixel_;
    if (at.x() > pressedAt_->x())
        SetFollowing(false);
    ClampView();
    UpdateScrollBars();
    viewport()->update();
}

void TimelineView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressedAt_ || event->button() != Qt::LeftButton)
        return;
    const QPoint pressed = *pressedAt_;
    pressedAt_.reset();
    const QPoint at = event->position().toPoint();
    // Fills the plot with the stretch marked on the ruler: 200 pixels at 10 ms are 2000 ms, which
    // on a plot of 1000 pixels gives 2 ms a pixel. Following goes first, or the next Refresh would
    // move the view off the stretch.
    if (dragged_ && pressOnRuler_) {
        const double left = TimeAtX(std::min(pressed.x(), at.x()));
        const double right = TimeAtX(std::max(pressed.x(), at.x()));
        SetFollowing(false);
        SetView(left, (right - left) / PlotWidth());
        emit MeasurementChanged();
        return;
    }
    if (!dragged_)
        ChooseAt(at);
}

// A label opens or closes its device; elsewhere the message under the cursor is activated, which
// the first click of the pair has already chosen. pressedAt_ isn't set here, so the second release
// does nothing.
void TimelineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int lane = lanes_.LaneAt(at.y() - TimelineScene::kLanesTop + verticalScrollBar()->value());
    if (at.y() >= TimelineScene::kLanesTop && at.x() < TimelineScene::kLabelWidth && lane >= 0) {
        ToggleChannels(lane);
        return;
    }
    if (cursorMessage_ >= 0)
        emit MessageActivated(cursorMessage_);
}

void TimelineView::wheelEvent(QWheelEvent* event)
{
    // 120 units are one notch of a usual wheel.
    const QPoint steps = event->angleDelta() / 120;
    if (event->modifiers() & Qt::ControlModifier) {
        // Like Zoom, but the time under the pointer is what stays in place.
        const double around = TimeAtX(event->position().x());
        const double place = event->position().x() - TimelineScene::kLabelWidth;
        msPerPixel_ /= std::pow(1.25, steps.y());
        ClampView();
        from_ = around - place * msPerPixel_;
        ClampView();
        UpdateScrollBars();
        viewport()->update();
    } else if ((event->modifiers() & Qt::ShiftModifier) || steps.x() != 0) {
        // A notch moves a tenth of the plot; turning up goes to earlier times. A wheel's own
        // sideways steps go before Shift with its upright ones.
        Pan(-(steps.x() != 0 ? steps.x() : steps.y()) * PlotWidth() / 10.0);
    } else {
        verticalScrollBar()->setValue(verticalScrollBar()->value() - steps.y() * TimelineLanes::kChannelHeight);
    }
    event->accept();
}

void TimelineView::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left: shift ? Pan(-PlotWidth() / 10.0) : Step(-1); break;
    case Qt::Key_Right: shift ? Pan(PlotWidth() / 10.0) : Step(1); break;
    case Qt::Key_Up: MoveCursorLane(-1); break;
    case Qt::Key_Down: MoveCursorLane(1); break;
    case Qt::Key_PageUp: Pan(-PlotWidth() * 0.9); break;
    case Qt::Key_PageDown: Pan(PlotWidth() * 0.9); break;
    // Following must end first, or the next Refresh would leave the start again.
    case Qt::Key_Home: SetFollowing(false); SetView(Span().first, msPerPixel_); break;
    case Qt::Key_End: SetView(Span().second - PlotWidth() * msPerPixel_ * 0.98, msPerPixel_); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: Zoom(kZoomStep); break;
    case Qt::Key_Minus: Zoom(1 / kZoomStep); break;
    case Qt::Key_F: FitAll(); break;
    case Qt::Key_O:
        if (cursorLane_ >= 0)
            ToggleChannels(cursorLane_);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (cursorMessage_ >= 0)
            emit MessageActivated(cursorMessage_);
        break;
    case Qt::Key_Menu:
        if (QMenu* menu = LaneMenu(cursorLane_)) {
            // The lane may be scrolled out above; the max below keeps the menu within the
            // viewport's top.
            const int top = cursorLane_ >= 0 ? TimelineScene::kLanesTop + lanes_.Rows()[static_cast<size_t>(cursorLane_)].top - verticalScrollBar()->value() : 0;
            menu->popup(viewport()->mapToGlobal(QPoint(20, std::max(top, 0) + 10)));
        }
        break;
    // Returns without accepting, so the base class decides about keys not used here.
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void TimelineView::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard the menu is for the cursor's lane, with the mouse for the lane under the
    // pointer.
    int lane = cursorLane_;
    if (event->reason() == QContextMenuEvent::Mouse)
        lane = lanes_.LaneAt(event->pos().y() - TimelineScene::kLanesTop + verticalScrollBar()->value());
    if (QMenu* menu = LaneMenu(lane))
        menu->popup(event->globalPos());
}

// Gives a menu that deletes itself on closing, or null if there is no such lane. The caller has
// only to pop it up and must not delete it.
QMenu* TimelineView::LaneMenu(int lane)
{
    if (lane < 0 || lane >= static_cast<int>(lanes_.Rows().size()) || !capture_)
        return nullptr;
    const LaneRow row = lanes_.Rows()[static_cast<size_t>(lane)];
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("LaneMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const uint32_t device = row.lane.device;
    const QString label = capture_->Rows().DeviceLabel(device);
    QAction* channels = menu->addAction(
        lanes_.Opened(device) ? QStringLiteral("Close the Channels of %1").arg(label) : QStringLiteral("Open the Channels of %1").arg(label));
    connect(channels, &QAction::triggered, this, [this, lane] { ToggleChannels(lane); });
    // Curves are offered only for channels below kNoChannel, not for a device's own lane.
    if (row.lane.channel >= 0 && row.lane.channel < SummaryPyramid::kNoChannel) {
        QMenu* curves = menu->addMenu(QStringLiteral("Curves"));
        for (const uint8_t curve : TimelineLanes::CurvesSeen(capture_->Summary().Statistics(), device, row.lane.channel)) {
            QAction* item = curves->addAction(TimelineLanes::CurveName(curve));
            item->setCheckable(true);
            // Checked before `toggled` is connected, so that building the menu doesn't count as
            // asking for the curve.
            item->setChecked(std::find(row.lane.curves.begin(), row.lane.curves.end(), curve) != row.lane.curves.end());
            connect(item, &QAction::toggled, this, [this, device, channel = row.lane.channel, curve](bool shown) {
                lanes_.AskCurve(device, channel, curve, shown);
                Refresh();
            });
        }
    }
    return menu;
}

// The device is read before Refresh, because the layout changes and `lane` may then name another
// row. The cursor goes to the device's own lane, as the channel lane it was on may be gone.
void TimelineView::ToggleChannels(int lane)
{
    if (lane < 0 || lane >= static_cast<int>(lanes_.Rows().size()))
        return;
    const uint32_t device = lanes_.Rows()[static_cast<size_t>(lane)].lane.device;
    lanes_.SetOpened(device, !lanes_.Opened(device));
    Refresh();
    cursorLane_ = lanes_.LaneOf(device, TimelineLane::kWholeDevice);
    EnsureLaneInSight(cursorLane_);
}

void TimelineView::MoveCursorLane(int by)
{
    if (lanes_.Rows().empty())
        return;
    // With no lane chosen yet (-1), either direction ends on the first one.
    cursorLane_ = std::clamp(cursorLane_ + by, 0, static_cast<int>(lanes_.Rows().size()) - 1);
    EnsureLaneInSight(cursorLane_);
    SayCursor();
    viewport()->update();
}

// Scrolls only as far as needed: a lane above goes to the top edge, one below to the bottom edge.
void TimelineView::EnsureLaneInSight(int lane)
{
    if (lane < 0 || lane >= static_cast<int>(lanes_.Rows().size()))
        return;
    const LaneRow& row = lanes_.Rows()[static_cast<size_t>(lane)];
    QScrollBar* bar = verticalScrollBar();
    if (row.top < bar->value())
        bar->setValue(row.top);
    else if (row.top + row.height > bar->value() + LanesHeight())
        bar->setValue(row.top + row.height - LanesHeight());
}

// Does nothing for a time already in sight, so stepping through near messages doesn't move the
// picture. Otherwise it centres the time and ends following, which would pull the view away again.
void TimelineView::EnsureTimeInSight(double when)
{
    const double shown = PlotWidth() * msPerPixel_;
    if (when >= from_ && when <= from_ + shown)
        return;
    SetFollowing(false);
    from_ = when - shown / 2;
    ClampView();
    UpdateScrollBars();
}

// Falls back to the device's lane when the message's channel isn't laid out, as when its channels
// are closed.
int TimelineView::LaneOfMessage(int id) const
{
    const MessageLog& messages = capture_->Rows().Messages();
    const Message message = messages.At(id);
    const int channel = TimelineSummary::PointOf(id, message).channel;
    const int lane = lanes_.LaneOf(message.device, channel);
    return lane >= 0 ? lane : lanes_.LaneOf(message.device, TimelineLane::kWholeDevice);
}

void TimelineView::ChooseAt(const QPoint& at)
{
    if (!capture_)
        return;
    const int lane = lanes_.LaneAt(at.y() - TimelineScene::kLanesTop + verticalScrollBar()->value());
    // A click on the labels counts as one at the plot's left edge.
    const double when = TimeAtX(std::max(at.x(), TimelineScene::kLabelWidth));
    if (at.y() >= TimelineScene::kLanesTop && lane >= 0)
        cursorLane_ = lane;
    std::optional<int> found;
    if (at.y() >= TimelineScene::kLanesTop && lane >= 0 && at.x() >= TimelineScene::kLabelWidth) {
        // A note's bar, anywhere along it: its Note On.
        const auto place = std::find(frameLanes_.begin(), frameLanes_.end(), lane);
        // frame_.lanes holds only the lanes last painted, so the index is the place in
        // frameLanes_, not the lane's number.
        if (place != frameLanes_.end()) {
            const TimelineFrame::Lane& drawn = frame_.lanes[static_cast<size_t>(place - frameLanes_.begin())];
            // The right end gets a reach of 6 pixels, 60 ms at 10 ms a pixel, which makes very
            // short notes easier to hit. If several bars match, the last in the list wins.
            for (const TimelineFrame::Bar& bar : drawn.bars)
                if (bar.onId >= 0 && when >= bar.start && when <= bar.end + kReachPixels * msPerPixel_)
                    found = bar.onId;
        }
        if (!found)
            found = MessageNear(capture_->Summary(), capture_->Rows().Messages(), lanes_.Rows()[static_cast<size_t>(lane)].lane, when,
                kReachPixels * msPerPixel_);
    }
    if (found) {
        PutCursor(*found, std::nullopt, true);
        return;
    }
    // With no message here, a later Step starts from this time rather than from the old message.
    cursorMessage_ = -1;
    cursorTime_ = when;
    AddPoint(when);
    SayCursor();
    viewport()->update();
}

void TimelineView::Step(int by)
{
    if (!capture_)
        return;
    const MessageLog& messages = capture_->Rows().Messages();
    if (messages.Count() == 0)
        return;
    int next = cursorMessage_ + by;
    if (cursorMessage_ < 0) {
        // From the cursor (or what is in sight): the first message at or after it.
        const double from = cursorTime_.value_or(from_);
        // Finds the first message at or after `from`, counting on the messages being in order of
        // time. With times 10, 20 and 30 and the cursor at 20, low is 1: Right goes to message 1,
        // Left to message 0.
        int low = 0;
        int high = messages.Count();
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (messages.When(middle) < from)
                low = middle + 1;
            else
                high = middle;
        }
        next = by > 0 ? low : low - 1;
    }
    // Stops at both ends instead of wrapping round; after the last message, where low equals
    // Count(), Right gives the last one.
    next = std::clamp(next, 0, messages.Count() - 1);
    PutCursor(next, std::nullopt, true);
}

// `chosen` is true for the user's own choice here, which also sets a measuring point and emits
// MessageChosen. ShowMessage passes false, so a message shown from outside isn't reported back.
// Needs capture_ and a valid id.
void TimelineView::PutCursor(int id, std::optional<double> when, bool chosen)
{
    cursorMessage_ = id;
    cursorTime_ = when ? *when : static_cast<double>(capture_->Rows().Messages().When(id));
    const int lane = LaneOfMessage(id);
    if (lane >= 0)
        cursorLane_ = lane;
    if (chosen)
        AddPoint(*cursorTime_);
    EnsureTimeInSight(*cursorTime_);
    EnsureLaneInSight(cursorLane_);
    SayCursor();
    viewport()->update();
    if (chosen)
        emit MessageChosen(id);
}

// Ignores ids out of range and the message the cursor is already on, so a repeated call doesn't
// move the view.
void TimelineView::ShowMessage(int id)
{
    if (!capture_ || id < 0 || id >= capture_->Rows().Messages().Count() || id == cursorMessage_)
        return;
    PutCursor(id, std::nullopt, false);
}

// Keeps the last two points: the first call sets only secondPoint_, the second completes the pair,
// the third drops the oldest.
void TimelineView::AddPoint(double when)
{
    firstPoint_ = secondPoint_;
    secondPoint_ = when;
    emit MeasurementChanged();
}

// Describes the message if there is one, else the time, else just the lane.
void TimelineView::SayCursor()
{
    QString text;
    if (cursorMessage_ >= 0) {
        text = TimelineTexts::Message(capture_->Rows(), capture_->Live(), cursorMessage_);
    } else if (cursorTime_) {
        text = QStringLiteral("No message here: %1").arg(TimelineTexts::Time(*cursorTime_));
        if (cursorLane_ >= 0)
            text += QStringLiteral(", lane %1").arg(lanes_.Rows()[static_cast<size_t>(cursorLane_)].label);
    } else if (cursorLane_ >= 0) {
        const LaneRow& row = lanes_.Rows()[static_cast<size_t>(cursorLane_)];
        text = row.DeviceLane() ? QStringLiteral("Lane %1").arg(row.label)
                                : QStringLiteral("Lane %1 of %2").arg(row.label, capture_->Rows().DeviceLabel(row.lane.device));
    }
    // Unchanged text is not announced again, which spares screen readers repeats.
    if (text == cursorText_)
        return;
    cursorText_ = text;
    QAccessibleEvent said(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&said);
    emit CursorTextChanged(text);
}

void TimelineView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Coming in by keyboard with no lane chosen, the user gets the first one, so there is
    // something to describe and to move from.
    if (cursorLane_ < 0 && !lanes_.Rows().empty()) {
        cursorLane_ = 0;
        SayCursor();
    }
    viewport()->update();
}

void TimelineView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Repaints because the label's dotted frame and the cursor's thickness depend on the focus.
    viewport()->update();
}
