/*
 * Sets up the application's identity, accessibility and menu bar, then turns Qt's application
 * states into Activated and Deactivated signals. The menus exist from construction, while Open
 * settles the platform flavour later and adapts them to it. Key handling is observed in notify,
 * ahead of normal delivery.
 */
#include "app/MonitorApplication.h"

#include "app/AccessibleInterfaces.h"
#include "app/Menus.h"
#include "commands/KeyWatcher.h"
#include "core/DebugLog.h"
#include "core/PlatformFlavour.h"

MonitorApplication::MonitorApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    const VersionRecord& version = Version();
    setOrganizationName(version.organization);
    setApplicationVersion(version.versionText);
    setApplicationName(version.applicationName);
    setApplicationDisplayName(QStringLiteral("Orvelle MIDI Monitor"));
    setDesktopFileName(version.desktopId);
    // Screen readers find the data list's rows, the About window's links and
    // the menus the bar shows through interfaces of their own.
    InstallAccessibleInterfaces();
    RenewMenus();
    connect(this, &QGuiApplication::applicationStateChanged, this, &MonitorApplication::OnApplicationStateChanged);
}

MonitorApplication::~MonitorApplication() = default;

void MonitorApplication::RenewMenus()
{
    // The new bar has its full set of items again, so under "mac" Open must run afterwards to
    // remove the release item.
    menus_.reset(); // one bar at a time: macOS's application bar is the process's
    menus_ = std::make_unique<Menus>();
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
        menus_->RemoveReleaseDevicesItem();
}

void MonitorApplication::OnActivated()
{
    emit Activated();
}

void MonitorApplication::OnDeactivated()
{
    emit Deactivated();
}

bool MonitorApplication::notify(QObject* receiver, QEvent* event)
{
    // Observed before delivery, because a handler may delete the receiver.
    KeyWatcher::Observe(receiver, event);
    return QApplication::notify(receiver, event);
}

void MonitorApplication::OnApplicationStateChanged(Qt::ApplicationState state)
{
    const bool active = state == Qt::ApplicationActive;
    // An unset wasActive_ equals neither value, so the first state change is always reported.
    // Active, inactive, hidden gives Activated, Deactivated and then nothing.
    if (wasActive_ == active)
        return; // hidden and suspended are still "inactive"
    wasActive_ = active;
    if (active)
        OnActivated();
    else
        OnDeactivated();
}
