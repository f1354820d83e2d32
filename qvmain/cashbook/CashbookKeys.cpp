/*
 * Decides which key events a page consumes and passes the rest on. The owner supplies two
 * callbacks, which must stay callable as long as this object is used.
 */
#include "CashbookKeys.h"

#include <QKeyEvent>
#include <QWidget>

#include <utility>

CashbookKeys::CashbookKeys(std::function<bool(QWidget*)> enter, std::function<void()> hidePopups)
    : m_enter(std::move(enter)), m_hidePopups(std::move(hidePopups))
{
}

bool CashbookKeys::TakePageKey(QKeyEvent* key, QWidget* focus) const
{
    if (key->key() != Qt::Key_Escape && !IsEnter(key))
        return false;
    // The rule's answer is ignored here: the key is accepted even when the rule did nothing with
    // it.
    if (IsEnter(key))
        (void)m_enter(focus);
    key->accept();
    return true;
}

bool CashbookKeys::TakeControlKey(QObject* watched, const QEvent* event) const
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        m_hidePopups();
        return true;
    }
    // An Enter the rule declines stays with the control. The cast needs the filter to be installed
    // on widgets only.
    return IsEnter(key) && m_enter(static_cast<QWidget*>(watched));
}

bool CashbookKeys::IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

int CashbookKeys::ArrowStep(int vk)
{
    if (vk == Qt::Key_Down || vk == 0x28)
        return 1;
    if (vk == Qt::Key_Up || vk == 0x26)
        return -1;
    return 0;
}
