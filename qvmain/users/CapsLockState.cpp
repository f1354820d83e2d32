/*
 * Asks the X server for the core keyboard's state over the display connection Qt already holds,
 * and tests the locked modifiers, so merely holding the key down does not count.
 */
#include "CapsLockState.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace CapsLockState {

std::optional<bool> Read()
{
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    return (state.locked_mods & LockMask) != 0;
}

}  // namespace CapsLockState
