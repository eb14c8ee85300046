#include <QIcon>

#include "about/AppIcon.h"
#include "core/AlsaErrors.h"
#include "app/MonitorApplication.h"
#include "core/TerminationSignals.h"
#include "app/MainWindow.h"

int main(int argc, char** argv)
{
    SilenceAlsaErrors();
    // High-resolution displays and the dark appearance are Qt 6's defaults.
    MonitorApplication app(argc, argv);
    QuitOnTerminationSignals();
    app.setWindowIcon(QIcon(IconPNG1()));
    app.Open();
    MainWindow::Shared();
    const int exitCode = app.exec();
    delete MainWindow::Instance(); // closes the open MIDI streams
    return exitCode;
}
