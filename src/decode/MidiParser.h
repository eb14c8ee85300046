#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "decode/MessageKind.h"

// Turns MIDI bytes into messages, by MIDI 1.0's rules: running status, real-
// time bytes anywhere (inside a SysEx or a message too) as messages of their
// own, a SysEx from F0 to F7 (any other status byte but a real-time one cuts
// it short), and bytes that make no message reported for what they are.
// Messages are given in the order they begin; a SysEx is given in pieces as
// its bytes come, so that it can be shown while it arrives.
//
// Two framings of the bytes:
//  - Cable: bytes as they travel on a cable, or as a file's track holds them.
//    A message, or a run of bytes that make none, may run on from one Feed
//    to the next; the run ends at the next status byte.
//  - Reads: what a driver that frames messages hands over, one read a Feed
//    (one PortMidi event). Outside a SysEx a read is one message (bytes past
//    it are padding); a read that begins with a data byte or an F7 is the
//    rest of something whose start was lost, one stray message, and so is a
//    read whose data bytes hold a status byte (it makes no message). Inside a
//    SysEx the driver packs every byte it does not end the SysEx with into
//    the SysEx, as it came: only an F7 ends it (the rest of the read is
//    padding) and real-time bytes are messages of their own, but an F0 or
//    another status byte that begins a read cuts the SysEx short and begins
//    a message. There is no running status between reads.
class MidiParser {
public:
    enum class Framing : uint8_t { Cable, Reads };

    // Where the messages go. Spans point into the bytes fed, or into the
    // parser, and are good until the call returns.
    class Output {
    public:
        virtual ~Output() = default;
        // A whole message that is not a SysEx.
        virtual void Whole(MessageKind kind, std::span<const uint8_t> bytes) = 0;
        // A piece of a SysEx: the first piece of each begins with its F0
        // (`begins`); the bytes continue the last piece given otherwise. `end`
        // says how it stands after these bytes; a piece that ends it may be
        // empty (cut short or lost, with no new byte).
        virtual void SysEx(std::span<const uint8_t> bytes, bool begins, SysExEnd end) = 0;
    };

    explicit MidiParser(Framing framing = Framing::Cable)
        : framing_(framing)
    {
    }

    void Feed(std::span<const uint8_t> bytes, Output& out);
    // Bytes were lost: a SysEx in progress ends as lost, a message being
    // gathered is given as stray, and running status is forgotten.
    void Lose(Output& out);
    // The bytes end: a SysEx in progress is cut short, a message being
    // gathered is given as stray.
    void Finish(Output& out);

    bool InSysEx() const { return inSysEx_; }

private:
    void FeedRead(std::span<const uint8_t> read, Output& out);
    void FeedCable(std::span<const uint8_t> bytes, Output& out);
    // Gives the SysEx bytes of `bytes` from `from` on, and the real-time
    // messages among them, up to its F7 (or, on a cable, another status
    // byte); returns where it stopped.
    size_t SysExBytes(std::span<const uint8_t> bytes, size_t from, Output& out);
    void SysExPiece(std::span<const uint8_t> bytes, SysExEnd end, Output& out);
    void EndSysEx(SysExEnd end, Output& out);
    void GivePendingAsStray(Output& out);
    void GiveStray(Output& out);

    const Framing framing_;
    bool inSysEx_ = false;
    bool sysExBegins_ = false; // the next piece is the SysEx's first
    uint8_t running_ = 0;      // running status (cable): the last channel message's status
    std::array<uint8_t, 3> pending_ {}; // a message being gathered (cable)
    int have_ = 0;
    int need_ = 0;
    std::vector<uint8_t> stray_; // bytes that make no message so far (cable)
};
