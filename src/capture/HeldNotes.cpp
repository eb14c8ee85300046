/*
 * Follows which notes are down on each device and channel, and judges which of them are stuck.
 * Take feeds messages in: a strike fills the pitch's slot and sets its bit, End clears the bit and
 * keeps a NoteSpan if the note was long or outlasted a release, and a Stop or All Notes Off only
 * marks the notes held. The bits say which slots are live, so a slot without its bit holds stale
 * data. Devices and channels are allocated on their first strike, and the channel range is kept in
 * step with the bits.
 */
#include "capture/HeldNotes.h"

#include <algorithm>
#include <bit>

#include "decode/ControllerNames.h"
#include "decode/MessageNames.h"

StuckReason StuckRule::Of(const NoteSpan& note, int32_t now) const
{
    // What asked it to end says more than how long it was held.
    const int64_t until = note.EndOr(now);
    if (note.releaseAsked != NoteSpan::kNoMark && until - note.releaseAsked > kReleaseGraceMs)
        return note.releaseByStop ? StuckReason::HeldAfterStop : StuckReason::HeldAfterAllNotesOff;
    if (until - note.start > heldMs)
        return StuckReason::HeldTooLong;
    return StuckReason::None;
}

std::optional<int32_t> StuckRule::StuckFrom(const NoteSpan& note) const
{
    // The first millisecond at which Of would name a reason, hence the + 1 against its strict
    // comparisons. With heldMs 10000, a note struck at 1000 gives 11001; a release asked at 3000
    // brings that down to 3201.
    int64_t from = int64_t { note.start } + heldMs + 1;
    if (note.releaseAsked != NoteSpan::kNoMark)
        from = std::min(from, int64_t { note.releaseAsked } + kReleaseGraceMs + 1);
    if (!note.Held() && from > note.end)
        return std::nullopt;
    // Worked out in 64 bits so that a late start cannot overflow, then capped below kHeld, which
    // means no end.
    return static_cast<int32_t>(std::min<int64_t>(from, NoteSpan::kHeld - 1));
}

HeldNotes::Channel* HeldNotes::ChannelOf(uint32_t device, int channel, bool make)
{
    // Runs of messages on one channel skip the lookup. The pointer outlasts growth of `devices_`
    // because the vector moves the unique_ptrs, not the channels they own.
    if (device == lastDevice_ && channel == lastNumber_ && lastChannel_)
        return lastChannel_;
    if (device >= devices_.size()) {
        if (!make)
            return nullptr;
        devices_.resize(device + 1);
    }
    std::unique_ptr<Device>& known = devices_[device];
    if (!known) {
        if (!make)
            return nullptr;
        known = std::make_unique<Device>();
    }
    std::unique_ptr<Channel>& slot = known->channels[static_cast<size_t>(channel)];
    if (!slot) {
        if (!make)
            return nullptr;
        slot = std::make_unique<Channel>();
    }
    lastDevice_ = device;
    lastNumber_ = channel;
    lastChannel_ = slot.get();
    return lastChannel_;
}

template <class Visit>
void HeldNotes::Channel::ForEachHeld(Visit&& visit)
{
    // Visits only held notes, lowest pitch first: `bits & (bits - 1)` drops the lowest set bit.
    // Bit 6 of word 1 is pitch 70.
    for (size_t word = 0; word < held.size(); ++word)
        for (uint64_t bits = held[word]; bits != 0; bits &= bits - 1) {
            const auto pitch = static_cast<int>(word * 64 + static_cast<size_t>(std::countr_zero(bits)));
            visit(pitch, notes[static_cast<size_t>(pitch)]);
        }
}

NoteSpan HeldNotes::SpanOf(uint32_t device, int channel, int pitch, const Struck& struck, int32_t end)
{
    NoteSpan note;
    note.start = struck.start;
    note.end = end;
    note.onId = struck.onId;
    note.device = device;
    note.channel = static_cast<uint8_t>(channel);
    note.pitch = static_cast<uint8_t>(pitch);
    note.velocity = struck.velocity;
    note.sent = struck.sent;
    note.releaseAsked = struck.releaseAsked;
    note.releaseByStop = struck.releaseByStop;
    return note;
}

HeldNotes::Range HeldNotes::Take(int id, const Message& message)
{
    if (message.kind == MessageKind::RealTime && !message.bytes.empty() && message.bytes[0] == 0xFC) {
        // Stop: every note of the device should end now.
        if (message.device < devices_.size() && devices_[message.device]) {
            // Stop ends nothing here; it marks the notes, which stay held until their own Note Off
            // or next strike.
            for (const std::unique_ptr<Channel>& channel : devices_[message.device]->channels)
                if (channel)
                    AskRelease(*channel, message.when, true);
        }
        return {};
    }
    // Channel messages of one or two bytes change no note, so they return the range as it stands.
    if (message.kind != MessageKind::Channel || message.bytes.size() < 3)
        return message.kind == MessageKind::Channel && !message.bytes.empty() ? HeldRange(message.device, message.bytes[0] & 0x0F).value_or(Range {}) : Range {};
    const uint8_t status = message.bytes[0];
    const int number = status & 0x0F;
    const int pitch = message.bytes[1] & 0x7F;
    const uint8_t value = message.bytes[2];
    const auto type = MessageNames::ChannelMessageOf(status);
    using Kind = MessageNames::ChannelMessage;
    const bool strikes = type == Kind::NoteOn && value > 0;
    // Only a strike may allocate: a Note Off on a channel that never held a note returns here.
    Channel* channel = ChannelOf(message.device, number, strikes);
    if (!channel)
        return {};
    // In a control change the first data byte, named `pitch` here, is the controller number.
    if (type == Kind::ControlChange && ControllerNames::EndsEveryNote(pitch))
        AskRelease(*channel, message.when, false);
    // Must come before the strike below, which overwrites the slot End reads the old note from.
    if (type == Kind::NoteOn || type == Kind::NoteOff)
        End(*channel, message.device, number, pitch, message.when); // a Note Off, or a note struck again
    if (strikes) {
        Struck& struck = channel->notes[static_cast<size_t>(pitch)];
        struck = Struck { message.when, id, NoteSpan::kNoMark, value, message.direction == Direction::Sent, false };
        channel->held[static_cast<size_t>(pitch >> 6)] |= uint64_t { 1 } << (pitch & 63);
        // A strike can only widen the range; the empty range of 255 and 0 lets the first note set
        // both ends.
        channel->range.low = std::min<uint8_t>(channel->range.low, static_cast<uint8_t>(pitch));
        channel->range.high = std::max<uint8_t>(channel->range.high, static_cast<uint8_t>(pitch));
    }
    return channel->range;
}

void HeldNotes::Channel::FindRange()
{
    const auto [low, high] = held;
    if ((low | high) == 0) {
        range = {};
        return;
    }
    // With 60 and 67 held, `low` has bit 60 and `high` bit 3: the lowest is 60, the highest 127 -
    // 60 leading zeros = 67.
    range.low = static_cast<uint8_t>(low ? std::countr_zero(low) : 64 + std::countr_zero(high));
    range.high = static_cast<uint8_t>(high ? 127 - std::countl_zero(high) : 63 - std::countl_zero(low));
}

void HeldNotes::End(Channel& channel, uint32_t device, int number, int pitch, int32_t when)
{
    const uint64_t bit = uint64_t { 1 } << (pitch & 63);
    uint64_t& word = channel.held[static_cast<size_t>(pitch >> 6)];
    if (!(word & bit))
        return;
    word &= ~bit;
    // Only losing an edge note can narrow the range. The bit is already cleared, so FindRange no
    // longer sees this note.
    if (pitch == channel.range.low || pitch == channel.range.high)
        channel.FindRange();
    const Struck& struck = channel.notes[static_cast<size_t>(pitch)];
    const int32_t end = std::max(when, struck.start);
    const int32_t length = end - struck.start;
    const bool heldOnAfterRelease = struck.releaseAsked != NoteSpan::kNoMark && end - struck.releaseAsked > StuckRule::kReleaseGraceMs;
    // A note struck at 1000, told to stop at 1100 and ended at 1400 lasted only 400 ms but is
    // kept, being 300 ms past the release.
    if (length >= kLongMs || heldOnAfterRelease) {
        ended_.push_back(SpanOf(device, number, pitch, struck, end));
        longestEnded_ = std::max(longestEnded_, length);
    }
}

void HeldNotes::AskRelease(Channel& channel, int32_t when, bool byStop)
{
    channel.ForEachHeld([&](int, Struck& struck) {
        // The first request stands: a later one would restart the grace and change the reason
        // given.
        if (struck.releaseAsked == NoteSpan::kNoMark) {
            struck.releaseAsked = when;
            struck.releaseByStop = byStop;
        }
    });
}

void HeldNotes::Clear()
{
    devices_.clear();
    ended_.clear();
    longestEnded_ = 0;
    // The cached pointer goes too, as the channel it pointed to was freed above.
    lastDevice_ = UINT32_MAX;
    lastNumber_ = -1;
    lastChannel_ = nullptr;
}

std::vector<NoteSpan> HeldNotes::Held() const
{
    std::vector<NoteSpan> held;
    for (size_t device = 0; device < devices_.size(); ++device) {
        if (!devices_[device])
            continue;
        for (size_t number = 0; number < devices_[device]->channels.size(); ++number) {
            Channel* channel = devices_[device]->channels[number].get();
            if (channel)
                channel->ForEachHeld([&](int pitch, const Struck& struck) {
                    held.push_back(SpanOf(static_cast<uint32_t>(device), static_cast<int>(number), pitch, struck, NoteSpan::kHeld));
                });
        }
    }
    return held;
}

bool HeldNotes::AnyHeld() const
{
    for (const std::unique_ptr<Device>& device : devices_)
        if (device)
            for (const std::unique_ptr<Channel>& channel : device->channels)
                if (channel && (channel->held[0] | channel->held[1]) != 0)
                    return true;
    return false;
}

std::optional<HeldNotes::Range> HeldNotes::HeldRange(uint32_t device, int channel) const
{
    if (device >= devices_.size() || !devices_[device] || channel < 0 || channel > 15)
        return std::nullopt;
    const Channel* known = devices_[device]->channels[static_cast<size_t>(channel)].get();
    if (!known || known->range.low > known->range.high)
        return std::nullopt;
    return known->range;
}

size_t HeldNotes::MemoryBytes() const
{
    // Counts capacity rather than size, since reserved room takes memory too.
    size_t bytes = devices_.capacity() * sizeof(std::unique_ptr<Device>) + ended_.capacity() * sizeof(NoteSpan);
    for (const std::unique_ptr<Device>& device : devices_) {
        if (!device)
            continue;
        bytes += sizeof(Device);
        for (const std::unique_ptr<Channel>& channel : device->channels)
            bytes += channel ? sizeof(Channel) : 0;
    }
    return bytes;
}
