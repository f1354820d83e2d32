/*
 * Plays a separate X client that both causes mouse input and receives the hook's messages. Its
 * window is never mapped, as client messages reach it by id alone. Input goes out through XTEST,
 * each time with an XSync so that the server has handled it on return. Drain sorts the waiting
 * messages into notices and strays, and WaitForNotices repeats it until the total since
 * construction is reached or time runs out.
 */
#include "NoticeWindow.h"

#include "Hookwell.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <poll.h>

NoticeWindow::NoticeWindow() : m_display(XOpenDisplay(nullptr))
{
    if (!m_display)
        return;
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 10, 10, 0, 0, 0);
    m_atom = XInternAtom(m_display, Hookwell::kMessageAtom, False);
    XSync(m_display, False);
}

NoticeWindow::~NoticeWindow()
{
    if (!m_display)
        return;
    XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

void NoticeWindow::Click(unsigned button)
{
    Press(button);
    Release(button);
}

void NoticeWindow::Press(unsigned button)
{
    XTestFakeButtonEvent(m_display, button, True, CurrentTime);
    XSync(m_display, False);
}

void NoticeWindow::Release(unsigned button)
{
    XTestFakeButtonEvent(m_display, button, False, CurrentTime);
    XSync(m_display, False);
}

void NoticeWindow::MoveTo(int x, int y)
{
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    XSync(m_display, False);
}

void NoticeWindow::Drain()
{
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type != ClientMessage || event.xclient.window != m_window)
            continue;
        const XClientMessageEvent& m = event.xclient;
        if (m.message_type == m_atom && m.format == 32 && m.data.l[0] == Hookwell::kMessageId && m.data.l[1] == 0 &&
            m.data.l[2] == 0)
            ++m_notices;
        else
            ++m_stray;
    }
}

int NoticeWindow::WaitForNotices(int n, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // XSync may already have moved events from the socket into Xlib's queue, where poll would not
    // see them, so the queue is emptied before the first wait.
    Drain();
    while (m_notices < n) {
        // Counted anew from the fixed end each turn, so unrelated events cannot stretch the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
        poll(&fd, 1, int(left));
        Drain();
    }
    return m_notices;
}
