// The main window over its tray shell: the lock and the unlock, the
// window states kept in the shell's flags, and the dialogs of the system
// menu and the header's avatar, and the memo window of the function list.
#include "MainWndFixture.h"

#include <CAboutDlg.h>
#include <CActiveNoteDlg.h>
#include <CAskQuestionDlg.h>
#include <CMarluneSkinTab.h>
#include <CSendSMSDlg.h>
#include <CSysSettingDlg.h>
#include <TrayNames.h>

#include <CSkinBtn.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {

// Drives the main window through its shell and checks that both sides agree on lock, tray and
// maximized state. Most tests call Start() and then AttachShellHooks() before they send a command.
// Modal dialogs block the call that opens them, so those tests queue a single-shot timer first; it
// fires inside the dialog's own loop, notes what is on screen and closes it. What the timer noted
// is checked once the opening call has returned.
class MainWndShell : public MainWndFixture {};

TEST_F(MainWndShell, LockHidesThePagesAndUnlockBringsThemBack)
{
    ASSERT_TRUE(Start());
    // A desktop with a notification area (offscreen has none).
    MainWindowHooks hooks;
    // Answering true tells the window that it may hide to a tray, which the lock below relies on.
    hooks.hideToTray = [] { return true; };
    dlg->SetHooks(hooks);
    dlg->AttachShellHooks();
    QWidget* page = dlg->TabPages()->GetActivePage();
    ASSERT_NE(page, nullptr);
    // The lock starts in the shell, yet the window's own mark, its tray state and its tabs must
    // all follow.
    dlg->Shell().Lock().Lock();
    EXPECT_TRUE(dlg->m_bLocked);
    EXPECT_TRUE(dlg->IsInTray());
    EXPECT_FALSE(dlg->TabPages()->isVisible());
    EXPECT_FALSE(dlg->isVisible());

    // Qt reports a child as visible only while its window is, so the window has to be shown again
    // before the tabs and the page can be checked.
    dlg->show();
    dlg->Unlock();
    EXPECT_FALSE(dlg->m_bLocked);
    EXPECT_TRUE(dlg->TabPages()->isVisible());
    EXPECT_TRUE(page->isVisible());
}

TEST_F(MainWndShell, TheSmsTileOpensOneSmsWindowThatItsCloseButtonRemoves)
{
    ASSERT_TRUE(Start());
    dlg->AttachShellHooks();
    dlg->OpenSendSMSDlg();
    QPointer<QWidget> sms = dlg->SmsWindow();
    auto* window = qobject_cast<CSendSMSDlg*>(sms.data());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    dlg->OpenSendSMSDlg();
    // A second call must bring up the same window, not make another.
    EXPECT_EQ(dlg->SmsWindow(), sms.data());
    // No worker runs: the close button hides it and the main window lets
    // it go.
    window->OnClose();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dlg->SmsWindow(), nullptr);
    // The window forgets the SMS window at once, but the deletion itself is deferred and has to be
    // flushed before the pointer turns null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sms.isNull());
}

TEST_F(MainWndShell, WindowStatesAreTheShellFlags)
{
    ASSERT_TRUE(Start());
    dlg->OnBtnMaxRestore();
    EXPECT_TRUE(dlg->Shell().Flags().maximized);
    // Set from outside to show that IsInTray() reads this very flag; the second OnBtnMaxRestore
    // must then clear both flags.
    dlg->Shell().Flags().inTray = true;
    EXPECT_TRUE(dlg->IsInTray());
    dlg->OnBtnMaxRestore();
    EXPECT_FALSE(dlg->Shell().Flags().maximized);
    EXPECT_FALSE(dlg->Shell().Flags().inTray);
}

// What the modal dialog of a command looked like once its loop ran.
struct SeenDialog {
    // Stays empty when no known dialog was found, so the comparison of kinds fails.
    QString kind;
    int page = 0;
    bool markedOpen = false;
};

TEST_F(MainWndShell, TheSystemMenuAndTheAvatarOpenTheSettingsAndTheAboutBox)
{
    ASSERT_TRUE(Start());
    dlg->AttachShellHooks();
    const struct {
        int command;  // 0: the header's avatar
        const char* kind;
        int page;
        int result;
    } cases[] = {
        {TrayNames::kCmdShopInfo, "settings", CSysSettingDlg::ShopPage, QDialog::Rejected},
        {TrayNames::kCmdSystemSettings, "settings", CSysSettingDlg::SystemPage, QDialog::Accepted},
        {0, "settings", CSysSettingDlg::ShopPage, QDialog::Rejected},
        {TrayNames::kCmdAbout, "about", 0, QDialog::Accepted},
    };
    for (const auto& c : cases) {
        // Shared with the timer's lambda, so the record stays alive even if the timer fires after
        // this pass has ended.
        auto seen = std::make_shared<SeenDialog>();
        // A timer event: it comes after what the dialog posted to itself.
        QTimer::singleShot(10, [this, seen, &c] {
            QWidget* modal = QApplication::activeModalWidget();
            // Read while the dialog is still open: the mark is true for the settings only, and
            // must be false again after the call returns.
            seen->markedOpen = dlg->m_bSettingsOpen;
            if (auto* settings = qobject_cast<CSysSettingDlg*>(modal)) {
                seen->kind = QStringLiteral("settings");
                seen->page = settings->CurrentPage();
            } else if (qobject_cast<CAboutDlg*>(modal)) {
                seen->kind = QStringLiteral("about");
            }
            // Ends the modal loop with the result of the case, so that closing is tried with both
            // Accepted and Rejected.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(c.result);
        });
        if (c.command == 0)
            dlg->OnHeadButton();
        else
            dlg->Shell().OnSysMenuCommand(c.command);
        EXPECT_EQ(seen->kind, QString::fromLatin1(c.kind)) << c.command;
        EXPECT_EQ(seen->page, c.page) << c.command;
        EXPECT_EQ(seen->markedOpen, seen->kind == QLatin1String("settings")) << c.command;
        EXPECT_FALSE(dlg->m_bSettingsOpen) << c.command;
    }
    // The menu records its uses; the avatar records none.
    EXPECT_EQ(Uses(QStringLiteral("311")), 2);
    // Three cases open the settings but only the two from the menu count under 311; the about box
    // adds one under 317.
    EXPECT_EQ(Uses(QStringLiteral("317")), 1);
}

TEST_F(MainWndShell, TheMemoTileIsLiveAndOpensTheMemoWindow)
{
    ASSERT_TRUE(Start());
    dlg->AttachShellHooks();
    const CAppInfo* tile = nullptr;
    for (int group : {1, 2, 3, 4})
        for (const auto& t : dlg->AppGroup(group))
            if (t->FuncName == QStringLiteral("备忘录"))
                tile = t.get();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(dlg->IsFunctionAvailable(*tile));
    bool seen = false;
    bool markedOpen = false;
    bool calendarShown = false;
    QTimer::singleShot(10, [&] {
        // If the memo is not the active modal window, nothing is noted and the checks on seen and
        // the others fail.
        auto* memo = qobject_cast<CActiveNoteDlg*>(QApplication::activeModalWidget());
        if (!memo)
            return;
        seen = true;
        markedOpen = dlg->m_bNoteWndOpen;
        // The button of the current view is disabled, so this pair of states means that the
        // calendar is showing.
        calendarShown = !memo->CalendarViewButton()->isEnabled() && memo->ListViewButton()->isEnabled();
        memo->CloseButton()->click();
    });
    // Returns only after the timer has closed the memo, so the open mark must be down again by
    // then.
    dlg->OpenFunction(1, QStringLiteral("备忘录"), 0);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(markedOpen);
    EXPECT_TRUE(calendarShown);
    EXPECT_FALSE(dlg->m_bNoteWndOpen);
    EXPECT_EQ(Uses(QStringLiteral("401")), 1);
}

TEST_F(MainWndShell, TheWelcomeWindowLoadsShowsAndIsReleasedWhenIdle)
{
    ASSERT_TRUE(Start());
    EXPECT_FALSE(dlg->WelcomeLoading());
    dlg->ShowWelcome();
    QPointer<CSysWelcomDlg> welcome = dlg->WelcomeWindow();
    ASSERT_TRUE(welcome);
    ASSERT_TRUE(welcome->WaitLoaded(20000));
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_FALSE(dlg->WelcomeLoading());
    // Releasing spares a window that is still shown; only after CloseWelcome() does the same call
    // delete it.
    dlg->ReleaseIdleWelcome();
    EXPECT_TRUE(welcome) << "shown: kept";
    welcome->CloseWelcome();
    dlg->ReleaseIdleWelcome();
    // The pointer is null without any flush of deferred deletes, unlike with the SMS window.
    EXPECT_FALSE(welcome);
    EXPECT_EQ(dlg->WelcomeWindow(), nullptr);
}

TEST_F(MainWndShell, CommandAskRunsTheAskQuestionDialog)
{
    ASSERT_TRUE(Start());
    bool seen = false;
    // Queued before RunSystemDialog, which does not return until the dialog's close button has
    // been clicked.
    QTimer::singleShot(10, [&] {
        if (auto* ask = qobject_cast<CAskQuestionDlg*>(QApplication::activeModalWidget())) {
            seen = true;
            ask->CloseButton()->click();
        }
    });
    dlg->RunSystemDialog(CAskQuestionDlg::kCommand);
    EXPECT_TRUE(seen);
}

}  // namespace
