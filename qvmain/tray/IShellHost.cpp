/*
 * Supplies the fallback behaviour of the main-window interface, so that a window has to implement
 * just MainWindow() and Services(). The defaults that do something build on those two and on other
 * virtual calls: HideToTray, for instance, follows an overridden CanHideToTray. MainWindow() may
 * be null, which the frame operations test before they touch the window.
 */
#include "IShellHost.h"

#include <CQVMainServices.h>

#include <QApplication>
#include <QDialog>
#include <QSystemTrayIcon>
#include <QWidget>

IShellHost::~IShellHost() = default;

QWidget* IShellHost::TabStrip() { return nullptr; }

QWidget* IShellHost::ActivePage() { return nullptr; }

QWidget* IShellHost::SettingsButton() { return nullptr; }

void IShellHost::MaxRestore()
{
    QWidget* w = MainWindow();
    if (!w)
        return;
    if (w->isMaximized())
        w->showNormal();
    else
        w->showMaximized();
}

void IShellHost::HideBalloon() {}

void IShellHost::ShowBalloon(const QPoint&, const QString&) {}

void IShellHost::ClosePriceSearchPopup() {}

void IShellHost::PutAwayForLock() {}

bool IShellHost::LockRefuses() { return Services().m_bLocked; }

bool IShellHost::CanHideToTray() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void IShellHost::HideToTray()
{
    QWidget* w = MainWindow();
    if (!w)
        return;
    if (CanHideToTray())
        w->hide();
    else
        w->showMinimized();
}

bool IShellHost::WelcomeLoading() { return false; }

void IShellHost::ShowWelcome() {}

int IShellHost::RunSystemDialog(int) { return 0; }

void IShellHost::RunUpdate() {}

bool IShellHost::ClothingInUse() { return false; }

void IShellHost::StopBackgroundWork() {}

void IShellHost::ShowExitSurvey() {}

QString IShellHost::MsgCount() { return {}; }

void IShellHost::CloseWebApps() {}

void IShellHost::ReleaseWindows() {}

bool IShellHost::TakeExitCopy() { return Services().BackupOnExit(); }

bool IShellHost::ArmTrayRelease() { return false; }

// The exit code reaches only the application's loop; a modal dialog's exec() returns Rejected
// instead. A null window or a dialog that is not modal takes the second way.
void IShellHost::EndMainLoop(int exitCode)
{
    if (auto* dialog = qobject_cast<QDialog*>(MainWindow()); dialog && dialog->isModal())
        dialog->done(QDialog::Rejected);
    else
        QCoreApplication::exit(exitCode);
}
