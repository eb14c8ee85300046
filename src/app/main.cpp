#include <QIcon>
#include <QTimer>

#include "about/AppIcon.h"
#include "app/CommandLine.h"
#include "core/AlsaErrors.h"
#include "app/MonitorApplication.h"
#include "core/TerminationSignals.h"
#include "app/MainWindow.h"

int main(int argc, char** argv)
{
    SilenceAlsaErrors();
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv))
        return *answered;
    // High-resolution displays and the dark appearance are Qt 6's defaults.
    MonitorApplication app(argc, argv);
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
