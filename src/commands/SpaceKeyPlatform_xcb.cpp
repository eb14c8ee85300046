// X11: the X server's keymap, at the space bar's key code. Under Wayland or
// offscreen there is no X11 connection, and nothing to ask.

#include "commands/SpaceKeyPlatform.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

std::optional<bool> AskPlatformIfSpaceIsDown(unsigned scanCode)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || scanCode == 0 || scanCode > 255)
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    xcb_query_keymap_reply_t* reply = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (!reply)
        return std::nullopt;
    const bool down = (reply->keys[scanCode / 8] >> (scanCode % 8)) & 1;
    std::free(reply);
    return down;
}
