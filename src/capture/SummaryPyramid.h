#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

// What a timeline is drawn from: the messages summed up per stretch of time
// at eleven sizes of stretch (buckets of 1 ms, 8 ms, 64 ms … 8^10 ms), each
// bucket a few bytes a lane (a device's channel, or its messages on no
// channel), so that a picture of any stretch at any zoom is made from at
// most a few buckets a pixel, however many messages there are.
//
// Kept in bounds as messages arrive: when a bucket ends, the buckets it is
// made of are kept only if they cost no more than kKeepBytesPerMessage for
// each message in it, so that a level costs at most that much a message and
// fine levels are kept where messages are dense. Where they were not kept
// the bucket's few messages are read instead (its first and last message
// number say where). Buckets are kept in time order from a first time (the
// first message's); a message that comes a little out of time order (from
// another device read earlier in the same tick) counts in the newest bucket.
class SummaryPyramid {
public:
    static constexpr int kLevels = 11;
    static constexpr int kShift = 3; // eight buckets make the next level's one
    static constexpr double kKeepBytesPerMessage = 1.0;
    static constexpr int64_t Width(int level) { return int64_t { 1 } << (kShift * level); }

    // What a message is, as far as the timeline draws it (bits of Entry::kinds).
    enum Kind : uint16_t {
        NoteOn = 1 << 0,
        NoteOff = 1 << 1,
        PolyPressure = 1 << 2,
        Controller = 1 << 3,
        Program = 1 << 4,
        ChannelPressure = 1 << 5,
        PitchBend = 1 << 6,
        SysEx = 1 << 7,
        Clock = 1 << 8,
        Start = 1 << 9,
        Continue = 1 << 10,
        Stop = 1 << 11,
        OtherSystem = 1 << 12, // system common, active sensing, reset, bytes that make no message
        Loss = 1 << 13,
        Sent = 1 << 14,
    };
    static constexpr uint8_t kNoChannel = 16;
    // Curves a channel draws besides its controllers (0..127).
    static constexpr uint8_t kBendCurve = 128;     // pitch bend's MSB
    static constexpr uint8_t kPressureCurve = 129; // channel pressure
    static constexpr uint8_t kNone = 255;

    // One message as the pyramid takes it.
    struct Point {
        int32_t when = 0;
        int32_t id = 0;
        uint16_t device = 0;
        uint8_t channel = kNoChannel;
        uint16_t kinds = 0;
        uint8_t notePitch = kNone; // a Note On's or a Note Off's
        uint8_t noteVelocity = 0;  // a Note On's
        uint8_t curve = kNone; // the curve it sets, and to what
        uint8_t curveValue = 0;
        // The notes its lane holds after it (low > high: none).
        uint8_t heldLow = kNone;
        uint8_t heldHigh = 0;
    };

    // What one lane did in one bucket.
    struct Entry {
        uint32_t count = 0;
        uint32_t extra = 0; // a channel's: its first curve; on no channel: its clocks
        uint16_t device = 0;
        uint8_t channel = kNoChannel;
        uint8_t curves = 0; // how many curves follow from extra
        uint16_t kinds = 0;
        // Notes that sounded in the bucket, and those held at its end (low > high: none).
        uint8_t noteLow = kNone;
        uint8_t noteHigh = 0;
        uint8_t heldLow = kNone;
        uint8_t heldHigh = 0;
        uint8_t velocity = 0; // the loudest struck
        uint8_t spare = 0;
        uint32_t Clocks() const { return channel == kNoChannel ? extra : 0; }
    };
    static_assert(sizeof(Entry) == 20);
    // A curve's values in one bucket.
    struct Curve {
        uint8_t number = 0;
        uint8_t low = kNone;
        uint8_t high = 0;
        uint8_t last = 0;
    };

    // One bucket as the reader sees it.
    struct Bucket {
        int level = 0;
        int64_t start = 0; // in the messages' milliseconds
        int64_t end = 0;
        uint32_t count = 0;
        int32_t firstId = 0; // the lowest and highest message number in it
        int32_t lastId = 0;
        std::span<const Entry> entries;
        const Curve* curves = nullptr; // an entry's are curves[extra] … curves[extra + curves - 1], by number
        std::span<const Curve> CurvesOf(const Entry& entry) const
        {
            return entry.channel == kNoChannel || !curves ? std::span<const Curve>() : std::span<const Curve>(curves + entry.extra, entry.curves);
        }
    };

    // Takes the next message (in time order but for a little).
    // A device above 65,535 counts as that one.
    void Add(const Point& point);
    void Clear();
    bool Empty() const { return !open_[0].open; }

    // The buckets of `level` from `from` to `to` (ms, not included) in time
    // order: `bucket(Bucket)` for each, and `walk(Bucket)` for each coarser
    // bucket whose buckets below were not kept (its messages are read
    // instead, from its first to its last number). The newest buckets,
    // still filling, are given as they stand.
    template <class OnBucket, class OnWalk>
    void Read(int level, int64_t from, int64_t to, OnBucket&& bucket, OnWalk&& walk) const;

    // The level whose buckets are at most `msPerPixel` wide (0 below 8 ms).
    static int LevelFor(double msPerPixel);
    // What it costs, in bytes (what its vectors hold).
    size_t MemoryBytes() const;
    // Buckets kept at each level (benchmarks and tests).
    size_t BucketsAt(int level) const { return levels_[static_cast<size_t>(level)].buckets.size() + (open_[static_cast<size_t>(level)].open ? 1 : 0); }

private:
    struct Stored {
        uint32_t index;
        uint32_t firstEntry;
        uint32_t count;
        int32_t firstId;
        int32_t lastId;
        uint32_t firstChild; // in the level below
    };
    static_assert(sizeof(Stored) == 24);
    struct Level {
        std::vector<Stored> buckets;
        std::vector<Entry> entries;
        std::vector<Curve> curves;
    };
    struct Sizes {
        size_t buckets = 0;
        size_t entries = 0;
        size_t curves = 0;
    };
    struct OpenEntry {
        Entry entry;
        std::vector<Curve> curves;
        // Where each curve is in `curves` (kNone: not there), once the first came.
        std::array<uint8_t, kPressureCurve + 1> curveAt;
        bool curvesIndexed = false;
        void MergeCurve(const Curve& from);
    };
    // A bucket still filling at one level: the newest.
    struct Open {
        bool open = false;
        uint32_t index = 0;
        uint32_t count = 0;
        int32_t firstId = std::numeric_limits<int32_t>::max();
        int32_t lastId = std::numeric_limits<int32_t>::min();
        uint32_t firstChild = 0;
        std::array<Sizes, kLevels> below {}; // the levels below as they were when it opened
        std::vector<OpenEntry> entries;
        size_t used = 0;
        // Where each lane's entry is (by device * 17 + channel), good while its stamp is the bucket's.
        std::vector<uint32_t> entryAt;
        std::vector<uint32_t> entryStamp;
        uint32_t stamp = 0;
        OpenEntry& EntryFor(uint16_t device, uint8_t channel);
    };

    void Close(int level);
    void OpenAt(int level, uint32_t index);
    static void MergeEntry(Entry& into, const Entry& from);
    static void MergeCurve(std::vector<Curve>& into, const Curve& from);
    static constexpr uint32_t kLanesADevice = kNoChannel + 1;
    // The newest bucket at `level` with what its newer buckets below hold.
    void Gather(int level, std::vector<Entry>& entries, std::vector<Curve>& curves, Bucket& bucket) const;
    Bucket StoredBucket(int level, size_t at) const;
    // Where the buckets below stored bucket `at` of `level` are (end not included).
    std::pair<size_t, size_t> ChildrenOf(int level, size_t at) const;
    template <class OnBucket, class OnWalk>
    void Descend(int level, size_t from, size_t to, bool withOpen, int wanted, int64_t start, int64_t end, OnBucket& bucket, OnWalk& walk) const;

    std::array<Level, kLevels> levels_;
    std::array<Open, kLevels> open_;
    int64_t origin_ = 0;
    mutable std::vector<Entry> gatheredEntries_;
    mutable std::vector<Curve> gatheredCurves_;
};

template <class OnBucket, class OnWalk>
void SummaryPyramid::Read(int level, int64_t from, int64_t to, OnBucket&& bucket, OnWalk&& walk) const
{
    if (Empty() || to <= from)
        return;
    constexpr int top = kLevels - 1;
    Descend(top, 0, levels_[top].buckets.size(), true, level, from - origin_, to - origin_, bucket, walk);
}

template <class OnBucket, class OnWalk>
void SummaryPyramid::Descend(
    int level, size_t from, size_t to, bool withOpen, int wanted, int64_t start, int64_t end, OnBucket& bucket, OnWalk& walk) const
{
    const auto& stored = levels_[static_cast<size_t>(level)].buckets;
    const int shift = kShift * level;
    // The stored buckets of the range that overlap [start, end).
    const auto first = std::lower_bound(stored.begin() + static_cast<std::ptrdiff_t>(from), stored.begin() + static_cast<std::ptrdiff_t>(to),
        start >> shift, [](const Stored& b, int64_t index) { return int64_t { b.index } < index; });
    for (auto at = first; at != stored.begin() + static_cast<std::ptrdiff_t>(to); ++at) {
        if ((int64_t { at->index } << shift) >= end)
            return;
        const auto place = static_cast<size_t>(at - stored.begin());
        if (level == wanted) {
            bucket(StoredBucket(level, place));
            continue;
        }
        const auto [childFrom, childTo] = ChildrenOf(level, place);
        if (childFrom < childTo)
            Descend(level - 1, childFrom, childTo, false, wanted, start, end, bucket, walk);
        else
            walk(StoredBucket(level, place));
    }
    const Open& newest = open_[static_cast<size_t>(level)];
    if (!withOpen || !newest.open || (int64_t { newest.index } << shift) >= end || ((int64_t { newest.index } + 1) << shift) <= start)
        return;
    if (level == wanted) {
        Bucket gathered;
        Gather(level, gatheredEntries_, gatheredCurves_, gathered);
        bucket(gathered);
        return;
    }
    Descend(level - 1, newest.firstChild, levels_[static_cast<size_t>(level - 1)].buckets.size(), true, wanted, start, end, bucket, walk);
}
