// Fuzz target: the byte parser (src/decode/MidiParser) alone, on arbitrary
// bytes, in the three ways the program feeds it: as a cable (a MIDI file's
// track, a SysEx file), as reads that a driver frames a message each, and as
// PortMidi's words through the live input's decoder (StreamDecoder).
//
// The input is a series of chunks, each a header byte and the bytes it counts:
//   bits 2..7  how many bytes follow (0 to 63)
//   bits 0..1  3: bytes were lost before the chunk (a queue overflowed)
//
// What a user relies on is checked against a model written here, a byte at a
// time, from MIDI 1.0's rules (running status lent by channel messages only,
// real-time bytes anywhere, a SysEx from F0 to F7 that any other status byte
// cuts short):
//   - on a cable, a chunk a Feed (so messages run on from one to the next),
//     the parser gives the model's messages, none lost, changed, repeated or
//     reordered, and every byte fed comes out once: in a message, or among
//     the bytes that make none (a running status lent to data bytes apart);
//   - those messages framed a read each, as a driver hands them over (a
//     SysEx four bytes a read, real-time bytes packed in), come out the same;
//   - the bytes as PortMidi frames them (the stand-in's parser), unpacked and
//     decoded as the live input does, give every channel, system common and
//     real-time message of the model once, in order;
//   - the input's bytes as any words a driver could hand over (four a word),
//     decoded as the live input does, give messages that are what their
//     bytes make: a status byte and the data bytes it takes, never a status
//     byte among them.

#include <QVarLengthArray>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "MidiByteParser.h"
#include "capture/MessageStage.h"
#include "capture/StreamDecoder.h"
#include "decode/MidiParser.h"
#include "midi/PortMidiWords.h"

namespace {

constexpr const char* kTarget = "parser_fuzz";

[[noreturn]] void Fail(const char* what)
{
    FuzzCheckFailed(kTarget, what);
}

// A message's bytes as the checks keep them: in place but for a SysEx's (a
// large input makes tens of thousands of messages, each kept several times).
using MessageBytes = QVarLengthArray<uint8_t, 4>;

// One message as the checks compare them: a SysEx whole, with how it ended.
struct Item {
    MessageKind kind = MessageKind::Channel;
    MessageBytes bytes;
    SysExEnd end = SysExEnd::Ended;
    bool operator==(const Item&) const = default;
};

// Data bytes of a status byte, from MIDI 1.0's table of messages.
int DataBytesOf(uint8_t status)
{
    if (status < 0xF0)
        return (status & 0xE0) == 0xC0 ? 1 : 2; // program change and channel pressure: one
    if (status == 0xF1 || status == 0xF3)
        return 1; // MTC quarter frame, song select
    return status == 0xF2 ? 2 : 0; // song position; tune request and the undefined F4, F5: none
}

MessageKind KindOfStatus(uint8_t status)
{
    if (status >= 0xF8)
        return MessageKind::RealTime;
    if (status >= 0xF0)
        return MessageKind::SystemCommon;
    return MessageKind::Channel;
}

// A message that is neither a SysEx nor bytes that make none is its status
// byte and the data bytes the status takes.
void CheckBytesMakeKind(MessageKind kind, std::span<const uint8_t> bytes)
{
    if (kind == MessageKind::SysEx || kind == MessageKind::Stray) {
        if (bytes.empty())
            Fail("a SysEx, or bytes that make no message, without a byte");
        return;
    }
    if (bytes.empty())
        Fail("a message without a byte");
    const uint8_t status = bytes[0];
    if (status < 0x80 || status == 0xF0 || status == 0xF7 || kind != KindOfStatus(status)
        || bytes.size() != 1 + static_cast<size_t>(DataBytesOf(status)))
        Fail("a message whose bytes do not make its kind");
    for (const uint8_t byte : bytes.subspan(1))
        if (byte >= 0x80)
            Fail("a message with a status byte among its data bytes");
}

// What a driver that frames messages hands over: a read, a loss, or the end.
struct Step {
    enum class Kind : uint8_t { Read, Lose, Finish } kind = Kind::Read;
    MessageBytes bytes;
};

// MIDI 1.0's rules a byte at a time, kept as plain as can be: the messages,
// the bytes that make none (in order), the running status bytes lent, and the
// messages framed as reads.
class CableModel {
public:
    std::vector<Item> items;
    std::vector<uint8_t> stray;
    size_t lent = 0;
    std::vector<Step> steps;

    void Byte(uint8_t byte)
    {
        if (byte >= 0xF8) {
            items.push_back({ MessageKind::RealTime, { byte }, SysExEnd::Ended });
            if (inSysEx_)
                AddToSysExRead(byte); // PortMidi packs it in with the SysEx's bytes
            else
                AddRead({ byte });
            return;
        }
        if (inSysEx_) {
            if (byte < 0x80 || byte == 0xF7) {
                items[sysEx_].bytes.push_back(byte);
                AddToSysExRead(byte);
                if (byte == 0xF7)
                    EndSysEx(SysExEnd::Ended);
                return;
            }
            EndSysEx(SysExEnd::CutShort);
            cutUntold_ = sysEx_;
        }
        if (byte < 0x80) {
            if (pending_.empty() && running_ != 0) {
                pending_.push_back(running_);
                ++lent;
            }
            if (pending_.empty()) {
                stray.push_back(byte);
                return;
            }
            pending_.push_back(byte);
            GiveIfWhole();
            return;
        }
        PendingToStray();
        running_ = 0;
        if (byte == 0xF7) {
            stray.push_back(byte);
            return;
        }
        if (byte == 0xF0) {
            inSysEx_ = true;
            sysEx_ = items.size();
            items.push_back({ MessageKind::SysEx, { byte }, SysExEnd::Arriving });
            sysExRead_ = { byte };
            return;
        }
        if (byte < 0xF0)
            running_ = byte; // system common messages lend nothing
        pending_ = { byte };
        GiveIfWhole();
    }

    bool InSysEx() const { return inSysEx_; }

    void Lose()
    {
        PendingToStray();
        if (inSysEx_)
            EndSysEx(SysExEnd::Lost);
        running_ = 0;
        // A SysEx whose cutting status made no read is still arriving, for
        // all the reads tell: it ends as lost.
        if (cutUntold_)
            endsAsRead_.push_back({ *cutUntold_, SysExEnd::Lost });
        cutUntold_.reset();
        steps.push_back({ Step::Kind::Lose, {} });
    }

    void Finish()
    {
        PendingToStray();
        if (inSysEx_)
            EndSysEx(SysExEnd::CutShort);
        cutUntold_.reset();
        steps.push_back({ Step::Kind::Finish, {} });
    }

    // The messages as the reads tell them.
    std::vector<Item> ItemsAsRead() const
    {
        std::vector<Item> read = items;
        for (const auto& [sysEx, end] : endsAsRead_)
            read[sysEx].end = end;
        return read;
    }

private:
    void GiveIfWhole()
    {
        if (pending_.size() != 1 + DataBytesOf(pending_[0]))
            return;
        items.push_back({ KindOfStatus(pending_[0]), pending_, SysExEnd::Ended });
        AddRead(pending_);
        pending_.clear();
    }
    // A read that begins with a status byte (not a real-time one) tells a
    // driver's reader that a SysEx before it was cut short.
    void AddRead(const MessageBytes& bytes)
    {
        if (bytes[0] < 0xF8)
            cutUntold_.reset();
        steps.push_back({ Step::Kind::Read, bytes });
    }
    void PendingToStray()
    {
        stray.insert(stray.end(), pending_.begin(), pending_.end());
        pending_.clear();
    }
    void AddToSysExRead(uint8_t byte)
    {
        sysExRead_.push_back(byte);
        if (sysExRead_.size() == 4)
            FlushSysExRead();
    }
    void FlushSysExRead()
    {
        if (!sysExRead_.empty())
            AddRead(sysExRead_);
        sysExRead_.clear();
    }
    void EndSysEx(SysExEnd end)
    {
        FlushSysExRead();
        items[sysEx_].end = end;
        inSysEx_ = false;
    }

    bool inSysEx_ = false;
    size_t sysEx_ = 0;
    MessageBytes sysExRead_;
    uint8_t running_ = 0;
    MessageBytes pending_;
    // A SysEx cut short by a status byte whose message made no read (yet).
    std::optional<size_t> cutUntold_;
    std::vector<std::pair<size_t, SysExEnd>> endsAsRead_;
};

// What the parser gives, checked piece by piece as it comes.
class Collected : public MidiParser::Output {
public:
    std::vector<Item> items;
    std::vector<uint8_t> stray;
    size_t bytes = 0; // every byte given, in any message or piece

    void Whole(MessageKind kind, std::span<const uint8_t> given) override
    {
        if (given.empty())
            Fail("a message without a byte");
        bytes += given.size();
        if (kind == MessageKind::Stray) {
            stray.insert(stray.end(), given.begin(), given.end());
            return;
        }
        CheckBytesMakeKind(kind, given);
        items.push_back({ kind, { given.begin(), given.end() }, SysExEnd::Ended });
    }

    void SysEx(std::span<const uint8_t> given, bool begins, SysExEnd end) override
    {
        bytes += given.size();
        if (begins) {
            if (open_)
                Fail("a SysEx began while another was still arriving");
            if (given.empty() || given[0] != 0xF0)
                Fail("a SysEx's first piece without its F0");
            items.push_back({ MessageKind::SysEx, {}, SysExEnd::Arriving });
            sysEx_ = items.size() - 1;
            open_ = true;
        } else if (!open_) {
            Fail("SysEx bytes with no SysEx arriving");
        }
        Item& sysEx = items[sysEx_];
        sysEx.bytes.append(given.data(), static_cast<qsizetype>(given.size()));
        sysEx.end = end;
        open_ = end == SysExEnd::Arriving;
    }

private:
    bool open_ = false;
    size_t sysEx_ = 0;
};

// What the live input's decoder hands the stage, a SysEx put together from its pieces.
class StagedMessages : public MessageSink {
public:
    std::vector<Item> items;

    void Take(int id, const Message& message) override
    {
        if (id != static_cast<int>(items.size()))
            Fail("the stage numbered a message out of turn");
        items.push_back({ message.kind, { message.bytes.begin(), message.bytes.end() }, message.end });
    }
    void Grow(int id, std::span<const uint8_t> bytes, SysExEnd end) override
    {
        if (id < 0 || id >= static_cast<int>(items.size()) || !(items[static_cast<size_t>(id)].kind == MessageKind::SysEx))
            Fail("SysEx bytes for a message that is no SysEx");
        Item& sysEx = items[static_cast<size_t>(id)];
        sysEx.bytes.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        sysEx.end = end;
    }
    void Clear() override { items.clear(); }
};

// Whether the messages that are neither a SysEx nor bytes that make none are
// the same in both, in the same order.
bool SameShortMessages(const std::vector<Item>& a, const std::vector<Item>& b)
{
    const auto isShort = [](const Item& item) {
        return item.kind == MessageKind::Channel || item.kind == MessageKind::SystemCommon || item.kind == MessageKind::RealTime;
    };
    auto x = std::find_if(a.begin(), a.end(), isShort);
    auto y = std::find_if(b.begin(), b.end(), isShort);
    for (; x != a.end() && y != b.end(); x = std::find_if(x + 1, a.end(), isShort), y = std::find_if(y + 1, b.end(), isShort))
        if (!(*x == *y))
            return false;
    return x == a.end() && y == b.end();
}

// The input's chunks: `bytes(chunk)` for each, after `lost()` where bytes were lost before it.
template <class Bytes, class Lost>
void ForEachChunk(const uint8_t* data, size_t size, Bytes&& bytes, Lost&& lost)
{
    for (size_t at = 0; at < size;) {
        const uint8_t header = data[at++];
        const size_t take = std::min<size_t>(header >> 2, size - at);
        if ((header & 3) == 3)
            lost();
        bytes(std::span(data + at, take));
        at += take;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The model, and the parser on a cable. (Room for a message a byte: no
    // more can come, and a large input makes tens of thousands.)
    CableModel model;
    model.items.reserve(size);
    model.steps.reserve(size);
    MidiParser cable(MidiParser::Framing::Cable);
    Collected fromCable;
    fromCable.items.reserve(size);
    size_t fed = 0;
    ForEachChunk(
        data, size,
        [&](std::span<const uint8_t> chunk) {
            for (const uint8_t byte : chunk)
                model.Byte(byte);
            cable.Feed(chunk, fromCable);
            fed += chunk.size();
        },
        [&] {
            model.Lose();
            cable.Lose(fromCable);
        });
    model.Finish();
    cable.Finish(fromCable);
    if (fromCable.items != model.items)
        Fail("on a cable, the messages are not those the bytes make");
    if (fromCable.stray != model.stray)
        Fail("on a cable, the bytes that make no message are not those given as such");
    if (fromCable.bytes != fed + model.lent)
        Fail("on a cable, a byte fed was lost or given twice");

    // The same messages as a driver that frames them hands them over.
    MidiParser reads(MidiParser::Framing::Reads);
    Collected fromReads;
    fromReads.items.reserve(size);
    size_t read = 0;
    for (const Step& step : model.steps) {
        switch (step.kind) {
        case Step::Kind::Read:
            reads.Feed(step.bytes, fromReads);
            read += step.bytes.size();
            break;
        case Step::Kind::Lose: reads.Lose(fromReads); break;
        case Step::Kind::Finish: reads.Finish(fromReads); break;
        }
    }
    if (fromReads.items != model.ItemsAsRead())
        Fail("read by read, the messages are not those the reads hold");
    if (!fromReads.stray.empty())
        Fail("read by read, whole messages were given as bytes that make none");
    if (fromReads.bytes != read)
        Fail("read by read, a byte read was lost or given twice");

    // The bytes as PortMidi frames them, decoded as the live input does.
    // PortMidi keeps no byte of a SysEx cut short by a loss, so the words
    // carry no losses, and the model runs again without them. Nor do they
    // carry an F7 that ends no SysEx: the stand-in's parser lets one go by
    // as if it were not there, where ALSA's (as MIDI 1.0) ends the message
    // and the running status it interrupts.
    CableModel unbroken;
    unbroken.items.reserve(size);
    unbroken.steps.reserve(size);
    MidiByteParser portMidi;
    portMidi.SetFilters(0); // active sensing too
    PortMidiWords words;
    MessageStage stage;
    StagedMessages staged;
    staged.items.reserve(size);
    stage.Connect(staged);
    StreamDecoder decoder(0, stage);
    int32_t now = 0;
    const auto decode = [&](PmMessage word) { decoder.Decode(words.Entry(static_cast<uint32_t>(word), now)); };
    ForEachChunk(
        data, size,
        [&](std::span<const uint8_t> chunk) {
            for (const uint8_t byte : chunk) {
                if (byte == 0xF7 && !unbroken.InSysEx())
                    continue;
                unbroken.Byte(byte);
                portMidi.Feed(byte, decode);
            }
            ++now;
        },
        [] {});
    // PortMidi hands over a SysEx's bytes four at a time, and a real-time
    // byte packed in with them only with its word: the SysEx ends, so that
    // the word being filled comes too.
    if (portMidi.InSysEx()) {
        unbroken.Byte(0xF7);
        portMidi.Feed(0xF7, decode);
    }
    unbroken.Finish();
    decoder.Finish();
    if (!SameShortMessages(staged.items, unbroken.items))
        Fail("from PortMidi's words, the channel, system common and real-time messages are not those sent");

    // Any word a driver could hand over, the input's bytes four a word:
    // each message the live input makes of them is what its bytes make.
    MessageStage anyStage;
    StagedMessages fromAnyWords;
    anyStage.Connect(fromAnyWords);
    PortMidiWords anyWords;
    StreamDecoder anyDecoder(0, anyStage);
    for (size_t at = 0; at + 4 <= size; at += 4)
        anyDecoder.Decode(anyWords.Entry(data[at] | data[at + 1] << 8 | data[at + 2] << 16 | uint32_t { data[at + 3] } << 24, 0));
    anyDecoder.Finish();
    for (const Item& item : fromAnyWords.items)
        CheckBytesMakeKind(item.kind, item.bytes);
    return 0;
}
