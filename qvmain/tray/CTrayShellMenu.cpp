// The system menu of the "设置" button and its commands, shared with the
// tray menu; the restart.
#include "CTrayShell.h"
#include <SysSettings.h>

#include "BusyWait.h"
#include "IShellHost.h"
#include "SysMenuItems.h"
#include "TrayNames.h"

#include <CBusyGuard.h>
#include <CChangePswDlg.h>
#include <CQVMainServices.h>
#include <CRenameUserDlg.h>
#include <CSkinMenu.h>
#include <CSysBLL.h>
#include <FileVersion.h>
#include <SkinMsgBox.h>

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QWidget>

// Builds the menu afresh at each call from the current state, so entries follow changes made since
// the last time. The chosen id goes through OnSysMenuCommand, as the tray menu's does, and so
// meets the same lock test.
void CTrayShell::OnSysMenu(QWidget* button)
{
    m_host.ClosePriceSearchPopup();
    if (m_host.LockRefuses())
        return;
    CQVMainServices& main = m_host.Services();
    CSysBLL bll;
    // Read from the database again rather than taken from the services, and stored there so that
    // the menu and the program agree.
    main.m_bWebRegistered = bll.isRegister(main.m_db) != 0;
    SysMenuItems::State state;
    state.webRegistered = main.m_bWebRegistered;
    state.accountMode = main.m_nAccountMode;
    // In mode 0 the host is not asked at all; the answer matters only for leaving mode 1.
    state.clothingInUse = main.m_nAccountMode != 0 && m_host.ClothingInUse();
    state.industryFeature = main.m_bIndustryFeature != 0;
    state.canRunOldVersion = CanRunOldVersion();
    state.trayAvailable = m_host.CanHideToTray();
    CSkinMenu menu;
    SysMenuItems::Fill(menu, SysMenuItems::Items(state));
    if (!button)
        button = m_host.SettingsButton();
    // Two pixels below the button: with a height of 30 the menu opens 32 pixels under its top
    // edge. Without a button it opens at the mouse.
    const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height() + 2)) : QCursor::pos();
    // An id of 0 means the menu was closed without a choice.
    if (const int id = menu.TrackPopupMenu(at))
        OnSysMenuCommand(id);
}

void CTrayShell::OnSysMenuCommand(int id)
{
    QWidget* main = Main();
    if (!main)
        return;
    m_flags.hotkeysActive = false;
    // Re-arms the hot keys on every way out, the early returns below included. Without it they
    // would go on merely bringing the window back after the command.
    const auto restore = qScopeGuard([this] { m_flags.hotkeysActive = true; });
    if (main->isHidden())
        main->show();
    main->raise();
    main->activateWindow();
    // The tray's show brings a window hidden in the tray back, still locked.
    if (m_lock.IsLocked() && id == TrayNames::kCmdShow && m_flags.inTray) {
        main->showNormal();
        m_tray.ShowTrayHiddenPopup();
        m_flags.inTray = false;
        return;
    }
    // The window has already been brought forward here; a locked program goes no further than
    // that.
    if (m_host.LockRefuses())
        return;
    RunCommand(id);
}

void CTrayShell::RunCommand(int id)
{
    using namespace TrayNames;
    CQVMainServices& main = m_host.Services();
    switch (id) {
    case kCmdShopInfo:
    case kCmdSystemSettings:
        WaitWhileBusy(main);
        main.AddOperateInfo(kUseSettings);
        m_host.RunSystemDialog(id);
        break;
    case kCmdRegister:
    case kCmdLoginAgain:
        main.AddOperateInfo(kUseWebAccount);
        m_host.RunSystemDialog(id);
        // Read again whatever the dialog returned, because the registration may have changed while
        // it was open.
        main.m_bWebRegistered = CSysBLL().isRegister(main.m_db) != 0;
        break;
    case kCmdBackup:
        main.AddOperateInfo(kUseBackup);
        m_host.RunSystemDialog(id);
        break;
    case kCmdUpdate:
        main.AddOperateInfo(kUseUpdate);
        m_host.RunUpdate();
        break;
    case kCmdAbout:
        main.AddOperateInfo(kUseAbout);
        m_host.RunSystemDialog(id);
        break;
    case kCmdLock:
        LockCommand();
        break;
    case kCmdWelcome: {
        {
            // The inner block ends the guard before ShowWelcome runs, so the busy hold covers the
            // usage record and not the loading of the window.
            const CBusyGuard hold(main);
            main.AddOperateInfo(kUseWelcome);
        }
        // Qt keeps override cursors on a stack, so this call needs its matching restore below or
        // the wait cursor stays.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_host.ShowWelcome();
        QApplication::restoreOverrideCursor();
        break;
    }
    case kCmdExit:
        // Set before OnClose(), because the shutdown object was given these same flags.
        m_flags.exitNow = true;
        m_host.ClosePriceSearchPopup();
        m_shutdown.OnClose();
        break;
    case kCmdShow:
        // Restored only when it comes from the tray; otherwise showNormal would shrink a maximised
        // window.
        if (m_flags.inTray)
            Main()->showNormal();
        m_tray.ShowTrayHiddenPopup();
        m_flags.inTray = false;
        break;
    case kCmdSwitchUser:
        // Tested before the usage record, so a refused switch is not recorded.
        if (m_host.WelcomeLoading()) {
            SkinMsgBox(kProgramCaption, kWelcomeBusySwitchUser, MsgBox::IconWarning, MsgBox::ButtonsOk);
            break;
        }
        main.AddOperateInfo(kUseSwitchUser);
        RestartProgram();
        break;
    case kCmdRenameUser:
        RenameOperator();
        break;
    case kCmdChangePassword: {
        main.AddOperateInfo(kUseChangePassword);
        CChangePswDlg dialog(&main, Main());
        dialog.exec();
        break;
    }
    case kCmdOldVersion:
        SwitchToOldVersion();
        break;
    case kCmdSwitchMode:
        SwitchBookkeepingMode();
        break;
    default:
        // 1026 and the rest: the window has been shown and brought forward.
        break;
    }
}

// The menu command and the title button come through here and are recorded as a use; the
// Alt+Delete hot key calls LockNow directly and is not.
void CTrayShell::LockCommand(const QString& lead)
{
    m_host.Services().AddOperateInfo(TrayNames::kUseLock);
    LockNow(lead);
}

// The lock accepts the password of the operator it was given by name, so it must learn the new
// name or it would go on checking the old one. The name is read from the services after the
// dialog, so renaming some other operator passes on the unchanged name. Cancelling leaves the lock
// as it was.
void CTrayShell::RenameOperator()
{
    CQVMainServices& main = m_host.Services();
    main.AddOperateInfo(TrayNames::kUseRename);
    CRenameUserDlg dialog(&main, Main());
    dialog.m_strName = main.m_strUserName;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog renames the window's operator when it was the one renamed.
    m_lock.SetUserName(main.m_strUserName);
    Main()->update();
}

bool CTrayShell::CanRunOldVersion() const
{
    const QString path = m_host.Services().m_strAppFolder + TrayNames::kOldProgram;
    // Only the first character is compared: "1.8" passes and "2.0" does not, but "10.2" would pass
    // too. A missing program is ruled out before its version is read.
    return QFileInfo(path).isFile() && FileVersion::ofFile(path).startsWith(QLatin1Char('1'));
}

void CTrayShell::SwitchToOldVersion()
{
    using namespace TrayNames;
    if (m_host.WelcomeLoading()) {
        SkinMsgBox(kProgramCaption, kWelcomeBusyOldVersion, MsgBox::IconWarning, MsgBox::ButtonsOk);
        return;
    }
    if (SkinMsgBox(kOldVersionCaption, kOldVersionQuestion, MsgBox::IconInfo, MsgBox::ButtonsOkCancel) !=
        MsgBox::ResultOk)
        return;
    CQVMainServices& main = m_host.Services();
    main.AddOperateInfo(kUseOldVersion);
    // The old program's version is stored before the script starts, while this program still has
    // its database at hand. The script then runs detached, so it outlives this process, and its
    // path is passed as a separate argument, so spaces in the folder need no quoting.
    CSysBLL().SaveNewAppVersion(main.m_db, FileVersion::ofFile(main.m_strAppFolder + kOldProgram));
    m_flags.restarting = true;
    // The switch script replaces this program; it keeps running meanwhile.
    QProcess::startDetached(QStringLiteral("/bin/sh"), {main.m_strAppFolder + kSwitchScript}, main.m_strAppFolder);
}

void CTrayShell::SwitchBookkeepingMode()
{
    using namespace TrayNames;
    if (m_host.WelcomeLoading()) {
        SkinMsgBox(kProgramCaption, kWelcomeBusySwitchMode, MsgBox::IconWarning, MsgBox::ButtonsOk);
        return;
    }
    CQVMainServices& main = m_host.Services();
    // Only the way from mode 1 to mode 0 is barred by clothing data or the industry feature; the
    // way from 0 to 1 is open.
    if (main.m_nAccountMode == 1 && (m_host.ClothingInUse() || main.m_bIndustryFeature != 0)) {
        SkinMsgBox(kProgramCaption, kIndustryNoFlowMode, MsgBox::IconWarning, MsgBox::ButtonsOk);
        return;
    }
    // Writes the opposite mode: 0 stores 1, and 1 stores 0. m_nAccountMode itself is left
    // unchanged here, so the new mode is for the restarted program to read.
    SysSettings::WriteFlag(main.m_db, SysSettings::kAccountMode, main.m_nAccountMode == 0);
    main.AddOperateInfo(kUseSwitchMode);
    RestartProgram();
}

void CTrayShell::RestartProgram() { m_shutdown.RequestRestart(false); }

void CTrayShell::OnRestartRequest() { m_shutdown.RequestRestart(true); }
