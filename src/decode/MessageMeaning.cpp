#include "decode/MessageMeaning.h"

#include <cstdio>

#include "decode/ControllerNames.h"
#include "decode/HexDump.h"
#include "decode/MessageNames.h"
#include "decode/RegisteredParameters.h"
#include "decode/SysExMeaning.h"

namespace {

using Lines = std::vector<std::string>;

std::string Str(std::string_view text)
{
    return std::string(text);
}

std::string Signed(int value)
{
    return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}

std::string ParameterValueText(const ParameterSelection::Parameter& parameter, int value, bool lsbSent)
{
    if (parameter.kind == ParameterSelection::Kind::Registered)
        return RegisteredParameters::ValueText(parameter.Msb(), parameter.Lsb(), value, lsbSent);
    return std::to_string(value);
}

void ControllerValue(Lines& lines, int controller, int value, const MessageContext& context)
{
    if (ControllerNames::IsSwitch(controller)) {
        lines.push_back("Value: " + std::to_string(value) + (value >= 64 ? " (on)" : " (off)"));
        return;
    }
    lines.push_back("Value: " + std::to_string(value));
    if (ControllerNames::IsMsbOfPair(controller) && controller != ControllerNames::kDataEntryMsb) {
        lines.push_back("14-bit: the MSB; with controller " + std::to_string(controller + 32) + " as its LSB the value is "
            + std::to_string(value << 7) + " until an LSB comes");
    } else if (ControllerNames::IsLsbOfPair(controller) && controller != ControllerNames::kDataEntryLsb) {
        const int msbController = controller - 32;
        if (context.msbBefore)
            lines.push_back("14-bit value: " + std::to_string(*context.msbBefore << 7 | value) + " (MSB "
                + std::to_string(*context.msbBefore) + " from controller " + std::to_string(msbController) + ", LSB "
                + std::to_string(value) + ")");
        else
            lines.push_back("14-bit: the LSB of controller " + std::to_string(msbController) + ", whose MSB was not sent before it");
    }
}

std::string ChannelModeText(int controller, int value)
{
    switch (controller) {
    case 122: return value == 0 ? "Local Control Off" : value == 127 ? "Local Control On" : "Local Control, value " + std::to_string(value) + " (0 is off, 127 on)";
    case 126:
        return value == 0 ? "Mono Mode On: as many channels as the receiver has voices"
                          : "Mono Mode On: " + std::to_string(value) + (value == 1 ? " channel" : " channels");
    default: return Str(ControllerNames::Name(controller));
    }
}

void ControlChange(Lines& lines, int controller, int value, const MessageContext& context)
{
    lines.push_back("Controller " + std::to_string(controller) + ": " + Str(ControllerNames::Name(controller)));
    if (ControllerNames::IsChannelMode(controller)) {
        lines.push_back("Channel Mode message: " + ChannelModeText(controller, value));
        return;
    }
    ControllerValue(lines, controller, value, context);
    ParameterSelection after = context.selection;
    if (after.Apply(controller, value)) {
        lines.push_back("Chooses: " + SelectionText(after));
        return;
    }
    switch (controller) {
    case ControllerNames::kDataEntryMsb:
    case ControllerNames::kDataEntryLsb:
    case ControllerNames::kDataIncrement:
    case ControllerNames::kDataDecrement:
        lines.push_back(DataEntryText(controller, value, context.selection, context.msbBefore));
        break;
    default: break;
    }
}

void ChannelMessage(Lines& lines, std::span<const uint8_t> bytes, const MessageContext& context)
{
    const uint8_t status = bytes[0];
    const int channel = (status & 0x0F) + 1;
    const int data1 = bytes.size() > 1 ? bytes[1] & 0x7F : 0;
    const int data2 = bytes.size() > 2 ? bytes[2] & 0x7F : 0;
    const std::string name = Str(*MessageNames::ChannelMessageName(status));
    lines.push_back(name + ", channel " + std::to_string(channel));
    using Type = MessageNames::ChannelMessage;
    const Type type = *MessageNames::ChannelMessageOf(status);
    switch (type) {
    case Type::NoteOff:
    case Type::NoteOn:
        lines.push_back("Note: " + MessageNames::NoteText(data1));
        if (type == Type::NoteOn && data2 == 0)
            lines.push_back("Velocity: 0, which acts as a Note Off");
        else
            lines.push_back("Velocity: " + std::to_string(data2));
        break;
    case Type::PolyPressure:
        lines.push_back("Note: " + MessageNames::NoteText(data1));
        lines.push_back("Key pressure: " + std::to_string(data2));
        break;
    case Type::ControlChange: ControlChange(lines, data1, data2, context); break;
    case Type::ProgramChange: lines.push_back("Program: " + std::to_string(data1) + " (" + std::to_string(data1 + 1) + " counted from 1)"); break;
    case Type::ChannelPressure: lines.push_back("Channel pressure: " + std::to_string(data1)); break;
    case Type::PitchBend: {
        const int value = data2 << 7 | data1;
        lines.push_back("Value: " + Signed(value - 8192) + (value == 8192 ? " (centre)" : "") + ", of -8192 .. +8191");
        lines.push_back("14-bit: " + std::to_string(value) + " (LSB " + std::to_string(data1) + ", MSB " + std::to_string(data2) + ")");
        break;
    }
    }
}

std::string SongPositionText(int beats)
{
    // A MIDI beat is a sixteenth note (six clocks); in 4/4 a bar holds sixteen.
    return "Position: " + std::to_string(beats) + " MIDI beats (sixteenths), bar " + std::to_string(beats / 16 + 1)
        + " beat " + std::to_string(beats % 16 / 4 + 1) + " sixteenth " + std::to_string(beats % 4 + 1) + " in 4/4";
}

void SystemMessage(Lines& lines, std::span<const uint8_t> bytes, const MessageContext& context)
{
    const uint8_t status = bytes[0];
    const int data1 = bytes.size() > 1 ? bytes[1] & 0x7F : 0;
    const int data2 = bytes.size() > 2 ? bytes[2] & 0x7F : 0;
    lines.push_back(Str(MessageNames::SystemMessageName(status)));
    switch (status) {
    case 0xF1:
        lines.push_back("Piece " + std::to_string(data1 >> 4) + ": " + Str(QuarterFrame::PieceName(data1 >> 4)) + " = "
            + std::to_string(data1 & 0x0F));
        if (context.timeCode)
            lines.push_back("Time code: " + context.timeCode->Text());
        else
            lines.push_back("Time code: known once pieces 0 to 7 have come in turn");
        break;
    case 0xF2: lines.push_back(SongPositionText(data2 << 7 | data1)); break;
    case 0xF3: lines.push_back("Song: " + std::to_string(data1)); break;
    case 0xF6: lines.push_back("Analog synthesizers tune their oscillators"); break;
    case 0xF8: lines.push_back("24 are sent per quarter note"); break;
    case 0xFA: lines.push_back("Transport: play from the start of the song"); break;
    case 0xFB: lines.push_back("Transport: play on from where it stopped"); break;
    case 0xFC: lines.push_back("Transport: stop"); break;
    case 0xFE: lines.push_back("The sender is still connected; once it has sent one, 300 ms without any message means it is gone"); break;
    case 0xFF: lines.push_back("Receivers return to how they were when switched on"); break;
    case 0xF7: lines.push_back("An end of SysEx with no SysEx before it"); break;
    default: lines.push_back("Status byte " + HexDump::Byte(status) + " has no meaning in MIDI 1.0"); break;
    }
}

} // namespace

std::string DataEntryText(int controller, int value, const ParameterSelection& selection, std::optional<uint8_t> msbBefore)
{
    const auto parameter = selection.Current();
    if (!parameter)
        return "Data entry with " + SelectionText(selection) + ": it sets nothing";
    const std::string name = ParameterText(*parameter);
    switch (controller) {
    case ControllerNames::kDataEntryMsb:
        return "Sets " + name + ": " + ParameterValueText(*parameter, value << 7, false) + " (MSB " + std::to_string(value) + ")";
    case ControllerNames::kDataEntryLsb:
        if (!msbBefore)
            return "Sets the LSB of " + name + " to " + std::to_string(value) + "; no data entry MSB was sent before it";
        return "Sets " + name + ": " + ParameterValueText(*parameter, *msbBefore << 7 | value, true) + " (14-bit "
            + std::to_string(*msbBefore << 7 | value) + ")";
    case ControllerNames::kDataIncrement: return "Raises " + name + " by one step";
    default: return "Lowers " + name + " by one step";
    }
}

std::vector<std::string> MessageMeaning(std::span<const uint8_t> bytes, const MessageContext& context)
{
    Lines lines;
    if (bytes.empty())
        return lines;
    const uint8_t status = bytes[0];
    if (status < 0x80)
        lines.push_back("A data byte with no status byte before it");
    else if (status == 0xF0)
        lines = SysExMeaning(bytes);
    else if (status < 0xF0)
        ChannelMessage(lines, bytes, context);
    else
        SystemMessage(lines, bytes, context);
    return lines;
}
