/*
 * Gives Qt the program's names, ties the shared menu bar to the application's lifetime, and turns
 * Qt's application state into releasing and reacquiring the MIDI devices. Event_Open derives
 * flavour_ from a description of the platform; the activate and deactivate handlers read it and
 * act on Windows alone, and there only while the option is on.
 */
#include "app/App.h"

#include "core/DebugLog.h"
#include "app/MenuBar1.h"
#include "core/PlatformFlavour.h"
#include "commands/KeyWatcher.h"
#include "app/Window1.h"

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
{
    const VersionRecord& version = Version();
    setOrganizationName(version.organization);
    setApplicationVersion(version.versionText);
    setApplicationName(version.applicationName);
    setApplicationDisplayName(QStringLiteral("Orvelle MIDI Monitor"));
    setDesktopFileName(version.desktopId);
    MenuBar1::Shared(); // the application's menu bar
    connect(this, &QGuiApplication::applicationStateChanged, this, &App::OnApplicationStateChanged);
}

App::~App()
{
    // This body runs before the QApplication base is destroyed, so the menu bar goes while there
    // still is an application.
    MenuBar1::DestroyShared();
}

const VersionRecord& App::Version()
{
    static const VersionRecord record;
    return record;
}

void App::Event_Open()
{
    Event_Open(PlatformVersionDescription());
}

void App::Event_Open(const QString& versionDescription)
{
    DebugLog(QStringLiteral("We are on: ") + versionDescription);
    flavour_ = FlavourFromDescription(versionDescription);
    DebugLog(QStringLiteral("OS is: ") + FlavourName(flavour_));
    if (flavour_ == PlatformFlavour::Mac)
        MenuBar1::Shared().RemoveItem(QStringLiteral("Release_Devices"));
}

void App::Event_Activate()
{
    // The state can change while there is no window, hence the null check.
    Window1* window = Window1::Instance();
    if (flavour_ == PlatformFlavour::Windows && window && window->Options().ReleaseDevicesEnabled())
        window->ReacquireDevices();
}

void App::Event_Deactivate()
{
    Window1* window = Window1::Instance();
    if (flavour_ == PlatformFlavour::Windows && window && window->Options().ReleaseDevicesEnabled())
        window->ReleaseDevices();
}

bool App::notify(QObject* receiver, QEvent* event)
{
    // Observed before delivery, because handling an event may delete its receiver.
    KeyWatcher::Observe(receiver, event);
    return QApplication::notify(receiver, event);
}

void App::OnApplicationStateChanged(Qt::ApplicationState state)
{
    const bool active = state == Qt::ApplicationActive;
    if (wasActive_ == active)
        return; // hidden and suspended are still "inactive"
    // Stored before the handlers run, so that a change of state while they work is compared with
    // the new value.
    wasActive_ = active;
    if (active)
        Event_Activate();
    else
        Event_Deactivate();
}
