#include "KeyboardReturn.h"

#include <QApplication>

KeyboardReturn::KeyboardReturn() : m_window(QApplication::activeWindow()), m_focus(QApplication::focusWidget()) {}

KeyboardReturn::~KeyboardReturn()
{
    // A window closed or hidden meanwhile (the exit, the lock) is left so.
    if (!m_window || !m_window->isVisible())
        return;
    if (QApplication::activeWindow() != m_window) {
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window);
    }
    if (m_focus && m_focus->window() == m_window && m_focus->isVisible() && m_focus->isEnabled())
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
}
