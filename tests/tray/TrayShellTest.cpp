/*
 * Runs the tray shell, with its lock, menus, hot keys, title buttons and shutdown, against the
 * recording host. Tests enter through the shell's handlers and read the outcome from the host's
 * call list, the shared flags, the lock state and the window. The set-up ties the parts together:
 * unlocking the services restores the shell, and the host's lock gate shows the shell's tip.
 * System menus block while open, so MenuTexts queues its reader before it opens one. Two groups
 * need no fixture, because they call functions that get their input as arguments.
 */
#include "CSysLockDlg.h"
#include "CTrayShell.h"
#include "EventWait.h"
#include "SysMenuItems.h"
#include "TrayFixture.h"
#include "TrayNames.h"

#include <CBalloonTip.h>
#include <CSkinEdit.h>
#include <CSkinMenu.h>
#include <CSysBLL.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using namespace TrayNames;

class TrayShellTest : public TrayFixture {
protected:
    void SetUp() override
    {
        TrayFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The shell works on the host by reference, and the lock takes the name of the user whom
        // the base set-up logged in.
        shell = std::make_unique<CTrayShell>(*host);
        shell->Lock().Create(main->m_strUserName);
        main->onUnlock = [this] { shell->RestoreFromLock(); };
        host->lockedTip = [this] { shell->ShowLockedTip(); };
        // Notes the start of a successor and reports success, so a restart in a test launches no
        // second program.
        shell->Shutdown().startSuccessor = [this] {
            host->calls << QStringLiteral("successor");
            return true;
        };
    }
    void TearDown() override
    {
        // The shell refers to the host, which the base tear-down destroys, so the shell has to go
        // first.
        shell.reset();
        TrayFixture::TearDown();
    }
    // The texts of the menu that the next call opens, which then closes.
    QStringList MenuTexts(const std::function<void()>& open)
    {
        QStringList texts;
        // Queued before open runs, because open returns only after the menu has closed. The timer
        // fires inside the menu's own event loop, copies the texts and closes it. If no menu
        // appears, the list stays empty.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
                menu->close();
            }
        });
        open();
        return texts;
    }

    std::unique_ptr<CTrayShell> shell;
};

// ---- System menu ----

TEST(SysMenuItemsTest, ItemsFollowTheAccountModeAndTheStoredAccount)
{
    struct Case {
        const char* name;
        SysMenuItems::State state;
        QList<int> present;
        QList<int> absent;
        QString modeText;
    };
    // The second state value is the account mode, 1 standard and 0 flow. In standard mode clothing
    // data or the industry feature alone removes the switch; in flow mode the switch is offered
    // although both are set. The text names the mode to change to, not the current one.
    const Case cases[] = {
        {"standard, no account", {false, 1, false, false, false}, {kCmdRegister, kCmdSwitchMode},
         {kCmdLoginAgain, kCmdOldVersion}, QStringLiteral("切换到流水记账模式(&M)")},
        {"account stored", {true, 1, false, false, true}, {kCmdLoginAgain, kCmdOldVersion}, {kCmdRegister}, {}},
        {"flow mode", {false, 0, true, true, false}, {kCmdSwitchMode}, {}, QStringLiteral("切换到标准记账模式(&M)")},
        {"standard with clothing data", {false, 1, true, false, false}, {}, {kCmdSwitchMode}, {}},
        {"standard with industry feature", {false, 1, false, true, false}, {}, {kCmdSwitchMode}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<SysMenuItems::Item> items = SysMenuItems::Items(c.state);
        QList<int> ids;
        for (const auto& item : items) {
            ids << item.id;
            if (item.id == kCmdSwitchMode && !c.modeText.isEmpty()) {
                EXPECT_EQ(item.text, c.modeText);
            }
        }
        for (int id : c.present)
            EXPECT_TRUE(ids.contains(id)) << id;
        for (int id : c.absent)
            EXPECT_FALSE(ids.contains(id)) << id;
        EXPECT_EQ(ids.first(), kCmdShopInfo);
        EXPECT_EQ(ids.last(), kCmdAbout);
        EXPECT_EQ(items[ids.indexOf(kCmdLock)].text, QStringLiteral("屏幕锁定  Alt + Delete"));
    }
}

TEST_F(TrayShellTest, SettingsButtonOpensTheMenuOnlyWhileUnlocked)
{
    const QStringList texts = MenuTexts([&] { shell->OnSysMenu(host->tabs); });
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), QStringLiteral("店铺信息(&D)"));
    EXPECT_TRUE(texts.contains(QStringLiteral("注册与登录(&L)")));
    EXPECT_EQ(texts.last(), QStringLiteral("关于钧衡簿(&A)"));

    shell->Lock().Lock();
    EXPECT_TRUE(MenuTexts([&] { shell->OnSysMenu(host->tabs); }).isEmpty());
    EXPECT_EQ(shell->Lock().Window()->Balloon()->Text(), kLockedTip);
}

// Without a tray on the desktop no tray menu offers the way out: the system
// menu does, and its exit ends the program without asking.
TEST_F(TrayShellTest, WithoutATrayTheSystemMenuOffersTheExit)
{
    EXPECT_FALSE(MenuTexts([&] { shell->OnSysMenu(host->tabs); }).contains(kSysMenuExit));
    host->trayAvailable = false;
    const QStringList texts = MenuTexts([&] { shell->OnSysMenu(host->tabs); });
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), kSysMenuExit);
    EXPECT_EQ(texts.value(texts.size() - 2), QStringLiteral("-"));
    // These keys save hiding as the choice, so the exit below can only come from the command
    // itself.
    SetIni(QStringLiteral("SYSCONFIG"), QStringLiteral("ExitMode"), QStringLiteral("1"));
    SetIni(QStringLiteral("SYSCONFIG"), QStringLiteral("ExitValue"), QStringLiteral("0"));
    shell->OnSysMenuCommand(kCmdExit);
    EXPECT_TRUE(host->calls.contains(QStringLiteral("EndMainLoop(0)"))) << host->calls.join(u';').toStdString();
    EXPECT_FALSE(main->m_db.isOpen());
}

TEST_F(TrayShellTest, WhileLockedCommandsOnlyShowTheLockedTip)
{
    shell->Lock().Lock();
    shell->OnSysMenuCommand(kCmdBackup);
    EXPECT_FALSE(host->calls.contains(QStringLiteral("RunSystemDialog(1024)")));
    EXPECT_EQ(shell->Lock().Window()->Balloon()->Text(), kLockedTip);
    EXPECT_TRUE(main->m_bLocked);

    // The tray's show restores the window hidden in the tray, still locked.
    shell->OnSysMenuCommand(kCmdShow);
    EXPECT_TRUE(host->window.isVisible());
    EXPECT_FALSE(shell->Flags().inTray);
    EXPECT_TRUE(main->m_bLocked);
    EXPECT_FALSE(shell->Lock().Window()->isHidden());
    // A command that was refused must not leave the keys off, since in that state a hot key only
    // brings the window back.
    EXPECT_TRUE(shell->Flags().hotkeysActive);
}

TEST_F(TrayShellTest, CommandsRunTheirDialogsAndRecordTheirUse)
{
    host->dialogResult = QDialog::Accepted;
    for (int id : {kCmdShopInfo, kCmdSystemSettings, kCmdRegister, kCmdBackup, kCmdAbout})
        shell->OnSysMenuCommand(id);
    EXPECT_EQ(host->calls.filter(QStringLiteral("RunSystemDialog")),
              (QStringList{QStringLiteral("RunSystemDialog(1022)"), QStringLiteral("RunSystemDialog(1039)"),
                           QStringLiteral("RunSystemDialog(1023)"), QStringLiteral("RunSystemDialog(1024)"),
                           QStringLiteral("RunSystemDialog(1027)")}));
    // Five commands ran but four rows are expected, so at least one of them leaves no row under
    // these numbers.
    const int recorded = statsDb.execScalar(
        QStringLiteral("select count(*) from OperateInfo where FunNo in ('311','312','313','317')"));
    EXPECT_EQ(recorded, 4);
}

TEST_F(TrayShellTest, ModeSwitchIsRefusedWithIndustryDataAndRestartsOtherwise)
{
    MsgBoxLog boxes;
    main->m_nAccountMode = 1;
    // Clothing data blocks the way from standard mode to flow mode, so the command ends at the
    // message box without a restart.
    host->clothingInUse = true;
    shell->OnSysMenuCommand(kCmdSwitchMode);
    EXPECT_EQ(boxes.texts, QStringList{kIndustryNoFlowMode});
    EXPECT_FALSE(shell->Flags().restarting);

    host->clothingInUse = false;
    // The industry block is gone, so this refusal comes from the running welcome page alone.
    host->welcomeLoading = true;
    shell->OnSysMenuCommand(kCmdSwitchUser);
    EXPECT_EQ(boxes.texts.last(), kWelcomeBusySwitchUser);
    EXPECT_FALSE(shell->Flags().restarting);

    host->welcomeLoading = false;
    shell->OnSysMenuCommand(kCmdSwitchMode);
    // The flag is set and the new mode 0 is stored as soon as the command returns; the exit steps
    // follow from the event loop, so the successor has to be waited for.
    EXPECT_TRUE(shell->Flags().restarting);
    EXPECT_EQ(CSysBLL().GetSysSettingForCString(db, QStringLiteral("AccountMode"), {}), QStringLiteral("0"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return host->calls.contains(QStringLiteral("successor")); }, kEventWaitMs));
    EXPECT_FALSE(main->m_db.isOpen());
}

TEST_F(TrayShellTest, AfterTheSwitchToTheOldProgramAnExitStartsNoNewCopy)
{
    MsgBoxLog boxes;  // answers OK
    shell->OnSysMenuCommand(kCmdOldVersion);
    EXPECT_EQ(boxes.texts, QStringList{kOldVersionQuestion});
    EXPECT_TRUE(shell->Flags().restarting);
    EXPECT_TRUE(shell->OnClose()) << "no question while switching";
    // The restarting flag is set here as after a mode switch, but this switch must not start a
    // successor.
    EXPECT_FALSE(host->calls.contains(QStringLiteral("successor")));
}

TEST_F(TrayShellTest, TrayExitExitsWhateverIsSaved)
{
    SetIni(QStringLiteral("SYSCONFIG"), QStringLiteral("ExitMode"), QStringLiteral("1"));
    SetIni(QStringLiteral("SYSCONFIG"), QStringLiteral("ExitValue"), QStringLiteral("0"));
    shell->OnSysMenuCommand(kCmdExit);
    EXPECT_TRUE(host->calls.contains(QStringLiteral("EndMainLoop(0)")));
}

// ---- Hot keys and the title buttons ----

TEST_F(TrayShellTest, AltDeleteLocksThenAsksForThePassword)
{
    // The key locks only if the main window is the active one, so the test waits for that before
    // it sends the key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host->window));
    shell->OnHotKey(kHotKeyAltDelete);
    EXPECT_TRUE(main->m_bLocked);
    EXPECT_FALSE(host->window.isVisible());

    // Bringing the window back does not unlock: the lock stays until the password is entered.
    shell->OnHotKey(kHotKeyAltDecimal);
    EXPECT_TRUE(host->window.isVisible());
    EXPECT_TRUE(main->m_bLocked);
    EXPECT_TRUE(shell->Lock().Window()->IsUnlockInputShown());
}

TEST_F(TrayShellTest, AltDeleteDoesNothingOverADialogOrInTheBackground)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host->window));
    QDialog dialog(&host->window);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    shell->OnHotKey(kHotKeyAltDelete);
    EXPECT_FALSE(main->m_bLocked) << "a dialog of the main window is open";
    dialog.hide();

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    shell->OnHotKey(kHotKeyAltDelete);
    EXPECT_FALSE(main->m_bLocked) << "another window is in front: only shown";
    EXPECT_TRUE(host->window.isVisible());
}

TEST_F(TrayShellTest, AnyKeyWhileACommandRunsBringsTheProgramBack)
{
    host->window.hide();
    // The flag is false while a command runs. The key then restores the window and clears inTray
    // but locks nothing.
    shell->Flags().hotkeysActive = false;
    shell->Flags().inTray = true;
    shell->OnHotKey(kHotKeyCtrlDown);
    EXPECT_TRUE(host->window.isVisible());
    EXPECT_FALSE(shell->Flags().inTray);
    EXPECT_FALSE(main->m_bLocked);
}

TEST_F(TrayShellTest, LockToTrayPointsTheBalloonAtTheIcon)
{
    // With a password set, the balloon carries no hint about unlocking with Enter, so the text is
    // kLockedToTray alone.
    ASSERT_TRUE(CSysBLL().ChangePassword(main->m_db, main->m_strUserName, QStringLiteral("pw")));
    shell->OnLockToTray();
    EXPECT_TRUE(main->m_bLocked);
    const QRect icon = shell->Tray().GetTrayIconRect();
    // The balloon points 5 to the right of and 10 below the icon's top left corner: an icon at
    // 100,200 gives ShowBalloon(105,210,...).
    const QString balloon = QStringLiteral("ShowBalloon(%1,%2,%3)")
                                .arg(icon.left() + 5)
                                .arg(icon.top() + 10)
                                .arg(kLockedToTray);
    EXPECT_EQ(host->calls.filter(QStringLiteral("ShowBalloon")), QStringList{balloon});

    // Pressed again: hidden again, no second balloon.
    host->window.show();
    shell->OnLockToTray();
    EXPECT_FALSE(host->window.isVisible());
    EXPECT_EQ(host->calls.filter(QStringLiteral("ShowBalloon")).size(), 1);
}

TEST_F(TrayShellTest, ALockWithoutAPasswordSaysOnceThatEnterUnlocks)
{
    const QRect icon = shell->Tray().GetTrayIconRect();
    const auto balloonOf = [&](const QString& text) {
        return QStringLiteral("ShowBalloon(%1,%2,%3)").arg(icon.left() + 5).arg(icon.top() + 10).arg(text);
    };
    const struct {
        const char* way;
        std::function<void()> lock;
        QString lead;
    } ways[] = {
        {"menu", [&] { shell->OnSysMenuCommand(kCmdLock); }, QString()},
        {"hot key", [&] { shell->OnHotKey(kHotKeyAltDelete); }, QString()},
        {"to the tray", [&] { shell->OnLockToTray(); }, kLockedToTray},
    };
    for (const bool withPassword : {false, true}) {
        ASSERT_TRUE(CSysBLL().ChangePassword(main->m_db, main->m_strUserName,
                                             withPassword ? QStringLiteral("pw") : QString()));
        for (const auto& w : ways) {
            SCOPED_TRACE(testing::Message() << w.way << (withPassword ? " with a password" : " without"));
            // Every round starts from a shown and active window, because the hot key locks nothing
            // otherwise, and from an empty call list, so that balloons of earlier rounds do not
            // count.
            host->window.show();
            Activate();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&host->window));
            host->calls.clear();
            w.lock();
            ASSERT_TRUE(main->m_bLocked);
            QStringList said;
            if (!w.lead.isEmpty())
                said << w.lead;
            if (!withPassword)
                said << kLockedWithoutPassword;
            // To the tray without a password gives one balloon with both texts joined by a line
            // break; the menu with a password gives no balloon, so an empty list is expected.
            const QStringList expected =
                said.isEmpty() ? QStringList() : QStringList{balloonOf(said.join(QLatin1Char('\n')))};
            EXPECT_EQ(host->calls.filter(QStringLiteral("ShowBalloon")), expected);
            // Coming back and the notice of a refusal say it no more.
            shell->OnHotKey(kHotKeyAltDelete);
            shell->OnTitleButton1811();
            EXPECT_EQ(host->calls.filter(QStringLiteral("ShowBalloon")), expected);
            shell->Lock().Window()->PasswordEdit()->setText(withPassword ? QStringLiteral("pw") : QString());
            shell->Lock().Window()->OnButtonUnlock();
            ASSERT_FALSE(main->m_bLocked);
        }
    }
}

// Where the desktop has no notification area nothing could bring a hidden
// window back: every way into the tray minimises instead, and the program
// goes on.
TEST_F(TrayShellTest, WithoutATrayEveryHideMinimises)
{
    struct Case {
        const char* name;
        bool trayAvailable;
        std::function<void()> act;
    };
    // The saved keys make a close hide the window; without them it would ask first.
    const auto closeHides = [this] {
        SetIni(QStringLiteral("SYSCONFIG"), QStringLiteral("ExitMode"), QStringLiteral("1"));
        SetIni(QStringLiteral("SYSCONFIG"), QStringLiteral("ExitValue"), QStringLiteral("0"));
        EXPECT_FALSE(shell->OnClose());
    };
    const Case cases[] = {
        {"lock, tray", true, [this] { shell->OnSysMenuCommand(kCmdLock); }},
        {"lock, no tray", false, [this] { shell->OnSysMenuCommand(kCmdLock); }},
        {"lock button, no tray", false, [this] { shell->OnLockToTray(); }},
        {"close with hide-to-tray keys, tray", true, closeHides},
        {"close with hide-to-tray keys, no tray", false, closeHides},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lock rows leave the program locked, and a locked program refuses to close, which
        // would spoil the rows after them.
        if (main->m_bLocked)
            shell->RestoreFromLock();
        host->window.showNormal();
        host->trayAvailable = c.trayAvailable;
        c.act();
        // Qt counts a minimised window as visible, so without a tray both calls give true, and
        // with one both give false.
        EXPECT_EQ(host->window.isVisible(), !c.trayAvailable);
        EXPECT_EQ(host->window.isMinimized(), !c.trayAvailable);
        EXPECT_TRUE(main->m_db.isOpen()) << "the program goes on";
        EXPECT_FALSE(host->calls.contains(QStringLiteral("EndMainLoop(0)")));
    }
}

TEST(TrayShellGeometryTest, CaptionStripAndMaximisedSize)
{
    // For a width of 800 the columns run from 0 to 799; 3 and 796 both lie in the strip, so it
    // leaves out at most three columns on either side.
    const QRect strip = CTrayShell::CaptionStrip(QSize(800, 570));
    EXPECT_TRUE(strip.contains(QPoint(3, 0)));
    EXPECT_TRUE(strip.contains(QPoint(796, 28)));
    EXPECT_FALSE(strip.contains(QPoint(400, 30)));
    EXPECT_FALSE(strip.contains(QPoint(2, 10)));
    // The width stays, and the height gives up 32: 900 becomes 868.
    EXPECT_EQ(CTrayShell::MaximizedSize(QSize(1280, 900)), QSize(1280, 868));
}

}  // namespace
