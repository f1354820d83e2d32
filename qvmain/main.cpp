// QVMain, the main program: an update stopped half-way completed first,
// then one copy per program folder, its look, the
// desktop keyring for the web-service password, the business library's
// messages in the skinned message box, and the main window, whose run is
// the program's.
#include "CQVMainApp.h"
#include "CQVMainDlg.h"
#include "MsgBoxNotifier.h"

#include <BllNotifier.h>
#include <CUtil.h>
#include <CWebView.h>
#include <ChineseLocale.h>
#include <FileDialogDates.h>
#include <ISecretStore.h>
#include <InstallRecovery.h>
#include <ProgramFolder.h>
#include <SkinMsgBox.h>
#include <UpgradeMsgBox.h>
#include <WebAddressNotice.h>
#ifdef QV_HAVE_KEYCHAIN
#include <KeychainSecretStore.h>
#endif

#include <QApplication>

int main(int argc, char* argv[])
{
    // An update a power cut or a kill stopped half-way is finished or
    // undone before any of the program's files is read; one that cannot be
    // put right stops the start with a word why.
    if (InstallRecovery::Run(ProgramFolder::path()) == InstallRecovery::kStopStart) {
        QApplication stopped(argc, argv);
        UpgradeMsgBox(QString(), InstallRecovery::kStopText, MsgBox::IconWarning, MsgBox::ButtonsOk);
        return 1;
    }
    // The web pages' engine is set up before the application object.
    CWebView::PrepareEngine();
    ChineseLocale chinese;
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("钧衡簿"));
    QApplication::setOrganizationName(QStringLiteral("JunHengBu"));
    // The menu entry's name, so that a Wayland desktop matches the window to it.
    QApplication::setDesktopFileName(QStringLiteral("junhengbu"));
    chinese.Install(qt);
    // The web pages' engine read the system's locale while it loaded.
    FileDialogDates::Install(qt);
    // A page that no browser can open names its address instead.
    CUtil::SetNoBrowserNotice(&WebAddressNotice::Show);
    // The login closes before the main window shows, and the window may
    // hide itself to the tray: the program ends when the main window's run
    // does, not when no window is visible.
    QApplication::setQuitOnLastWindowClosed(false);

    CQVMainApp app;
    if (!app.InitInstance(SingleInstance::State::Starting)) {
        // Another copy runs and was brought forward, or is busy and says so.
        if (!app.RefusalText().isEmpty())
            SkinMsgBox(QStringLiteral("钧衡簿"), app.RefusalText(), MsgBox::IconInfo, MsgBox::ButtonsOk);
        return 0;
    }

#ifdef QV_HAVE_KEYCHAIN
    KeychainSecretStore keychain;
    SecretStore::Install(&keychain);
#endif
    MsgBoxNotifier notifier;
    BllNotifier::Install(&notifier);

    int result = 0;
    {
        CQVMainDlg dlg;
        dlg.AttachShellHooks();
        app.SetMainWindow(&dlg);
        QObject::connect(&app, &CQVMainApp::quitRequested, &dlg, &CQVMainDlg::QuitFromOutside);
        QObject::connect(&dlg, &CQVMainDlg::startFinished, &app,
                         [&app] { app.SetState(SingleInstance::State::Running); });
        QObject::connect(&dlg, &CQVMainDlg::exitCopyBegins, &app,
                         [&app] { app.SetState(SingleInstance::State::BackingUp); });
        result = dlg.exec();
        app.SetMainWindow(nullptr);
    }
    (void)result;
    BllNotifier::Install(nullptr);
#ifdef QV_HAVE_KEYCHAIN
    SecretStore::Install(nullptr);
#endif
    return app.ExitInstance();
}
