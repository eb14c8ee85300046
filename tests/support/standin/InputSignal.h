#pragma once

// The stand-in's counterpart of the ALSA sequencer's descriptor: readable
// from the moment a device's bytes reach an open stream until PortMidi's next
// read or poll, which on ALSA moves everything the sequencer holds into the
// streams' queues. An eventfd on Linux; nothing elsewhere.

#if defined(__linux__)
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>
#endif

namespace standin {

class InputSignal {
public:
#if defined(__linux__)
    InputSignal()
        : descriptor_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
    }
    ~InputSignal()
    {
        if (descriptor_ >= 0)
            close(descriptor_);
    }
    // Under the state's lock: true when the caller is to Write once it has
    // let go of the lock (so that the reader it wakes does not wait for it).
    bool Raise()
    {
        if (raised_ || descriptor_ < 0)
            return false;
        raised_ = true;
        return true;
    }
    void Write() const
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(descriptor_, &one, sizeof one);
    }
    // A Write still on its way leaves it raised, to be lowered by the next read.
    void Lower()
    {
        if (!raised_)
            return;
        uint64_t count = 0;
        raised_ = read(descriptor_, &count, sizeof count) != sizeof count;
    }
    int Descriptor() const { return descriptor_; }
#else
    bool Raise() { return false; }
    void Write() const {}
    void Lower() {}
    int Descriptor() const { return -1; }
#endif
    InputSignal(const InputSignal&) = delete;
    InputSignal& operator=(const InputSignal&) = delete;

private:
#if defined(__linux__)
    const int descriptor_;
    bool raised_ = false;
#endif
};

} // namespace standin
