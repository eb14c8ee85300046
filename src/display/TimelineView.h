#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <optional>

#include "capture/HeldNotes.h"
#include "capture/TimelineFrame.h"
#include "display/TimelineLanes.h"
#include "display/TimelinePainter.h"

class Capture;
class QMenu;
class QPainter;

// A capture against time: the ruler, the rate strip and the lanes (see
// PaintTimeline), drawn from the capture's summary a frame at a time.
//
// The mouse: a click chooses the message under it (and is a point of the
// time measured between the last two points chosen); a drag pans; a drag on
// the ruler zooms to what it spans; the wheel with Ctrl zooms, with Shift
// pans, alone scrolls the lanes; a double-click on a device's label opens
// its channels, on a message inspects it. The keyboard: Left and Right step
// from message to message, Enter inspects, + and - zoom, Shift+Left and
// Shift+Right, Page Up and Page Down pan, Home and End go to either end, F
// fits all of it, Up and Down choose a lane, O opens or closes its device's
// channels, the Menu key opens the lane's menu. What is under the cursor is
// said as text (CursorText) to screen readers.
class TimelineView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr double kFinestMsPerPixel = 0.01; // a millisecond a hundred pixels wide
    static constexpr double kZoomStep = 1.5;

    explicit TimelineView(QWidget* parent = nullptr);
    ~TimelineView() override;

    // What it shows; Forget: nothing (the capture goes).
    void Show(Capture& capture);
    void Forget() { capture_ = nullptr; }
    void SetStuckRule(const StuckRule& rule);
    const StuckRule& Stuck() const { return stuck_; }
    // Brings the lanes and, while following, the live end up to date, and repaints.
    void Refresh();

    // Where it looks: the time at its left edge and how many ms a pixel is.
    double From() const { return from_; }
    double MsPerPixel() const { return msPerPixel_; }
    void SetView(double from, double msPerPixel);
    void FitAll();
    void Zoom(double factor); // around the cursor where it is in sight, else the middle
    void Pan(double pixels);
    // While following, the live end stays in sight at the right edge.
    bool Following() const { return following_; }
    void SetFollowing(bool following);
    // The time span of the capture (ms), what Fit All shows.
    std::pair<double, double> Span() const;

    // The message under the cursor (-1: none), and where the cursor is.
    int CursorMessage() const { return cursorMessage_; }
    std::optional<double> CursorTime() const { return cursorTime_; }
    int CursorLane() const { return cursorLane_; }
    // Puts the cursor on message `id` (chosen in the list), bringing it into sight.
    void ShowMessage(int id);
    // What a screen reader says of the cursor.
    QString CursorText() const { return cursorText_; }
    // The two points the time is measured between (the last two chosen).
    std::optional<double> FirstPoint() const { return firstPoint_; }
    std::optional<double> SecondPoint() const { return secondPoint_; }

    TimelineLanes& Lanes() { return lanes_; }
    // Opens or closes the channels of the device of lane `lane`.
    void ToggleChannels(int lane);
    // The lane's menu: its channels, its curves.
    QMenu* LaneMenu(int lane);

    // The last frame drawn (tests).
    const TimelineFrame& LastFrame() const { return frame_; }
    // The whole picture, every lane, `width` pixels wide: for Save Picture.
    QSize PictureSize(int width) const;
    void PaintPicture(QPainter& painter, const QSize& size) const;
    // A note said over the lanes instead of them (a capture file still being read).
    void SetNote(const QString& note);

signals:
    void MessageChosen(int id);
    void MessageActivated(int id);
    void CursorTextChanged(const QString& text);
    void MeasurementChanged();
    void FollowingChanged(bool following);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int PlotWidth() const;
    int LanesHeight() const;
    double TimeAtX(double x) const { return from_ + (x - TimelineScene::kLabelWidth) * msPerPixel_; }
    // The frame and scene for lanes `first` … `last` at these tops.
    TimelineFrame MakeFrame(const std::vector<int>& lanes, int width) const;
    TimelineScene SceneFor(const TimelineFrame& frame, const std::vector<int>& lanes, const std::vector<int>& tops, int width, int height) const;
    void UpdateScrollBars();
    void ClampView();
    void ChooseAt(const QPoint& at);
    void Step(int by);
    // Makes message `id` the cursor's (and a point measured from).
    void PutCursor(int id, std::optional<double> when, bool chosen);
    void AddPoint(double when);
    void SayCursor();
    int LaneOfMessage(int id) const;
    void EnsureTimeInSight(double when);
    void EnsureLaneInSight(int lane);
    void MoveCursorLane(int by);

    Capture* capture_ = nullptr;
    TimelineLanes lanes_;
    StuckRule stuck_;
    double from_ = 0;
    double msPerPixel_ = 10;
    bool following_ = false;
    bool fitted_ = false; // shown whole once there was anything to show
    int cursorMessage_ = -1;
    std::optional<double> cursorTime_;
    int cursorLane_ = -1;
    QString cursorText_;
    std::optional<double> firstPoint_;
    std::optional<double> secondPoint_;
    QString note_;
    TimelineFrame frame_;
    std::vector<int> frameLanes_; // the lanes of frame_
    std::vector<int> frameTops_;
    // A press of the mouse: where, on the ruler or not, and whether it became a drag.
    std::optional<QPoint> pressedAt_;
    bool pressOnRuler_ = false;
    bool dragged_ = false;
    double fromAtPress_ = 0;
    bool settingScroll_ = false;
};
