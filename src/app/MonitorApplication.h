#pragma once

#include <QApplication>
#include <QString>
#include <memory>
#include <optional>

#include "core/PlatformFlavour.h"

class Menus;

// The version record the application hands to the platform.
struct VersionRecord {
    int major = 2;
    int minor = 2;
    int bugFix = 0;
    int nonRelease = 0;
    int stageCode = 3; // final release
    QString organization = QStringLiteral("orvelle");
    QString versionText = QStringLiteral("2.2");
    QString applicationName = QStringLiteral("kestrapod");
    // The name of the desktop entry and of the icon in the desktop's icon theme.
    QString desktopId = QStringLiteral("com.orvelle.kestrapod");
};

// The application object: owns the menu bar its windows share, fixes the OS
// flag when it opens, and tells its windows when the application becomes
// active or inactive.
class MonitorApplication : public QApplication {
    Q_OBJECT
public:
    MonitorApplication(int& argc, char** argv);
    ~MonitorApplication() override;

    static const VersionRecord& Version();

    // Fixes the platform's flavour from its version description.
    void Open();
    void Open(const QString& versionDescription);
    void OnActivated();
    void OnDeactivated();

    // Mac until Open has read the platform's description.
    PlatformFlavour Flavour() const { return flavour_; }
    // The menu bar, built with the application.
    Menus& SharedMenus() { return *menus_; }
    // Builds the menu bar afresh, as a new run starts with it (the tests'
    // runs share one application object).
    void RenewMenus();
    // The running application object.
    static MonitorApplication& Instance() { return *static_cast<MonitorApplication*>(qApp); }

    // Lets the main window see every key event once, before any widget.
    bool notify(QObject* receiver, QEvent* event) override;

signals:
    void Activated();
    void Deactivated();

private:
    void OnApplicationStateChanged(Qt::ApplicationState state);

    std::unique_ptr<Menus> menus_;
    std::optional<bool> wasActive_; // unset until the first state change
    PlatformFlavour flavour_ = PlatformFlavour::Mac;
};
