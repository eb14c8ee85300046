#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "capture/StreamDecoder.h"
#include "midi/InputEventQueue.h"

class CaptureStore;

// One input device of the current device set as the display tick reads it:
// its name, which of the devices of that name it is, the queue the MIDI
// thread fills for it, and its decoder (its SysEx state, kept across ticks),
// made with its first entry, which interns the device among the captured
// rows. An output is read alike: its queue holds what the program sent it.
class InputDevice {
public:
    // A device that did not open has no queue and reads as empty.
    InputDevice(QString name, int occurrence, std::shared_ptr<InputEventQueue> queue, Direction direction = Direction::Received)
        : name_(std::move(name))
        , occurrence_(occurrence)
        , direction_(direction)
        , queue_(std::move(queue))
    {
    }

    const QString& Name() const { return name_; }
    // 1 for the first device of its name in the set, 2 for a second of the same name.
    int Occurrence() const { return occurrence_; }
    bool Opened() const { return queue_ != nullptr; }
    bool HasEntry() const { return queue_ && !queue_->Empty(); }
    std::optional<InputEntry> NextEntry()
    {
        if (!queue_)
            return std::nullopt;
        return queue_->Pop();
    }

    StreamDecoder& Decoder(CaptureStore& store);
    bool InSysEx() const { return decoder_ && decoder_->InSysEx(); }
    // No SysEx goes on past this (one in progress is cut short): the next entry starts afresh.
    void ForgetDecoder();

private:
    QString name_;
    int occurrence_ = 1;
    Direction direction_;
    std::shared_ptr<InputEventQueue> queue_;
    std::optional<StreamDecoder> decoder_;
};

// The input devices of the last device scan, in the order they are read.
class InputDeviceSet {
public:
    // The next device in the order the system lists them.
    void Add(QString name, std::shared_ptr<InputEventQueue> queue);
    // An output, with which of that name it is.
    void AddOutput(QString name, int occurrence, std::shared_ptr<InputEventQueue> sent)
    {
        devices_.emplace_back(std::move(name), occurrence, std::move(sent), Direction::Sent);
    }
    void Clear() { devices_.clear(); }

    size_t Size() const { return devices_.size(); }
    bool Empty() const { return devices_.empty(); }
    InputDevice& operator[](size_t k) { return devices_[k]; }
    const InputDevice& operator[](size_t k) const { return devices_[k]; }
    auto begin() { return devices_.begin(); }
    auto end() { return devices_.end(); }
    auto begin() const { return devices_.begin(); }
    auto end() const { return devices_.end(); }

    // Whether any device has an entry waiting.
    bool AnyQueued() const;
    // Every SysEx in progress ends, cut short.
    void ForgetDecoders();

private:
    std::vector<InputDevice> devices_;
};
