#pragma once

#include <cstdint>

#include "capture/MessageStage.h"
#include "decode/MidiParser.h"
#include "midi/InputEntry.h"

// Turns what one input device sent, read by read, into messages for the
// stage, with the device and the read's time, keeping the device's SysEx
// state between reads and between display ticks (see MidiParser, Reads).
// A SysEx begun before a Clear goes on after it as a SysEx of its own,
// without its start. What the program sent to an output is decoded alike,
// as sent.
class StreamDecoder : private MidiParser::Output {
public:
    StreamDecoder(uint32_t device, MessageStage& stage, Direction direction = Direction::Received)
        : stage_(stage)
        , device_(device)
        , direction_(direction)
    {
    }

    struct Decoded {
        bool sysEx = false; // the read was taken as part of a SysEx
        bool ended = false; // an F7 in it ended the SysEx
    };
    // `entry` is a read, never a loss mark.
    Decoded Decode(const InputEntry& entry);
    // Whether Decode would take `entry` as part of a SysEx: it begins one,
    // or goes on with one (not cut short by its first byte).
    bool TakesAsSysEx(const InputEntry& entry) const;
    // Messages from the device were lost (seen at `when`): a loss, after
    // any SysEx the lost messages were part of, which ends as lost.
    void Lose(LossCause cause, int32_t when);
    // The device's stream goes (a rebuild, a release): a SysEx in progress is cut short.
    void Finish();

    bool InSysEx() const { return parser_.InSysEx(); }
    uint32_t Device() const { return device_; }

private:
    void Whole(MessageKind kind, std::span<const uint8_t> bytes) override;
    void SysEx(std::span<const uint8_t> bytes, bool begins, SysExEnd end) override;
    Message Made(MessageKind kind, std::span<const uint8_t> bytes) const;

    MidiParser parser_ { MidiParser::Framing::Reads };
    MessageStage& stage_;
    uint32_t device_;
    Direction direction_;
    int32_t when_ = 0;        // the time of the read being decoded
    int sysEx_ = -1;          // the SysEx in progress, by its number
    uint64_t sysExClears_ = 0; // the stage's Clears when it was numbered
    bool ended_ = false;
};
