/*
 * Shows messages through Qt's single application-wide tooltip, so another tooltip replaces them;
 * Hide leaves the recorded text, point and count untouched.
 */
#include "UsersBalloon.h"

#include <QToolTip>
#include <QWidget>

UsersBalloon::UsersBalloon(QWidget* owner) : m_owner(owner) {}

void UsersBalloon::Show(const QString& text, const QPoint& global, int hideAfterMs)
{
    m_text = text;
    m_where = global;
    ++m_shown;
    QToolTip::showText(global, text, m_owner, {}, hideAfterMs > 0 ? hideAfterMs : -1);
}

void UsersBalloon::Hide()
{
    QToolTip::hideText();
}
