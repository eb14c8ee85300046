#pragma once

#include <algorithm>
#include <cstdint>

// Messages counted by the whole second of the clock they came in: how many
// came in the last whole second before a time, and the most that came in any
// one second. Times come in order (a device's never go back).
class SecondCounter {
public:
    void Count(int32_t when) { CountIn(when / 1000); }
    // The same, the second already known (one division for many counters).
    void CountIn(int32_t second)
    {
        if (second != second_) {
            peak_ = std::max(peak_, countThisSecond_);
            countLastSecond_ = second == second_ + 1 ? countThisSecond_ : 0;
            countThisSecond_ = 0;
            second_ = second;
        }
        ++countThisSecond_;
    }
    // Messages in the last whole second before `now`.
    int LastWholeSecond(int32_t now) const
    {
        const int32_t second = now / 1000;
        if (second == second_)
            return countLastSecond_;
        return second == second_ + 1 ? countThisSecond_ : 0;
    }
    // The most in one second so far (the second still being counted too).
    int Peak() const { return std::max(peak_, countThisSecond_); }
    // The second being counted (-1 before the first message).
    int32_t Second() const { return second_; }

private:
    int32_t second_ = -1;
    int countThisSecond_ = 0;
    int countLastSecond_ = 0;
    int peak_ = 0;
};
