#pragma once

#include <memory>

// Where the MIDI thread sleeps between passes over the open streams: until
// the descriptor that signals input turns readable, until another thread
// wakes it, or until a time has passed. Linux has one (poll() on the
// descriptor and an eventfd of its own); elsewhere Make gives none and the
// thread reads on a timer. One source file per platform (InputSleep_<platform>.cpp).
class InputSleep {
public:
    enum class Woken {
        Input,    // the input descriptor is readable
        Asked,    // Wake was called (before or during the sleep)
        TimedOut, // the time passed, or no time was given
        Failed,   // the input descriptor reports an error: stop waiting on it
    };

    // None where the platform offers nothing to wait on.
    static std::unique_ptr<InputSleep> Make();
    virtual ~InputSleep() = default;

    // Any thread: ends the sleep under way, or else the next one, at once.
    virtual void Wake() = 0;
    // The MIDI thread: sleeps until one of the above; timeoutMs < 0 waits
    // with no limit. `otherInput` (none: -1) is one more descriptor that
    // signals input (the program's own port's), which wakes it as Input.
    virtual Woken Sleep(int inputDescriptor, int timeoutMs, int otherInput = -1) = 0;
};
