// The main window's run in the real event loop: hiding it (the lock, a
// close that hides to the tray, the tray's own click) never ends the run;
// only the exit path does, after the exit backup.
#include "MainWndFixture.h"

#include <CMarluneSkinTab.h>
#include <CQVMainApp.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <CSysLockDlg.h>
#include <IniFile.h>
#include <SingleInstance.h>
#include <TrayNames.h>

#include <QDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

class MainWndRunLoop : public MainWndFixture {
protected:
    // Runs the steps one after another from inside the window's run, each
    // a little after the one before; answers how many ran before the run
    // ended.
    int RunSteps(const std::vector<std::function<void()>>& steps)
    {
        ran = 0;
        next = [this, &steps] {
            if (!inExec || ran >= int(steps.size()))
                return;
            // The start window's loop turns before the run begins: the
            // first step waits for the run. The exit copy's window turns
            // it after the run ended: no step belongs there.
            if (!dlg->IsRunning()) {
                if (ran == 0)
                    QTimer::singleShot(20, dlg.get(), next);
                return;
            }
            EXPECT_TRUE(dlg->IsRunning()) << "step " << ran;
            steps[size_t(ran++)]();
            QTimer::singleShot(20, dlg.get(), next);
        };
        QTimer::singleShot(50, dlg.get(), next);
        // A run that never ends fails instead of hanging.
        QTimer::singleShot(30000, dlg.get(), [this] {
            ADD_FAILURE() << "the run did not end";
            dlg->EndMainLoop(-2);
        });
        inExec = true;
        exitCode = dlg->exec();
        inExec = false;
        return ran;
    }
    // The login takes the administrator; not a first use, so closing
    // follows the saved exit choice.
    void LogInAsAdministrator()
    {
        dlg->SetLoginRunner([](CQVMainDlg& main) {
            CSysBLL().GetDefaultUserInfo(main.m_db, main.m_strUserName, main.m_strUserID, main.m_bIsAdmin,
                                         main.m_bFirstUse);
            main.m_bFirstUse = false;
            return true;
        });
    }
    void TrayClick() { dlg->Shell().Tray().OnTrayNotify(TrayNames::kLeftButtonDown); }

    std::function<void()> next;
    int ran = 0;
    int exitCode = 0;
    bool inExec = false;
};

TEST_F(MainWndRunLoop, HidingKeepsTheRunAndOnlyTheExitPathEndsIt)
{
    IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("SYSCONFIG"),
                         QStringLiteral("ExitMode"), QStringLiteral("1"));
    IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("SYSCONFIG"),
                         QStringLiteral("ExitValue"), QStringLiteral("0"));
    MakeWindow();
    LogInAsAdministrator();
    dlg->PageFactory().Register(QStringLiteral("102"), FakePage(QStringLiteral("102")));
    // A desktop whose tray brings a hidden window back (offscreen has none).
    MainWindowHooks hooks;
    hooks.hideToTray = [] { return true; };
    dlg->SetHooks(hooks);
    dlg->AttachShellHooks();

    QWidget* page = nullptr;
    const auto pageBack = [&] {
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->TabPages()->GetActivePage(), page);
        EXPECT_TRUE(page && page->isVisible()) << "the page that was active";
    };
    const std::vector<std::function<void()>> steps = {
        [&] {
            dlg->OpenFunction(4, QStringLiteral("库存流水"), 0);
            page = dlg->FindPage(QStringLiteral("库存流水"));
            ASSERT_NE(page, nullptr);
        },
        // The lock from the system menu.
        [&] { dlg->Shell().OnSysMenuCommand(TrayNames::kCmdLock); },
        [&] {
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_TRUE(dlg->m_bLocked);
        },
        // Back through the tray; the lock window takes the password (the
        // administrator has none).
        [&] {
            TrayClick();
            dlg->Shell().Lock().ShowUnlockInput();
            CSkinEdit* edit = dlg->Shell().Lock().Window()->PasswordEdit();
            edit->clear();
            QTest::keyClick(edit, Qt::Key_Return);
        },
        [&] {
            EXPECT_FALSE(dlg->m_bLocked);
            pageBack();
        },
        // The close button with ExitMode=1, ExitValue=0: into the tray.
        [&] { dlg->OnBtnClose(); },
        [&] {
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_TRUE(dlg->m_db.isOpen());
        },
        [&] { TrayClick(); },
        pageBack,
        // The tray's own hide and restore.
        [&] { TrayClick(); },
        [&] { EXPECT_FALSE(dlg->isVisible()); },
        [&] { TrayClick(); },
        pageBack,
        // The exit path: the tray menu's exit.
        [&] { dlg->Shell().OnSysMenuCommand(TrayNames::kCmdExit); },
        [&] { ADD_FAILURE() << "the run goes on after the exit path"; },
    };
    EXPECT_EQ(RunSteps(steps), int(steps.size()) - 1);
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(dlg->IsRunning());
    EXPECT_FALSE(dlg->m_db.isOpen());
    EXPECT_FALSE(dlg->m_dbCfg.isOpen());
    EXPECT_EQ(QDir(dlg->BackupFolder()).entryList({QStringLiteral("data_*.db")}, QDir::Files).size(), 1)
        << "the exit backup";
}

TEST_F(MainWndRunLoop, QuitFromTheUpdaterRunsTheExitWithoutTheQuestion)
{
    // Closing would ask how to exit.
    IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("SYSCONFIG"),
                         QStringLiteral("ExitMode"), QStringLiteral("0"));
    MakeWindow();
    LogInAsAdministrator();
    dlg->AttachShellHooks();
    bool asked = false;
    dlg->Shell().Shutdown().askExitChoice = [&asked] {
        asked = true;
        return 0;
    };
    CQVMainApp app(folder.path());
    ASSERT_TRUE(app.Instance().TryBecomePrimary());
    QObject::connect(&app, &CQVMainApp::quitRequested, dlg.get(), &CQVMainDlg::QuitFromOutside);
    const std::vector<std::function<void()>> steps = {
        [&] { EXPECT_TRUE(SingleInstance(folder.path()).AskPrimaryToQuit()); },
        [] {},
        [] {},
        [] {},
        [&] { ADD_FAILURE() << "the run goes on after the quit request"; },
    };
    EXPECT_LT(RunSteps(steps), int(steps.size()));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(dlg->IsRunning());
    EXPECT_FALSE(dlg->m_db.isOpen());
    EXPECT_EQ(QDir(dlg->BackupFolder()).entryList({QStringLiteral("data_*.db")}, QDir::Files).size(), 1)
        << "the exit backup";
}

}  // namespace
