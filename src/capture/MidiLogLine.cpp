#include "capture/MidiLogLine.h"

#include <array>
#include <cstring>

namespace {

// " 0" … " 255": the text each byte adds to the line, four characters of
// room each (the unused ones are written over by what follows), made once.
struct ByteTexts {
    std::array<std::array<char16_t, 4>, 256> text {};
    std::array<uint8_t, 256> length {};
    ByteTexts()
    {
        for (int byte = 0; byte < 256; ++byte) {
            auto& out = text[static_cast<size_t>(byte)];
            uint8_t n = 0;
            out[n++] = u' ';
            if (byte >= 100)
                out[n++] = static_cast<char16_t>(u'0' + byte / 100);
            if (byte >= 10)
                out[n++] = static_cast<char16_t>(u'0' + byte / 10 % 10);
            out[n++] = static_cast<char16_t>(u'0' + byte % 10);
            length[static_cast<size_t>(byte)] = n;
        }
    }
};

constexpr std::u16string_view kStart = u"MIDI:";
// The longest line: "MIDI:" and four bytes of four characters.
constexpr qsizetype kLongest = static_cast<qsizetype>(kStart.size()) + 16;

} // namespace

const QString& MidiLogLine::Of(const InputEntry& entry)
{
    static const ByteTexts bytes;
    line_.resize(kLongest); // no new storage once it has it, unless a reader still holds the last line
    char16_t* const begin = reinterpret_cast<char16_t*>(line_.data());
    std::memcpy(begin, kStart.data(), kStart.size() * sizeof(char16_t));
    char16_t* out = begin + kStart.size();
    for (int position = 0; position < 4; ++position) {
        const auto byte = static_cast<size_t>(entry.Byte(position));
        std::memcpy(out, bytes.text[byte].data(), sizeof bytes.text[byte]); // four at once
        out += bytes.length[byte];
    }
    line_.truncate(out - begin);
    return line_;
}
