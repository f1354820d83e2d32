// The window's side of the tray shell: what the system menu, the tray, the
// lock and the exit path ask of it, and the hooks that lead to the shell.
#include "CQVMainDlg.h"

#include "MainWndNames.h"

#include <CAboutDlg.h>
#include <CActiveNoteDlg.h>
#include <CAskQuestionDlg.h>
#include <CAlipayCashierDlg.h>
#include <CBackgroundJobs.h>
#include <CBalloonTip.h>
#include <CDataBackupDlg.h>
#include <CExitSurveyDlg.h>
#include <CKuaipanBackupDlg.h>
#include <CMarluneSkinTab.h>
#include <CSendSMSDlg.h>
#include <CSkinBtn.h>
#include <CSysSettingDlg.h>
#include <CSysWelcomDlg.h>
#include <CTaskProgressDlg.h>
#include <CUpdateCheck.h>
#include <CWebAppDlg.h>
#include <CWebView.h>
#include <CWebAccountDlg.h>
#include <TrayNames.h>

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

void CQVMainDlg::AttachShellHooks()
{
    if (!m_hooks.systemMenu)
        m_hooks.systemMenu = [this] { m_shell.OnSysMenu(); };
    if (!m_hooks.question)
        m_hooks.question = [this] { m_shell.OnAskQuestion(); };
    if (!m_hooks.exitPath)
        m_hooks.exitPath = [this] { m_shell.OnClose(); };
    if (!m_hooks.lockedTip)
        m_hooks.lockedTip = [this] { m_shell.ShowLockedTip(); };
    // The header's avatar: the settings on the shop page, no use recorded.
    if (!m_hooks.settingsDialog)
        m_hooks.settingsDialog = [this] { return CSysSettingDlg::RunSystemCommand(this, this, false); };
    // The cloud disk is part of the program: nothing to download first.
    if (!m_hooks.cloudComponentLoads)
        m_hooks.cloudComponentLoads = [] { return true; };
    if (!m_hooks.cloudBackupDialog)
        m_hooks.cloudBackupDialog = [this] {
            CKuaipanBackupDlg::Run(this, this, [this] {
                QMetaObject::invokeMethod(
                    this, [this] { m_shell.OnSysMenuCommand(TrayNames::kCmdSwitchUser); }, Qt::QueuedConnection);
            });
        };
    // The memo window, modal; it clears m_bNoteWndOpen when it closes.
    if (!m_hooks.memoWindow)
        m_hooks.memoWindow = [this](int mode, const QVariant& value) { CActiveNoteDlg::Run(this, this, mode, value); };
    if (!m_hooks.makeWebApp)
        m_hooks.makeWebApp = [this](const QString& name) -> QWidget* {
            auto* window = new CWebAppDlg(this, name);
            if (CWebView::EngineMayStart())
                return window;
            // No engine: the page opens in the desktop's browser instead.
            CWebView::OpenOutside(window->Url());
            delete window;
            return nullptr;
        };
    if (!m_hooks.presentWebApp)
        m_hooks.presentWebApp = [](QWidget* window) {
            if (auto* app = qobject_cast<CWebAppDlg*>(window))
                app->SetAppTitle();
        };
    // The web windows' list keeps its own copy of the two.
    PassWebAppHooks();
    if (!m_hooks.cashier)
        m_hooks.cashier = [this](double amount) { return CAlipayCashierDlg::Run(this, amount); };
    if (!m_hooks.hideToTray)
        m_hooks.hideToTray = [this] { return m_shell.Tray().CanHideToTray(); };
    // The SMS window tells its close; a send in progress keeps it.
    if (!m_hooks.makeSmsWindow)
        m_hooks.makeSmsWindow = [this]() -> QWidget* {
            auto* sms = new CSendSMSDlg(nullptr, this);
            sms->SetOnClose([this](QWidget* window) { OnSmsWindowClose(window); });
            return sms;
        };
    if (!m_hooks.smsSending)
        m_hooks.smsSending = [](QWidget* window) {
            const auto* sms = qobject_cast<CSendSMSDlg*>(window);
            return sms && sms->IsBusy();
        };
    // The end of the session runs the exit path without asking; the
    // session may end in any case.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app && !m_sessionEndConnected) {
        m_sessionEndConnected = true;
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            if (!m_ending)
                m_shell.OnQueryEndSession();
        });
    }
}

QWidget* CQVMainDlg::TabStrip() { return m_tabPages; }

QWidget* CQVMainDlg::ActivePage() { return m_tabPages ? m_tabPages->GetActivePage() : nullptr; }

QWidget* CQVMainDlg::SettingsButton() { return m_btnSettings; }

void CQVMainDlg::HideBalloon()
{
    if (m_tooltip)
        m_tooltip->HideTooltip();
}

void CQVMainDlg::ShowBalloon(const QPoint& screenPoint, const QString& text)
{
    if (m_tooltip)
        m_tooltip->ShowHelpTooltip(screenPoint, text);
}

int CQVMainDlg::RunSystemDialog(int command)
{
    switch (command) {
    case TrayNames::kCmdRegister:
    case TrayNames::kCmdLoginAgain:
        return CWebAccountDlg::RunSystemCommand(command, this, this);
    case TrayNames::kCmdShopInfo:
    case TrayNames::kCmdSystemSettings:
        return RunSettings([this, command] {
            return CSysSettingDlg::RunSystemCommand(this, this, command == TrayNames::kCmdSystemSettings);
        });
    case TrayNames::kCmdAbout:
        return CAboutDlg::RunSystemCommand(this);
    case CAskQuestionDlg::kCommand:
        return CAskQuestionDlg::RunModal(this, this);
    case TrayNames::kCmdBackup:
        // After a restore the program starts again on the restored data, as
        // the switch-user command does; posted, so the menu command that
        // opened the dialog has ended first.
        return CDataBackupDlg::RunSystemCommand(this, this, [this] {
            QMetaObject::invokeMethod(
                this, [this] { m_shell.OnSysMenuCommand(TrayNames::kCmdSwitchUser); }, Qt::QueuedConnection);
        });
    default:
        return IShellHost::RunSystemDialog(command);
    }
}

void CQVMainDlg::RunUpdate()
{
    CUpdateCheck::StartUpdater(m_strAppFolder, m_background ? m_background->UpgradeParam() : QString());
}

void CQVMainDlg::StopBackgroundWork()
{
    if (m_background)
        m_background->Shutdown();
}

void CQVMainDlg::CloseWebApps() { m_webApps.Close(QString()); }

void CQVMainDlg::ShowExitSurvey()
{
    CExitSurveyDlg survey(this);
    survey.exec();
}

bool CQVMainDlg::TakeExitCopy()
{
    emit exitCopyBegins();
    // The window is hidden by now: without this one a big shop's copy
    // would pass with nothing on screen, and a desktop shutting down might
    // end it unseen (a broken-off copy leaves the older ones good: each is
    // written beside its name and renamed when whole).
    TaskOptions options;
    options.cancellable = false;
    bool copied = false;
    RunTask(nullptr, MainWndNames::kProductName,
            [this, &copied](TaskProgress& progress) {
                copied = BackupOnExit(&progress);
                return true;
            },
            options);
    return copied;
}

void CQVMainDlg::ReleaseWindows()
{
    // The pages and panels go while the connections are still open.
    delete m_pSmsDlg.data();
    delete m_welcome.data();
    if (m_tabPages)
        m_tabPages->RemoveAllTabs();
    m_pSidePanel = nullptr;
    m_pHomePanel = nullptr;
}

void CQVMainDlg::ShowWelcome()
{
    if (!m_welcome) {
        // A window of its own, not kept above the main window.
        m_welcome = new CSysWelcomDlg(this, nullptr);
        m_welcome->hide();
        activateWindow();
        if (!m_welcomeTimer) {
            m_welcomeTimer = new QTimer(this);
            m_welcomeTimer->setInterval(120 * 1000);
            connect(m_welcomeTimer, &QTimer::timeout, this, &CQVMainDlg::ReleaseIdleWelcome);
        }
        m_welcomeTimer->start();
    }
    m_welcome->StartLoadData();
}

bool CQVMainDlg::WelcomeLoading() { return m_welcome && m_welcome->IsBusy(); }

void CQVMainDlg::ReleaseIdleWelcome()
{
    // Hidden by the lock is not idle: it comes back after the unlock.
    if (!m_welcome || m_welcome->isVisible() || m_welcome->IsBusy() || m_lockGate.IsLocked())
        return;
    delete m_welcome.data();
    if (m_welcomeTimer)
        m_welcomeTimer->stop();
}

bool CQVMainDlg::ArmTrayRelease()
{
    if (!m_background)
        return false;
    m_background->ArmTrayRelease();
    return true;
}
