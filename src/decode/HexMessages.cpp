#include "decode/HexMessages.h"

#include <cctype>

#include "decode/HexDump.h"
#include "decode/MessageNames.h"

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The bytes, or what is not a byte.
std::vector<uint8_t> Bytes(std::string_view text, std::string& error)
{
    std::vector<uint8_t> bytes;
    int high = -1;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r') {
            if (high >= 0) {
                error = "\"" + std::string(1, text[at - 1]) + "\" before the gap is half a byte: a byte is two hex digits";
                return {};
            }
            continue;
        }
        if (high < 0 && c == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
            ++at;
            continue;
        }
        const int digit = HexDigit(c);
        if (digit < 0) {
            error = "\"" + std::string(1, c) + "\" is not a hex digit (0-9, A-F)";
            return {};
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    if (high >= 0)
        error = "the last byte has one hex digit: a byte is two";
    return bytes;
}

std::string At(size_t index, uint8_t byte)
{
    return "byte " + std::to_string(index + 1) + " (" + HexDump::Byte(byte) + ")";
}

std::string NameOf(uint8_t status)
{
    if (const auto channel = MessageNames::ChannelMessageName(status))
        return std::string(*channel);
    return std::string(MessageNames::SystemMessageName(status));
}

} // namespace

HexMessages ParseHexMessages(std::string_view text)
{
    HexMessages parsed;
    const std::vector<uint8_t> bytes = Bytes(text, parsed.error);
    if (!parsed.error.empty())
        return parsed;
    uint8_t running = 0; // the last channel message's status
    for (size_t at = 0; at < bytes.size();) {
        const uint8_t first = bytes[at];
        if (first == 0xF0) {
            size_t end = at + 1;
            while (end < bytes.size() && bytes[end] < 0x80)
                ++end;
            if (end == bytes.size() || bytes[end] != 0xF7) {
                parsed.error = end == bytes.size() ? "the SysEx that begins at " + At(at, first) + " has no F7 to end it"
                                                   : At(end, bytes[end]) + " stands inside the SysEx that begins at " + At(at, first)
                        + ": only data bytes (00-7F) go between F0 and F7";
                return parsed;
            }
            parsed.messages.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(end) + 1);
            running = 0;
            at = end + 1;
            continue;
        }
        if (first == 0xF7) {
            parsed.error = At(at, first) + " ends a SysEx, but none was begun";
            return parsed;
        }
        const bool runningOn = first < 0x80;
        if (runningOn && running == 0) {
            parsed.error = At(at, first) + " is a data byte with no status byte before it: a message begins with 80-FF";
            return parsed;
        }
        const uint8_t status = runningOn ? running : first;
        const size_t data = static_cast<size_t>(MessageNames::DataBytes(status));
        const size_t from = runningOn ? at : at + 1;
        size_t have = 0;
        while (have < data && from + have < bytes.size() && bytes[from + have] < 0x80)
            ++have;
        if (have < data) {
            parsed.error = "the " + NameOf(status) + " at " + At(at, bytes[at]) + " needs " + std::to_string(data)
                + " data byte" + (data == 1 ? "" : "s") + " and has " + std::to_string(have);
            return parsed;
        }
        std::vector<uint8_t> message { status };
        message.insert(message.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from),
            bytes.begin() + static_cast<std::ptrdiff_t>(from + data));
        parsed.messages.push_back(std::move(message));
        if (status < 0xF0)
            running = status;
        else if (!MessageNames::IsRealTime(status))
            running = 0; // system common ends running status; real-time leaves it
        at = from + data;
    }
    return parsed;
}
