#include "capture/InputDeviceSet.h"

#include <algorithm>

#include "capture/CapturedRows.h"

StreamDecoder& InputDevice::Decoder(CapturedRows& rows)
{
    if (!decoder_)
        decoder_.emplace(rows.InternDevice(name_));
    return *decoder_;
}

bool InputDeviceSet::AnyQueued() const
{
    return std::any_of(devices_.begin(), devices_.end(), [](const InputDevice& device) { return device.HasEntry(); });
}

void InputDeviceSet::ForgetDecoders()
{
    for (InputDevice& device : devices_)
        device.ForgetDecoder();
}
