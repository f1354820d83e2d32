/*
 * Holds back windows and callbacks while the referenced flag says locked. PutAway() hides windows
 * into one list and Defers() queues callbacks in another; Release() empties both, windows first.
 * The flag is only read here, so the owner must clear it before Release(), or callbacks that ask
 * again are queued anew.
 */
#include "LockGate.h"

#include <QApplication>

#include <algorithm>

// Keeps a reference, so the caller's flag must outlive the gate.
LockGate::LockGate(const bool& locked, std::function<void()> lockedTip)
    : m_locked(locked), m_lockedTip(std::move(lockedTip))
{
}

bool LockGate::Refuses() const
{
    if (!m_locked)
        return false;
    if (m_lockedTip)
        m_lockedTip();
    return true;
}

bool LockGate::Defers(const QString& key, std::function<void()> show)
{
    if (!m_locked)
        return false;
    // The replacement goes to the end: A, B, then A again leaves B, A.
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                   [&key](const auto& waiting) { return waiting.first == key; }),
                    m_waiting.end());
    m_waiting.emplace_back(key, std::move(show));
    return true;
}

void LockGate::WhenUnlocked(const QString& key, const std::function<void()>& run)
{
    if (!Defers(key, run))
        run();
}

namespace {

bool OwnedBy(const QWidget* w, const QWidget* mainWindow)
{
    for (const QWidget* owner = w->parentWidget(); owner; owner = owner->parentWidget())
        if (owner == mainWindow)
            return true;
    return false;
}

}  // namespace

void LockGate::PutAway(const QWidget* mainWindow, const std::vector<QWidget*>& besides)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == mainWindow || !w->isVisible() || w->isModal())
            continue;
        if (!OwnedBy(w, mainWindow) && std::find(besides.begin(), besides.end(), w) == besides.end())
            continue;
        switch (w->windowType()) {
        case Qt::Popup:
            w->close();
            break;
        case Qt::ToolTip:
            w->hide();
            break;
        default:
            // Held by QPointer, so a window deleted during the lock reads as null and Release()
            // skips it.
            m_putAway.emplace_back(w);
            w->hide();
            break;
        }
    }
}

void LockGate::Release()
{
    // Taken first: what shows here may ask the gate again.
    const std::vector<QPointer<QWidget>> windows = std::exchange(m_putAway, {});
    for (const QPointer<QWidget>& w : windows)
        if (w)
            w->show();
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto& [key, show] : waiting)
        show();
}
