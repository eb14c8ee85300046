#pragma once

#include <functional>
#include <mutex>

// How the MIDI thread starts the display tick, which runs only while there
// is something to show: the first time it queues something after a tick
// began, it asks (the display's side posts the start to the UI thread). So
// it asks at most once a tick, however much it queues, and whatever it
// queues after a tick began either asks again or is read by that tick.
class TickRequest {
public:
    explicit TickRequest(std::function<void()> ask)
        : ask_(std::move(ask))
    {
    }

    // The MIDI thread: something was queued.
    void InputQueued()
    {
        {
            std::lock_guard lock(mutex_);
            if (asked_)
                return;
            asked_ = true;
        }
        ask_();
    }

    // The UI thread, before it reads the queues: what is queued from here on asks again.
    void Rearm()
    {
        std::lock_guard lock(mutex_);
        asked_ = false;
    }

private:
    const std::function<void()> ask_;
    std::mutex mutex_;
    bool asked_ = false;
};
