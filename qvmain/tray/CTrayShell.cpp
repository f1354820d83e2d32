// The façade's wiring, the hot keys, the title-bar buttons and the frame
// rules; the system menu is in CTrayShellMenu.cpp.
#include "CTrayShell.h"

#include "IShellHost.h"
#include "ShellWindows.h"
#include "TrayNames.h"

#include <CQVMainServices.h>
#include <CSysBLL.h>

#include <QWidget>

// The lock, the tray icon and the shutdown sequence are built with m_flags and so share one state;
// members are initialised in declaration order, so m_flags has to stay declared before them.
// host.MainWindow() is called here already, and the host must be able to answer it while this
// object is being built.
CTrayShell::CTrayShell(IShellHost& host, QObject* parent)
    : QObject(parent), m_host(host), m_lock(host, m_flags), m_tray(host.MainWindow(), m_flags),
      m_shutdown(host, m_flags)
{
    m_shutdown.removeTrayIcon = [this] { m_tray.Remove(); };
    m_shutdown.unregisterHotKeys = [this] { m_hotKeys.Unregister(); };
    m_tray.SetReleaseArm([this] { return m_host.ArmTrayRelease(); });
    connect(&m_tray, &CQVTrayIcon::commandChosen, this, &CTrayShell::OnSysMenuCommand);
    connect(&m_hotKeys, &CGlobalHotKeys::hotKey, this, &CTrayShell::OnHotKey);
}

CTrayShell::~CTrayShell() = default;

QWidget* CTrayShell::Main() const { return m_host.MainWindow(); }

// The operator's name is read from the services at this point, so a call before the login would
// create the lock for the wrong name.
void CTrayShell::Start()
{
    m_lock.Create(m_host.Services().m_strUserName);
    m_hotKeys.Register();
    m_flags.hotkeysActive = true;
    m_tray.Add();
}

void CTrayShell::BringBackForUnlock()
{
    QWidget* main = Main();
    main->show();
    main->raise();
    main->activateWindow();
    if (!m_flags.maximized) {
        m_flags.inTray = false;
        main->showNormal();
    } else {
        m_host.MaxRestore();
    }
    // Asked for last, since the input can take the keyboard focus only in a window that is shown.
    m_lock.ShowUnlockInput();
}

void CTrayShell::OnHotKey(int id)
{
    QWidget* main = Main();
    if (!main)
        return;
    // A command or the question dialog runs: every key only brings the
    // program back.
    if (!m_flags.hotkeysActive) {
        BringBackForUnlock();
        return;
    }
    // With another window active, the key is used up by showing the main window. Alt+Delete
    // pressed then does not lock; it has to be pressed again once the window is active.
    if (!main->isActiveWindow() && !m_flags.inTray) {
        main->show();
        return;
    }
    // While locked only the lock's own keys act: focus stays at the lock.
    const bool lockKey = id == TrayNames::kHotKeyAltDelete || id == TrayNames::kHotKeyAltDecimal;
    if (m_lock.IsLocked() && !lockKey)
        return;
    switch (id) {
    case TrayNames::kHotKeyCtrlUp:
        if (QWidget* button = m_host.SettingsButton())
            button->setFocus();
        break;
    case TrayNames::kHotKeyCtrlRight:
        if (QWidget* page = m_host.ActivePage())
            page->setFocus();
        break;
    case TrayNames::kHotKeyAltDelete:
    case TrayNames::kHotKeyAltDecimal:
        // The lock window is a child of the main window and cannot cover a separate dialog, so
        // while one is open the key neither locks nor asks for the password.
        if (ShellWindows::TitleExists(TrayNames::kMessageBoxTitle) ||
            ShellWindows::TitleExists(TrayNames::kExpressQueryTitle) || ShellWindows::DialogOpen(main))
            break;
        if (!m_lock.IsLocked())
            LockNow(QString());
        else
            BringBackForUnlock();
        break;
    default:
        break;
    }
}

void CTrayShell::OnLockToTray()
{
    if (m_lock.IsLocked()) {
        m_host.HideToTray();
        return;
    }
    // The old balloon goes first, because the lock may put up a new one that a later hide would
    // remove.
    m_host.HideBalloon();
    LockCommand(TrayNames::kLockedToTray);
}

QPoint CTrayShell::TrayBalloonPoint() const
{
    const QRect icon = m_tray.GetTrayIconRect();
    const QPoint click = m_flags.trayClick;
    // A click counts only when both coordinates are non-zero, so (0, 500) is taken as no click. An
    // icon at (1800, 1050) then gives (1805, 1060).
    return click.x() != 0 && click.y() != 0 ? click : icon.topLeft() + QPoint(5, 10);
}

void CTrayShell::LockNow(const QString& lead)
{
    // The lock is set before the database is asked, so a failing query still leaves the screen
    // locked and merely drops the password remark.
    m_lock.Lock();
    CQVMainServices& main = m_host.Services();
    bool open = false;  // not known: nothing is said
    try {
        open = CSysBLL().IsPwdEmpty(main.m_db, main.m_strUserName);
    } catch (const CppSQLite3Exception&) {
    }
    QStringList lines;
    if (!lead.isEmpty())
        lines << lead;
    if (open)
        lines << TrayNames::kLockedWithoutPassword;
    if (!lines.isEmpty())
        m_host.ShowBalloon(TrayBalloonPoint(), lines.join(QLatin1Char('\n')));
}

void CTrayShell::OnTitleButton1811()
{
    // OnSysMenuCommand shows and raises the window before it asks LockRefuses, so the test here
    // keeps a locked window from being brought forward.
    if (!m_host.LockRefuses())
        OnSysMenuCommand(TrayNames::kCmdShowOnly);
}

void CTrayShell::OnAskQuestion()
{
    m_host.Services().AddOperateInfo(QStringLiteral("306"));
    if (m_host.LockRefuses())
        return;
    m_host.HideBalloon();
    // While the dialog runs, OnHotKey takes its early branch, so Alt+Delete cannot start a lock
    // beneath it.
    m_flags.hotkeysActive = false;
    m_host.RunSystemDialog(1786);
    m_flags.hotkeysActive = true;
    // The page lays itself out again.
    if (QWidget* page = m_host.ActivePage())
        page->updateGeometry();
    m_host.Services().LayoutControls();
}

// For a client 800 wide this is x 3 to 796, which leaves 3 pixels free at each side.
QRect CTrayShell::CaptionStrip(const QSize& client) { return QRect(3, 0, client.width() - 6, 29); }

QSize CTrayShell::MaximizedSize(const QSize& screen) { return QSize(screen.width(), screen.height() - 32); }
