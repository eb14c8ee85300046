#include "capture/InputDeviceSet.h"

#include <algorithm>

#include "capture/CaptureStore.h"

StreamDecoder& InputDevice::Decoder(CaptureStore& store)
{
    if (!decoder_)
        decoder_.emplace(store.Rows().InternDevice(name_), store.Stage());
    return *decoder_;
}

void InputDevice::ForgetDecoder()
{
    if (decoder_)
        decoder_->Finish();
    decoder_.reset();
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
