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
    int64_t from = int64_t { note.start } + heldMs + 1;
    if (note.releaseAsked != NoteSpan::kNoMark)
        from = std::min(from, int64_t { note.releaseAsked } + kReleaseGraceMs + 1);
    if (!note.Held() && from > note.end)
        return std::nullopt;
    return static_cast<int32_t>(std::min<int64_t>(from, NoteSpan::kHeld - 1));
}

HeldNotes::Channel& HeldNotes::ChannelOf(uint32_t device, int channel)
{
    if (device >= devices_.size())
        devices_.resize(device + 1);
    std::unique_ptr<Device>& known = devices_[device];
    if (!known)
        known = std::make_unique<Device>();
    std::unique_ptr<Channel>& slot = known->channels[static_cast<size_t>(channel)];
    if (!slot)
        slot = std::make_unique<Channel>();
    return *slot;
}

void HeldNotes::Take(int id, const Message& message)
{
    if (message.kind == MessageKind::RealTime && !message.bytes.empty() && message.bytes[0] == 0xFC) {
        // Stop: every note of the device should end now.
        if (message.device < devices_.size() && devices_[message.device]) {
            for (const std::unique_ptr<Channel>& channel : devices_[message.device]->channels)
                if (channel)
                    AskRelease(*channel, message.when, true);
        }
        return;
    }
    if (message.kind != MessageKind::Channel || message.bytes.size() < 3)
        return;
    const uint8_t status = message.bytes[0];
    const int pitch = message.bytes[1] & 0x7F;
    const uint8_t value = message.bytes[2];
    const auto type = MessageNames::ChannelMessageOf(status);
    using Kind = MessageNames::ChannelMessage;
    if (type != Kind::NoteOn && type != Kind::NoteOff && type != Kind::ControlChange)
        return;
    Channel& channel = ChannelOf(message.device, status & 0x0F);
    if (type == Kind::ControlChange) {
        if (ControllerNames::EndsEveryNote(pitch))
            AskRelease(channel, message.when, false);
        return;
    }
    End(channel, pitch, message.when); // a Note Off, or a note struck again
    if (type == Kind::NoteOn && value > 0) {
        NoteSpan note;
        note.start = message.when;
        note.onId = id;
        note.device = message.device;
        note.channel = static_cast<uint8_t>(status & 0x0F);
        note.pitch = static_cast<uint8_t>(pitch);
        note.velocity = value;
        note.sent = message.direction == Direction::Sent;
        Start(channel, note);
    }
}

void HeldNotes::Start(Channel& channel, const NoteSpan& note)
{
    channel.notes[note.pitch] = note;
    channel.held[note.pitch >> 6] |= uint64_t { 1 } << (note.pitch & 63);
}

void HeldNotes::End(Channel& channel, int pitch, int32_t when)
{
    const uint64_t bit = uint64_t { 1 } << (pitch & 63);
    uint64_t& word = channel.held[static_cast<size_t>(pitch >> 6)];
    if (!(word & bit))
        return;
    word &= ~bit;
    NoteSpan& note = channel.notes[static_cast<size_t>(pitch)];
    note.end = std::max(when, note.start);
    const int32_t length = note.end - note.start;
    const bool heldOnAfterRelease = note.releaseAsked != NoteSpan::kNoMark && note.end - note.releaseAsked > StuckRule::kReleaseGraceMs;
    if (length >= kLongMs || heldOnAfterRelease) {
        ended_.push_back(note);
        longestEnded_ = std::max(longestEnded_, length);
    }
}

void HeldNotes::AskRelease(Channel& channel, int32_t when, bool byStop)
{
    for (size_t word = 0; word < channel.held.size(); ++word) {
        for (uint64_t bits = channel.held[word]; bits != 0; bits &= bits - 1) {
            NoteSpan& note = channel.notes[word * 64 + static_cast<size_t>(std::countr_zero(bits))];
            if (note.releaseAsked == NoteSpan::kNoMark) {
                note.releaseAsked = when;
                note.releaseByStop = byStop;
            }
        }
    }
}

void HeldNotes::Clear()
{
    devices_.clear();
    ended_.clear();
    longestEnded_ = 0;
}

std::vector<NoteSpan> HeldNotes::Held() const
{
    std::vector<NoteSpan> held;
    for (const std::unique_ptr<Device>& device : devices_) {
        if (!device)
            continue;
        for (const std::unique_ptr<Channel>& channel : device->channels) {
            if (!channel)
                continue;
            for (size_t word = 0; word < channel->held.size(); ++word)
                for (uint64_t bits = channel->held[word]; bits != 0; bits &= bits - 1)
                    held.push_back(channel->notes[word * 64 + static_cast<size_t>(std::countr_zero(bits))]);
        }
    }
    return held;
}

std::optional<HeldNotes::Range> HeldNotes::HeldRange(uint32_t device, int channel) const
{
    if (device >= devices_.size() || !devices_[device] || channel < 0 || channel > 15)
        return std::nullopt;
    const Channel* known = devices_[device]->channels[static_cast<size_t>(channel)].get();
    if (!known || (known->held[0] | known->held[1]) == 0)
        return std::nullopt;
    const auto [low, high] = known->held;
    const int lowest = low ? std::countr_zero(low) : 64 + std::countr_zero(high);
    const int highest = high ? 127 - std::countl_zero(high) : 63 - std::countl_zero(low);
    return Range { static_cast<uint8_t>(lowest), static_cast<uint8_t>(highest) };
}

size_t HeldNotes::MemoryBytes() const
{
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
