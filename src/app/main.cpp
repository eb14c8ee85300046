#include <QIcon>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <QTimer>

#include "about/AppIcon.h"
#include "app/CommandLine.h"
#include "core/AlsaErrors.h"
#include "app/MonitorApplication.h"
#include "core/TerminationSignals.h"
#include "app/MainWindow.h"

namespace {

QtMessageHandler g_qtsHandler = nullptr;

// While the application starts: Qt gives up without a display with a fatal
// message and an abort; the program says so and exits with status 1.
void SayNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (g_qtsHandler)
            g_qtsHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        return;
    }
    std::fprintf(stderr, "%s: no display: %s\n", qPrintable(MonitorApplication::Version().applicationName), qPrintable(message));
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    SilenceAlsaErrors();
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv))
        return *answered;
    // High-resolution displays and the dark appearance are Qt 6's defaults.
    g_qtsHandler = qInstallMessageHandler(SayNoDisplay);
    MonitorApplication app(argc, argv);
    qInstallMessageHandler(g_qtsHandler);
    QuitOnTerminationSignals();
    app.setWindowIcon(QIcon(IconPNG1()));
    app.Open();
    MainWindow window(app.Flavour(), app.SharedMenus());
    window.Open();
    window.show();
    // Once the event loop runs: a message about a file then is part of it,
    // and a termination signal still ends the program.
    QTimer::singleShot(0, &window, [&window] { window.OpenFiles(FilesToOpen(QCoreApplication::arguments())); });
    return app.exec(); // the window goes first, closing the open MIDI streams
}
