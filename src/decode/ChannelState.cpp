#include "decode/ChannelState.h"

#include <algorithm>

#include "decode/ControllerNames.h"
#include "decode/MessageNames.h"

void ChannelState::Apply(uint8_t status, uint8_t data1, uint8_t data2)
{
    seen_ = true;
    const int note = data1 & 0x7F;
    const auto type = MessageNames::ChannelMessageOf(status);
    if (!type)
        return;
    switch (*type) {
    case MessageNames::ChannelMessage::NoteOn:
        if (data2 != 0) {
            if (held_[static_cast<size_t>(note)] == 0)
                ++heldCount_;
            held_[static_cast<size_t>(note)] = data2;
            break;
        }
        [[fallthrough]]; // velocity 0 releases the note
    case MessageNames::ChannelMessage::NoteOff:
        if (held_[static_cast<size_t>(note)] != 0)
            --heldCount_;
        held_[static_cast<size_t>(note)] = 0;
        break;
    case MessageNames::ChannelMessage::ControlChange: ApplyControlChange(note, data2 & 0x7F); break;
    case MessageNames::ChannelMessage::ProgramChange: program_ = note; break;
    case MessageNames::ChannelMessage::ChannelPressure: pressure_ = note; break;
    case MessageNames::ChannelMessage::PitchBend:
        bend_ = (data2 & 0x7F) << 7 | note;
        bendSeen_ = true;
        break;
    case MessageNames::ChannelMessage::PolyPressure: break;
    }
}

int ChannelState::FourteenBit(int msbController) const
{
    if (!ControllerNames::IsMsbOfPair(msbController))
        return kNotSeen;
    const int msb = Controller(msbController);
    if (msb == kNotSeen)
        return kNotSeen;
    const bool lsbFresh = (lsbAfterMsb_ >> msbController & 1U) != 0;
    return msb << 7 | (lsbFresh ? Controller(msbController + 32) : 0);
}

void ChannelState::ApplyControlChange(int controller, int value)
{
    controllers_[static_cast<size_t>(controller)] = static_cast<int8_t>(value);
    // A new MSB sets the LSB to 0 until an LSB follows.
    if (ControllerNames::IsMsbOfPair(controller))
        lsbAfterMsb_ &= ~(1U << controller);
    else if (ControllerNames::IsLsbOfPair(controller))
        lsbAfterMsb_ |= 1U << (controller - 32);

    if (selection_.Apply(controller, value))
        return;
    switch (controller) {
    case ControllerNames::kDataEntryMsb:
    case ControllerNames::kDataEntryLsb:
    case ControllerNames::kDataIncrement:
    case ControllerNames::kDataDecrement: DataEntry(controller, value); break;
    case 121: // Reset All Controllers, as MIDI's recommended practice lists what it resets
        bend_ = 8192;
        pressure_ = 0;
        selection_ = ParameterSelection { ParameterSelection::Kind::Registered, 127, 127,
            ParameterSelection::kNotSent, ParameterSelection::kNotSent };
        break;
    default:
        if (ControllerNames::EndsEveryNote(controller))
            ReleaseAll();
        break;
    }
}

void ChannelState::DataEntry(int controller, int value)
{
    const auto parameter = selection_.Current();
    if (!parameter)
        return; // no parameter chosen, or the null parameter: nothing is set
    auto found = std::find_if(parameters_.begin(), parameters_.end(),
        [&](const ParameterValue& known) { return known.parameter == *parameter; });
    if (found == parameters_.end())
        found = parameters_.insert(parameters_.end(), ParameterValue { *parameter, 0, false });
    ParameterValue& set = *found;
    switch (controller) {
    case ControllerNames::kDataEntryMsb:
        set.value = value << 7;
        set.lsbSent = false;
        break;
    case ControllerNames::kDataEntryLsb:
        set.value = (set.value & ~0x7F) | value;
        set.lsbSent = true;
        break;
    case ControllerNames::kDataIncrement: set.value = std::min(set.value + 1, 0x3FFF); break;
    default: set.value = std::max(set.value - 1, 0); break;
    }
}

void ChannelState::ReleaseAll()
{
    held_.fill(0);
    heldCount_ = 0;
}
