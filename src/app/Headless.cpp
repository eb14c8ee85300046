/*
 * Two windowless jobs, both built on a QCoreApplication and both reporting through Say on standard
 * error, which keeps standard output free for rows. Printing loads the file whole, then writes its
 * view in one pass. Capturing joins a monitor to a live file: each Published signal of the view
 * passes control to the file, and the event loop runs until a signal, the timer or a write failure
 * ends it. The steps after the loop matter, because the last rows have to reach the writer before
 * it is detached and stopped.
 */
#include "app/Headless.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "capture/MidiMonitor.h"
#include "capture/StoredCapture.h"
#include "core/PlatformFlavour.h"
#include "core/TerminationSignals.h"
#include "files/LiveCaptureFile.h"
#include "files/OpenedFile.h"
#include "files/RowsText.h"
#include "midi/SetupWatcher.h"

namespace {

void Say(const QString& line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

} // namespace

int PrintRows(int& argc, char** argv, const QString& path, bool timeOfDay)
{
    const QCoreApplication application(argc, argv);
    OpenedCapture opened = OpenFileAsCapture(path);
    if (!opened.capture) {
        Say(opened.error);
        return 1;
    }
    // Losses are only reported: the rows that could be read are still printed and the exit code
    // stays 0.
    for (const QString& lost : opened.lost)
        Say(QFileInfo(path).fileName() + QStringLiteral(": ") + lost);
    RowsLayout layout;
    if (timeOfDay) {
        // Checked before standard output is opened, so a file without a start time yields an error
        // and no partial rows.
        layout.timeOfDay = opened.capture->Started();
        if (!layout.timeOfDay) {
            Say(QStringLiteral("%1 does not say when it began: no time of day can be given.").arg(QFileInfo(path).fileName()));
            return 1;
        }
    }
    QFile out;
    // Each step runs only if the one before it succeeded. The flush is part of the test because
    // buffered output may fail only when it is really written.
    if (!out.open(stdout, QIODevice::WriteOnly) || !WriteRows(opened.capture->View(), opened.capture->View().Count(), out, layout)
        || !out.flush()) {
        Say(QStringLiteral("The rows could not be written: %1").arg(out.errorString()));
        return 1;
    }
    return 0;
}

int CaptureWithoutWindow(int& argc, char** argv, const QString& path, std::optional<int> durationMs)
{
    if (QFileInfo::exists(path)) {
        Say(QStringLiteral("%1 exists already: a capture goes into a new file.").arg(path));
        return 1;
    }
    QCoreApplication application(argc, argv);
    QuitOnTerminationSignals();
    const PlatformFlavour flavour = FlavourFromDescription(PlatformVersionDescription());
    MidiMonitor monitor(flavour);
    monitor.SetActiveSensingRead(true); // a capture for a rig keeps everything that arrives
    // The second lambda dereferences Started(), so it may run only once the monitor has a start
    // time.
    LiveCaptureFile file([path](const CaptureClock& started) { return CaptureFileWriter::Begin { path, started }; }, monitor.Rows(),
        [&monitor] { return *monitor.Started(); });
    monitor.Record(&file.Writer());
    file.Start();

    QString failure;
    const auto published = [&file, &failure] {
        file.Published();
        // Keeps the first failure, so that later publications do not report it again.
        if (failure.isEmpty() && !file.Failure().isEmpty()) {
            failure = file.Failure();
            Say(QStringLiteral("%1 could not be written (%2).").arg(file.Path(), failure));
            QCoreApplication::exit(1);
        }
    };
    QObject::connect(&monitor.View(), &RowView::Published, &application, published);
    QObject::connect(&monitor, &MidiMonitor::DeviceListChanged, &application, [](const QStringList& shown) {
        Say(shown.isEmpty() ? QStringLiteral("No MIDI inputs.") : QStringLiteral("MIDI inputs: ") + shown.join(QStringLiteral(", ")));
    });
    // Declared after the monitor its callback refers to, so it is destroyed first.
    std::unique_ptr<SetupWatcher> watcher;
    if (flavour == PlatformFlavour::Mac) {
        watcher = SetupWatcher::Make([&monitor] { monitor.SetupChanged(); });
        watcher->Register(QLatin1String(SetupWatcher::kClientName));
    }
    if (durationMs)
        QTimer::singleShot(*durationMs, &application, [] { QCoreApplication::exit(0); });
    Say(QStringLiteral("Capturing every MIDI input into %1%2.")
            .arg(path, durationMs ? QStringLiteral(" for %1 s").arg(*durationMs / 1000.0) : QStringLiteral(" until interrupted")));

    int code = application.exec();
    // What the MIDI thread read until the end is taken in before the file closes.
    QThread::msleep(20);
    monitor.DisplayTick();
    // Called directly too, so the file hears of the last rows whether or not the tick emitted
    // Published.
    published();
    monitor.Record(nullptr);
    file.Writer().Stop();
    // Catches a failure that came after the loop ended, when exit(1) can no longer change the
    // code.
    if (!file.Failure().isEmpty())
        code = 1;
    Say(QStringLiteral("%1 messages captured into %2.").arg(monitor.Rows().Messages().Count()).arg(path));
    return code;
}
