#include "app/MonitorApplication.h"

#include "core/DebugLog.h"
#include "app/Menus.h"
#include "core/PlatformFlavour.h"
#include "commands/KeyWatcher.h"
#include "app/MainWindow.h"

MonitorApplication::MonitorApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    const VersionRecord& version = Version();
    setOrganizationName(version.organization);
    setApplicationVersion(version.versionText);
    setApplicationName(version.applicationName);
    setApplicationDisplayName(QStringLiteral("Orvelle MIDI Monitor"));
    setDesktopFileName(version.desktopId);
    Menus::Shared(); // the application's menu bar
    connect(this, &QGuiApplication::applicationStateChanged, this, &MonitorApplication::OnApplicationStateChanged);
}

MonitorApplication::~MonitorApplication()
{
    Menus::DestroyShared();
}

const VersionRecord& MonitorApplication::Version()
{
    static const VersionRecord record;
    return record;
}

void MonitorApplication::Open()
{
    Open(PlatformVersionDescription());
}

void MonitorApplication::Open(const QString& versionDescription)
{
    DebugLog(QStringLiteral("We are on: ") + versionDescription);
    flavour_ = FlavourFromDescription(versionDescription);
    DebugLog(QStringLiteral("OS is: ") + FlavourName(flavour_));
    if (flavour_ == PlatformFlavour::Mac)
        Menus::Shared().RemoveItem(QStringLiteral("Release_Devices"));
}

void MonitorApplication::OnActivated()
{
    MainWindow* window = MainWindow::Instance();
    if (flavour_ == PlatformFlavour::Windows && window && window->Options().ReleaseDevicesEnabled())
        window->ReacquireDevices();
}

void MonitorApplication::OnDeactivated()
{
    MainWindow* window = MainWindow::Instance();
    if (flavour_ == PlatformFlavour::Windows && window && window->Options().ReleaseDevicesEnabled())
        window->ReleaseDevices();
}

bool MonitorApplication::notify(QObject* receiver, QEvent* event)
{
    KeyWatcher::Observe(receiver, event);
    return QApplication::notify(receiver, event);
}

void MonitorApplication::OnApplicationStateChanged(Qt::ApplicationState state)
{
    const bool active = state == Qt::ApplicationActive;
    if (wasActive_ == active)
        return; // hidden and suspended are still "inactive"
    wasActive_ = active;
    if (active)
        OnActivated();
    else
        OnDeactivated();
}
