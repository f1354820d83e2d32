#include "ShowNoticeWindow.h"

#include "CNoticePopup.h"

CNoticePopup* ShowNoticeWindow(const QString& title, const QStringList* lines, QWidget* previous, int autoClose,
                               int delayMs)
{
    if (!lines || lines->isEmpty())
        return nullptr;
    // Gone before the new one shows: one notice per caller.
    delete previous;
    auto* popup = new CNoticePopup(title, *lines, autoClose != 0, delayMs);
    popup->PlaceOnScreen();
    popup->show();
    return popup;
}
