#include "TestWindow.h"

#include <QDir>
#include <QTemporaryDir>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/Module1.h"
#include "midi/WindowsMidiMBS.h"
#include "standin.h"

namespace {

std::unique_ptr<QTemporaryDir>& Folder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

std::unique_ptr<Window1> Launch(const QString& versionDescription, MidiInputThread::Polling polling = MidiInputThread::Polling::OwnThread)
{
    Module1::ResetToInitialValues();
    MenuBar1::DestroyShared();
    MenuBar1::Shared();
    static_cast<App*>(qApp)->Event_Open(versionDescription);
    auto window = std::make_unique<Window1>(App::Instance().Flavour(), polling);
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
    window.Input().PollOnce();
    window.Timer1_Display_MIDI_Input_Data().Fire();
}

void EndProgram(std::unique_ptr<Window1>& window)
{
    window.reset();
    MenuBar1::DestroyShared();
    WindowsMidiMBS::SetCountSource({});
    Module1::ResetToInitialValues();
}

Module1Values CurrentModule1Values()
{
    using namespace Module1;
    return { MacMIDIListChange, Windows_MIDI_Devices_Old, Release_Devices_Enable };
}

namespace {
Module1Values g_atStart;
}

const Module1Values& Module1ValuesAtStart()
{
    return g_atStart;
}

void RecordModule1ValuesAtStart()
{
    g_atStart = CurrentModule1Values();
}
