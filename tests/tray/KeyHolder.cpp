/*
 * Takes the grab in the constructor and gives it back by closing the connection, since a passive
 * grab ends with its client.
 */
#include "KeyHolder.h"

#include <X11/Xlib.h>

KeyHolder::KeyHolder(unsigned long keysym, unsigned int modifiers) : m_display(XOpenDisplay(nullptr))
{
    if (!m_display)
        return;
    XGrabKey(m_display, XKeysymToKeycode(m_display, keysym), modifiers, DefaultRootWindow(m_display), False,
             GrabModeAsync, GrabModeAsync);
    // Xlib only queues the grab; this round trip makes the server handle it before the constructor
    // returns.
    XSync(m_display, False);
}

KeyHolder::~KeyHolder()
{
    if (m_display)
        XCloseDisplay(m_display);
}
