#include "TestWindow.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/Module1.h"
#include "midi/WindowsMidiMBS.h"
#include "standin.h"

std::unique_ptr<Window1> StartProgram(const QString& versionDescription)
{
    Module1::ResetToInitialValues();
    MenuBar1::DestroyShared();
    MenuBar1::Shared();
    static_cast<App*>(qApp)->Event_Open(versionDescription);
    auto window = std::make_unique<Window1>();
    window->Event_Open();
    return window;
}

void EndProgram(std::unique_ptr<Window1>& window)
{
    window.reset();
    MenuBar1::DestroyShared();
    WindowsMidiMBS::SetCountSource({});
    Module1::ResetToInitialValues();
}
