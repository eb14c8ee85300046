#include "decode/MidiParser.h"

#include "decode/MessageNames.h"

namespace {

constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;

// A status byte is never a data byte: a read whose bytes after its status
// hold one is no message (as a capture file reads such a read back, too).
bool DataBytesAreData(std::span<const uint8_t> message)
{
    for (size_t at = 1; at < message.size(); ++at) {
        if (message[at] >= 0x80)
            return false;
    }
    return true;
}

} // namespace

void MidiParser::Feed(std::span<const uint8_t> bytes, Output& out)
{
    if (framing_ == Framing::Reads)
        FeedRead(bytes, out);
    else
        FeedCable(bytes, out);
}

void MidiParser::Lose(Output& out)
{
    GiveStray(out);
    if (inSysEx_)
        EndSysEx(SysExEnd::Lost, out);
    GivePendingAsStray(out);
    running_ = 0;
}

void MidiParser::Finish(Output& out)
{
    GiveStray(out);
    if (inSysEx_)
        EndSysEx(SysExEnd::CutShort, out);
    GivePendingAsStray(out);
}

void MidiParser::FeedRead(std::span<const uint8_t> read, Output& out)
{
    if (read.empty())
        return;
    const uint8_t first = read[0];
    if (!inSysEx_ && first >= 0x80 && first < 0xF0) {
        // The most common read by far: a channel message.
        const size_t size = 1 + static_cast<size_t>(MessageNames::DataBytes(first));
        if (read.size() >= size) {
            const std::span<const uint8_t> message = read.first(size);
            out.Whole(DataBytesAreData(message) ? MessageKind::Channel : MessageKind::Stray, message);
            return;
        }
    }
    if (inSysEx_) {
        if (first != kSysExStart && !MessageNames::CutsSysExShort(first)) {
            SysExBytes(read, 0, out);
            return;
        }
        EndSysEx(SysExEnd::CutShort, out);
    }
    if (first == kSysExStart) {
        inSysEx_ = true;
        sysExBegins_ = true;
        SysExBytes(read, 0, out);
        return;
    }
    const MessageKind kind = MessageNames::KindOf(first);
    if (kind == MessageKind::Stray) {
        out.Whole(MessageKind::Stray, read); // the rest of something whose start was lost
        return;
    }
    const size_t size = 1 + static_cast<size_t>(MessageNames::DataBytes(first));
    if (read.size() < size) {
        out.Whole(MessageKind::Stray, read);
        return;
    }
    const std::span<const uint8_t> message = read.first(size); // what follows is padding
    out.Whole(DataBytesAreData(message) ? kind : MessageKind::Stray, message);
}

void MidiParser::FeedCable(std::span<const uint8_t> bytes, Output& out)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t byte = bytes[i];
        if (inSysEx_ && (byte < 0x80 || byte == kSysExEnd || MessageNames::IsRealTime(byte))) {
            i = SysExBytes(bytes, i, out);
            continue;
        }
        if (MessageNames::IsRealTime(byte)) {
            GiveStray(out);
            out.Whole(MessageKind::RealTime, bytes.subspan(i, 1)); // a message being gathered goes on after it
            ++i;
            continue;
        }
        if (byte < 0x80) {
            if (have_ == 0 && running_ != 0) {
                pending_[0] = running_;
                have_ = 1;
                need_ = 1 + MessageNames::DataBytes(running_);
            }
            if (have_ == 0) {
                stray_.push_back(byte);
                ++i;
                continue;
            }
            pending_[static_cast<size_t>(have_++)] = byte;
        } else if (byte == kSysExEnd) {
            // An end with no SysEx: stray, with any stray bytes around it.
            GivePendingAsStray(out);
            running_ = 0;
            stray_.push_back(byte);
            ++i;
            continue;
        } else {
            // A status byte: it ends whatever it interrupts.
            GiveStray(out);
            if (inSysEx_)
                EndSysEx(SysExEnd::CutShort, out);
            GivePendingAsStray(out);
            if (byte == kSysExStart) {
                running_ = 0;
                inSysEx_ = true;
                sysExBegins_ = true;
                i = SysExBytes(bytes, i, out);
                continue;
            }
            // Channel messages lend their status to data bytes that follow; system common ones end that.
            running_ = byte < 0xF0 ? byte : 0;
            pending_[0] = byte;
            have_ = 1;
            need_ = 1 + MessageNames::DataBytes(byte);
        }
        ++i;
        if (have_ == need_) {
            out.Whole(MessageNames::KindOf(pending_[0]), std::span(pending_.data(), static_cast<size_t>(have_)));
            have_ = 0;
        }
    }
}

size_t MidiParser::SysExBytes(std::span<const uint8_t> bytes, size_t from, Output& out)
{
    size_t piece = from;
    size_t i = from;
    if (sysExBegins_ && bytes[i] == kSysExStart)
        ++i; // its F0 begins the first piece
    for (; i < bytes.size(); ++i) {
        const uint8_t byte = bytes[i];
        if (byte == kSysExEnd) {
            SysExPiece(bytes.subspan(piece, i + 1 - piece), SysExEnd::Ended, out);
            inSysEx_ = false;
            return framing_ == Framing::Reads ? bytes.size() : i + 1; // in a read, padding follows
        }
        if (MessageNames::IsRealTime(byte)) {
            if (i > piece)
                SysExPiece(bytes.subspan(piece, i - piece), SysExEnd::Arriving, out);
            out.Whole(MessageKind::RealTime, bytes.subspan(i, 1));
            piece = i + 1;
            continue;
        }
        // On a cable any other status byte cuts the SysEx short; a driver
        // that frames reads packed it into the SysEx as it came.
        if (byte >= 0x80 && framing_ == Framing::Cable)
            break;
    }
    if (i > piece)
        SysExPiece(bytes.subspan(piece, i - piece), SysExEnd::Arriving, out);
    return i;
}

void MidiParser::SysExPiece(std::span<const uint8_t> bytes, SysExEnd end, Output& out)
{
    out.SysEx(bytes, sysExBegins_, end);
    sysExBegins_ = false;
}

void MidiParser::EndSysEx(SysExEnd end, Output& out)
{
    SysExPiece({}, end, out);
    inSysEx_ = false;
}

void MidiParser::GiveStray(Output& out)
{
    if (!stray_.empty())
        out.Whole(MessageKind::Stray, stray_);
    stray_.clear();
}

void MidiParser::GivePendingAsStray(Output& out)
{
    if (have_ > 0)
        out.Whole(MessageKind::Stray, std::span(pending_.data(), static_cast<size_t>(have_)));
    have_ = 0;
}
