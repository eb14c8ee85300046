/*
 * Turns each arriving message into a point for the pyramid and keeps the counts, the held notes
 * and the time range beside it. Take feeds the statistics and the held notes at once but leaves
 * the point in pending_; Flush puts the pending points in time order and then adds them to the
 * pyramid. Until a Flush the pyramid therefore lags behind the other two.
 */
#include "capture/TimelineSummary.h"

#include <algorithm>
#include <array>

#include "decode/MessageNames.h"

namespace {

// A tick's messages lie in time order a device at a time: each run is merged
// into what came before it (or, with many runs, they are all sorted at once).
void PutInTimeOrder(std::vector<SummaryPyramid::Point>& points)
{
    constexpr size_t kMostRunsMerged = 32;
    const auto earlier = [](const SummaryPyramid::Point& a, const SummaryPyramid::Point& b) { return a.when < b.when; };
    std::array<size_t, kMostRunsMerged> runEnds {};
    size_t runs = 0;
    // is_sorted_until stops at the first point earlier than the one before it, so each pass moves
    // on by at least one point and the loop ends.
    for (auto run = points.begin(); run != points.end();) {
        run = std::is_sorted_until(run, points.end(), earlier);
        // A 33rd run finds the array full. The stable sort, like the merges, keeps points of equal
        // time in the order they arrived.
        if (runs == kMostRunsMerged) {
            std::stable_sort(points.begin(), points.end(), earlier);
            return;
        }
        runEnds[runs++] = static_cast<size_t>(run - points.begin());
    }
    // The front part grows a run at a time: with ends 4, 7, 9, points 0..3 are merged with 4..6,
    // then 0..6 with 7..8. No points, or one run, need no merge.
    for (size_t k = 1; k < runs; ++k)
        std::inplace_merge(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(runEnds[k - 1]),
            points.begin() + static_cast<std::ptrdiff_t>(runEnds[k]), earlier);
}

} // namespace

// Expects a fresh point: fields that a message does not concern are left as they were, and a
// received message does not reset kinds.
void TimelineSummary::Describe(int id, const Message& message, SummaryPyramid::Point& point)
{
    using Pyramid = SummaryPyramid;
    point.when = message.when;
    point.id = id;
    // Device numbers above 65535 all become 65535 rather than wrapping onto a lower device.
    point.device = static_cast<uint16_t>(std::min<uint32_t>(message.device, UINT16_MAX));
    if (message.direction == Direction::Sent)
        point.kinds = Pyramid::Sent;
    const uint8_t status = message.bytes.empty() ? 0 : message.bytes[0];
    switch (message.kind) {
    case MessageKind::Loss: point.kinds |= Pyramid::Loss; return;
    case MessageKind::SysEx: point.kinds |= Pyramid::SysEx; return;
    case MessageKind::RealTime:
        point.kinds |= status == 0xF8 ? Pyramid::Clock
            : status == 0xFA          ? Pyramid::Start
            : status == 0xFB          ? Pyramid::Continue
            : status == 0xFC          ? Pyramid::Stop
                                      : Pyramid::OtherSystem;
        return;
    case MessageKind::SystemCommon:
    case MessageKind::Stray: point.kinds |= Pyramid::OtherSystem; return;
    case MessageKind::Channel: break;
    }
    const auto type = MessageNames::ChannelMessageOf(status);
    if (!type) {
        point.kinds |= Pyramid::OtherSystem;
        return;
    }
    point.channel = static_cast<uint8_t>(status & 0x0F);
    // A data byte that is missing reads as 0, so a Note On cut short before its velocity counts as
    // a Note Off.
    const uint8_t data1 = message.bytes.size() > 1 ? message.bytes[1] & 0x7F : 0;
    const uint8_t data2 = message.bytes.size() > 2 ? message.bytes[2] & 0x7F : 0;
    using Channel = MessageNames::ChannelMessage;
    switch (*type) {
    case Channel::NoteOn:
    case Channel::NoteOff:
        point.notePitch = data1;
        // A Note On of velocity 0 is a release in MIDI: 90 3C 00 gives NoteOff at pitch 60.
        if (*type == Channel::NoteOn && data2 > 0) {
            point.kinds |= Pyramid::NoteOn;
            point.noteVelocity = data2;
        } else {
            point.kinds |= Pyramid::NoteOff;
        }
        break;
    case Channel::PolyPressure: point.kinds |= Pyramid::PolyPressure; break;
    case Channel::ControlChange:
        point.kinds |= Pyramid::Controller;
        point.curve = data1;
        point.curveValue = data2;
        break;
    case Channel::ProgramChange: point.kinds |= Pyramid::Program; break;
    case Channel::ChannelPressure:
        point.kinds |= Pyramid::ChannelPressure;
        point.curve = Pyramid::kPressureCurve;
        point.curveValue = data1;
        break;
    case Channel::PitchBend:
        point.kinds |= Pyramid::PitchBend;
        point.curve = Pyramid::kBendCurve;
        // Only the high seven bits of the bend are kept, to fit the curve's byte: the centre, E0
        // 00 40, gives 64.
        point.curveValue = data2;
        break;
    }
}

void TimelineSummary::Take(int id, const Message& message)
{
    statistics_.Take(id, message);
    const HeldNotes::Range held = notes_.Take(id, message);
    first_ = std::min(first_, message.when);
    last_ = std::max(last_, message.when);
    // The reference holds only until pending_ grows or is cleared, so the point is filled in
    // before the Flush below.
    SummaryPyramid::Point& point = pending_.emplace_back();
    Describe(id, message, point);
    if (point.channel != SummaryPyramid::kNoChannel) {
        point.heldLow = held.low;
        point.heldHigh = held.high;
    }
    // A capture given whole (a file's) has no ticks to end.
    if (pending_.size() >= 1 << 16)
        Flush();
}

void TimelineSummary::Flush()
{
    // Order is made within one batch only; a later batch may still begin earlier than this one
    // ended.
    PutInTimeOrder(pending_);
    for (const SummaryPyramid::Point& point : pending_)
        pyramid_.Add(point);
    pending_.clear();
}

void TimelineSummary::Clear()
{
    // Pending points go too, or the next Flush would add messages from before the Clear. The
    // limits go back to their inverted extremes, so that the next message sets both.
    pyramid_.Clear();
    statistics_.Clear();
    notes_.Clear();
    pending_.clear();
    first_ = std::numeric_limits<int32_t>::max();
    last_ = std::numeric_limits<int32_t>::min();
}

size_t TimelineSummary::MemoryBytes() const
{
    return pyramid_.MemoryBytes() + statistics_.MemoryBytes() + notes_.MemoryBytes() + pending_.capacity() * sizeof(SummaryPyramid::Point);
}
