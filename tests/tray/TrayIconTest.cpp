/*
 * Drives the tray icon object with mouse message numbers and checks the window, the flags and the
 * menu that follow. The menu runs inside OnTrayNotify, which returns after the menu has closed. A
 * test therefore hooks menuOpened and queues a zero timer that reads, clicks or closes the menu
 * from within its event loop; with nothing to close it the call would keep waiting. No shop data
 * or databases are needed, just a shown window and the shared flags.
 */
#include "CQVTrayIcon.h"
#include "ShellFlags.h"
#include "TrayNames.h"

#include <CSkinMenu.h>

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace TrayNames;

class TrayIconTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        tray.SetHookLibrary(QStringLiteral(HOOKWELL_FILE));
    }
    // The enabled state of the two items of the next tray menu, which the
    // test then closes.
    QList<bool> MenuState()
    {
        QList<bool> state;
        auto c = QObject::connect(&tray, &CQVTrayIcon::menuOpened, [&](CSkinMenu* menu) {
            state << menu->ActionOfCommand(kCmdShow)->isEnabled() << menu->ActionOfCommand(kCmdExit)->isEnabled();
            QTimer::singleShot(0, &tray, &CQVTrayIcon::CloseMenu);
        });
        tray.OnTrayNotify(kRightButtonUp);
        // The connection writes into a local list by reference, so it must not outlive this call.
        QObject::disconnect(c);
        return state;
    }

    QWidget window;
    ShellFlags flags;
    CQVTrayIcon tray{&window, flags};
};

TEST_F(TrayIconTest, LeftClicksHideAndBringBackTheWindowWithItsDialog)
{
    QDialog dialog(&window);
    dialog.show();
    tray.OnTrayNotify(kLeftButtonDown);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(flags.inTray);

    tray.OnTrayNotify(kLeftButtonDown);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(flags.inTray);

    // Other mouse messages change nothing.
    tray.OnTrayNotify(514);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(TrayIconTest, MenuItemsAreGreyedByTheWindowsState)
{
    EXPECT_EQ(MenuState(), (QList<bool>{false, true})) << "visible: nothing to show";
    tray.OnTrayNotify(kLeftButtonDown);  // into the tray
    EXPECT_EQ(MenuState(), (QList<bool>{true, true}));
    tray.OnTrayNotify(kLeftButtonDown);

    QDialog dialog(&window);
    dialog.show();
    EXPECT_EQ(MenuState(), (QList<bool>{false, false})) << "a dialog is open: no exit";
}

TEST_F(TrayIconTest, NothingHappensWhileAMessageBoxIsOpen)
{
    // The title alone marks this as a message box: the dialog has no link to the main window.
    QDialog box;
    box.setWindowTitle(kMessageBoxTitle);
    box.show();
    tray.OnTrayNotify(kLeftButtonDown);
    EXPECT_TRUE(window.isVisible());
    // An empty list means that menuOpened was not emitted at all.
    EXPECT_TRUE(MenuState().isEmpty());
}

TEST_F(TrayIconTest, ChosenCommandGoesToTheSystemMenuAndTheHookIsOnlyTried)
{
    QList<int> chosen;
    QObject::connect(&tray, &CQVTrayIcon::commandChosen, [&](int id) { chosen << id; });
    QObject::connect(&tray, &CQVTrayIcon::menuOpened, [&](CSkinMenu* menu) {
        // With the menu as context the click is dropped if the menu is gone before the timer
        // fires.
        QTimer::singleShot(0, menu, [menu] {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->ActionOfCommand(kCmdExit)).center());
        });
    });
    tray.OnTrayNotify(kRightButtonUp);
    EXPECT_EQ(chosen, QList<int>{kCmdExit});
    EXPECT_EQ(tray.OpenMenu(), nullptr);
    // Offscreen there is no X window to tell: the menu closes on its own.
    EXPECT_FALSE(tray.HookRanLastTime());
}

TEST_F(TrayIconTest, AHookMessageClosesTheMenuAfterTheRelease)
{
    bool openRightAfter = false;
    bool fallback = false;
    QObject::connect(&tray, &CQVTrayIcon::menuOpened, [&](CSkinMenu*) {
        QTimer::singleShot(0, &tray, [&] {
            EXPECT_EQ(tray.OnReleaseMenu(), 1);
            // Gives a close queued without delay the chance to run, so that openRightAfter tells a
            // delayed close from an immediate one.
            QCoreApplication::processEvents();
            openRightAfter = tray.OpenMenu() != nullptr;
        });
        // Ends the test after ten seconds if the release fails to close the menu; fallback then
        // turns true and fails the last check.
        QTimer::singleShot(10000, &tray, [&] {
            fallback = tray.OpenMenu() != nullptr;
            tray.CloseMenu();  // the test's own way out
        });
    });
    tray.OnTrayNotify(kRightButtonUp);
    EXPECT_TRUE(openRightAfter) << "the menu closes after the release delay, not at once";
    EXPECT_FALSE(fallback) << "the release did not close the menu";
}

}  // namespace
