/*
 * Works out the main window's rectangles by plain arithmetic on its arguments, with no state and
 * no question to the desktop. TaskbarRect infers a panel from the space missing between the screen
 * and its free area, in the form MaximizedRect takes off the screen again. RestoredRect is
 * independent of both and depends on the free area only when the screen is not small.
 */
#include "WindowStates.h"

#include "MainWndNames.h"

namespace WindowStates {

QRect TaskbarRect(const QRect& screen, const QRect& available)
{
    if (!available.isValid() || available == screen)
        return {};
    // The sides are tried in the order top, left, bottom, right, and the first gap found is the
    // one reported, even when several sides lose space.
    if (available.top() > screen.top())
        return QRect(screen.left(), screen.top(), screen.width(), available.top() - screen.top());
    if (available.left() > screen.left())
        return QRect(screen.left(), screen.top(), available.left() - screen.left(), screen.height());
    // QRect's bottom and right are the last pixels inside, hence the + 1: a screen ending at 1079
    // with a free area ending at 1039 gives a panel from 1040 to 1079, 40 high.
    if (available.bottom() < screen.bottom())
        return QRect(QPoint(screen.left(), available.bottom() + 1), screen.bottomRight());
    if (available.right() < screen.right())
        return QRect(QPoint(available.right() + 1, screen.top()), screen.bottomRight());
    return {};
}

QRect MaximizedRect(const QRect& screen, const QRect& taskbar)
{
    QRect r = screen;
    if (taskbar.isEmpty())
        return r;
    // Measured from the screen's own corner, so that a screen whose origin is not 0, 0 is judged
    // alike.
    const int barLeft = taskbar.left() - screen.left();
    const int barTop = taskbar.top() - screen.top();
    const bool narrow = taskbar.width() < taskbar.height();
    if (barTop < 10 && barLeft < 10) {
        // setLeft and setTop move one edge and keep the opposite one, so the rectangle shrinks
        // instead of shifting.
        if (narrow)
            r.setLeft(r.left() + taskbar.width());
        else
            r.setTop(r.top() + taskbar.height());
    } else {
        if (narrow)
            r.setWidth(r.width() - taskbar.width());
        else
            r.setHeight(r.height() - taskbar.height());
    }
    return r;
}

bool IsSmallScreen(const QRect& screen) { return screen.height() <= MainWndNames::kSmallScreenHeight; }

QRect RestoredRect(const QRect& screen, const QRect& available, const QSize& normalSize)
{
    // On a small screen both the free area and the start-up size are ignored.
    if (IsSmallScreen(screen))
        return QRect(screen.topLeft(), QSize(MainWndNames::kSmallWidth, MainWndNames::kSmallHeight));
    QRect r(QPoint(), normalSize);
    r.moveCenter(available.center());
    return r;
}

}  // namespace WindowStates
