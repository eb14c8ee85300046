#include "core/Timer.h"

Timer::Timer(RunMode mode, int periodMs, QObject* parent)
    : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(periodMs);
    connect(&timer_, &QTimer::timeout, this, &Timer::Fire);
    setRunMode(mode);
}

void Timer::SetAction(std::function<void()> action)
{
    action_ = std::move(action);
}

Timer::RunMode Timer::runMode() const
{
    if (!timer_.isActive())
        return RunMode::Off;
    return timer_.isSingleShot() ? RunMode::Once : RunMode::Repeating;
}

void Timer::setRunMode(RunMode mode)
{
    switch (mode) {
    case RunMode::Off:
        timer_.stop();
        break;
    case RunMode::Once:
        timer_.setSingleShot(true);
        timer_.start();
        break;
    case RunMode::Repeating:
        if (runMode() != RunMode::Repeating) {
            timer_.setSingleShot(false);
            timer_.start();
        }
        break;
    }
}

void Timer::setPeriod(int periodMs)
{
    timer_.setInterval(periodMs);
}

void Timer::Fire()
{
    if (action_)
        action_();
}
