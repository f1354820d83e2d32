#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

// While the screen is locked nothing of the program opens or shows but the
// lock itself. Every way into the main window (the header, the tiles, the
// pages' requests, the windows it keeps beside itself, a reminder's
// buttons) asks Refuses() first, which shows the lock's notice instead; the
// page-opening path asks IsLocked() as its last barrier. What the program
// brings up by itself meanwhile (notices, memo reminders, a cloud backup or
// an address asked for before the lock) waits in Defers() and shows after
// the unlock, as do the windows that were on screen when the lock began.
//
//   if (m_lockGate.Refuses()) return;                        // a way in
//   m_lockGate.WhenUnlocked(key, [=] { ShowIt(); });         // the program's own
class LockGate {
public:
    // locked: the main window's locked flag; lockedTip: the lock's notice.
    LockGate(const bool& locked, std::function<void()> lockedTip);

    [[nodiscard]] bool IsLocked() const { return m_locked; }
    // Locked: shows the lock's notice and answers true.
    [[nodiscard]] bool Refuses() const;
    // Locked: keeps show for the unlock, in the place of one waiting under
    // the same key (only the newest notice of a kind is worth showing), and
    // answers true. Unlocked: false, the caller shows it now.
    bool Defers(const QString& key, std::function<void()> show);
    // Runs now, or after the unlock as Defers() keeps it.
    void WhenUnlocked(const QString& key, const std::function<void()>& run);
    // The lock began: of the main window's own windows (those it parents,
    // and the parentless ones it keeps, given in besides) pop-up menus and
    // lists close, balloons hide, and the others on screen are put away. A
    // modal dialog stays (hiding it would end it as if cancelled), and so
    // does every other window of the application (the tray icon's own).
    void PutAway(const QWidget* mainWindow, const std::vector<QWidget*>& besides);
    // The unlock: the windows put away come back, then what waited, in the
    // order it came.
    void Release();

private:
    const bool& m_locked;
    std::function<void()> m_lockedTip;
    std::vector<QPointer<QWidget>> m_putAway;
    std::vector<std::pair<QString, std::function<void()>>> m_waiting;
};
