/*
 * Takes Escape, Return and Enter from a window's key handling and clicks the focused button on the
 * latter two; other keys are left to the caller.
 */
#include "MemoKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace MemoKeys {

bool HandleEscapeAndEnter(QKeyEvent* event, const QWidget* window, const QWidget* skip)
{
    const int key = event->key();
    if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    event->accept();
    if (key == Qt::Key_Escape)
        return true;
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    // The focus may lie in another window, so only a descendant of this one is clicked.
    if (button && button != skip && button->isVisible() && window->isAncestorOf(button))
        button->click();
    return true;
}

}  // namespace MemoKeys
