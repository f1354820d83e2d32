/*
 * Drives the tray menu and the global hot keys with real X input: the xdotool program sends
 * pointer and key events through the X server, as a user's would come. The menu test opens the
 * menu with OnTrayNotify, which comes back only after the menu has closed, so what happens
 * meanwhile is set up beforehand as slots and timers. The hot key tests register the keys, send
 * combinations and wait for the hotKey signal, or for a quiet period where none may come.
 */
#include "CGlobalHotKeys.h"
#include "CQVTrayIcon.h"
#include "KeyHolder.h"
#include "ShellFlags.h"
#include "TrayNames.h"

#include <CSkinMenu.h>
#include <TempProgramFolder.h>

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace TrayNames;

// Long enough for an event that would come to have come.
constexpr int kQuietMs = 400;

class TrayX11Test : public testing::Test {
protected:
    // A skip raised here also keeps the test body from running, so the tests can count on xcb and
    // xdotool.
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X server";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
    }
    // xdotool on the tests' display, without waiting for it.
    static void Xdotool(const QStringList& args) { QProcess::startDetached(QStringLiteral("xdotool"), args); }
    // Waits for xdotool to end. A program that cannot start or crashes gives a negative code, so
    // it counts as a failure too.
    static bool Run(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }
    static bool HookLibraryMapped()
    {
        // Linux lists the mapped files of the process here by path, so the library's name appears
        // only while it is loaded.
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libhookwell");
    }

    TempProgramFolder folder;
};

TEST_F(TrayX11Test, AClickElsewhereReachesTheWindowAndTheMenuCloses)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ShellFlags flags;
    CQVTrayIcon tray(&window, flags);
    tray.SetHookLibrary(QStringLiteral(HOOKWELL_FILE));
    QSignalSpy released(&tray, &CQVTrayIcon::releaseRequested);
    bool mappedWhileOpen = false;
    QObject::connect(&tray, &CQVTrayIcon::menuOpened, [&](CSkinMenu*) {
        // Must be read while the menu is open: by the time OnTrayNotify returns, the library is
        // expected to be gone.
        mappedWhileOpen = HookLibraryMapped();
        // A press far from the menu, on the bare desktop.
        QTimer::singleShot(200, [] { Xdotool({QStringLiteral("mousemove"), QStringLiteral("1200"),
                                              QStringLiteral("850"), QStringLiteral("click"), QStringLiteral("1")}); });
    });
    // Ends the test if the click does not close the menu, as OnTrayNotify would otherwise never
    // return. A timer still active afterwards proves that the click did it within the 10 seconds.
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, &tray, &CQVTrayIcon::CloseMenu);
    fallback.start(10000);

    ASSERT_TRUE(Run({QStringLiteral("mousemove"), QStringLiteral("600"), QStringLiteral("400")}));
    tray.OnTrayNotify(kRightButtonUp);

    EXPECT_TRUE(fallback.isActive()) << "the menu stayed open";
    EXPECT_TRUE(mappedWhileOpen);
    EXPECT_TRUE(tray.HookRanLastTime());
    // The signal may have come before OnTrayNotify returned, and wait() only sees new ones, so the
    // count is looked at first.
    EXPECT_TRUE(released.count() > 0 || released.wait(3000)) << "message 1234 did not arrive";
    EXPECT_EQ(tray.OpenMenu(), nullptr);
    EXPECT_FALSE(HookLibraryMapped()) << "the library stays loaded after the menu";

    // Released and unloaded: a later click tells nothing.
    released.clear();
    ASSERT_TRUE(Run({QStringLiteral("click"), QStringLiteral("3")}));
    EXPECT_FALSE(released.wait(kQuietMs));
}

TEST_F(TrayX11Test, HotKeysReachTheProgramWhereverTheFocusIs)
{
    CGlobalHotKeys keys;
    // Register returns how many keys it got, here one for each row of the table below.
    ASSERT_EQ(keys.Register(), 5);
    QSignalSpy pressed(&keys, &CGlobalHotKeys::hotKey);
    const struct {
        const char* keys;
        int id;
    } cases[] = {
        {"ctrl+Down", kHotKeyCtrlDown}, {"ctrl+Up", kHotKeyCtrlUp},          {"ctrl+Right", kHotKeyCtrlRight},
        {"alt+Delete", kHotKeyAltDelete}, {"alt+KP_Decimal", kHotKeyAltDecimal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // Cleared each round, so that first() below is the signal of this key and not of the one
        // before.
        pressed.clear();
        ASSERT_TRUE(Run({QStringLiteral("key"), QString::fromLatin1(c.keys)}));
        ASSERT_TRUE(pressed.wait(3000));
        EXPECT_EQ(pressed.first().first().toInt(), c.id);
    }
    // A key of the table without its modifier is no hot key.
    pressed.clear();
    ASSERT_TRUE(Run({QStringLiteral("key"), QStringLiteral("Delete")}));
    EXPECT_FALSE(pressed.wait(kQuietMs));

    keys.Unregister();
    ASSERT_TRUE(Run({QStringLiteral("key"), QStringLiteral("ctrl+Down")}));
    EXPECT_FALSE(pressed.wait(kQuietMs));
}

TEST_F(TrayX11Test, AKeyAnotherProgramHoldsIsSkippedAndLogged)
{
    // Takes the key before Register is called and holds it to the end of the test.
    const KeyHolder other(0xFFFF, 8);  // Alt+Delete
    ASSERT_TRUE(other.isHolding());

    CGlobalHotKeys keys;
    // One taken key does not stop the others: 5 less the held one leaves 4.
    EXPECT_EQ(keys.Register(), 4);
    EXPECT_FALSE(keys.IsRegistered(kHotKeyAltDelete));
    EXPECT_TRUE(keys.IsRegistered(kHotKeyAltDecimal));
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("热键Alt+Delete已被其他程序占用")));
}

}  // namespace
