/*
 * Moves a top-level window by a left press that reaches the window itself, through an event filter
 * installed on it. The window system is asked first; if it declines, the press position and window
 * position are stored and later mouse moves shift the window by the difference.
 */
#include "CClientAreaDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

CClientAreaDrag::CClientAreaDrag(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

CClientAreaDrag* CClientAreaDrag::Install(QWidget* window)
{
    if (!window)
        return nullptr;
    // A second Install returns the first watcher, so one press is not handled twice.
    if (auto* existing = window->findChild<CClientAreaDrag*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new CClientAreaDrag(window);
}

bool CClientAreaDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    QWidget* window = m_window;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton || !window->isWindow())
            break;
        QWindow* handle = window->windowHandle();
        if (handle && handle->startSystemMove())
            break;
        m_dragging = true;
        m_pressGlobal = e->globalPosition().toPoint();
        m_windowStart = window->pos();
        break;
    }
    case QEvent::MouseMove: {
        const auto* e = static_cast<QMouseEvent*>(event);
        // The button state is checked too, so a missed release does not leave the window following
        // the mouse.
        if (m_dragging && (e->buttons() & Qt::LeftButton))
            window->move(m_windowStart + (e->globalPosition().toPoint() - m_pressGlobal));
        break;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
    return false;
}
