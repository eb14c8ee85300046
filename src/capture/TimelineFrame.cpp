/*
 * Turns the summed-up buckets of a timeline, and where few enough the messages themselves, into
 * the columns, curves, note bars, rates and tempo of one frame, and finds the message nearest a
 * moment. A frame first gathers the buckets that cover its stretch, then goes through them in time
 * order, taking each bucket as it is or reading its messages. What a lane still holds passes from
 * one step to the next, so that order matters. Rates and tempo come from a second gathering over a
 * slightly wider stretch, with its own limit on reading. The search near a moment makes no frame:
 * it reads messages in widening stretches until one fits.
 */
#include "capture/TimelineFrame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "capture/MessageLog.h"
#include "capture/TimelineSummary.h"

namespace {

using Pyramid = SummaryPyramid;
using Frame = TimelineFrame;

// At most so many messages are read for a frame's lanes (and for its rates
// and tempo): where more would be, the stretches whose buckets were not kept
// are drawn from their own coarser buckets instead, all of them alike.
constexpr int64_t kMostMessagesRead = 40'000;
constexpr int64_t kMostMessagesReadForRates = 20'000;
// Near a click, more may be read: it is one look, not a frame.
constexpr int64_t kMostMessagesReadNear = 250'000;
// Notes held less than HeldNotes::kLongMs are looked for this far before what is shown.
constexpr double kLookBackMs = HeldNotes::kLongMs;
constexpr int kClocksPerQuarterNote = 24;

// Maps a negative channel, which stands for no channel, to slot 16, so that the result can index
// the 17-slot arrays kept for each device or lane. Both -1 and 16 give 16.
int ChannelIndex(int channel)
{
    return channel < 0 ? Pyramid::kNoChannel : channel;
}

// What a read of the buckets gave, in time order: buckets to take as they
// are, and buckets whose messages may be read instead; and how many those are.
struct Gathered {
    struct Item {
        Pyramid::Bucket bucket;
        // False for a bucket of the wanted level, whose entries are as fine as the frame needs;
        // true for a coarser one with messages to read in place of finer buckets.
        bool readable;
    };
    std::vector<Item> items;
    // Summed over the coarser buckets only, as lengths of their number ranges: first 100 and last
    // 139 add 40.
    int64_t messages = 0;
};

// The items hold views of entries, not copies. The newest bucket is put together in buffers that
// the pyramid uses again, so a result must be used up before the next Read of the same pyramid and
// before messages are added.
Gathered Gather(const Pyramid& pyramid, int level, int64_t from, int64_t to)
{
    Gathered gathered;
    pyramid.Read(
        level, from, to, [&](const Pyramid::Bucket& bucket) { gathered.items.push_back({ bucket, false }); },
        [&](const Pyramid::Bucket& bucket) {
            gathered.items.push_back({ bucket, bucket.firstId <= bucket.lastId });
            gathered.messages += std::max<int64_t>(0, int64_t { bucket.lastId } - bucket.firstId + 1);
        });
    return gathered;
}

// Fills the lanes of a frame that already has its columns and curves sized. It keeps references to
// all it is given, so these must outlive it, and the request's width must be above 0.
class FrameMaker {
public:
    FrameMaker(const TimelineSummary& summary, const MessageLog& messages, const FrameRequest& request, Frame& frame)
        : summary_(summary)
        , messages_(messages)
        , request_(request)
        , frame_(frame)
    {
        for (size_t lane = 0; lane < request.lanes.size(); ++lane) {
            const TimelineLane& asked = request.lanes[lane];
            if (asked.device >= lanesOf_.size())
                lanesOf_.resize(asked.device + 1);
            // Lists, for each device and channel, the lanes that show it. A lane for a whole
            // device is put under all 17 channel slots, so one message or entry can go to several
            // lanes.
            for (int channel = 0; channel <= Pyramid::kNoChannel; ++channel)
                if (LaneHolds(asked, asked.device, channel))
                    lanesOf_[asked.device][static_cast<size_t>(channel)].push_back(static_cast<int>(lane));
        }
        carries_.resize(request.lanes.size());
    }

    void MakeLanes()
    {
        const double from = request_.from;
        const double to = from + request_.width * request_.msPerPixel;
        const int level = Pyramid::LevelFor(request_.msPerPixel);
        // The start is moved back so that notes struck before the frame but held into it are
        // found. The end gets one more because Read leaves its end out.
        const Gathered gathered
            = Gather(summary_.Pyramid(), level, static_cast<int64_t>(std::floor(from - kLookBackMs)), static_cast<int64_t>(std::ceil(to)) + 1);
        // What is in sight is read where it is few enough; what comes before
        // (for the notes held into it) only where it adds few more.
        int64_t inSight = 0;
        for (const Gathered::Item& item : gathered.items)
            if (item.readable && static_cast<double>(item.bucket.end) > from)
                inSight += int64_t { item.bucket.lastId } - item.bucket.firstId + 1;
        // All or nothing for what is in sight, so that neighbouring stretches are not drawn in two
        // manners. With 39,000 messages in sight and 3,000 before, the sight is read, but the
        // 42,000 together pass the limit, so the part before comes from its buckets.
        const bool readInSight = inSight <= kMostMessagesRead;
        const bool readBefore = readInSight && gathered.messages <= kMostMessagesRead;
        // Must go in time order: each item starts from the held notes that the ones before it
        // left, and the last value of a curve is the one written last.
        for (const Gathered::Item& item : gathered.items) {
            const bool before = static_cast<double>(item.bucket.end) <= from;
            if (item.readable && (before ? readBefore : readInSight))
                Walk(item.bucket, from - kLookBackMs, to);
            else
                TakeBucket(item.bucket);
        }
        // No later item draws what the last one left held, so it is drawn here up to the right
        // edge.
        for (size_t lane = 0; lane < carries_.size(); ++lane)
            for (int channel = 0; channel <= Pyramid::kNoChannel; ++channel)
                CarryTo(static_cast<int>(lane), channel, request_.width);
        EndWalkedNotes(to);
        AddWholeNotes(from, to);
    }

    // Counts the numbers in the ranges that were read, including messages then passed over for
    // their time or lane.
    int64_t Read() const { return read_; }
    void AddRead(int64_t more) { read_ += more; }

private:
    // What a lane's channel held after the last bucket taken. Only the lowest and highest pitch
    // are known, not the notes between; low above high means none.
    struct Carry {
        uint8_t low = Pyramid::kNone;
        uint8_t high = 0;
        int fromX = 0;
        double since = 0; // the end of the bucket that said so
        uint8_t velocity = 0; // the last struck before
    };
    // A note whose start is known but whose end has not been read yet. One taken over from a carry
    // has id -1, velocity 0 and beganBefore set, since its Note On was not read.
    struct Struck {
        double start;
        uint8_t velocity;
        int32_t id;
        bool sent;
        bool beganBefore;
    };

    const std::vector<int>& LanesOf(uint32_t device, int channel) const
    {
        static const std::vector<int> none;
        return device < lanesOf_.size() ? lanesOf_[device][static_cast<size_t>(ChannelIndex(channel))] : none;
    }
    // The columns a stretch covers, [first, last); empty when before the first.
    std::pair<int, int> ColumnsOf(double start, double end) const
    {
        const double left = (start - request_.from) / request_.msPerPixel;
        const double right = (end - request_.from) / request_.msPerPixel;
        auto first = static_cast<int>(std::floor(left));
        auto last = std::max(first + 1, static_cast<int>(std::ceil(right)));
        first = std::clamp(first, 0, request_.width - 1);
        last = std::min(last, request_.width);
        return { first, last };
    }

    // Notes held on after what was merged last, drawn up to column `x`.
    void CarryTo(int lane, int channel, int x)
    {
        Carry& carry = carries_[static_cast<size_t>(lane)][static_cast<size_t>(ChannelIndex(channel))];
        if (carry.low <= carry.high) {
            auto& columns = frame_.lanes[static_cast<size_t>(lane)].columns;
            for (int column = std::max(carry.fromX, 0); column < std::min(x, request_.width); ++column) {
                Frame::Column& into = columns[static_cast<size_t>(column)];
                // Marks a column that shows only a note held through it, with no message of its
                // own so far.
                if (into.count == 0)
                    into.carried = true;
                into.noteLow = std::min(into.noteLow, carry.low);
                into.noteHigh = std::max(into.noteHigh, carry.high);
                into.velocity = std::max(into.velocity, carry.velocity);
            }
        }
        // Only moves forward, so a column already passed is not drawn from a later state of the
        // carry.
        carry.fromX = std::max(carry.fromX, x);
    }

    void TakeEntry(const Pyramid::Entry& entry, std::span<const Pyramid::Curve> curves, double start, double end)
    {
        const auto [first, last] = ColumnsOf(start, end);
        // Has to come before the carry is replaced below: notes struck in messages read earlier
        // end where this bucket begins, and from there the bucket tells what is held.
        EndReadNotes(entry.device, entry.channel, start);
        for (const int lane : LanesOf(entry.device, entry.channel)) {
            CarryTo(lane, entry.channel, first);
            Frame::Lane& into = frame_.lanes[static_cast<size_t>(lane)];
            // A bucket wider than a pixel gives its full count to each column it covers, so counts
            // must not be added up across columns. Several narrow buckets in one column do add up.
            for (int x = first; x < last; ++x) {
                Frame::Column& column = into.columns[static_cast<size_t>(x)];
                column.count += entry.count;
                column.kinds |= entry.kinds;
                column.noteLow = std::min(column.noteLow, entry.noteLow);
                column.noteHigh = std::max(column.noteHigh, entry.noteHigh);
                column.velocity = std::max(column.velocity, entry.velocity);
            }
            const std::vector<uint8_t>& wanted = request_.lanes[static_cast<size_t>(lane)].curves;
            for (size_t asked = 0; asked < wanted.size(); ++asked) {
                // The search needs the entry's curves sorted by number, as the bucket gives them.
                // A curve the lane asks for but the bucket lacks leaves its columns as they were.
                const auto found = std::lower_bound(
                    curves.begin(), curves.end(), wanted[asked], [](const Pyramid::Curve& curve, uint8_t number) { return curve.number < number; });
                if (found == curves.end() || found->number != wanted[asked])
                    continue;
                const Pyramid::Curve& curve = *found;
                auto& values = into.curves[asked];
                for (int x = first; x < last; ++x) {
                    Frame::CurveColumn& value = values[static_cast<size_t>(x)];
                    value.low = std::min(value.low, curve.low);
                    value.high = std::max(value.high, curve.high);
                    value.last = curve.last;
                }
            }
            Carry& carry = carries_[static_cast<size_t>(lane)][static_cast<size_t>(ChannelIndex(entry.channel))];
            // The bucket's end state takes the place of the old one, even when nothing is held.
            // The velocity stays from before if the bucket struck no note. For a bucket before the
            // frame `last` can be negative, which CarryTo raises to 0.
            carry = { entry.heldLow, entry.heldHigh, last, end, entry.velocity > 0 ? entry.velocity : carry.velocity };
        }
    }

    void TakeBucket(const Pyramid::Bucket& bucket)
    {
        for (const Pyramid::Entry& entry : bucket.entries)
            TakeEntry(entry, bucket.CurvesOf(entry), static_cast<double>(bucket.start), static_cast<double>(bucket.end));
    }

    // The messages of a bucket whose buckets below were not kept.
    void Walk(const Pyramid::Bucket& bucket, double from, double to)
    {
        read_ += int64_t { bucket.lastId } - bucket.firstId + 1;
        const double start = std::max(from, static_cast<double>(bucket.start));
        const double end = std::min(to, static_cast<double>(bucket.end));
        messages_.ForEach(bucket.firstId, bucket.lastId + 1, [&](int id, const Message& message) {
            // A range of numbers does not prove a time, so each message is checked against both
            // the bucket and the stretch asked for. The ends are not included, so a message on the
            // border of two buckets belongs to the later one.
            if (message.when < start || message.when >= end || message.when < bucket.start || message.when >= bucket.end)
                return;
            TakeMessage(id, message);
        });
    }

    void TakeMessage(int id, const Message& message)
    {
        const Pyramid::Point point = TimelineSummary::PointOf(id, message);
        const double when = message.when;
        const int first = ColumnsOf(when, when).first;
        const std::vector<int>& lanes = LanesOf(point.device, point.channel);
        if (lanes.empty())
            return;
        // Messages before the frame have their column clamped to 0, so they must not be counted or
        // drawn there. They still go on to the note handling below, which lets a note struck
        // earlier reach into view.
        const bool shown = when >= request_.from;
        for (const int lane : lanes) {
            Frame::Lane& into = frame_.lanes[static_cast<size_t>(lane)];
            if (shown) {
                Frame::Column& column = into.columns[static_cast<size_t>(first)];
                ++column.count;
                column.kinds |= point.kinds;
            }
            if (point.curve == Pyramid::kNone || !shown)
                continue;
            const std::vector<uint8_t>& wanted = request_.lanes[static_cast<size_t>(lane)].curves;
            const auto found = std::find(wanted.begin(), wanted.end(), point.curve);
            if (found == wanted.end())
                continue;
            Frame::CurveColumn& value = into.curves[static_cast<size_t>(found - wanted.begin())][static_cast<size_t>(first)];
            value.low = std::min(value.low, point.curveValue);
            value.high = std::max(value.high, point.curveValue);
            value.last = point.curveValue;
        }
        if (point.notePitch == Pyramid::kNone)
            return;
        // Notes held into what is read come from what the buckets before said.
        const uint32_t key = NoteKey(point.device, point.channel, point.notePitch);
        // True only for the first note message of this device and channel since its buckets were
        // last taken. The carry is then turned into struck notes once, and emptied so that it is
        // not drawn as well.
        if (readLanes_.insert(LaneKey(point.device, point.channel)).second) {
            for (const int lane : lanes) {
                Carry& carry = carries_[static_cast<size_t>(lane)][point.channel];
                CarryTo(lane, point.channel, first);
                if (carry.low <= carry.high) {
                    // A carry of 60 to 67 gives two notes, 60 and 67. When both are the same
                    // pitch, or a second lane shows the same channel, try_emplace keeps the first
                    // and adds nothing.
                    for (const uint8_t pitch : { carry.low, carry.high })
                        struck_.try_emplace(NoteKey(point.device, point.channel, pitch), Struck { carry.since, 0, -1, false, true });
                }
                carry = {};
            }
        }
        // Any note message for a pitch ends the note held there, so a second Note On closes the
        // first and starts its own. A Note Off with nothing held makes no bar.
        const auto held = struck_.find(key);
        if (held != struck_.end()) {
            AddBar(point.device, point.channel, point.notePitch, held->second, when, false);
            struck_.erase(held);
        }
        if (point.kinds & Pyramid::NoteOn)
            struck_[key] = Struck { when, point.noteVelocity, id, (point.kinds & Pyramid::Sent) != 0, false };
    }

    // Channels go up to 16 and so need five bits; the pitch takes seven more, which puts the
    // device from bit 12 up. Device 2, channel 3, pitch 60 gives lane key 67 and note key 8636.
    // EndReadNotes and EndWalkedNotes take keys apart by the same shifts, so they must change
    // together.
    static uint32_t LaneKey(uint32_t device, uint8_t channel) { return device << 5 | channel; }
    static uint32_t NoteKey(uint32_t device, uint8_t channel, uint8_t pitch) { return LaneKey(device, channel) << 7 | pitch; }

    // A lane's buckets come again after its notes were read: those read end
    // where they begin (the buckets say what sounds from there).
    void EndReadNotes(uint32_t device, uint8_t channel, double when)
    {
        // Erasing the lane also makes its next note message that is read take over the carry
        // afresh. When no notes of the lane were being read there is nothing to end, and the scan
        // of all struck notes is spared.
        if (readLanes_.erase(LaneKey(device, channel)) == 0)
            return;
        for (auto note = struck_.begin(); note != struck_.end();) {
            if (note->first >> 7 != LaneKey(device, channel)) {
                ++note;
                continue;
            }
            AddBar(device, channel, static_cast<uint8_t>(note->first & 127), note->second, when, false);
            note = struck_.erase(note);
        }
    }

    // Drops a note that ended before the frame, but does not cut one that reaches in: with a frame
    // from 1000, a note from 400 to 1200 keeps its start of 400.
    void AddBar(uint32_t device, uint8_t channel, uint8_t pitch, const Struck& struck, double end, bool held)
    {
        if (end < request_.from)
            return;
        Frame::Bar bar;
        bar.start = struck.start;
        bar.end = end;
        bar.pitch = pitch;
        bar.velocity = struck.velocity;
        bar.onId = struck.id;
        bar.sent = struck.sent;
        bar.held = held;
        bar.beganBefore = struck.beganBefore;
        for (const int lane : LanesOf(device, channel))
            frame_.lanes[static_cast<size_t>(lane)].bars.push_back(bar);
    }

    // Notes read that are still held where the reading ended go on to the end.
    void EndWalkedNotes(double to)
    {
        for (const auto& [key, struck] : struck_) {
            const uint32_t device = key >> 12;
            const auto channel = static_cast<uint8_t>(key >> 7 & 31);
            AddBar(device, channel, static_cast<uint8_t>(key & 127), struck, to, true);
        }
        struck_.clear();
    }

    // Notes held long, and those held now, whole, with what the stuck rule says of them.
    void AddWholeNotes(double from, double to)
    {
        const auto add = [&](const NoteSpan& note) {
            // A note still held has no end yet, so the request's present time stands in for it.
            const int32_t end = note.EndOr(request_.now);
            if (end < from || note.start >= to)
                return;
            Frame::Bar bar;
            bar.start = note.start;
            bar.end = end;
            bar.pitch = note.pitch;
            bar.velocity = note.velocity;
            bar.onId = note.onId;
            bar.sent = note.sent;
            bar.held = note.Held();
            bar.stuck = request_.stuck.Of(note, request_.now);
            if (const auto stuckFrom = request_.stuck.StuckFrom(note))
                bar.stuckFrom = *stuckFrom;
            for (const int lane : LanesOf(note.device, note.channel))
                frame_.lanes[static_cast<size_t>(lane)].bars.push_back(bar);
        };
        const std::vector<NoteSpan>& ended = summary_.Notes().Ended();
        // In the order they ended: those that ended before `from` are passed over.
        const auto first = std::lower_bound(ended.begin(), ended.end(), from, [](const NoteSpan& note, double when) { return note.end < when; });
        // Runs to the end of the list, since the order by end says nothing about starts: a note
        // that ended long after the frame may have begun before or in it. `add` skips those that
        // began too late.
        for (auto note = first; note != ended.end(); ++note)
            add(*note);
        for (const NoteSpan& note : summary_.Notes().Held())
            add(note);
    }

    const TimelineSummary& summary_;
    const MessageLog& messages_;
    const FrameRequest& request_;
    Frame& frame_;
    // By device, then channel slot: the numbers of the lanes that show it.
    std::vector<std::array<std::vector<int>, Pyramid::kNoChannel + 1>> lanesOf_;
    std::vector<std::array<Carry, Pyramid::kNoChannel + 1>> carries_;
    // Keyed by NoteKey, so at most one note is held for each device, channel and pitch.
    std::unordered_map<uint32_t, Struck> struck_; // notes read, not yet ended
    std::unordered_set<uint32_t> readLanes_;      // lanes whose notes are being read
    int64_t read_ = 0;
};

// Messages a second for each device, and each device's clock as a tempo, a
// column at a time: counted in cells of at least 16 ms, then summed over a
// window around each column (a second, or a column where columns are
// wider); the tempo is then smoothed over a second either side.
void MakeRatesAndTempo(const TimelineSummary& summary, const MessageLog& messages, const FrameRequest& request, Frame& frame, FrameMaker& maker)
{
    const double cell = std::max(request.msPerPixel, 16.0);
    const double rateWindow = std::max(1000.0, request.msPerPixel);
    const double tempoWindow = std::max(1000.0, request.msPerPixel);
    // Half a window and a cell more on each side, so that the columns at the edges have a full
    // window to sum. With 4 ms a pixel the cell is 16 ms, the window 1000 ms and the margin 516
    // ms.
    const double margin = tempoWindow / 2 + cell;
    const double from = request.from - margin;
    const double to = request.from + request.width * request.msPerPixel + margin;
    const auto cells = static_cast<size_t>(std::ceil((to - from) / cell)) + 1;
    // Which devices are counted: those asked for a rate, and those whose lanes draw a tempo.
    std::vector<uint32_t> devices = request.rateDevices;
    for (const TimelineLane& lane : request.lanes)
        if ((lane.channel == TimelineLane::kWholeDevice || lane.channel == Pyramid::kNoChannel)
            && std::find(devices.begin(), devices.end(), lane.device) == devices.end())
            devices.push_back(lane.device);
    // From device number to its place in `devices`, -1 for one not counted. A device named twice
    // gets the later place, and its rates are read from there both times.
    std::vector<int> slotOf;
    for (size_t slot = 0; slot < devices.size(); ++slot) {
        if (devices[slot] >= slotOf.size())
            slotOf.resize(devices[slot] + 1, -1);
        slotOf[devices[slot]] = static_cast<int>(slot);
    }
    std::vector<std::vector<double>> counts(devices.size(), std::vector<double>(cells, 0.0));
    std::vector<std::vector<double>> clocks(devices.size(), std::vector<double>(cells, 0.0));
    // Times outside the counted stretch go to the first or last cell, so the result can be used as
    // an index without a check.
    const auto cellOf = [&](double when) { return std::min(cells - 1, static_cast<size_t>(std::max(0.0, (when - from) / cell))); };
    const auto slot = [&](uint32_t device) { return device < slotOf.size() ? slotOf[device] : -1; };
    // A bucket's counts go to the cells it spans, by how much of it each holds
    // (so that buckets a little wider than a cell draw no comb).
    const auto take = [&](const Pyramid::Bucket& bucket) {
        const auto start = static_cast<double>(bucket.start);
        const auto end = static_cast<double>(bucket.end);
        const size_t first = cellOf(start);
        // Takes the last moment before the end, so that a bucket ending just on a cell's border
        // does not reach into the next cell.
        const size_t last = cellOf(std::nextafter(end, start));
        for (size_t at = first; at <= last; ++at) {
            const double cellStart = from + static_cast<double>(at) * cell;
            // An 8 ms bucket that begins 12 ms into a 16 ms cell has 4 ms in that cell and 4 ms in
            // the next, so each gets half its count.
            const double share = first == last ? 1.0 : (std::min(end, cellStart + cell) - std::max(start, cellStart)) / (end - start);
            for (const Pyramid::Entry& entry : bucket.entries) {
                const int found = slot(entry.device);
                if (found < 0)
                    continue;
                counts[static_cast<size_t>(found)][at] += entry.count * share;
                clocks[static_cast<size_t>(found)][at] += entry.Clocks() * share;
            }
        }
    };
    const Gathered gathered = Gather(summary.Pyramid(), Pyramid::LevelFor(cell), static_cast<int64_t>(std::floor(from)), static_cast<int64_t>(std::ceil(to)));
    // Decided once for the whole stretch: either all the readable buckets are read or none, in
    // which case their counts are spread evenly over their time.
    const bool read = gathered.messages <= kMostMessagesReadForRates;
    for (const Gathered::Item& item : gathered.items) {
        const Pyramid::Bucket& bucket = item.bucket;
        if (!item.readable || !read) {
            take(bucket);
            continue;
        }
        maker.AddRead(int64_t { bucket.lastId } - bucket.firstId + 1);
        messages.ForEach(bucket.firstId, bucket.lastId + 1, [&](int, const Message& message) {
            if (message.when < bucket.start || message.when >= bucket.end)
                return;
            const int found = slot(message.device);
            if (found < 0)
                return;
            const size_t at = cellOf(message.when);
            counts[static_cast<size_t>(found)][at] += 1;
            // 0xF8 is MIDI's timing clock, the only real-time message that counts towards a tempo.
            if (message.kind == MessageKind::RealTime && !message.bytes.empty() && message.bytes[0] == 0xF8)
                clocks[static_cast<size_t>(found)][at] += 1;
        });
    }
    // Sums over a window around each column, from running totals. A tempo is
    // only where the clock ran on both sides of the column alike (not where it
    // starts, stops, or has not come yet).
    const auto perColumn = [&](const std::vector<double>& values, double window, double scale, bool steady) {
        // running[k] is the sum of the cells before k, so any window costs one subtraction however
        // wide it is.
        std::vector<double> running(values.size() + 1, 0.0);
        for (size_t k = 0; k < values.size(); ++k)
            running[k + 1] = running[k] + values[k];
        std::vector<float> out(static_cast<size_t>(request.width), 0.0F);
        for (int x = 0; x < request.width; ++x) {
            const double middle = request.from + (x + 0.5) * request.msPerPixel;
            const size_t low = cellOf(middle - window / 2);
            const size_t centre = cellOf(middle);
            const size_t high = std::min(cells, cellOf(middle + window / 2) + 1);
            const double before = running[centre] - running[low];
            const double after = running[high] - running[centre];
            // At 120 quarter notes a minute a half window holds about 24 clocks. Against 20 on the
            // other side the difference of 4 is within 2 + 2.4 and passes; against 19 it is 5 and
            // the column stays 0, which means no tempo.
            if (steady && (before <= 0 || after <= 0 || std::abs(before - after) > 2 + 0.1 * std::max(before, after)))
                continue;
            // Divides by the time of the cells really summed, not by the window asked for: 63
            // cells of 16 ms are 1008 ms, so 504 messages in them make 500 a second.
            out[static_cast<size_t>(x)] = static_cast<float>((before + after) * scale / (static_cast<double>(high - low) * cell));
        }
        return out;
    };
    for (const uint32_t device : request.rateDevices)
        frame.rates.push_back(perColumn(counts[static_cast<size_t>(slot(device))], rateWindow, 1000.0, false));
    for (size_t lane = 0; lane < request.lanes.size(); ++lane) {
        const TimelineLane& asked = request.lanes[lane];
        if (asked.channel != TimelineLane::kWholeDevice && asked.channel != Pyramid::kNoChannel)
            continue;
        const std::vector<double>& ticks = clocks[static_cast<size_t>(slot(asked.device))];
        if (std::all_of(ticks.begin(), ticks.end(), [](double count) { return count == 0; }))
            continue;
        // Clocks a minute, 24 a quarter note; each count of a second is a tick
        // or two off, so the tempo is the mean of those around it.
        const std::vector<float> tempo = perColumn(ticks, tempoWindow, 60'000.0 / kClocksPerQuarterNote, true);
        // In columns: 250 at 4 ms a pixel, and 0 above 1000 ms a pixel, where each column keeps
        // its own value.
        const int reach = std::max(0, static_cast<int>(1000 / request.msPerPixel));
        std::vector<double> sums(tempo.size() + 1, 0.0);
        // Counts only columns that have a tempo, so that gaps near a start or stop do not pull the
        // mean down.
        std::vector<int> counted(tempo.size() + 1, 0);
        for (size_t x = 0; x < tempo.size(); ++x) {
            sums[x + 1] = sums[x] + tempo[x];
            counted[x + 1] = counted[x] + (tempo[x] > 0 ? 1 : 0);
        }
        std::vector<float>& smooth = frame.lanes[lane].tempo;
        smooth.assign(tempo.size(), 0.0F);
        for (size_t x = 0; x < tempo.size(); ++x) {
            // A column without a tempo stays at 0 rather than being filled from its neighbours.
            // This also keeps the division below from being by zero, as the column itself is
            // counted.
            if (tempo[x] <= 0)
                continue;
            const size_t low = x > static_cast<size_t>(reach) ? x - static_cast<size_t>(reach) : 0;
            const size_t high = std::min(tempo.size(), x + static_cast<size_t>(reach) + 1);
            smooth[x] = static_cast<float>((sums[high] - sums[low]) / (counted[high] - counted[low]));
        }
    }
}

} // namespace

// Since ChannelIndex is applied to the channel asked about, a lane on no channel matches both a
// negative channel and 16. A lane for the whole device takes any channel.
bool LaneHolds(const TimelineLane& lane, uint32_t device, int channel)
{
    return lane.device == device && (lane.channel == TimelineLane::kWholeDevice || lane.channel == ChannelIndex(channel));
}

TimelineFrame MakeTimelineFrame(const TimelineSummary& summary, const MessageLog& messages, const FrameRequest& request)
{
    Frame frame;
    frame.from = request.from;
    frame.msPerPixel = request.msPerPixel;
    frame.width = std::max(request.width, 0);
    // A copy, so that all the steps below see the width that the frame has, with a negative one
    // made 0.
    FrameRequest asked = request;
    asked.width = frame.width;
    // Sized before anything is filled, because FrameMaker writes columns and curves by index. The
    // curves stand in the order the lane asked for them.
    frame.lanes.resize(asked.lanes.size());
    for (size_t lane = 0; lane < asked.lanes.size(); ++lane) {
        frame.lanes[lane].columns.resize(static_cast<size_t>(asked.width));
        frame.lanes[lane].curves.assign(asked.lanes[lane].curves.size(), std::vector<Frame::CurveColumn>(static_cast<size_t>(asked.width)));
    }
    // With no width the column clamp would have no valid range. The frame returned here has its
    // lanes sized and blank, but no rates.
    if (asked.width == 0 || summary.Empty())
        return frame;
    FrameMaker maker(summary, messages, asked, frame);
    maker.MakeLanes();
    MakeRatesAndTempo(summary, messages, asked, frame, maker);
    frame.messagesRead = maker.Read();
    return frame;
}

// Gives the number of a message on the lane at most `reach` ms from `when`, or none. Of two
// equally far away the one read first is kept.
std::optional<int> MessageNear(const TimelineSummary& summary, const MessageLog& messages, const TimelineLane& lane, double when, double reach)
{
    std::optional<int> nearest;
    double distance = reach;
    int64_t read = 0;
    const auto look = [&](const Pyramid::Bucket& bucket) {
        const int64_t count = int64_t { bucket.lastId } - bucket.firstId + 1;
        const bool holds = std::any_of(
            bucket.entries.begin(), bucket.entries.end(), [&](const Pyramid::Entry& entry) { return LaneHolds(lane, entry.device, entry.channel); });
        // Passes over buckets with nothing on this lane without reading them, and any bucket that
        // would take the total past the limit. A smaller one after it may still fit.
        if (bucket.firstId > bucket.lastId || !holds || read + count > kMostMessagesReadNear)
            return;
        read += count;
        messages.ForEach(bucket.firstId, bucket.lastId + 1, [&](int id, const Message& message) {
            const Pyramid::Point point = TimelineSummary::PointOf(id, message);
            const double away = std::abs(message.when - when);
            // The first find may lie exactly at `reach`; after that only a strictly nearer message
            // replaces it.
            if (LaneHolds(lane, message.device, point.channel) && away <= distance && (!nearest || away < distance)) {
                nearest = id;
                distance = away;
            }
        });
    };
    // Nearer first: a stretch eight times wider each time, its buckets an eighth of it.
    for (double span = 1;; span *= 8) {
        const double around = std::min(span, reach);
        // Both kinds of bucket go to `look`, since here even a bucket of the wanted level is only
        // a pointer to the messages to read.
        summary.Pyramid().Read(Pyramid::LevelFor(around / 8), static_cast<int64_t>(std::floor(when - around)),
            static_cast<int64_t>(std::ceil(when + around)) + 1, look, look);
        if (nearest || around >= reach || read >= kMostMessagesReadNear)
            return nearest;
    }
}
