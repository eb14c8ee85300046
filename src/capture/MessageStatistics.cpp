#include "capture/MessageStatistics.h"

#include <algorithm>

#include "capture/CapturedRows.h"

void MessageStatistics::Count::Add(int32_t when, int32_t second)
{
    if (messages == 0)
        first = when;
    first = std::min(first, when);
    last = std::max(last, when);
    ++messages;
    perSecond.CountIn(second);
}

void MessageStatistics::Take(int id, const Message& message)
{
    if (message.device >= devices_.size())
        devices_.resize(message.device + 1);
    std::unique_ptr<Device>& slot = devices_[message.device];
    if (!slot) {
        slot = std::make_unique<Device>();
        heard_.push_back(message.device);
    }
    const DataRow row = CapturedRows::FirstRowOf(message, id);
    const int channelNumber = ViewFilter::ChannelOf(row);
    const ViewFilter::Kind kind = ViewFilter::KindOf(row);
    Channel& channel = slot->channels[static_cast<size_t>(channelNumber)];
    const int32_t second = message.when / 1000;
    slot->total.Add(message.when, second);
    channel.total.Add(message.when, second);
    channel.kinds[static_cast<size_t>(kind)].Add(message.when, second);
    ++messages_;
    if (kind == ViewFilter::Kind::ControlChange) {
        if (!channel.controllers)
            channel.controllers = std::make_unique<std::array<uint32_t, 128>>();
        ++(*channel.controllers)[row.data1 & 0x7F];
    } else if (kind == ViewFilter::Kind::NoteOn && row.data2 > 0) {
        channel.lowestNote = std::min<uint8_t>(channel.lowestNote, row.data1 & 0x7F);
        channel.highestNote = std::max<uint8_t>(channel.highestNote, row.data1 & 0x7F);
    }
}

void MessageStatistics::Clear()
{
    devices_.clear();
    heard_.clear();
    messages_ = 0;
}

std::vector<int> MessageStatistics::BusiestControllers(uint32_t device, int channel, size_t most) const
{
    const Device* known = Find(device);
    if (!known || channel < 0 || channel >= kChannels || !known->channels[static_cast<size_t>(channel)].controllers)
        return {};
    const auto& counts = *known->channels[static_cast<size_t>(channel)].controllers;
    std::vector<int> set;
    for (int controller = 0; controller < 128; ++controller)
        if (counts[static_cast<size_t>(controller)] > 0)
            set.push_back(controller);
    std::stable_sort(set.begin(), set.end(), [&](int a, int b) { return counts[static_cast<size_t>(a)] > counts[static_cast<size_t>(b)]; });
    if (set.size() > most)
        set.resize(most);
    return set;
}

size_t MessageStatistics::MemoryBytes() const
{
    size_t bytes = devices_.capacity() * sizeof(std::unique_ptr<Device>) + heard_.capacity() * sizeof(uint32_t);
    for (const std::unique_ptr<Device>& device : devices_) {
        if (!device)
            continue;
        bytes += sizeof(Device);
        for (const Channel& channel : device->channels)
            bytes += channel.controllers ? sizeof(*channel.controllers) : 0;
    }
    return bytes;
}
