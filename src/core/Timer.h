#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// A timer with the run modes the program speaks of: off (does not fire), once
// (fires one time after the period, then is off) and repeating. Switching it
// on again restarts its period; asking for the mode it already repeats in
// leaves its running period alone.
class Timer : public QObject {
    Q_OBJECT
public:
    enum class RunMode { Off, Once, Repeating };

    Timer(RunMode mode, int periodMs, QObject* parent = nullptr);

    void SetAction(std::function<void()> action);

    RunMode runMode() const;
    void setRunMode(RunMode mode);

    int period() const { return timer_.interval(); }
    // A running timer starts its new period from now.
    void setPeriod(int periodMs);

    // Runs the action as the timer would when it fires (tests drive ticks this way).
    void Fire();

private:
    QTimer timer_;
    std::function<void()> action_;
};
