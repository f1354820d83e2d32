#include "CScreenLock.h"

#include "CSysLockDlg.h"
#include "IShellHost.h"
#include "ShellFlags.h"

#include <CQVMainServices.h>

CScreenLock::CScreenLock(IShellHost& host, ShellFlags& flags) : m_host(host), m_flags(flags) {}

CScreenLock::~CScreenLock() = default;

CSysLockDlg* CScreenLock::Window() const { return m_window; }

void CScreenLock::Create(const QString& userName)
{
    if (!m_window)
        m_window = new CSysLockDlg(&m_host.Services(), m_host.MainWindow());
    m_window->m_strUserName = userName;
    m_window->hide();
    LayoutLockWindow();
}

void CScreenLock::SetUserName(const QString& userName)
{
    if (m_window)
        m_window->m_strUserName = userName;
}

bool CScreenLock::IsLocked() const { return m_host.Services().m_bLocked; }

void CScreenLock::LayoutLockWindow()
{
    if (m_window)
        m_window->FitParent();
}

void CScreenLock::Lock()
{
    m_host.Services().m_bLocked = true;
    if (m_window) {
        m_window->Lock();
        LayoutLockWindow();
        m_window->show();
        m_window->raise();
    }
    m_flags.hiddenPage = m_host.ActivePage();
    if (m_flags.hiddenPage)
        m_flags.hiddenPage->hide();
    if (QWidget* tabs = m_host.TabStrip())
        tabs->hide();
    m_host.PutAwayForLock();
    m_host.HideToTray();
    // Locked and hidden counts as hidden in the tray: the hot key then
    // brings the window back with the password input.
    m_flags.inTray = true;
}

void CScreenLock::RestoreFromLock()
{
    m_host.Services().m_bLocked = false;
    if (m_window)
        m_window->hide();
    if (m_flags.hiddenPage) {
        m_flags.hiddenPage->show();
        m_flags.hiddenPage->repaint();
    }
    if (QWidget* tabs = m_host.TabStrip())
        tabs->show();
    m_flags.hotkeysActive = true;
}

void CScreenLock::ShowLockedTip()
{
    if (!m_window)
        return;
    Uncover();
    m_window->ShowLockedTip();
}

void CScreenLock::ShowUnlockInput()
{
    if (!m_window)
        return;
    Uncover();
    m_window->ShowUnlockInput();
}

void CScreenLock::Uncover()
{
    // Whatever came over the page area since the lock began must not hide
    // the way out.
    if (IsLocked() && !m_window->isHidden())
        m_window->raise();
}
