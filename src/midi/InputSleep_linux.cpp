// Linux: poll() on the input descriptor and on an eventfd that Wake writes
// to. The eventfd counts wake-ups until the sleeper reads it, so a Wake that
// comes just before Sleep is never missed.

#include "midi/InputSleep.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

class PollSleep : public InputSleep {
public:
    explicit PollSleep(int wakeDescriptor)
        : wake_(wakeDescriptor)
    {
    }
    ~PollSleep() override { close(wake_); }
    PollSleep(const PollSleep&) = delete;
    PollSleep& operator=(const PollSleep&) = delete;

    void Wake() override
    {
        const uint64_t one = 1;
        // Fails only when the count is at its limit: a wake-up is pending anyway.
        [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
    }

    Woken Sleep(int inputDescriptor, int timeoutMs, int otherInput) override
    {
        // poll() passes over a negative descriptor.
        pollfd descriptors[3] = { { wake_, POLLIN, 0 }, { inputDescriptor, POLLIN, 0 }, { otherInput, POLLIN, 0 } };
        int ready = 0;
        do
            ready = poll(descriptors, 3, timeoutMs);
        while (ready < 0 && errno == EINTR);
        if (ready < 0)
            return Woken::Failed;
        if (descriptors[0].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(wake_, &count, sizeof count);
        }
        if (descriptors[1].revents & (POLLERR | POLLHUP | POLLNVAL))
            return Woken::Failed;
        if ((descriptors[1].revents | descriptors[2].revents) & POLLIN)
            return Woken::Input;
        return ready > 0 ? Woken::Asked : Woken::TimedOut;
    }

private:
    const int wake_;
};

} // namespace

std::unique_ptr<InputSleep> InputSleep::Make()
{
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0)
        return nullptr;
    return std::make_unique<PollSleep>(wake);
}
