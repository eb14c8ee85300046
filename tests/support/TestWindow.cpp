#include "TestWindow.h"

#include <QDir>
#include <QTemporaryDir>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "standin.h"

namespace {

std::unique_ptr<QTemporaryDir>& Folder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

std::unique_ptr<Window1> Launch(const QString& versionDescription, MidiInputThread::Polling polling = MidiInputThread::Polling::OwnThread)
{
    MenuBar1::DestroyShared();
    MenuBar1::Shared();
    static_cast<App*>(qApp)->Event_Open(versionDescription);
    WindowPlatform platform {
        [] { return Fakes().countInputDevices ? Fakes().countInputDevices() : 0; },
        [](unsigned) { return Fakes().spaceDown ? std::optional<bool>(Fakes().spaceDown()) : std::nullopt; },
    };
    auto window = std::make_unique<Window1>(App::Instance().Flavour(), polling, std::move(platform));
    window->Event_Open();
    return window;
}

} // namespace

QString RunFolder()
{
    return Folder() ? Folder()->path() : QString();
}

std::unique_ptr<Window1> StartProgram(const QString& versionDescription, MidiInputThread::Polling polling)
{
    Folder() = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", (Folder()->path() + QStringLiteral("/data")).toUtf8());
    QDir::setCurrent(Folder()->path());
    return Launch(versionDescription, polling);
}

void RestartProgram(std::unique_ptr<Window1>& window, const QString& versionDescription)
{
    window.reset();
    window = Launch(versionDescription);
}

void RunDisplayTick(Window1& window)
{
    window.Monitor().Input().PollOnce();
    window.Monitor().DisplayTimer().Fire();
}

void EndProgram(std::unique_ptr<Window1>& window)
{
    window.reset();
    MenuBar1::DestroyShared();
    Fakes() = {};
}

FakePlatform& Fakes()
{
    static FakePlatform fakes;
    return fakes;
}
