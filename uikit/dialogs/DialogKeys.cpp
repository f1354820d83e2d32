#include "DialogKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace DialogKeys {

bool HandleEscapeAndEnter(QKeyEvent* event, const QWidget* window, const QWidget* skip)
{
    const int key = event->key();
    if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    event->accept();
    if (key == Qt::Key_Escape)
        return true;
    // The window's own focus child: the same as the application's while the
    // window is active, and still the right one for a key sent to it when not.
    auto* button = qobject_cast<QAbstractButton*>(window->focusWidget());
    if (button && button != skip && button->isVisible())
        button->click();
    return true;
}

}  // namespace DialogKeys
