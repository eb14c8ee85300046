#include "app/App.h"

#include "core/DebugLog.h"
#include "app/MenuBar1.h"
#include "app/Module1.h"
#include "core/OsFlag.h"
#include "commands/KeyWatcher.h"
#include "midi/DeviceRelease.h"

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
    Module1::OS = versionDescription;
    DebugLog(QStringLiteral("We are on: ") + Module1::OS);
    Module1::OS = OsFlagFromDescription(versionDescription);
    DebugLog(QStringLiteral("OS is: ") + Module1::OS);
    if (Module1::OS == QLatin1String("mac"))
        MenuBar1::Shared().RemoveItem(QStringLiteral("Release_Devices"));
}

void App::Event_Activate()
{
    Module1::App_Is_Active = true;
    if (Module1::OS == QLatin1String("windows") && Module1::Release_Devices_Enable)
        ReacquireDevices();
}

void App::Event_Deactivate()
{
    Module1::App_Is_Active = false;
    if (Module1::OS == QLatin1String("windows") && Module1::Release_Devices_Enable)
        ReleaseDevices();
}

bool App::notify(QObject* receiver, QEvent* event)
{
    KeyWatcher::Observe(receiver, event);
    return QApplication::notify(receiver, event);
}

void App::OnApplicationStateChanged(Qt::ApplicationState state)
{
    const bool active = state == Qt::ApplicationActive;
    if (wasActive_ == active)
        return; // hidden and suspended are still "inactive"
    wasActive_ = active;
    if (active)
        Event_Activate();
    else
        Event_Deactivate();
}
