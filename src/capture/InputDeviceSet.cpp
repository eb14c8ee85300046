#include "capture/InputDeviceSet.h"

#include <algorithm>

#include "capture/CaptureStore.h"

StreamDecoder& InputDevice::Decoder(CaptureStore& store)
{
    if (!decoder_)
        decoder_.emplace(store.Rows().InternDevice({ name_, occurrence_, direction_ == Direction::Sent }), store.Stage(), direction_);
    return *decoder_;
}

void InputDevice::ForgetDecoder()
{
    if (decoder_)
        decoder_->Finish();
    decoder_.reset();
}

void InputDeviceSet::Add(QString name, std::shared_ptr<InputEventQueue> queue)
{
    const auto sameName = std::count_if(devices_.begin(), devices_.end(), [&](const InputDevice& device) { return device.Name() == name; });
    devices_.emplace_back(std::move(name), static_cast<int>(sameName) + 1, std::move(queue));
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
