#pragma once
#include "CGlobalHotKeys.h"
#include "CQVTrayIcon.h"
#include "CScreenLock.h"
#include "CShutdownSequence.h"
#include "ShellFlags.h"

#include <QObject>
#include <QRect>
#include <QSize>

class IShellHost;
class QWidget;

// The main window's system menu, tray icon and menu, hot keys, screen lock,
// shut-down and restart, in one object the window owns and calls:
//
//   CTrayShell m_shell{*this};              // this: the IShellHost
//   m_shell.Start();                        // after the login
//   "设置" clicked        -> m_shell.OnSysMenu(button)
//   closeEvent            -> event->ignore(); m_shell.OnClose()
//   Unlock()              -> m_shell.RestoreFromLock()
//   WM_USER+1202          -> m_shell.OnRestartRequest()
//   own minimise button   -> m_shell.Flags().inTray = true
//   m_bLocked             -> Services().m_bLocked (written here)
//
// Commands 1022 to 1039 of the system menu and of the tray menu run through
// OnSysMenuCommand; the hot keys through OnHotKey.
class CTrayShell : public QObject {
    Q_OBJECT
public:
    explicit CTrayShell(IShellHost& host, QObject* parent = nullptr);
    ~CTrayShell() override;

    // After the login: the lock window for the operator, the hot keys, the
    // tray icon.
    void Start();

    [[nodiscard]] ShellFlags& Flags() { return m_flags; }
    [[nodiscard]] CScreenLock& Lock() { return m_lock; }
    [[nodiscard]] CQVTrayIcon& Tray() { return m_tray; }
    [[nodiscard]] CGlobalHotKeys& HotKeys() { return m_hotKeys; }
    [[nodiscard]] CShutdownSequence& Shutdown() { return m_shutdown; }

    // ---- System menu ----
    // The menu of the "设置" button, below it (null: the host's settings
    // button); the chosen command runs.
    void OnSysMenu(QWidget* button = nullptr);
    void OnSysMenuCommand(int id);
    // WM_USER+1202: hide, then restart.
    void OnRestartRequest();
    // 1.0/QVMain exists in the program folder with a version "1…".
    [[nodiscard]] bool CanRunOldVersion() const;

    // ---- Hot keys, title buttons, question button ----
    void OnHotKey(int id);
    void OnLockToTray();       // 1812
    void OnTitleButton1811();  // 1811
    // 1786: the question dialog (RunSystemDialog(1786)) while the hot keys
    // rest; locked, only the locked tip.
    void OnAskQuestion();
    void ShowLockedTip() { m_lock.ShowLockedTip(); }
    // The lock window accepted the password.
    void RestoreFromLock() { m_lock.RestoreFromLock(); }

    // ---- Exit ----
    bool OnClose() { return m_shutdown.OnClose(); }
    bool OnQueryEndSession() { return m_shutdown.OnQueryEndSession(); }
    // Switch operator, switch bookkeeping mode: the program starts again.
    void RestartProgram();

    // ---- Frame rules of the main window ----
    // The caption strip whose double click maximises or restores.
    [[nodiscard]] static QRect CaptionStrip(const QSize& client);
    // The maximised size: the screen less 32 pixels for the taskbar.
    [[nodiscard]] static QSize MaximizedSize(const QSize& screen);

private:
    // Shows and restores the window (hot key while a command runs, and
    // Alt+Delete while locked), then asks for the password.
    void BringBackForUnlock();
    // Locks; an operator without a password hears once that the lock
    // holds nobody back (lead: what the balloon says first, if anything).
    void LockCommand(const QString& lead = {});
    void LockNow(const QString& lead);
    // Where the balloons of the lock show: the tray click or the icon.
    [[nodiscard]] QPoint TrayBalloonPoint() const;
    void RunCommand(int id);
    void RenameOperator();
    void SwitchToOldVersion();
    void SwitchBookkeepingMode();
    [[nodiscard]] QWidget* Main() const;

    IShellHost& m_host;
    ShellFlags m_flags;
    CScreenLock m_lock;
    CQVTrayIcon m_tray;
    CGlobalHotKeys m_hotKeys;
    CShutdownSequence m_shutdown;
};
