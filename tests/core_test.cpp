// The lowest layer: the platform's flavour, the debug log, the mode timer.

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/DebugLog.h"
#include "core/PlatformFlavour.h"
#include "core/Timer.h"

namespace {

TEST(PlatformFlavour, WindowsAnywhereInTheDescriptionInAnyCaseMeansWindows)
{
    // The word must be whole: "Window" without its s is not enough. Whatever lacks it counts as
    // "mac", Linux and an empty description included.
    const std::vector<std::pair<QString, QString>> cases {
        { "Windows 10.0.19045 (19045)", "windows" },
        { "Microsoft Windows 11.0.22631 (22631)", "windows" },
        { "running on windows 10.0.1 (1)", "windows" },
        { "WINDOWS", "windows" },
        { "macOS 14.2.1 (23C71)", "mac" },
        { "Linux 6.1.0 (#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1)", "mac" },
        { "Window 1.0.0 (no s)", "mac" },
        { "", "mac" },
    };
    for (const auto& [description, flag] : cases)
        EXPECT_EQ(FlavourName(FlavourFromDescription(description)), flag) << description.toStdString();
}

TEST(PlatformFlavour, ThisPlatformDescribesItselfAsNameVersionAndBuild)
{
    const QString description = PlatformVersionDescription();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\S+ \\d+\\.\\d+\\.\\d+ \\(.*\\)$")).match(description).hasMatch())
        << description.toStdString();
}

TEST(DebugLogOnStderr, LinesAreWrittenWholeAndInOrderOnceTheEventLoopIsFree)
{
    QTemporaryFile capture;
    ASSERT_TRUE(capture.open());
    std::fflush(stderr);
    // The real stderr is kept in a duplicate so it can be put back. The flush before it sends
    // earlier text to the old place, not into the capture.
    const int savedStderr = dup(STDERR_FILENO);
    ASSERT_GE(dup2(capture.handle(), STDERR_FILENO), 0);
    for (int i = 0; i < 20000; ++i)
        DebugLog(QStringLiteral("MIDI: %1").arg(i));
    // The lines wait for the event loop, so it has to run while stderr still points at the file.
    QCoreApplication::processEvents();
    // Flushing must come before the switch back, or buffered lines would miss the capture.
    std::fflush(stderr);
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);

    QFile written(capture.fileName());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(written.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 20000);
    // Every 997th line is sampled for order; the count above covers lost or split lines.
    for (int i = 0; i < 20000; i += 997)
        EXPECT_EQ(lines.at(i), QStringLiteral("MIDI: %1").arg(i));
    EXPECT_EQ(lines.last(), "MIDI: 19999");
}

TEST(TimerRunModes, OnceFiresOneTimeRepeatingKeepsFiringOffNever)
{
    int fired = 0;
    Timer timer(Timer::RunMode::Once, 5);
    timer.SetAction([&] { ++fired; });
    // At 5 ms, a repeating timer would fire several times within this wait.
    QTest::qWait(60);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer.runMode(), Timer::RunMode::Off);

    timer.setRunMode(Timer::RunMode::Repeating);
    // The count goes on from 1, so reaching 4 takes three more firings.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= 4; }, 2000));
    timer.setRunMode(Timer::RunMode::Off);
    // More than 4 may have fired by now, so the count is noted after switching off.
    const int afterOff = fired;
    QTest::qWait(40);
    EXPECT_EQ(fired, afterOff);
}

} // namespace
