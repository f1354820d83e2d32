// The main window over its tray shell: the lock and the unlock, and the
// window states kept in the shell's flags.
#include "MainWndFixture.h"

#include <CMarluneSkinTab.h>

namespace {

class MainWndShell : public MainWndFixture {};

TEST_F(MainWndShell, LockHidesThePagesAndUnlockBringsThemBack)
{
    ASSERT_TRUE(Start());
    // A desktop with a notification area (offscreen has none).
    MainWindowHooks hooks;
    hooks.hideToTray = [] { return true; };
    dlg->SetHooks(hooks);
    dlg->AttachShellHooks();
    QWidget* page = dlg->TabPages()->GetActivePage();
    ASSERT_NE(page, nullptr);
    dlg->Shell().Lock().Lock();
    EXPECT_TRUE(dlg->m_bLocked);
    EXPECT_TRUE(dlg->IsInTray());
    EXPECT_FALSE(dlg->TabPages()->isVisible());
    EXPECT_FALSE(dlg->isVisible());

    dlg->show();
    dlg->Unlock();
    EXPECT_FALSE(dlg->m_bLocked);
    EXPECT_TRUE(dlg->TabPages()->isVisible());
    EXPECT_TRUE(page->isVisible());
}

TEST_F(MainWndShell, WindowStatesAreTheShellFlags)
{
    ASSERT_TRUE(Start());
    dlg->OnBtnMaxRestore();
    EXPECT_TRUE(dlg->Shell().Flags().maximized);
    dlg->Shell().Flags().inTray = true;
    EXPECT_TRUE(dlg->IsInTray());
    dlg->OnBtnMaxRestore();
    EXPECT_FALSE(dlg->Shell().Flags().maximized);
    EXPECT_FALSE(dlg->Shell().Flags().inTray);
}

}  // namespace
