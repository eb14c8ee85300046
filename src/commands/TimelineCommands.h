#pragma once

#include <QObject>
#include <QString>
#include <set>

#include "capture/ShownStatistics.h"
#include "display/StatisticsModel.h"

class Capture;
class DataListView;
class DetailsCommands;
class Options;
class QAction;
class QTimer;
class QWidget;
class SaveCommands;
class TimelineWindow;

// "Timeline…" (Ctrl+G): the capture a data list shows, against time, in a
// window of its own beside the list, with its statistics. A message chosen
// in the timeline is chosen in the list (where the list shows it), a row
// chosen in the list is shown in the timeline, and Enter on a message
// inspects it. While open it is brought up to date as rows arrive, at most
// every kRefreshMs (the statistics every kStatisticsMs), once a second while
// a note is held on a live capture, and not at all while nothing happens.
// The time a note counts as stuck after, whether the statistics count only
// what the list shows, and where the window was left are kept in the
// program's options.
class TimelineCommands : public QObject {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 100;
    static constexpr int kStatisticsMs = 500;
    static constexpr int kHeldNotesMs = 1000;
    static constexpr int kCountedASlice = 250'000; // messages the shown statistics count between two looks at the window

    // `live`: the live capture, whose end the timeline follows; `name` is said in its title.
    TimelineCommands(QWidget& window, Capture& capture, DataListView& dataList, DetailsCommands& inspect, SaveCommands& save, Options& options,
        const QString& name, bool live);
    ~TimelineCommands() override;

    // "Timeline…": Ctrl+G anywhere in the window (and in the timeline's).
    QAction* TimelineItem() const { return timelineItem_; }
    // Opens the window, or brings it forward.
    void Show();
    TimelineWindow& Window() const { return *timeline_; }
    // Brings everything up to date now (tests call it instead of waiting).
    void Refresh();
    // Counts what the list shows to the end now (tests).
    void FinishCounting();

private:
    void ScheduleRefresh();
    void RefreshStatistics();
    void CountShown();
    void ChooseInList(int message);
    void InspectMessage(int message);
    void ShowListChoice(int row);
    void SayCursor();
    void SayMeasured();
    StatisticsModel::StuckNotes StuckNotes() const;
    void Place();

    QWidget& window_;
    Capture& capture_;
    DataListView& dataList_;
    DetailsCommands& inspect_;
    SaveCommands& save_;
    Options& options_;
    bool live_;
    TimelineWindow* timeline_ = nullptr;
    QAction* timelineItem_ = nullptr;
    QTimer* refresh_ = nullptr;      // rows arrived: refresh soon
    QTimer* statistics_ = nullptr;   // and the statistics a little later
    QTimer* heldNotes_ = nullptr;    // a note held on the live capture: its bar grows
    QTimer* progress_ = nullptr;     // a capture file's summary being worked out
    QTimer* counting_ = nullptr;     // the shown statistics being counted
    ShownStatistics shown_;
    std::set<uint32_t> expanded_; // devices whose statistics rows were opened
    bool placed_ = false;
};
