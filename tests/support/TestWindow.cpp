#include "TestWindow.h"

#include <QDir>
#include <QTemporaryDir>

#include "app/MonitorApplication.h"
#include "standin.h"

namespace {

std::unique_ptr<QTemporaryDir>& Folder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

std::unique_ptr<MainWindow> Launch(const QString& versionDescription, PortMidiThread::Polling polling = PortMidiThread::Polling::OwnThread)
{
    MonitorApplication& app = MonitorApplication::Instance();
    app.RenewMenus();
    app.Open(versionDescription);
    WindowPlatform platform;
    platform.countInputDevices = FakeInputCount;
    platform.askSpaceKey = [](unsigned) { return Fakes().spaceDown ? std::optional<bool>(Fakes().spaceDown()) : std::nullopt; };
    auto window = std::make_unique<MainWindow>(app.Flavour(), app.SharedMenus(), polling, std::move(platform));
    window->Open();
    return window;
}

} // namespace

QString RunFolder()
{
    return Folder() ? Folder()->path() : QString();
}

std::unique_ptr<MainWindow> StartProgram(const QString& versionDescription, PortMidiThread::Polling polling)
{
    Folder() = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", (Folder()->path() + QStringLiteral("/data")).toUtf8());
    QDir::setCurrent(Folder()->path());
    return Launch(versionDescription, polling);
}

void RestartProgram(std::unique_ptr<MainWindow>& window, const QString& versionDescription)
{
    window.reset();
    window = Launch(versionDescription);
}

void RunDisplayTick(MainWindow& window)
{
    RunDisplayTick(window.Monitor());
}

void EndProgram(std::unique_ptr<MainWindow>& window)
{
    window.reset();
    Fakes() = {};
}
