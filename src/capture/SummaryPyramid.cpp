#include "capture/SummaryPyramid.h"

#include <algorithm>
#include <cmath>

SummaryPyramid::OpenEntry& SummaryPyramid::Open::EntryFor(uint16_t device, uint8_t channel)
{
    const size_t lane = size_t { device } * kLanesADevice + channel;
    if (lane >= entryAt.size()) {
        entryAt.resize(lane + 1, 0);
        entryStamp.resize(lane + 1, 0);
    }
    if (entryStamp[lane] == stamp)
        return entries[entryAt[lane]];
    if (used == entries.size())
        entries.emplace_back();
    entryStamp[lane] = stamp;
    entryAt[lane] = static_cast<uint32_t>(used);
    OpenEntry& made = entries[used++];
    made.entry = Entry {};
    made.entry.device = device;
    made.entry.channel = channel;
    made.curves.clear();
    made.curvesIndexed = false;
    return made;
}

void SummaryPyramid::OpenEntry::MergeCurve(const Curve& from)
{
    if (!curvesIndexed) {
        curveAt.fill(kNone);
        for (size_t k = 0; k < curves.size(); ++k)
            curveAt[curves[k].number] = static_cast<uint8_t>(k);
        curvesIndexed = true;
    }
    const uint8_t at = from.number < curveAt.size() ? curveAt[from.number] : kNone;
    if (at == kNone) {
        if (from.number < curveAt.size() && curves.size() < kNone)
            curveAt[from.number] = static_cast<uint8_t>(curves.size());
        curves.push_back(from);
        return;
    }
    Curve& known = curves[at];
    known.low = std::min(known.low, from.low);
    known.high = std::max(known.high, from.high);
    known.last = from.last;
}

void SummaryPyramid::MergeEntry(Entry& into, const Entry& from)
{
    into.count += from.count;
    into.kinds |= from.kinds;
    into.noteLow = std::min(into.noteLow, from.noteLow);
    into.noteHigh = std::max(into.noteHigh, from.noteHigh);
    // What is held at the end is what the later one held.
    into.heldLow = from.heldLow;
    into.heldHigh = from.heldHigh;
    into.velocity = std::max(into.velocity, from.velocity);
    if (into.channel == kNoChannel)
        into.extra += from.extra;
}

void SummaryPyramid::MergeCurve(std::vector<Curve>& into, const Curve& from)
{
    for (Curve& known : into) {
        if (known.number == from.number) {
            known.low = std::min(known.low, from.low);
            known.high = std::max(known.high, from.high);
            known.last = from.last;
            return;
        }
    }
    into.push_back(from);
}

void SummaryPyramid::Add(const Point& point)
{
    int64_t at = 0;
    if (!open_[0].open) {
        origin_ = point.when;
        for (int level = kLevels - 1; level >= 0; --level)
            OpenAt(level, 0);
    } else if (int64_t { point.when } - origin_ > int64_t { open_[0].index }) {
        // A new millisecond: the buckets it leaves end, from the finest up to
        // the first that goes on, and new ones begin. (A message a little
        // out of time order counts in the newest bucket.)
        at = std::min<int64_t>(int64_t { point.when } - origin_, std::numeric_limits<uint32_t>::max());
        int changed = 0;
        for (int above = 1; above < kLevels && int64_t { open_[static_cast<size_t>(above)].index } != at >> (kShift * above); ++above)
            changed = above;
        for (int level = 0; level <= changed; ++level)
            Close(level);
        for (int level = changed; level >= 0; --level)
            OpenAt(level, static_cast<uint32_t>(at >> (kShift * level)));
    }
    Open& bucket = open_[0];
    ++bucket.count;
    bucket.firstId = std::min(bucket.firstId, point.id);
    bucket.lastId = std::max(bucket.lastId, point.id);
    OpenEntry& lane = bucket.EntryFor(point.device, point.channel);
    Entry& entry = lane.entry;
    ++entry.count;
    entry.kinds |= point.kinds;
    if (point.channel == kNoChannel) {
        if (point.kinds & Clock)
            ++entry.extra;
        return;
    }
    // What sounded: what its lane held before and after it, and its own note.
    entry.noteLow = std::min({ entry.noteLow, point.heldLow, point.notePitch });
    if (point.heldLow <= point.heldHigh)
        entry.noteHigh = std::max(entry.noteHigh, point.heldHigh);
    if (point.notePitch != kNone)
        entry.noteHigh = std::max(entry.noteHigh, point.notePitch);
    entry.velocity = std::max(entry.velocity, point.noteVelocity);
    entry.heldLow = point.heldLow;
    entry.heldHigh = point.heldHigh;
    if (point.curve != kNone)
        lane.MergeCurve(Curve { point.curve, point.curveValue, point.curveValue, point.curveValue });
}

void SummaryPyramid::OpenAt(int level, uint32_t index)
{
    Open& bucket = open_[static_cast<size_t>(level)];
    bucket.open = true;
    bucket.index = index;
    bucket.count = 0;
    bucket.firstId = std::numeric_limits<int32_t>::max();
    bucket.lastId = std::numeric_limits<int32_t>::min();
    bucket.used = 0;
    ++bucket.stamp;
    for (int below = 0; below < level; ++below) {
        const Level& known = levels_[static_cast<size_t>(below)];
        bucket.below[static_cast<size_t>(below)] = { known.buckets.size(), known.entries.size(), known.curves.size() };
    }
    bucket.firstChild = level > 0 ? static_cast<uint32_t>(levels_[static_cast<size_t>(level - 1)].buckets.size()) : 0;
}

void SummaryPyramid::Close(int level)
{
    Open& bucket = open_[static_cast<size_t>(level)];
    if (!bucket.open)
        return;
    bucket.open = false;
    if (level > 0) {
        // Its buckets one level down stay only where they cost little enough for what they hold.
        const Level& below = levels_[static_cast<size_t>(level - 1)];
        const Sizes& then = bucket.below[static_cast<size_t>(level - 1)];
        const double bytes = static_cast<double>((below.buckets.size() - then.buckets) * sizeof(Stored)
            + (below.entries.size() - then.entries) * sizeof(Entry) + (below.curves.size() - then.curves) * sizeof(Curve));
        if (bytes > kKeepBytesPerMessage * bucket.count) {
            for (int finer = 0; finer < level; ++finer) {
                Level& dropped = levels_[static_cast<size_t>(finer)];
                const Sizes& kept = bucket.below[static_cast<size_t>(finer)];
                dropped.buckets.resize(kept.buckets);
                dropped.entries.resize(kept.entries);
                dropped.curves.resize(kept.curves);
            }
        }
    }
    Level& stored = levels_[static_cast<size_t>(level)];
    stored.buckets.push_back({ bucket.index, static_cast<uint32_t>(stored.entries.size()), bucket.count, bucket.firstId, bucket.lastId,
        bucket.firstChild });
    for (size_t k = 0; k < bucket.used; ++k) {
        OpenEntry& lane = bucket.entries[k];
        if (lane.entry.channel != kNoChannel) {
            lane.entry.extra = static_cast<uint32_t>(stored.curves.size());
            lane.entry.curves = static_cast<uint8_t>(std::min<size_t>(lane.curves.size(), 255));
            // By number, for a reader to find the curves it draws among many.
            const size_t first = stored.curves.size();
            stored.curves.insert(stored.curves.end(), lane.curves.begin(), lane.curves.begin() + lane.entry.curves);
            std::sort(stored.curves.begin() + static_cast<std::ptrdiff_t>(first), stored.curves.end(),
                [](const Curve& a, const Curve& b) { return a.number < b.number; });
        }
        stored.entries.push_back(lane.entry);
    }
    if (level + 1 >= kLevels)
        return;
    const int up = level + 1;
    Open& parent = open_[static_cast<size_t>(up)];
    parent.count += bucket.count;
    parent.firstId = std::min(parent.firstId, bucket.firstId);
    parent.lastId = std::max(parent.lastId, bucket.lastId);
    for (size_t k = 0; k < bucket.used; ++k) {
        const OpenEntry& lane = bucket.entries[k];
        OpenEntry& into = parent.EntryFor(lane.entry.device, lane.entry.channel);
        MergeEntry(into.entry, lane.entry);
        for (const Curve& curve : lane.curves)
            into.MergeCurve(curve);
    }
}

void SummaryPyramid::Clear()
{
    for (Level& level : levels_)
        level = Level {};
    for (Open& bucket : open_)
        bucket = Open {};
    origin_ = 0;
}

SummaryPyramid::Bucket SummaryPyramid::StoredBucket(int level, size_t at) const
{
    const Level& known = levels_[static_cast<size_t>(level)];
    const Stored& stored = known.buckets[at];
    const size_t entriesEnd = at + 1 < known.buckets.size() ? known.buckets[at + 1].firstEntry : known.entries.size();
    Bucket bucket;
    bucket.level = level;
    bucket.start = origin_ + (int64_t { stored.index } << (kShift * level));
    bucket.end = bucket.start + Width(level);
    bucket.count = stored.count;
    bucket.firstId = stored.firstId;
    bucket.lastId = stored.lastId;
    bucket.entries = std::span<const Entry>(known.entries.data() + stored.firstEntry, entriesEnd - stored.firstEntry);
    bucket.curves = known.curves.data();
    return bucket;
}

std::pair<size_t, size_t> SummaryPyramid::ChildrenOf(int level, size_t at) const
{
    const Level& known = levels_[static_cast<size_t>(level)];
    const size_t from = known.buckets[at].firstChild;
    size_t to = 0;
    if (at + 1 < known.buckets.size())
        to = known.buckets[at + 1].firstChild;
    else if (open_[static_cast<size_t>(level)].open)
        to = open_[static_cast<size_t>(level)].firstChild;
    else
        to = levels_[static_cast<size_t>(level - 1)].buckets.size();
    return { from, std::max(from, to) };
}

void SummaryPyramid::Gather(int level, std::vector<Entry>& entries, std::vector<Curve>& curves, Bucket& bucket) const
{
    // The newest bucket's own, then what the newest below it took since they last handed it up.
    std::vector<OpenEntry> lanes;
    const Open& newest = open_[static_cast<size_t>(level)];
    bucket.level = level;
    bucket.start = origin_ + (int64_t { newest.index } << (kShift * level));
    bucket.end = bucket.start + Width(level);
    bucket.count = 0;
    bucket.firstId = std::numeric_limits<int32_t>::max();
    bucket.lastId = std::numeric_limits<int32_t>::min();
    for (int below = level; below >= 0; --below) {
        const Open& part = open_[static_cast<size_t>(below)];
        if (!part.open)
            continue;
        bucket.count += part.count;
        bucket.firstId = std::min(bucket.firstId, part.firstId);
        bucket.lastId = std::max(bucket.lastId, part.lastId);
        for (size_t k = 0; k < part.used; ++k) {
            const OpenEntry& lane = part.entries[k];
            auto found = std::find_if(lanes.begin(), lanes.end(),
                [&](const OpenEntry& known) { return known.entry.device == lane.entry.device && known.entry.channel == lane.entry.channel; });
            if (found == lanes.end()) {
                lanes.push_back(lane);
                continue;
            }
            MergeEntry(found->entry, lane.entry);
            for (const Curve& curve : lane.curves)
                MergeCurve(found->curves, curve);
        }
    }
    entries.clear();
    curves.clear();
    for (OpenEntry& lane : lanes) {
        if (lane.entry.channel != kNoChannel) {
            lane.entry.extra = static_cast<uint32_t>(curves.size());
            lane.entry.curves = static_cast<uint8_t>(std::min<size_t>(lane.curves.size(), 255));
            const size_t first = curves.size();
            curves.insert(curves.end(), lane.curves.begin(), lane.curves.begin() + lane.entry.curves);
            std::sort(curves.begin() + static_cast<std::ptrdiff_t>(first), curves.end(), [](const Curve& a, const Curve& b) { return a.number < b.number; });
        }
        entries.push_back(lane.entry);
    }
    bucket.entries = entries;
    bucket.curves = curves.data();
}

int SummaryPyramid::LevelFor(double msPerPixel)
{
    int level = 0;
    while (level + 1 < kLevels && static_cast<double>(Width(level + 1)) <= msPerPixel)
        ++level;
    return level;
}

size_t SummaryPyramid::MemoryBytes() const
{
    size_t bytes = 0;
    for (const Level& level : levels_)
        bytes += level.buckets.capacity() * sizeof(Stored) + level.entries.capacity() * sizeof(Entry) + level.curves.capacity() * sizeof(Curve);
    for (const Open& bucket : open_) {
        bytes += bucket.entries.capacity() * sizeof(OpenEntry);
        for (const OpenEntry& lane : bucket.entries)
            bytes += lane.curves.capacity() * sizeof(Curve);
    }
    return bytes;
}
