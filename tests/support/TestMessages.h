#pragma once

// Messages for the tests to give a capture: bytes as a device sent them, a
// loss, and PortMidi's words read as the live capture reads them.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "capture/CapturedRows.h"
#include "capture/Message.h"
#include "capture/MessageStage.h"
#include "capture/RowView.h"
#include "capture/StreamDecoder.h"
#include "decode/MessageNames.h"
#include "midi/PortMidiWords.h"

// A whole message of these bytes, of the kind its first byte says; a SysEx
// ended when its last byte is F7, else still arriving. Good while the bytes are.
inline Message MessageOf(int32_t when, uint32_t device, std::span<const uint8_t> bytes)
{
    Message message;
    message.kind = bytes.empty() ? MessageKind::Stray : MessageNames::KindOf(bytes.front());
    if (message.kind == MessageKind::SysEx)
        message.end = bytes.back() == 0xF7 ? SysExEnd::Ended : SysExEnd::Arriving;
    message.when = when;
    message.device = device;
    message.bytes = bytes;
    return message;
}
inline Message MessageOf(int32_t when, uint32_t device, std::initializer_list<uint8_t> bytes)
{
    return MessageOf(when, device, std::span(bytes.begin(), bytes.size()));
}

// A message of a status byte and its data bytes, as many as MIDI 1.0 gives
// it (a data byte for a status: stray, three bytes), as the decoders give it.
// Not to be copied: its message points into it.
struct ShortMessage {
    ShortMessage(int32_t when, uint32_t device, uint8_t status, uint8_t data1 = 0, uint8_t data2 = 0)
        : bytes { status, data1, data2 }
    {
        const size_t size = status < 0x80 ? 3 : 1 + static_cast<size_t>(MessageNames::DataBytes(status));
        message = MessageOf(when, device, std::span<const uint8_t>(bytes.data(), size));
    }
    ShortMessage(const ShortMessage&) = delete;
    ShortMessage& operator=(const ShortMessage&) = delete;
    operator const Message&() const { return message; }

    std::array<uint8_t, 3> bytes;
    Message message;
};

inline Message LossOf(int32_t when, uint32_t device, LossCause cause = LossCause::LibraryQueue)
{
    Message loss;
    loss.kind = MessageKind::Loss;
    loss.cause = cause;
    loss.when = when;
    loss.device = device;
    return loss;
}

// A capture made as the live one is: PortMidi's words through each device's
// word reader and decoder, into rows (and whatever else is connected).
struct WordsCapture {
    CapturedRows rows;
    RowView view { rows };
    MessageStage stage;
    std::vector<std::pair<PortMidiWords, StreamDecoder>> devices;

    WordsCapture() { stage.Connect(rows); }
    uint32_t Device(const QString& name, int occurrence = 1) { return Device({ name, occurrence }); }
    // An output: what goes through its decoder is what the program sent.
    uint32_t Output(const QString& name) { return Device({ name, 1, true }); }
    uint32_t Device(const DeviceIdentity& identity)
    {
        const uint32_t device = rows.InternDevice(identity);
        while (devices.size() <= device) {
            const auto index = static_cast<uint32_t>(devices.size());
            devices.emplace_back(PortMidiWords {}, StreamDecoder(index, stage, rows.Device(index).output ? Direction::Sent : Direction::Received));
        }
        return device;
    }
    StreamDecoder::Decoded Word(uint32_t device, int32_t when, uint32_t word)
    {
        auto& [words, decoder] = devices[device];
        return decoder.Decode(words.Entry(word, when));
    }
    void Overflow(uint32_t device, int32_t when = 0)
    {
        devices[device].first.Overflowed();
        devices[device].second.Lose(LossCause::LibraryQueue, when);
    }
};
