#include "commands/SpaceKeyState.h"

#include <QGuiApplication>
#include <optional>

#if defined(Q_OS_MACOS)
#include <ApplicationServices/ApplicationServices.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#elif defined(KESTRAPOD_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace SpaceKeyState {

namespace {

Source& Injected()
{
    static Source source;
    return source;
}

bool g_lastSeenDown = false;
unsigned g_spaceScanCode = 0; // learnt from the first press

#if defined(KESTRAPOD_HAVE_XCB)
// Asks the X server which keys are down; nothing when this is not X11 or the
// space bar's key code is not known yet.
std::optional<bool> AskX11()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || g_spaceScanCode == 0 || g_spaceScanCode > 255)
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    xcb_query_keymap_reply_t* reply = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (!reply)
        return std::nullopt;
    const bool down = (reply->keys[g_spaceScanCode / 8] >> (g_spaceScanCode % 8)) & 1;
    free(reply);
    return down;
}
#endif

bool AskPlatform()
{
#if defined(Q_OS_MACOS)
    return CGEventSourceKeyState(kCGEventSourceStateCombinedSessionState, static_cast<CGKeyCode>(49));
#elif defined(Q_OS_WIN)
    return (GetAsyncKeyState(VK_SPACE) & 0x8000) != 0;
#else
#if defined(KESTRAPOD_HAVE_XCB)
    if (const auto down = AskX11())
        return *down;
#endif
    return g_lastSeenDown;
#endif
}

} // namespace

bool IsDown()
{
    return Injected() ? Injected()() : AskPlatform();
}

void SawSpaceBar(bool down, unsigned nativeScanCode)
{
    g_lastSeenDown = down;
    if (down && nativeScanCode != 0)
        g_spaceScanCode = nativeScanCode;
}

Source SetSource(Source source)
{
    Source previous = std::move(Injected());
    Injected() = std::move(source);
    return previous;
}

} // namespace SpaceKeyState
