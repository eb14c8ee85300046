// What the program sends: messages typed as hex, and the requests it makes
// of a device, checked against MIDI 1.0 and its Universal SysEx messages.

#include <gtest/gtest.h>

#include "decode/DeviceRequests.h"
#include "decode/HexMessages.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(HexMessages, TypedBytesBecomeWholeMessagesOrSayWhereTheyBreakTheRules)
{
    const struct {
        const char* typed;
        std::vector<Bytes> messages;
        const char* error;
    } cases[] = {
        { "F0 7E 7F 06 01 F7", { { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 } }, "" },
        { "f07e7f0601f7", { { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 } }, "" },
        { "0x90, 0x3C, 0x64", { { 0x90, 0x3C, 0x64 } }, "" },
        { "90 3C 64 3E 64", { { 0x90, 0x3C, 0x64 }, { 0x90, 0x3E, 0x64 } }, "" }, // running status
        { "C0 05 B0 07 64 F8 0A 20", { { 0xC0, 0x05 }, { 0xB0, 0x07, 0x64 }, { 0xF8 }, { 0xB0, 0x0A, 0x20 } }, "" },
        { "F2 10 20 FA", { { 0xF2, 0x10, 0x20 }, { 0xFA } }, "" },
        { "", {}, "" },
        { "90 3C", {}, "the Note On at byte 1 (90) needs 2 data bytes and has 1" },
        { "3C 64", {}, "byte 1 (3C) is a data byte with no status byte before it: a message begins with 80-FF" },
        { "F3 10 3C", {}, "byte 3 (3C) is a data byte with no status byte before it: a message begins with 80-FF" },
        { "F0 01 02", {}, "the SysEx that begins at byte 1 (F0) has no F7 to end it" },
        { "F0 01 90 F7", {}, "byte 3 (90) stands inside the SysEx that begins at byte 1 (F0): only data bytes (00-7F) go between F0 and F7" },
        { "F7", {}, "byte 1 (F7) ends a SysEx, but none was begun" },
        { "90 3G 64", {}, "\"G\" is not a hex digit (0-9, A-F)" },
        { "9 03C64", {}, "\"9\" before the gap is half a byte: a byte is two hex digits" },
        { "90 3C 6", {}, "the last byte has one hex digit: a byte is two" },
    };
    for (const auto& each : cases) {
        const HexMessages parsed = ParseHexMessages(each.typed);
        EXPECT_EQ(parsed.error, each.error) << each.typed;
        if (parsed.error.empty()) {
            EXPECT_EQ(parsed.messages, each.messages) << each.typed;
        }
        EXPECT_EQ(parsed.Sendable(), !each.messages.empty()) << each.typed;
    }
}

// MIDI 1.0, "Device Inquiry": F0 7E <device ID> 06 01 F7, device ID 7F for
// every device; the reply is F0 7E <device ID> 06 02 mm ff ff dd dd ss ss ss ss F7.
TEST(DeviceRequests, TheIdentityRequestAndItsReplyAreAsMidi10WritesThem)
{
    EXPECT_EQ(DeviceRequests::IdentityRequest(), (Bytes { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }));
    EXPECT_TRUE(DeviceRequests::IsIdentityReply(Bytes { 0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x2B, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7 }));
    EXPECT_TRUE(DeviceRequests::IsIdentityReply(Bytes { 0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x00, 0x20, 0x33, 0x01, 0x00, 0x02, 0x00, 0x01, 0x02, 0x03, 0x04, 0xF7 }));
    EXPECT_FALSE(DeviceRequests::IsIdentityReply(DeviceRequests::IdentityRequest())) << "the request is no reply";
    EXPECT_FALSE(DeviceRequests::IsIdentityReply(Bytes { 0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41 })) << "cut short";
    EXPECT_FALSE(DeviceRequests::IsIdentityReply(Bytes { 0xF0, 0x7F, 0x10, 0x06, 0x02, 0x41, 0xF7 })) << "a Real Time message";
}

// Channel Mode messages, MIDI 1.0: controller 121 (79H) Reset All
// Controllers, 123 (7BH) All Notes Off, each with the value 0.
TEST(DeviceRequests, PanicResetsEveryChannelEndsItsHeldNotesAndTurnsAllNotesOff)
{
    std::array<std::bitset<128>, 16> held {};
    held[0].set(60);
    held[0].set(64);
    held[9].set(36);
    const std::vector<Bytes> panic = DeviceRequests::Panic(held);
    ASSERT_EQ(panic.size(), 16 * 2 + 3u);
    EXPECT_EQ(panic[0], (Bytes { 0xB0, 0x79, 0x00 }));
    EXPECT_EQ(panic[1], (Bytes { 0x80, 60, 0x00 }));
    EXPECT_EQ(panic[2], (Bytes { 0x80, 64, 0x00 }));
    EXPECT_EQ(panic[3], (Bytes { 0xB0, 0x7B, 0x00 }));
    EXPECT_EQ(panic[4], (Bytes { 0xB1, 0x79, 0x00 }));
    const auto drums = std::find(panic.begin(), panic.end(), Bytes { 0xB9, 0x79, 0x00 });
    ASSERT_NE(drums, panic.end());
    EXPECT_EQ(*(drums + 1), (Bytes { 0x89, 36, 0x00 }));
    EXPECT_EQ(*(drums + 2), (Bytes { 0xB9, 0x7B, 0x00 }));
    EXPECT_EQ(panic.back(), (Bytes { 0xBF, 0x7B, 0x00 }));
}

} // namespace
