// The timeline drawn: a small known capture's picture checked by its pixels
// (a note's bar where and as long as it should be, a red band at a loss, a
// stuck note outlined in red), dense and sparse; its lanes; its statistics table.

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "TestMessages.h"
#include "capture/StoredCapture.h"
#include "capture/TimelineSummary.h"
#include "display/StatisticsModel.h"
#include "display/TimelineLanes.h"
#include "display/TimelinePainter.h"
#include "display/TimelineView.h"

namespace {

constexpr int kPlot = 300; // columns of 10 ms: 0 to 3 s

// A capture given as a file's is: a note 60 from 1,000 to 1,500 ms struck
// hard, a loss at 2,000 ms, a controller now and then; with `dense`, a
// second device's clock fifty times a millisecond keeps the finest buckets.
struct KnownCapture {
    StoredCapture capture;
    // Messages are built on spans into these arrays, so the fixture holds the bytes for as long as
    // it holds the capture.
    std::vector<std::array<uint8_t, 3>> kept;
    uint32_t keys = 0;

    explicit KnownCapture(bool dense)
    {
        keys = capture.Rows().InternDevice("Keys");
        const uint32_t clock = capture.Rows().InternDevice("Clock");
        // Room for everything up front, so that growing the vector doesn't move bytes that earlier
        // spans point at. Dense sends 3,000 × 50 = 150,000 clocks and four other messages, which
        // fits; a longer or denser capture needs a larger reserve.
        kept.reserve(200'000);
        int32_t clocked = 0;
        // The count of clocked milliseconds carries over between calls and `when` itself is left
        // out, so times stay in order: clockUntil(1000) sends 0 to 999, the note follows at 1,000,
        // and the next call goes on from 1,000. Without `dense` it sends nothing.
        const auto clockUntil = [&](int32_t when) {
            for (; dense && clocked < when; ++clocked)
                for (int k = 0; k < 50; ++k)
                    Send(clocked, clock, { 0xF8 });
        };
        Send(0, keys, { 0xB0, 7, 10 });
        clockUntil(1000);
        Send(1000, keys, { 0x90, 60, 127 });
        clockUntil(1500);
        Send(1500, keys, { 0x80, 60, 0 });
        clockUntil(2000);
        capture.Stage().Take(LossOf(2000, keys));
        clockUntil(3000);
        Send(3000, keys, { 0xB0, 7, 50 });
        capture.Publish();
    }
    void Send(int32_t when, uint32_t device, std::initializer_list<uint8_t> bytes)
    {
        // The array starts zeroed and takes three bytes at most, as std::copy doesn't check the
        // room. The span below is cut to the bytes given, so a clock is one byte long and not
        // three.
        kept.push_back({});
        std::copy(bytes.begin(), bytes.end(), kept.back().begin());
        capture.Stage().Take(MessageOf(when, device, std::span<const uint8_t>(kept.back().data(), bytes.size())));
    }
};

QImage Picture(TimelineView& view)
{
    // The widget is 40 pixels wider than the picture asked of it. The view is then set to begin at
    // 0 with 10 ms a column, so a time's x is kLabelWidth + ms / 10 in both picture tests.
    view.resize(TimelineScene::kLabelWidth + kPlot + 40, 500);
    view.SetView(0, 10);
    const QSize size = view.PictureSize(TimelineScene::kLabelWidth + kPlot);
    // QImage leaves new pixels uninitialised, so what the tests read, background included, has to
    // come from PaintPicture.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    view.PaintPicture(painter, size);
    return image;
}

bool Near(QColor a, QColor b)
{
    // The three channel differences are summed: a colour 7 off in each (21) still matches, one 8
    // off in each (24) doesn't. Alpha is not compared.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
}

TEST(TimelinePicture, ANotesBarWhereAndAsLongAsItShouldBeAndARedBandAtALoss)
{
    for (const bool dense : { false, true }) {
        SCOPED_TRACE(dense ? "dense" : "sparse");
        KnownCapture known(dense);
        TimelineView view;
        view.Show(known.capture);
        const QImage image = Picture(view);
        const std::vector<LaneRow>& lanes = view.Lanes().Rows();
        ASSERT_FALSE(lanes.empty());
        const LaneRow& keys = lanes[0];
        ASSERT_EQ(keys.label, "Keys");
        // Note 60 is the lane's one note: the middle of three pitch bands.
        const int top = TimelineScene::kLanesTop + keys.top;
        // A lane's top counts from kLanesTop, not from the picture's edge, hence the sum above;
        // half the height down lands in the middle band.
        const int y = top + keys.height / 2;
        // The velocity must be the one the fixture sends, 127, since the colour is worked out from
        // it.
        const QColor note = TimelineColours::Note(keys.hue, 127);
        int first = -1;
        int last = -1;
        // Starts right of the labels and keeps the outermost matching columns. If no column
        // matches, both stay -1 and the two checks of the bar's ends fail.
        for (int x = TimelineScene::kLabelWidth; x < image.width(); ++x) {
            if (Near(image.pixelColor(x, y), note)) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        // From 1,000 ms to 1,500 ms: columns 100 to 149 (a column either way where buckets of 8 ms are read).
        const int slack = dense ? 1 : 0;
        EXPECT_NEAR(first, TimelineScene::kLabelWidth + 100, slack) << "where the bar begins";
        // The end gets one column more than the start: 148 to 150 when sparse, 147 to 151 when
        // dense.
        EXPECT_NEAR(last, TimelineScene::kLabelWidth + 149, slack + 1) << "where it ends";
        EXPECT_FALSE(Near(image.pixelColor(TimelineScene::kLabelWidth + 90, y), note)) << "nothing sounds before it";
        EXPECT_FALSE(Near(image.pixelColor(TimelineScene::kLabelWidth + 170, y), note)) << "nor after it";
        // The loss: red across the lane and the rate strip at 2,000 ms, and nowhere else.
        const int lossX = TimelineScene::kLabelWidth + 200;
        // Three heights in the lane and one in the rate strip. The match is exact, not Near, so
        // the band must cover what lies under it without blending.
        for (const int atY : { top + 20, y, top + keys.height - 5, TimelineScene::kRulerHeight + 30 })
            EXPECT_EQ(image.pixelColor(lossX, atY), TimelineColours::Loss()) << "at y " << atY;
        EXPECT_NE(image.pixelColor(lossX - 10, y), TimelineColours::Loss());
        EXPECT_NE(image.pixelColor(lossX + 10, y), TimelineColours::Loss());
    }
}

TEST(TimelinePicture, ANoteHeldTooLongIsOutlinedInRedAndSaidStuck)
{
    StoredCapture capture;
    const uint32_t keys = capture.Rows().InternDevice("Keys");
    // The note has no Note Off; the controller at 3,000 ms is there to carry the capture's time
    // on, so that the note has been held 3 s.
    const ShortMessage on(0, keys, 0x90, 60, 100), later(3000, keys, 0xB0, 1, 2);
    capture.Stage().Take(on);
    capture.Stage().Take(later);
    capture.Publish();
    TimelineView view;
    view.Show(capture);
    view.SetStuckRule(StuckRule { 2000 });
    const QImage image = Picture(view);
    const LaneRow& lane = view.Lanes().Rows()[0];
    // The outline runs along the bar's top, and the stuck part is hatched red.
    int red = 0;
    // Column 250 is 2,500 ms, past the 2,000 ms at which the note becomes stuck. The whole height
    // of the lane is counted, so the test doesn't depend on the rows where outline and hatching
    // fall.
    for (int y = TimelineScene::kLanesTop + lane.top; y < TimelineScene::kLanesTop + lane.top + lane.height; ++y)
        red += image.pixelColor(TimelineScene::kLabelWidth + 250, y) == TimelineColours::Stuck() ? 1 : 0;
    EXPECT_GE(red, 2) << "held 3 s with 2 s set: stuck";
    // The same view is drawn again without another Show: a changed rule has to take effect on a
    // capture already shown.
    view.SetStuckRule(StuckRule { 10'000 });
    const QImage notStuck = Picture(view);
    red = 0;
    for (int y = TimelineScene::kLanesTop + lane.top; y < TimelineScene::kLanesTop + lane.top + lane.height; ++y)
        red += notStuck.pixelColor(TimelineScene::kLabelWidth + 250, y) == TimelineColours::Stuck() ? 1 : 0;
    EXPECT_EQ(red, 0) << "with 10 s set, not yet";
}

TEST(TimelineLanes, ADeviceOpensIntoItsChannelsWithTheirBusiestCurves)
{
    StoredCapture capture;
    const uint32_t keys = capture.Rows().InternDevice("Keys");
    capture.Rows().InternDevice("Pads");
    // Held by pointer so that each message stays at its address while the vector grows.
    std::vector<std::unique_ptr<ShortMessage>> sent;
    const auto send = [&](int32_t when, uint8_t status, uint8_t data1, uint8_t data2) {
        sent.push_back(std::make_unique<ShortMessage>(when, keys, status, data1, data2));
        capture.Stage().Take(*sent.back());
    };
    for (int k = 0; k < 30; ++k)
        send(k, 0xB1, 7, static_cast<uint8_t>(k)); // channel 2: volume, the busiest
    for (int k = 0; k < 20; ++k)
        send(100 + k, 0xB1, 10, 64); // pan
    for (int k = 0; k < 10; ++k)
        send(200 + k, 0xB1, 1, 64); // modulation, the third
    send(300, 0xE1, 0, 64);
    send(400, 0x90, 48, 100);
    send(410, 0xF8, 0, 0);
    capture.Publish();
    TimelineLanes lanes;
    lanes.Update(capture.Summary().Statistics(), capture.Rows());
    // Pads has a name but sent nothing, so it gets no lane.
    ASSERT_EQ(lanes.Rows().size(), 1U);
    EXPECT_EQ(lanes.Rows()[0].label, "Keys");
    lanes.SetOpened(keys, true);
    lanes.Update(capture.Summary().Statistics(), capture.Rows());
    ASSERT_EQ(lanes.Rows().size(), 4U);
    EXPECT_EQ(lanes.Rows()[1].label, "Channel 1");
    EXPECT_EQ(lanes.Rows()[2].label, "Channel 2");
    EXPECT_EQ(lanes.Rows()[3].label, "No channel");
    // Only the two busiest controllers, 7 (30 messages) and 10 (20), come up unasked; modulation,
    // with 10, is left out. The bend comes last, though it was sent just once.
    EXPECT_EQ(lanes.Rows()[2].lane.curves, std::vector<uint8_t>({ 7, 10, SummaryPyramid::kBendCurve }));
    // Channels count from 0 here, so 1 is the lane labelled "Channel 2". Asking for modulation and
    // refusing pan shows after the next Update, with the statistics unchanged.
    lanes.AskCurve(keys, 1, 1, true);
    lanes.AskCurve(keys, 1, 10, false);
    lanes.Update(capture.Summary().Statistics(), capture.Rows());
    EXPECT_EQ(lanes.Rows()[2].lane.curves, std::vector<uint8_t>({ 7, 1, SummaryPyramid::kBendCurve }));
    EXPECT_EQ(TimelineLanes::CurveName(7), "Channel Volume (7)");
    EXPECT_EQ(lanes.LaneAt(lanes.Rows()[2].top + 3), 2);
}

TEST(StatisticsModel, ADeviceRowOpensIntoChannelsAndKindsThatKeepTheirPlaces)
{
    StoredCapture capture;
    const uint32_t keys = capture.Rows().InternDevice("Keys");
    const uint32_t pads = capture.Rows().InternDevice("Pads");
    // Pads is heard first, yet Keys is expected in the first row: the order of arrival doesn't
    // decide the rows.
    const ShortMessage a(0, pads, 0x91, 60, 100), b(10, pads, 0x81, 60, 0), c(20, pads, 0xF8), d(30, keys, 0xC0, 5);
    for (const Message& message : { a.message, b.message, c.message, d.message })
        capture.Stage().Take(message);
    capture.Publish();
    StatisticsModel model;
    // The stuck text is keyed by device and channel counted from 0, so { pads, 1 } belongs to
    // Channel 2. The device's row adds a count and the channel's name to it; the channel's row
    // shows it as given.
    model.Show(capture.Summary().Statistics(), capture.Rows(), 1000, { { { pads, 1 }, { "60 (C 5), held 12.0 s" } } });
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.Text(model.index(0, StatisticsModel::Name)), "Keys");
    const QModelIndex padsRow = model.index(1, 0);
    EXPECT_EQ(model.Text(model.index(1, StatisticsModel::Messages)), "3");
    // Three of the capture's four messages.
    EXPECT_EQ(model.Text(model.index(1, StatisticsModel::Share)), "75.0%");
    EXPECT_EQ(model.Text(model.index(1, StatisticsModel::Stuck)), "1 (Channel 2: 60 (C 5), held 12.0 s)");
    ASSERT_EQ(model.rowCount(padsRow), 2) << "channel 2 and no channel";
    EXPECT_EQ(model.Text(model.index(0, StatisticsModel::Name, padsRow)), "Channel 2");
    EXPECT_EQ(model.Text(model.index(0, StatisticsModel::Stuck, padsRow)), "60 (C 5), held 12.0 s");
    EXPECT_EQ(model.Text(model.index(1, StatisticsModel::Name, padsRow)), "No channel");
    const QModelIndex channel = model.index(0, 0, padsRow);
    ASSERT_EQ(model.rowCount(channel), 2);
    EXPECT_EQ(model.Text(model.index(0, StatisticsModel::Name, channel)), "Note On");
    EXPECT_EQ(model.Text(model.index(1, StatisticsModel::Name, channel)), "Note Off");
    // Index equality covers row, column, internal id and model, so parent() must rebuild exactly
    // the index that the children were asked for with.
    EXPECT_EQ(model.parent(model.index(1, 0, channel)), channel);
    // A new kind on channel 2 takes its place among them; the rows before it stay.
    int inserted = 0;
    // Plain indexes such as `channel` are used again after the second Show, which works only if
    // the model inserts the new row and leaves the earlier ones alone. Row 2 is the place after
    // Note On and Note Off.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex& parent, int first) {
        ++inserted;
        EXPECT_EQ(parent, channel);
        EXPECT_EQ(first, 2);
    });
    const ShortMessage e(40, pads, 0xA1, 60, 10);
    capture.Stage().Take(e);
    capture.Publish();
    model.Show(capture.Summary().Statistics(), capture.Rows(), 1000, {});
    // One insertion in all: the new message adds a kind, but no device or channel.
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(model.Text(model.index(2, StatisticsModel::Name, channel)), "Aftertouch");
    EXPECT_EQ(model.Text(model.index(1, StatisticsModel::Messages)), "4");
}

} // namespace
