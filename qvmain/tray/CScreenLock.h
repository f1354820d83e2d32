#pragma once
#include <QPointer>
#include <QString>

class CSysLockDlg;
class IShellHost;
struct ShellFlags;

// Locking the program and returning from the lock: the lock window over the
// page area, the page and the tab strip hidden, the main window hidden in
// the tray; after the right password the page that was shown comes back.
// The locked flag is the main window's m_bLocked.
class CScreenLock {
public:
    CScreenLock(IShellHost& host, ShellFlags& flags);
    ~CScreenLock();
    CScreenLock(const CScreenLock&) = delete;
    CScreenLock& operator=(const CScreenLock&) = delete;

    // After the login: the hidden lock window, for that operator.
    void Create(const QString& userName);
    // A rename of the current operator.
    void SetUserName(const QString& userName);
    [[nodiscard]] CSysLockDlg* Window() const;
    [[nodiscard]] bool IsLocked() const;

    // Locked display shown over the page area; the shown page and the tab
    // strip hidden, what shows beside the window put away (the host's
    // PutAwayForLock); the main window hidden in the tray.
    void Lock();
    // After the password was accepted (the window's Unlock()).
    void RestoreFromLock();
    // Both bring the lock window up over anything that came to cover it.
    void ShowLockedTip();
    void ShowUnlockInput();
    // The lock window's place: (1, 56) to (W - 1, H - 24) of the client.
    void LayoutLockWindow();

private:
    // The lock window above every other child of the main window.
    void Uncover();

    IShellHost& m_host;
    ShellFlags& m_flags;
    QPointer<CSysLockDlg> m_window;
};
