/*
 * Draws a whole timeline picture from a prepared scene, back to front, and keeps nothing between
 * calls. PaintTimeline lays down the background, the ruler and the rate strip, then takes the
 * lanes in turn, and puts losses, measuring lines, the cursor and the note over them. For a lane
 * it builds an Area and a PitchScale and hands them to the painters for notes, bars, curves,
 * tempo, marks and label. The frame's lanes, the scene's rows and their tops are matched by index
 * alone. Frame data holds one entry a pixel column, counted from the right edge of the label
 * strip.
 */
#include "display/TimelinePainter.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

#include "capture/TimelineTexts.h"

namespace {

using Pyramid = SummaryPyramid;
using Frame = TimelineFrame;

// In pixels. Marks that share a column are stacked this much plus one apart, so the five kinds
// together end 30 pixels below the lane's top, inside even a 34 pixel lane.
constexpr int kMarkSize = 5;

// A rectangle in the painter's coordinates. Bottom() is one past the last row, so Bottom() - 1 is
// where the separating lines go.
struct Area {
    int left;
    int top;
    int width;
    int height;
    int Bottom() const { return top + height; }
};

// The note area of a lane: pitch up, each note a band at least two pixels tall.
struct PitchScale {
    // The y of the band for `high`; lower pitches lie below it, `step` pixels apart.
    double top = 0;
    double step = 1;
    int high = 0;
    bool any = false;
    // Widens the lane's range by one note at each end, within 0 to 127, and shares the room out
    // evenly. A lane 96 high with notes 60 to 72 gets 59 to 73: 15 bands in 82 pixels, about 5.5
    // each. An empty range leaves `any` false, on which PaintNotes and PaintBars return at once.
    PitchScale(const LaneRow& lane, int laneTop)
    {
        if (lane.pitchLow > lane.pitchHigh)
            return;
        any = true;
        const int low = std::max(0, lane.pitchLow - 1);
        high = std::min(127, lane.pitchHigh + 1);
        const double room = lane.height - 14.0; // marks above, rings below
        // At least a pixel a note, even if the bands then need more than the room. All 128 notes
        // in a lane 64 high have 50 pixels for 128 bands, and the centring below shares the excess
        // between top and bottom.
        step = std::max(1.0, room / (high - low + 1));
        top = laneTop + 6.0 + (room - step * (high - low + 1)) / 2;
    }
    double Y(int pitch) const { return top + (high - pitch) * step; }
    // With a step of one pixel, neighbouring bands overlap by a pixel rather than become too thin
    // to see.
    double Height() const { return std::max(2.0, step); }
};

void PaintRuler(QPainter& painter, const TimelineScene& scene, const QPalette& palette)
{
    const Frame& frame = *scene.frame;
    painter.fillRect(QRect(0, 0, scene.width, TimelineScene::kRulerHeight), palette.color(QPalette::Button));
    painter.setPen(palette.color(QPalette::ButtonText));
    // 90 pixels leave room for a time label between ticks. At 3 ms a pixel that asks for 270 ms,
    // which RulerStep rounds up to 500.
    const double step = RulerStep(frame.msPerPixel, 90);
    // Ticks sit on whole multiples of the step, so they move with the picture when it is panned
    // instead of sticking to its left edge. From 1234 ms with a step of 500, the first tick is at
    // 1500.
    const double first = std::ceil(frame.from / step) * step;
    // A frame of width 0, which the view asks for while it shows a note, gets no ticks.
    for (double when = first; frame.XOf(when) < frame.width; when += step) {
        const int x = TimelineScene::kLabelWidth + static_cast<int>(std::lround(frame.XOf(when)));
        painter.drawLine(x, TimelineScene::kRulerHeight - 6, x, TimelineScene::kRulerHeight - 1);
        painter.drawText(x + 3, TimelineScene::kRulerHeight - 8, TimelineTexts::Time(when));
    }
    painter.drawText(QRect(4, 0, TimelineScene::kLabelWidth - 8, TimelineScene::kRulerHeight), Qt::AlignVCenter | Qt::AlignLeft,
        QStringLiteral("%1 a pixel").arg(TimelineTexts::Span(frame.msPerPixel)));
}

// Draws the devices' rates on one common scale, so that their heights can be compared, with a
// legend in the strip's top left corner.
void PaintRates(QPainter& painter, const TimelineScene& scene, const QPalette& palette)
{
    const Frame& frame = *scene.frame;
    const Area area { TimelineScene::kLabelWidth, TimelineScene::kRulerHeight, frame.width, TimelineScene::kRateHeight };
    painter.fillRect(QRect(0, area.top, scene.width, area.height), palette.color(QPalette::Base));
    // Starting at 10 keeps a nearly silent strip from being stretched to full height, and keeps
    // the division below from being by zero.
    float most = 10;
    for (const std::vector<float>& rate : frame.rates)
        for (const float value : rate)
            most = std::max(most, value);
    // scene.rateHues needs an entry for every rate here, in the same order.
    for (size_t device = 0; device < frame.rates.size(); ++device) {
        const std::vector<float>& rate = frame.rates[device];
        QPainterPath line;
        // Worked through: with a peak of 10,000, a rate of 100 has a root of 0.1 and rises about 5
        // of the 52 usable pixels; on a linear scale it would rise half a pixel.
        for (size_t x = 0; x < rate.size(); ++x) {
            // On a square-root scale: a device's steady clock shows beside another's flood.
            const double y = area.Bottom() - 3 - (area.height - 8.0) * std::sqrt(static_cast<double>(rate[x]) / most);
            if (x == 0)
                line.moveTo(area.left + 0.5, y);
            else
                line.lineTo(area.left + static_cast<double>(x) + 0.5, y);
        }
        painter.setPen(QPen(TimelineColours::Device(scene.rateHues[device]), 1.5));
        painter.drawPath(line);
    }
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(QRect(4, area.top + 2, TimelineScene::kLabelWidth - 8, 16), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Messages a second"));
    painter.drawText(QRect(4, area.top + 18, TimelineScene::kLabelWidth - 8, 16), Qt::AlignLeft | Qt::AlignTop,
        QStringLiteral("up to %1 (root scale)").arg(QLocale(QLocale::English).toString(std::lround(most))));
    // Each device's colour and name, in the strip's own corner.
    int x = area.left + 6;
    const QFontMetrics metrics(painter.font());
    // The swatches run on from left to right, each entry as wide as its name.
    for (size_t device = 0; device < scene.rateLabels.size() && device < scene.rateHues.size(); ++device) {
        painter.fillRect(QRect(x, area.top + 6, 10, 10), TimelineColours::Device(scene.rateHues[device]));
        painter.setPen(palette.color(QPalette::Text));
        painter.drawText(x + 14, area.top + 15, scene.rateLabels[device]);
        // 14 pixels for the swatch and its gap, 10 before the next entry.
        x += 24 + metrics.horizontalAdvance(scene.rateLabels[device]);
    }
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawLine(0, area.Bottom() - 1, scene.width, area.Bottom() - 1);
}

// Runs of columns where `key` says the same thing, drawn once each.
template <class Key, class Draw>
void ForEachRun(int width, Key&& key, Draw&& draw)
{
    // A run is half open, [start, end), and the next one starts at `end`, so no column is drawn
    // twice. Keys A A B over a width of 3 give draw(0, 2, A) and draw(2, 3, B); a width of 0 draws
    // nothing.
    int start = 0;
    while (start < width) {
        const auto value = key(start);
        int end = start + 1;
        while (end < width && key(end) == value)
            ++end;
        draw(start, end, value);
        start = end;
    }
}

// Draws the notes from the columns' summaries, where only the lowest and highest pitch and one
// velocity are known; PaintBars draws single notes. Equal neighbouring columns become one
// rectangle, which saves fills where a chord is held for long.
void PaintNotes(QPainter& painter, const Frame::Lane& lane, const LaneRow& row, const Area& area, const PitchScale& pitches)
{
    if (!pitches.any)
        return;
    const auto& columns = lane.columns;
    ForEachRun(
        static_cast<int>(columns.size()),
        [&](int x) {
            const Frame::Column& column = columns[static_cast<size_t>(x)];
            return std::tuple { column.noteLow, column.noteHigh, column.velocity };
        },
        [&](int start, int end, const std::tuple<uint8_t, uint8_t, uint8_t>& value) {
            const auto [low, high, velocity] = value;
            // A low above the high marks columns without a note. They form runs like the others
            // and are dropped here.
            if (low > high)
                return;
            // The lowest and highest notes sounding are known; what is between them is shown faint.
            const QColor colour = TimelineColours::Note(row.hue, velocity);
            QColor between = colour;
            between.setAlpha(50);
            const double width = end - start;
            // Fills from the top of the band under `high` to the bottom of the band over `low`.
            // Notes 60 and 64 shade 61 to 63; notes 60 and 61 have nothing between them.
            if (high > low + 1)
                painter.fillRect(QRectF(area.left + start, pitches.Y(high - 1), width, pitches.Y(low + 1) + pitches.Height() - pitches.Y(high - 1)), between);
            painter.fillRect(QRectF(area.left + start, pitches.Y(high), width, pitches.Height()), colour);
            // For a single pitch this fills the same band again, which doesn't show because the
            // colour is opaque.
            painter.fillRect(QRectF(area.left + start, pitches.Y(low), width, pitches.Height()), colour);
        });
}

// Draws single notes from their start and end times. Sent notes are hollow and the others filled,
// and a stuck note gets its outline, hatching and word on top of that.
void PaintBars(QPainter& painter, const Frame& frame, const Frame::Lane& lane, const LaneRow& row, const Area& area, const PitchScale& pitches)
{
    if (!pitches.any)
        return;
    painter.save();
    // A bar may begin before the frame or end after it, and arrows and outlines reach outside
    // their bar. The clip keeps them off the label strip and the neighbouring lanes; the restore
    // at the end brings back the caller's clip, pen and brush.
    painter.setClipRect(QRect(area.left, area.top, area.width, area.height));
    for (const Frame::Bar& bar : lane.bars) {
        const double left = area.left + frame.XOf(bar.start);
        // However short the note or coarse the scale, a bar is at least 1.5 pixels wide.
        const double right = std::max(left + 1.5, area.left + frame.XOf(bar.end));
        const QRectF shape(left, pitches.Y(bar.pitch), right - left, pitches.Height());
        // A bar with beganBefore set takes a middling shade, 64, in place of its velocity.
        const QColor colour = TimelineColours::Note(row.hue, bar.beganBefore ? 64 : bar.velocity);
        if (bar.sent) {
            painter.setPen(QPen(colour, 1.2));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
        }
        painter.drawRect(shape);
        if (bar.held && right - left >= 6) {
            // Open-ended: it goes on (an arrow, where the bar is long enough to show one).
            QPainterPath arrow;
            arrow.moveTo(right, shape.top() - 2);
            arrow.lineTo(right + 5, shape.center().y());
            arrow.lineTo(right, shape.bottom() + 2);
            arrow.closeSubpath();
            painter.fillPath(arrow, colour);
        }
        if (bar.stuck != StuckReason::None) {
            // Hatching covers only the part from stuckFrom on. The clamp keeps its start within
            // the bar as drawn, which can be wider than the note's own time.
            const double from = std::clamp(area.left + frame.XOf(bar.stuckFrom), left, right);
            painter.setPen(QPen(TimelineColours::Stuck(), 2));
            painter.setBrush(Qt::NoBrush);
            // One pixel outside the bar, so that the outline doesn't hide the note's own colour.
            painter.drawRect(shape.adjusted(-1, -1, 1, 1));
            QColor hatch = TimelineColours::Stuck();
            hatch.setAlpha(110);
            painter.fillRect(QRectF(from, shape.top(), right - from, shape.height()), QBrush(hatch, Qt::BDiagPattern));
            painter.setPen(TimelineColours::Stuck());
            // Above the bar where the lane has room, else below it.
            const double textY = shape.top() - 3 > area.top + 10 ? shape.top() - 3 : shape.bottom() + 11;
            // The word starts where the hatching does, or at the plot's left edge if that is out
            // of sight, so a long stuck note still shows it.
            painter.drawText(QPointF(std::max(from, static_cast<double>(area.left)) + 3, textY), QStringLiteral("stuck"));
        }
    }
    painter.restore();
}

// Value 0 lies 4 pixels above the lane's bottom and 127 lies 6 below its top. lane.curves and
// row.lane.curves must run in the same order: the first gives the values, the second the names.
void PaintCurves(QPainter& painter, const Frame::Lane& lane, const LaneRow& row, const Area& area, const QPalette& palette)
{
    for (size_t curve = 0; curve < lane.curves.size(); ++curve) {
        const auto& values = lane.curves[curve];
        const QColor colour = TimelineColours::Curve(static_cast<int>(curve));
        const auto y = [&](int value) { return area.Bottom() - 4 - (area.height - 10) * value / 127.0; };
        QPainterPath line;
        bool started = false;
        int last = -1;
        for (size_t x = 0; x < values.size(); ++x) {
            const Frame::CurveColumn& value = values[x];
            // A column without a value carries the last one on level to its right edge, since a
            // controller keeps its setting until the next message. Before the first value nothing
            // is drawn.
            if (!value.Seen()) {
                if (started)
                    line.lineTo(area.left + static_cast<double>(x) + 1, y(last));
                continue;
            }
            const double at = area.left + static_cast<double>(x) + 0.5;
            // Several values fell in this column: a thin stroke shows their whole range, while the
            // line goes on through the last. For 20, 90 and 50 the stroke runs from 20 to 90 and
            // the line passes 50.
            if (value.low < value.high) {
                painter.setPen(QPen(colour, 1));
                painter.drawLine(QPointF(at, y(value.low)), QPointF(at, y(value.high)));
            }
            if (!started)
                line.moveTo(at, y(value.last));
            else
                line.lineTo(at, y(value.last));
            started = true;
            last = value.last;
        }
        painter.setPen(QPen(colour, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
        // Its name at the lane's right edge, on the lane's own colour so that it reads over what is drawn.
        const QString name = TimelineLanes::CurveName(row.lane.curves[curve]);
        const QFontMetrics metrics(painter.font());
        // The names are stacked downwards by the curve's index, a line of text each, so they don't
        // cover one another.
        const QRect box(area.left + area.width - metrics.horizontalAdvance(name) - 10, area.top + 2 + (metrics.height() + 1) * static_cast<int>(curve),
            metrics.horizontalAdvance(name) + 8, metrics.height());
        QColor behind = palette.color(QPalette::Base);
        behind.setAlpha(210);
        painter.fillRect(box, behind);
        painter.setPen(colour);
        painter.drawText(box, Qt::AlignCenter, name);
    }
}

// Draws the tempo on a scale of its own, from 20 BPM under the slowest value to 20 over the
// fastest. A steady 120 gives 100 to 140 and runs along the middle of the lane. The margins also
// keep the scale's span, which is divided by, at 20 or more.
void PaintTempo(QPainter& painter, const Frame::Lane& lane, const Area& area, const QPalette& palette)
{
    if (lane.tempo.empty())
        return;
    float low = 1e9F;
    float high = 0;
    for (const float bpm : lane.tempo) {
        // Zero or less means that the column has no tempo; it must not pull the scale down.
        if (bpm <= 0)
            continue;
        low = std::min(low, bpm);
        high = std::max(high, bpm);
    }
    if (high <= 0)
        return;
    // A slow tempo, say 15, would put the lower end below zero without this limit.
    low = std::max(0.0F, low - 20);
    high += 20;
    const auto y = [&](float bpm) { return area.top + 4.0 + (area.height - 8.0) * (high - bpm) / (high - low); };
    QPainterPath line;
    bool drawing = false;
    float last = 0;
    for (size_t x = 0; x < lane.tempo.size(); ++x) {
        const float bpm = lane.tempo[x];
        if (bpm <= 0) {
            // Breaks the line, so that a stopped clock leaves a gap instead of a slope to the next
            // value.
            drawing = false;
            continue;
        }
        const double at = area.left + static_cast<double>(x) + 0.5;
        if (drawing)
            line.lineTo(at, y(bpm));
        else
            line.moveTo(at, y(bpm));
        drawing = true;
        last = bpm;
    }
    QColor colour = palette.color(QPalette::Text);
    colour.setAlpha(170);
    painter.setPen(QPen(colour, 1.2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
    // The label gives the last tempo in the frame, also when the clock stopped before the right
    // edge.
    if (last > 0) {
        painter.setPen(palette.color(QPalette::Text));
        painter.drawText(QPointF(area.left + area.width - 70, area.Bottom() - 6), QStringLiteral("%1 BPM").arg(last, 0, 'f', 1));
    }
}

// Marks along the lane's top for the kinds that come now and then; losses across it.
void PaintMarks(QPainter& painter, const Frame::Lane& lane, const Area& area, const QPalette& palette)
{
    struct Mark {
        uint16_t kind;
        QColor colour;
    };
    // The order here is the order of stacking, from the top down. Start and Continue share a
    // colour and are told apart by their fill: Continue is only outlined.
    const std::array<Mark, 5> marks { { { Pyramid::Program, QColor(0x1f, 0x4e, 0x9c) }, { Pyramid::SysEx, QColor(0x9c, 0x5a, 0x00) },
        { Pyramid::Start, QColor(0x1b, 0x7a, 0x2e) }, { Pyramid::Continue, QColor(0x1b, 0x7a, 0x2e) }, { Pyramid::Stop, QColor(0x5a, 0x1a, 0x1a) } } };
    const auto& columns = lane.columns;
    for (size_t x = 0; x < columns.size(); ++x) {
        const uint16_t kinds = columns[x].kinds;
        if (!kinds)
            continue;
        const double at = area.left + static_cast<double>(x) + 0.5;
        // Moves on only for kinds that are present: a column with just Program and Stop puts them
        // at 0 and 6.
        int offset = 0;
        for (const Mark& mark : marks) {
            if (!(kinds & mark.kind))
                continue;
            QPainterPath shape;
            const double top = area.top + 1 + offset;
            // The shape tells the kind without relying on colour: a diamond for SysEx, a triangle
            // pointing right for Start and Continue, a square for Stop, a triangle pointing down
            // for Program.
            if (mark.kind == Pyramid::SysEx) {
                shape.moveTo(at, top);
                shape.lineTo(at + kMarkSize / 2.0, top + kMarkSize / 2.0);
                shape.lineTo(at, top + kMarkSize);
                shape.lineTo(at - kMarkSize / 2.0, top + kMarkSize / 2.0);
            } else if (mark.kind == Pyramid::Start || mark.kind == Pyramid::Continue) {
                shape.moveTo(at - 2, top);
                shape.lineTo(at + kMarkSize - 1, top + kMarkSize / 2.0);
                shape.lineTo(at - 2, top + kMarkSize);
            } else if (mark.kind == Pyramid::Stop) {
                shape.addRect(at - 2, top, kMarkSize - 1, kMarkSize - 1);
            } else {
                shape.moveTo(at - kMarkSize / 2.0, top);
                shape.lineTo(at + kMarkSize / 2.0, top);
                shape.lineTo(at, top + kMarkSize);
            }
            shape.closeSubpath();
            if (mark.kind == Pyramid::Continue) {
                painter.setPen(QPen(mark.colour, 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(shape);
            } else {
                painter.fillPath(shape, mark.colour);
            }
            offset += kMarkSize + 1;
        }
        // The ring has its own place at the lane's foot, in the room PitchScale leaves there, so
        // it can appear together with any mark above.
        if (kinds & Pyramid::Sent) {
            painter.setPen(QPen(palette.color(QPalette::Text), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPointF(at, area.Bottom() - 4), 2.5, 2.5);
        }
    }
}

// Kept apart from PaintMarks because it has to run after the lanes' clip is lifted: it also paints
// the rate strip, whose top is `rateTop`.
void PaintLosses(QPainter& painter, const Frame::Lane& lane, const Area& area, int rateTop)
{
    const auto& columns = lane.columns;
    for (size_t x = 0; x < columns.size(); ++x) {
        if (!(columns[x].kinds & Pyramid::Loss))
            continue;
        // At least three pixels wide, across the lane and the rate strip above: never missed.
        const int at = area.left + static_cast<int>(x);
        painter.fillRect(QRect(at - 1, area.top, 3, area.height), TimelineColours::Loss());
        painter.fillRect(QRect(at - 1, rateTop, 3, TimelineScene::kRateHeight), TimelineColours::Loss());
        QPainterPath flag;
        flag.moveTo(at - 5, area.top);
        flag.lineTo(at + 5, area.top);
        flag.lineTo(at, area.top + 8);
        flag.closeSubpath();
        painter.fillPath(flag, TimelineColours::Loss());
    }
}

// `current` marks the cursor's lane. Channel lanes are indented 16 pixels further than their
// device's, which makes the labels read as a tree.
void PaintLabel(QPainter& painter, const LaneRow& row, int top, bool current, bool focused, const QPalette& palette)
{
    const QRect box(0, top, TimelineScene::kLabelWidth, row.height);
    painter.fillRect(box, current ? palette.color(QPalette::Highlight) : palette.color(QPalette::Button));
    painter.setPen(current ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::ButtonText));
    const int indent = row.DeviceLane() ? 4 : 20;
    painter.fillRect(QRect(indent, top + 8, 8, 8), TimelineColours::Device(row.hue));
    QString label = row.label;
    if (row.DeviceLane())
        label = QStringLiteral("%1 %2").arg(QChar(row.opened ? 0x25BE : 0x25B8), label); // ▾ opened, ▸ closed
    const QFontMetrics metrics(painter.font());
    // Cutting in the middle keeps both ends of a long name, and with them the arrow in front and
    // any number at the back.
    painter.drawText(QRect(indent + 12, top + 2, TimelineScene::kLabelWidth - indent - 16, 18), Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(label, Qt::ElideMiddle, TimelineScene::kLabelWidth - indent - 16));
    if (current && focused) {
        painter.setPen(QPen(palette.color(QPalette::HighlightedText), 1, Qt::DotLine));
        painter.drawRect(box.adjusted(1, 1, -2, -2));
    }
}

} // namespace

namespace TimelineColours {

// Colours repeat after eight: hues 1 and 9 look alike. Going through size_t keeps a negative hue
// within the table as well.
QColor Device(int hue)
{
    static const std::array<QColor, 8> colours { QColor(0x1f, 0x77, 0xb4), QColor(0x2c, 0x8a, 0x2c), QColor(0x75, 0x4f, 0xa8),
        QColor(0x8c, 0x56, 0x4b), QColor(0xb8, 0x3f, 0x95), QColor(0x0f, 0x8a, 0x99), QColor(0x8a, 0x8a, 0x1a), QColor(0x5f, 0x5f, 0x5f) };
    return colours[static_cast<size_t>(hue) % colours.size()];
}

QColor Note(int hue, int velocity)
{
    // Lighter for a soft note, the device's own colour for the hardest.
    const QColor base = Device(hue);
    // A velocity of 1 mixes about 69% of the way to 235, so a red of 31 becomes 172; 127 leaves
    // the colour as it is. Zero counts as 1.
    const double soft = 1.0 - std::clamp(velocity, 1, 127) / 127.0;
    const auto mix = [&](int channel) { return static_cast<int>(channel + (235 - channel) * soft * 0.7); };
    return QColor(mix(base.red()), mix(base.green()), mix(base.blue()));
}

// The index is the curve's place in its lane, not its controller, so one controller can have
// different colours in two lanes. The fifth curve takes the first colour again.
QColor Curve(int index)
{
    static const std::array<QColor, 4> colours { QColor(0xd9, 0x6c, 0x00), QColor(0x00, 0x7a, 0x8a), QColor(0x6a, 0x3d, 0x9a), QColor(0x55, 0x55, 0x55) };
    return colours[static_cast<size_t>(index) % colours.size()];
}

QColor Loss()
{
    return { 0xe0, 0x10, 0x10 };
}

QColor Stuck()
{
    return { 0xc0, 0x00, 0x00 };
}

} // namespace TimelineColours

// Climbs 1, 2, 5, 10, 20, 50 and so on, in milliseconds, and stops at the first step wide enough;
// the three factors multiply to 10. The inner check is what lets it stop at 2 or 5 rather than
// only at powers of ten.
double RulerStep(double msPerPixel, int minimumPixels)
{
    const double least = msPerPixel * minimumPixels;
    double step = 1;
    while (step < least) {
        for (const double factor : { 2.0, 2.5, 2.0 }) {
            if (step >= least)
                break;
            step *= factor;
        }
    }
    return step;
}

void PaintTimeline(QPainter& painter, const TimelineScene& scene, const QPalette& palette)
{
    painter.fillRect(QRect(0, 0, scene.width, scene.height), palette.color(QPalette::Base));
    if (!scene.frame)
        return;
    const Frame& frame = *scene.frame;
    PaintRuler(painter, scene, palette);
    PaintRates(painter, scene, palette);
    painter.save();
    // A lane scrolled partly out of sight has its top above kLanesTop; this cuts its background,
    // marks and label there.
    painter.setClipRect(QRect(0, TimelineScene::kLanesTop, scene.width, scene.height - TimelineScene::kLanesTop));
    // scene.lanes must be as long as the shorter of the two lists checked here.
    for (size_t k = 0; k < frame.lanes.size() && k < scene.laneTops.size(); ++k) {
        const LaneRow& row = scene.lanes[k];
        const int top = scene.laneTops[k];
        const Area area { TimelineScene::kLabelWidth, top, frame.width, row.height };
        // The shading alternates by place among the lanes given, not by the lane itself, so a
        // lane's shade can change as the view scrolls.
        painter.fillRect(QRect(area.left, area.top, area.width, area.height),
            k % 2 == 0 ? palette.color(QPalette::Base) : palette.color(QPalette::AlternateBase));
        const Frame::Lane& lane = frame.lanes[k];
        const PitchScale pitches(row, top);
        // The order is the stacking: bars over the summaries, curves and tempo over the notes,
        // marks over those. The label comes last and covers what spills left out of the first
        // columns.
        PaintNotes(painter, lane, row, area, pitches);
        PaintBars(painter, frame, lane, row, area, pitches);
        PaintCurves(painter, lane, row, area, palette);
        PaintTempo(painter, lane, area, palette);
        PaintMarks(painter, lane, area, palette);
        PaintLabel(painter, row, top, static_cast<int>(k) == scene.cursorLane, scene.focused, palette);
        painter.setPen(palette.color(QPalette::Midlight));
        painter.drawLine(0, area.Bottom() - 1, scene.width, area.Bottom() - 1);
    }
    painter.restore();
    // Losses over everything, across the rate strip too.
    for (size_t k = 0; k < frame.lanes.size() && k < scene.laneTops.size(); ++k) {
        const LaneRow& row = scene.lanes[k];
        const Area area { TimelineScene::kLabelWidth, scene.laneTops[k], frame.width, row.height };
        // A lane that ends at or above kLanesTop is out of sight, and its losses must not show up
        // on the rate strip.
        if (area.Bottom() > TimelineScene::kLanesTop)
            PaintLosses(painter, frame.lanes[k], area, TimelineScene::kRulerHeight);
    }
    // The points a time is measured between, and the cursor.
    const auto line = [&](double when, const QPen& pen) {
        const double x = TimelineScene::kLabelWidth + frame.XOf(when);
        // Times outside the plot are left out rather than moved to its edge, where they would
        // point at a wrong time.
        if (x < TimelineScene::kLabelWidth || x > scene.width)
            return;
        painter.setPen(pen);
        painter.drawLine(QPointF(x, 0), QPointF(x, scene.height));
    };
    const QColor measure = palette.color(QPalette::Link);
    if (scene.firstPoint)
        line(*scene.firstPoint, QPen(measure, 1, Qt::DashLine));
    if (scene.secondPoint)
        line(*scene.secondPoint, QPen(measure, 1, Qt::DashLine));
    if (scene.firstPoint && scene.secondPoint) {
        // The points may have been set in either order, so the edges are sorted here, while the
        // span is taken as second minus first and keeps its sign.
        const double left = TimelineScene::kLabelWidth + frame.XOf(std::min(*scene.firstPoint, *scene.secondPoint));
        const double right = TimelineScene::kLabelWidth + frame.XOf(std::max(*scene.firstPoint, *scene.secondPoint));
        const QString span = TimelineTexts::Span(*scene.secondPoint - *scene.firstPoint);
        const QFontMetrics metrics(painter.font());
        // Keeps the box 40 pixels from the plot's ends, so the span can be read even when both
        // points are out of sight.
        const double middle = std::clamp((left + right) / 2, static_cast<double>(TimelineScene::kLabelWidth) + 40, scene.width - 40.0);
        const QRectF box(middle - metrics.horizontalAdvance(span) / 2.0 - 4, TimelineScene::kRulerHeight + 22, metrics.horizontalAdvance(span) + 8, 16);
        painter.fillRect(box, palette.color(QPalette::ToolTipBase));
        painter.setPen(palette.color(QPalette::ToolTipText));
        painter.drawText(box, Qt::AlignCenter, span);
    }
    // After the measuring lines, because choosing a message puts the second point at the cursor's
    // own time and the cursor has to stay visible.
    if (scene.cursor)
        line(*scene.cursor, QPen(palette.color(QPalette::Highlight), scene.focused ? 2 : 1));
    if (!scene.note.isEmpty()) {
        painter.setPen(palette.color(QPalette::PlaceholderText));
        painter.drawText(QRect(TimelineScene::kLabelWidth, TimelineScene::kLanesTop, scene.width - TimelineScene::kLabelWidth, 60), Qt::AlignCenter,
            scene.note);
    }
}
