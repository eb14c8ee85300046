// The data list's widgets: the model over the captured rows, the view's
// columns, colours and following rule.

#include <QAbstractItemModelTester>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <set>

#include "TestMessages.h"

#include "capture/CapturedRows.h"
#include "display/CellColours.h"
#include "display/ColumnFit.h"
#include "capture/RowView.h"
#include "display/DataListModel.h"
#include "display/DataListView.h"
#include "display/DetailsWindow.h"
#include "display/NewRowsBar.h"
#include "display/FollowRule.h"
#include "display/StoredPlace.h"

namespace {

TEST(CellColours, FourKeysHaveColoursAndEverythingElseKeepsTheDefault)
{
    EXPECT_EQ(TextColour(CellColour::Red), QColor(0xFF0000));
    EXPECT_EQ(TextColour(CellColour::Blue), QColor(0x198CDD));
    EXPECT_EQ(TextColour(CellColour::LightGreen), QColor(0x06FF06));
    EXPECT_EQ(TextColour(CellColour::DarkGreen), QColor(0x0C9449));
    EXPECT_FALSE(TextColour(CellColour::Default).has_value());
}

// WCAG 2's contrast ratio, against figures measured for the designed keys on
// the list's light background (#ECECEC) and WCAG's own reference points.
TEST(CellColours, ContrastRatiosAreWcagsOwn)
{
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9) << "lighter over darker, in either order";
    EXPECT_NEAR(ContrastRatio(QColor(0x767676), Qt::white), 4.54, 0.01) << "the grey WCAG names as the lightest at 4.5:1";
    const QColor list(0xECECEC);
    EXPECT_NEAR(ContrastRatio(QColor(0x06FF06), list), 1.16, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor(0x198CDD), list), 3.05, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor(0x0C9449), list), 3.32, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor(0xFF0000), list), 3.38, 0.01);
}

// Each key keeps its hue and is darkened on a light list, lightened on a dark
// one, just until it reads at 4.8:1 (WCAG's 4.5:1 with a margin for
// anti-aliased strokes); a colour that reads already is kept.
TEST(CellColours, ReadableKeysKeepTheirHueAndReachFourAndAHalfToOneWithAMargin)
{
    EXPECT_DOUBLE_EQ(kReadableRatio, 4.8);
    for (const QColor background : { QColor(0xECECEC), QColor(0xFFFFFF), QColor(0x2D2D2D), QColor(Qt::black), QColor(0x808080) }) {
        for (const CellColour key : { CellColour::LightGreen, CellColour::DarkGreen, CellColour::Blue, CellColour::Red }) {
            const QColor designed = *TextColour(key);
            const QColor readable = ReadableOn(designed, background);
            const auto where = [&] { return designed.name().toStdString() + " on " + background.name().toStdString(); };
            EXPECT_GE(ContrastRatio(readable, background), 4.8) << where();
            EXPECT_NEAR(readable.hslHueF(), designed.hslHueF(), 0.02) << where();
            const bool light = ContrastRatio(background, Qt::black) > ContrastRatio(background, Qt::white); // black reads better on it
            if (ContrastRatio(designed, background) < 4.8) {
                EXPECT_EQ(readable.lightness() < designed.lightness(), light) << where() << ": darker on light, lighter on dark";
                const QColor hsl = readable.toHsl();
                const QColor oneStepBack = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), hsl.lightness() + (light ? 1 : -1));
                EXPECT_LT(ContrastRatio(oneStepBack, background), 4.8) << where() << ": no further than needed";
            }
        }
    }
    EXPECT_EQ(ReadableOn(QColor(0x202020), QColor(0xECECEC)), QColor(0x202020)) << "already readable";
    // A mid-grey that neither black nor white reaches 4.8:1 against gets the better of them.
    const QColor midGrey = QColor::fromRgbF(0.47f, 0.47f, 0.47f);
    ASSERT_LT(std::max(ContrastRatio(midGrey, Qt::black), ContrastRatio(midGrey, Qt::white)), 4.8);
    const QColor best = ContrastRatio(midGrey, Qt::black) > ContrastRatio(midGrey, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
    EXPECT_EQ(ReadableOn(QColor(0x00A000), midGrey), best);
}

// Rows the list does not scroll to (a clock's) are said by a bar over its
// bottom edge once the list has been still for a second, its count brought
// up to date once a second; a click, End or scrolling to the last row
// puts it away. Rows that scroll the list leave no bar, though a clock's row
// stays below each.
TEST(DataListView, RowsArrivingOutOfSightAreSaidByABarThatGoesToTheLastRow)
{
    QWidget box;
    CapturedRows rows;
    RowView view(rows);
    DataListModel model(view);
    auto* list = new DataListView(&box);
    list->setModel(&model);
    list->resize(500, 300);
    list->ShowNewRowsBar();
    box.resize(520, 320);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    NewRowsBar& bar = *list->NewRowsBelow();
    const uint32_t keys = rows.InternDevice("Keys");
    int when = 0;
    const auto add = [&](int count, uint8_t status) {
        for (int k = 0; k < count; ++k)
            rows.Append(MessageOf(when++, keys, status == 0xF8 ? std::vector<uint8_t> { 0xF8 } : std::vector<uint8_t> { status, 60, 100 }));
        rows.Publish();
        if (const int target = view.TakeScrollTarget(); target >= 0)
            list->ShowNewRow(target);
    };
    add(3, 0x90);
    QTest::qWait(300);
    EXPECT_FALSE(bar.IsShown()) << "every row in sight";
    add(2013, 0xF8); // a clock's rows are not scrolled to
    EXPECT_FALSE(bar.IsShown()) << "not redrawn for every tick";
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.IsShown(); }, 3000));
    const int below = model.rowCount() - list->VisibleRowCount();
    EXPECT_EQ(list->RowsBelow(), below);
    EXPECT_EQ(bar.ShownText(), NewRowsBar::Text(below));
    EXPECT_EQ(NewRowsBar::Text(2013), "2,013 new rows below");
    EXPECT_EQ(NewRowsBar::Text(1), "1 new row below");

    auto* button = box.findChild<QPushButton*>("NewRowsBelow");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName(), bar.ShownText()) << "read by screen readers";
    const QRect over(list->viewport()->mapFromGlobal(button->mapToGlobal(QPoint(0, 0))), button->size());
    EXPECT_TRUE(list->viewport()->rect().contains(over)) << "over the list, the layout unmoved";
    EXPECT_GT(over.bottom(), list->viewport()->height() - list->rowHeight() * 2) << "at its bottom edge";

    // Its count changing repaints the button, not the rows beneath it.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } listPaints;
    QTest::qWait(50);
    list->viewport()->installEventFilter(&listPaints);
    add(500, 0xF8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.ShownText() == NewRowsBar::Text(below + 500); }, 3000));
    QTest::qWait(50);
    EXPECT_EQ(listPaints.paints, 0);
    list->viewport()->removeEventFilter(&listPaints);
    button->click();
    EXPECT_EQ(list->RowsBelow(), 0);
    EXPECT_FALSE(bar.IsShown());
    EXPECT_TRUE(list->FollowsNewRows());

    add(40, 0xF8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.IsShown(); }, 3000));
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->RowsBelow(), 0);
    EXPECT_FALSE(bar.IsShown()) << "End goes to the last row";

    // Notes with a clock after each: the list moves all the time, no bar.
    for (int beat = 0; beat < 15; ++beat) {
        add(1, 0x90);
        add(1, 0xF8);
        QTest::qWait(100);
        EXPECT_EQ(list->RowsBelow(), 1);
        EXPECT_FALSE(bar.IsShown()) << "beat " << beat;
    }

    // Scroll to Every Row: a clock's rows are followed too, and nothing is below.
    list->SetScrollToEveryRow(true);
    add(40, 0xF8);
    EXPECT_EQ(list->RowsBelow(), 0);
    QTest::qWait(300);
    EXPECT_FALSE(bar.IsShown());
}

TEST(ColumnFit, AColumnTakesWhatItLacksFromItsDonorAndTheTotalStays)
{
    const std::vector<int> design { 60, 190, 110, 40 };
    struct Case { int needed; std::vector<int> expected; const char* what; };
    const std::vector<Case> cases {
        { 100, design, "fits already" },
        { 110, design, "fits exactly" },
        { 136, { 60, 164, 136, 40 }, "widened just enough" },
        { 400, { 60, 0, 300, 40 }, "the donor gives at most all it has" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WidenColumn(design, 2, c.needed, 1), c.expected) << c.what;
    EXPECT_EQ(WidenColumn(design, 2, 136, 2), design) << "a column is not its own donor";
    EXPECT_EQ(WidenColumn(design, 7, 136, 1), design) << "no such column";
}

// A column the user widens takes its room from the columns right of it, the
// last first, so that the list's total width stays and every column stays in
// sight; one made narrower gives its room to the last column.
TEST(ColumnFit, AResizedColumnKeepsTheTotalAndEveryColumnInSight)
{
    const std::vector<int> shown { 60, 190, 110, 40, 72, 72 }; // 544 in all
    struct Case { size_t resized; std::vector<int> after; std::vector<int> expected; const char* what; };
    const std::vector<Case> cases {
        { 1, shown, shown, "nothing changed" },
        { 1, { 60, 230, 110, 40, 72, 72 }, { 60, 230, 110, 40, 72, 32 }, "Device wider: Data 2 gives it" },
        { 1, { 60, 290, 110, 40, 72, 72 }, { 60, 290, 110, 36, 24, 24 }, "more than Data 2 has: Data 1, then Chan, none below the least" },
        { 1, { 60, 500, 110, 40, 72, 72 }, { 60, 388, 24, 24, 24, 24 }, "more than all of them have: Device stops where they are at their least" },
        { 1, { 60, 150, 110, 40, 72, 72 }, { 60, 150, 110, 40, 72, 112 }, "Device narrower: Data 2 takes the room" },
        { 5, { 60, 190, 110, 40, 72, 100 }, { 60, 190, 110, 40, 72, 72 }, "the last column cannot grow past the edge" },
    };
    for (const Case& c : cases) {
        const std::vector<int> result = KeepTotalWidth(c.after, c.resized, 544, 24);
        EXPECT_EQ(result, c.expected) << c.what;
        int total = 0;
        for (const int width : result)
            total += width;
        EXPECT_EQ(total, 544) << c.what;
    }
}

TEST(FollowRule, OnlyTheLastPageWithNoRowChosenAboveItFollows)
{
    // lastPageTop 90: rows 90..99 fill the last page.
    struct Case { int scroll; int selected; bool follows; };
    for (const Case& c : { Case { 90, -1, true }, Case { 89, -1, false }, Case { 0, -1, false }, Case { 90, 95, true },
             Case { 90, 90, true }, Case { 90, 89, false }, Case { 50, 95, false } })
        EXPECT_EQ(FollowsAfterUserMove(c.scroll, 90, c.selected), c.follows) << c.scroll << " " << c.selected;
    EXPECT_TRUE(FollowsAfterUserMove(0, 0, 3)) << "a list shorter than a page always follows";
}

// The model shows what the capture published, no more: rows appended during a
// tick reach the views in one insertion when the tick publishes them.
TEST(DataListModel, ShowsThePublishedRowsInOneInsertionAndEmptiesWithTheCapture)
{
    CapturedRows rows;
    RowView view(rows);
    DataListModel model(view);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    const uint32_t keys = rows.InternDevice("Keys");
    rows.Append(MessageOf(5000, keys, { 0x90, 60, 100 }));
    rows.Append(MessageOf(5001, keys, { 0xC5, 3 }));
    EXPECT_EQ(model.rowCount(), 0) << "nothing shown before the tick publishes";
    rows.Publish();
    rows.Publish(); // nothing new: no second insertion
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "Note On");
    EXPECT_EQ(model.data(model.index(1, 1), Qt::AccessibleTextRole).toString(), "Keys");
    EXPECT_EQ(model.data(model.index(0, 4), Qt::ForegroundRole).value<QColor>(), QColor(0x06FF06)) << "what the list draws with";
    EXPECT_EQ(model.data(model.index(1, 4), Qt::ForegroundRole).value<QColor>(), QColor(0xFF0000));
    EXPECT_FALSE(model.data(model.index(1, 5), Qt::ForegroundRole).isValid()) << "a program change's empty sixth cell";
    EXPECT_FALSE(model.data(model.index(2, 0)).isValid()) << "past the last row";
    EXPECT_EQ(model.headerData(5, Qt::Horizontal).toString(), "Data 2");

    rows.Clear();
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.rowCount(), 0);
    rows.Append(MessageOf(6000, keys, { 0x80, 60, 0 }));
    rows.Publish();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "6000");
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// A clock's rows come in below, out of sight, a few a tick: the scroll bar
// (and the window behind it) is repainted only when its slider would move,
// not each tick; the wheel, the bar and End still reach the newest row.
TEST(DataListView, RowsOutOfSightRepaintTheScrollBarOnlyWhenItsSliderMoves)
{
    CapturedRows rows;
    RowView view(rows);
    DataListModel model(view);
    DataListView list;
    list.setModel(&model);
    list.resize(500, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const uint32_t clock = rows.InternDevice("Clock");
    int when = 0;
    for (; when < 5000; ++when)
        rows.Append(MessageOf(when, clock, { 0xF8 }));
    rows.Publish();
    list.SetScrollPosition(2500); // the slider mid-way: new rows move it up
    QScrollBar* bar = list.verticalScrollBar();
    QTest::qWait(50);
    const PaintCounter counter(bar);
    constexpr int kTicks = 200;
    for (int tick = 0; tick < kTicks; ++tick, ++when) {
        rows.Append(MessageOf(when, clock, { 0xF8 }));
        rows.Publish();
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    // 200 rows of 5,200 move the slider a few pixels: a repaint for each, not one a tick.
    EXPECT_GT(counter.paints, 0) << "the slider did move";
    EXPECT_LT(counter.paints, kTicks / 5) << counter.paints << " repaints for " << kTicks << " ticks";
    // The bar not yet told of the last rows draws its slider where it would if it were.
    struct OpenBar : QScrollBar {
        using QScrollBar::initStyleOption;
    } twin;
    twin.resize(bar->size());
    twin.setPageStep(bar->pageStep());
    const auto sliderAt = [&](int maximum) {
        twin.setRange(0, maximum);
        twin.setValue(bar->value());
        QStyleOptionSlider option;
        twin.initStyleOption(&option);
        return twin.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &twin);
    };
    EXPECT_EQ(sliderAt(bar->maximum()), sliderAt(model.rowCount() - list.VisibleRowCount()));

    // The wheel reaches the newest row though the bar was not told of each.
    for (int turn = 0; turn < 2000 && list.ScrollPosition() < model.rowCount() - list.VisibleRowCount(); ++turn) {
        QWheelEvent down(QPointF(10, 10), list.viewport()->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list.viewport(), &down);
    }
    EXPECT_EQ(list.ScrollPosition(), model.rowCount() - list.VisibleRowCount());
    EXPECT_EQ(bar->maximum(), model.rowCount() - list.VisibleRowCount());
    // So does the program's own move (End, following new rows).
    list.SetScrollPosition(0);
    rows.Append(MessageOf(when, clock, { 0xF8 }));
    rows.Publish();
    list.FollowNewRows();
    EXPECT_EQ(list.ScrollPosition(), model.rowCount() - list.VisibleRowCount());
}

// Through a filter the model shows only the rows the view shows, in their
// order; a new filter resets it; rows published later are filtered as they come.
TEST(DataListModel, ShowsWhatTheViewsFilterLetsThrough)
{
    CapturedRows rows;
    RowView view(rows);
    DataListModel model(view);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const uint32_t keys = rows.InternDevice("Keys");
    const uint32_t pads = rows.InternDevice("Pads");
    for (int i = 0; i < 6; ++i)
        rows.Append(MessageOf(100 + i, i % 2 == 0 ? keys : pads, { static_cast<uint8_t>(0x90 | (i % 3)), 60, 1 }));
    rows.Publish();
    ASSERT_EQ(model.rowCount(), 6);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    ViewFilter onlyKeys;
    onlyKeys.hiddenDevices << "Pads";
    view.SetFilter(onlyKeys);
    EXPECT_EQ(reset.size(), 1);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "102");
    EXPECT_EQ(view.CapturedIndex(2), 4);
    EXPECT_EQ(view.ViewRowOf(4), 2);
    EXPECT_EQ(view.ViewRowOf(3), std::nullopt) << "a hidden row has no place in the view";
    EXPECT_EQ(view.CapturedCount(), 6);

    rows.Append(MessageOf(200, pads, { 0x90, 61, 1 }));
    rows.Append(MessageOf(201, keys, { 0x90, 62, 1 }));
    rows.Publish();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(3, 0)).toString(), "201");
    EXPECT_EQ(view.TakeScrollTarget(), 3) << "the last shown row asks to be scrolled to";

    ViewFilter channelOne;
    channelOne.hiddenChannels = 0xFFFF & ~1U; // all but channel 1
    view.SetFilter(channelOne);
    QStringList times;
    for (int row = 0; row < model.rowCount(); ++row)
        times << model.data(model.index(row, 0)).toString();
    EXPECT_EQ(times, QStringList({ "100", "103", "200", "201" }));
    view.SetFilter(ViewFilter {});
    EXPECT_EQ(model.rowCount(), 8) << "everything again";
    EXPECT_FALSE(view.Filtering());
}

// The one rule for where an added window first opens: to the right of the
// window it opens from where the screen has room, else cascaded from its
// corner; kept on the screen.
TEST(PlaceBeside, RightOfTheAnchorWhereThereIsRoomElseCascadedAndAlwaysOnTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(500, 400);
    const std::vector<std::tuple<const char*, QRect, QPoint>> cases {
        { "room to the right", QRect(100, 100, 640, 600), QPoint(748, 100) },
        { "no room to the right: cascaded", QRect(1200, 100, 640, 600), QPoint(1240, 140) },
        { "cascaded past the right edge: pulled back", QRect(1500, 100, 410, 300), QPoint(1420, 140) },
        { "past the bottom: pulled up", QRect(1500, 900, 410, 170), QPoint(1420, 680) },
        { "the anchor off the top-left", QRect(-300, -50, 200, 100), QPoint(0, 0) },
    };
    for (const auto& [what, anchor, at] : cases) {
        QRect placed = PlaceBeside(anchor, size, screen);
        EXPECT_EQ(placed.topLeft(), at) << what;
        EXPECT_EQ(placed.size(), size) << what;
    }
    // A window larger than the screen keeps its top-left corner on it.
    EXPECT_EQ(PlaceBeside(QRect(100, 100, 640, 600), QSize(2500, 1500), screen).topLeft(), QPoint(0, 0));
}

// A window never shown is placed at the size its layout gives it, not at a
// default size it then outgrows past the screen's edge.
TEST(PlaceAddedWindow, AWindowNeverShownIsPlacedAtItsOwnSizeAndStaysOnTheScreen)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget anchor;
    anchor.setGeometry(room.right() - 300, room.top() + 50, 250, 200);
    QWidget added(nullptr, Qt::Window);
    auto* layout = new QVBoxLayout(&added);
    auto* wide = new QWidget(&added);
    wide->setMinimumSize(room.width() / 2, 200);
    layout->addWidget(wide);
    PlaceAddedWindow(added, std::nullopt, anchor);
    added.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&added));
    EXPECT_GE(added.width(), room.width() / 2);
    // The frame's few pixels are only known once it is shown.
    EXPECT_TRUE(room.adjusted(-4, -4, 4, 4).contains(added.geometry())) << "placed at " << added.geometry().x() << "," << added.geometry().y() << " "
                                                 << added.width() << "x" << added.height();
}

// A window that follows one of its kind opens down and right of it, and back
// at the screen's corner where it would leave the screen, so that a run of
// them never piles up on one spot or at an edge.
TEST(PlaceCascaded, DownAndRightOfTheLastAndBackAtTheCornerBeforeLeavingTheScreen)
{
    const QRect screen(0, 24, 1920, 1056);
    const QSize size(700, 500);
    const std::vector<std::tuple<const char*, QRect, QPoint>> cases {
        { "down and right", QRect(100, 100, 700, 500), QPoint(140, 140) },
        { "off the right edge: the corner", QRect(1200, 100, 700, 500), QPoint(0, 24) },
        { "off the bottom: the corner", QRect(100, 560, 700, 500), QPoint(0, 24) },
    };
    for (const auto& [what, anchor, at] : cases)
        EXPECT_EQ(PlaceCascaded(anchor, size, screen), QRect(at, size)) << what;
    // Ten in a row: each on the screen, no two on one spot.
    QRect last(200, 200, 700, 500);
    std::set<std::pair<int, int>> corners;
    for (int k = 0; k < 30; ++k) {
        last = PlaceCascaded(last, size, screen);
        EXPECT_TRUE(screen.contains(last)) << k;
        corners.insert({ last.x(), last.y() });
    }
    EXPECT_GE(corners.size(), 10U);
}

} // namespace

// The inspector's parts change a line or two a second with a clock running:
// only those lines are replaced, so that what a reader selected in another
// line stays selected, and nothing is kept to undo.
TEST(DetailsWindow, ARefreshReplacesTheLinesThatChangedAndKeepsASelectionElsewhere)
{
    DetailsWindow inspector;
    inspector.ShowTiming({ "Clock: clock 120.0 BPM", "Keys: 48 messages a second" });
    auto* timing = inspector.findChild<QPlainTextEdit*>("Timing");
    ASSERT_NE(timing, nullptr);
    QTextCursor selected(timing->document()->firstBlock());
    selected.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    timing->setTextCursor(selected);
    ASSERT_EQ(timing->textCursor().selectedText(), "Clock: clock 120.0 BPM");

    inspector.ShowTiming({ "Clock: clock 120.0 BPM", "Keys: 47 messages a second" });
    EXPECT_EQ(inspector.TimingText(), "Clock: clock 120.0 BPM\nKeys: 47 messages a second");
    EXPECT_EQ(timing->textCursor().selectedText(), "Clock: clock 120.0 BPM") << "the reader's selection survives";
    EXPECT_EQ(timing->document()->availableUndoSteps(), 0);

    inspector.ShowTiming({ "Clock: clock 121.0 BPM" });
    EXPECT_EQ(inspector.TimingText(), "Clock: clock 121.0 BPM") << "fewer lines: the whole text";
    inspector.ShowTiming({ "A", "", "C" });
    inspector.ShowTiming({ "A", "B", "" });
    EXPECT_EQ(inspector.TimingText(), "A\nB\n");
}
