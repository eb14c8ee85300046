#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "capture/Message.h"

// A note from its Note On to its Note Off (or a Note On of velocity 0, or
// the next Note On of the same pitch), or still held.
struct NoteSpan {
    static constexpr int32_t kHeld = std::numeric_limits<int32_t>::max(); // no end yet
    static constexpr int32_t kNoMark = std::numeric_limits<int32_t>::min();

    int32_t start = 0;
    int32_t end = kHeld;
    int32_t onId = -1; // the Note On's message number
    uint32_t device = 0;
    uint8_t channel = 0;
    uint8_t pitch = 0;
    uint8_t velocity = 0;
    bool sent = false;
    // When a Stop from its device, or a message that ends every note on its
    // channel (All Notes Off), came while it was held; kNoMark when none did.
    int32_t releaseAsked = kNoMark;
    bool releaseByStop = false;

    bool Held() const { return end == kHeld; }
    // Its end, or `now` while it is held.
    int32_t EndOr(int32_t now) const { return Held() ? now : end; }
};

// Why a note counts as stuck: held longer than the time set, or still held
// a while after its device said Stop or its channel was told All Notes Off
// (a sequencer sends its Note Offs with those, within kReleaseGraceMs).
enum class StuckReason : uint8_t { None, HeldTooLong, HeldAfterStop, HeldAfterAllNotesOff };

struct StuckRule {
    static constexpr int32_t kDefaultHeldMs = 10'000;
    static constexpr int32_t kReleaseGraceMs = 200;
    int32_t heldMs = kDefaultHeldMs;

    // Whether `note` is stuck as of `now` (its end, when it ended).
    StuckReason Of(const NoteSpan& note, int32_t now) const;
    // When it became (or will become, held on) stuck; none when it never does.
    std::optional<int32_t> StuckFrom(const NoteSpan& note) const;
};

// The notes each device's channels hold, kept as messages arrive, and every
// note that ended after being held long (kLongMs or more), or held on past
// the grace after a Stop or All Notes Off: the only ended notes the stuck
// rule can name (its time is never set below kLongMs), and the ones a
// timeline draws as whole bars at any zoom. A note still held is found among
// those held.
class HeldNotes {
public:
    static constexpr int32_t kLongMs = 1000;

    // The lowest and highest note a channel holds (low > high: none).
    struct Range {
        uint8_t low = 255;
        uint8_t high = 0;
    };

    // Takes the next message of the capture; returns the range of notes its
    // channel holds after it (none for a message on no channel).
    Range Take(int id, const Message& message);
    void Clear();

    // Notes that ended long or held on past a Stop or All Notes Off, in the order they ended.
    const std::vector<NoteSpan>& Ended() const { return ended_; }
    // Every note held now, by device and channel.
    std::vector<NoteSpan> Held() const;
    bool AnyHeld() const;
    // What a device's channel holds now; none while it holds none.
    std::optional<Range> HeldRange(uint32_t device, int channel) const;
    // The longest any note in Ended() was held (ms).
    int32_t LongestEnded() const { return longestEnded_; }
    size_t MemoryBytes() const;

private:
    // A note held: what a NoteSpan says of it but its end, device, channel and pitch.
    struct Struck {
        int32_t start = 0;
        int32_t onId = -1;
        int32_t releaseAsked = NoteSpan::kNoMark;
        uint8_t velocity = 0;
        bool sent = false;
        bool releaseByStop = false;
    };
    struct Channel {
        std::array<Struck, 128> notes;
        std::array<uint64_t, 2> held {}; // a bit a note
        Range range;                     // of those held, kept as they change
        void FindRange();
        template <class Visit>
        void ForEachHeld(Visit&& visit);
    };
    struct Device {
        std::array<std::unique_ptr<Channel>, 16> channels;
    };
    // A device's channel; made where `make`, else none where it has held nothing.
    Channel* ChannelOf(uint32_t device, int channel, bool make);
    static NoteSpan SpanOf(uint32_t device, int channel, int pitch, const Struck& struck, int32_t end);
    void End(Channel& channel, uint32_t device, int number, int pitch, int32_t when);
    static void AskRelease(Channel& channel, int32_t when, bool byStop);

    std::vector<std::unique_ptr<Device>> devices_;
    std::vector<NoteSpan> ended_;
    int32_t longestEnded_ = 0;
    // The channel last taken, found again at once.
    uint32_t lastDevice_ = UINT32_MAX;
    int lastNumber_ = -1;
    Channel* lastChannel_ = nullptr;
};
