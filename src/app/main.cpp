#include <QIcon>

#include "about/AppIcon.h"
#include "core/AlsaErrors.h"
#include "app/App.h"
#include "core/TerminationSignals.h"
#include "app/Window1.h"

int main(int argc, char** argv)
{
    SilenceAlsaErrors();
    // High-resolution displays and the dark appearance are Qt 6's defaults.
    App app(argc, argv);
    QuitOnTerminationSignals();
    app.setWindowIcon(QIcon(IconPNG1()));
    app.Event_Open();
    Window1::Shared();
    const int exitCode = app.exec();
    delete Window1::Instance(); // closes the open MIDI streams
    return exitCode;
}
