/*
 * Runs the mouse hook library against an X display and checks which button presses it reports. The
 * fixture loads the library, resolves its start and release functions by name and hands the id of
 * a NoticeWindow to start; that window then makes the presses and counts the notices that come
 * back. That something does not come is shown by waiting kQuietMs for one notice more than
 * expected. The last test works without the fixture and changes DISPLAY itself.
 */
#include "Hookwell.h"
#include "NoticeWindow.h"

#include <gtest/gtest.h>

#include <QLibrary>
#include <QScopeGuard>

namespace {

// Long enough for a notice that would come to have come.
constexpr int kQuietMs = 400;

// The library loaded by name from its file, as the main program does.
class HookwellTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X server for the hook";
        ASSERT_TRUE(m_lib.load()) << m_lib.errorString().toStdString();
        m_start = reinterpret_cast<Hookwell::StartFn>(m_lib.resolve(Hookwell::kStartSymbol));
        m_release = reinterpret_cast<Hookwell::ReleaseFn>(m_lib.resolve(Hookwell::kReleaseSymbol));
        ASSERT_TRUE(m_start && m_release);
        ASSERT_TRUE(m_window.isOpen());
    }
    void TearDown() override
    {
        // The library is not loaded after a skipped SetUp, nor after the test that unloads it
        // itself. In the latter case m_release would point into code that is gone.
        if (m_lib.isLoaded()) {
            m_release();
            m_lib.unload();
        }
    }

    QLibrary m_lib{QStringLiteral(HOOKWELL_FILE)};
    Hookwell::StartFn m_start = nullptr;
    Hookwell::ReleaseFn m_release = nullptr;
    // Opens its display connection while the fixture is constructed, before SetUp runs, so DISPLAY
    // must be right by then.
    NoticeWindow m_window;
};

// One input and the number of notices, 0 or 1, that it alone should cause.
struct PressCase {
    const char* name;
    unsigned button;  // 0: a pointer move instead of a click
    int notices;
};

TEST_F(HookwellTest, OnlyLeftAndRightPressesAreTold)
{
    const PressCase cases[] = {
        {"left", 1, 1}, {"right", 3, 1}, {"middle", 2, 0}, {"wheel up", 4, 0}, {"wheel down", 5, 0}, {"move", 0, 0},
    };
    ASSERT_NE(m_start(m_window.id()), 0);
    int expected = 0;
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.button == 0)
            m_window.MoveTo(300, 200);
        else
            m_window.Click(c.button);
        // A left click behind it marks the end: notices keep their order.
        m_window.Click(1);
        // Each case adds its own notices and one for the closing left click, so the total goes 2,
        // 4, 5, 6, 7, 8.
        expected += c.notices + 1;
        EXPECT_EQ(m_window.WaitForNotices(expected), expected);
    }
    // Asking for a ninth notice makes the wait run its full time. A hook that also told releases
    // would show up here or in the totals above.
    EXPECT_EQ(m_window.WaitForNotices(expected + 1, kQuietMs), expected) << "a release was told";
    EXPECT_EQ(m_window.strayMessages(), 0);
}

TEST_F(HookwellTest, ReleaseEndsTheNoticesAndAnswersOnce)
{
    ASSERT_NE(m_start(m_window.id()), 0);
    m_window.Click(3);
    ASSERT_EQ(m_window.WaitForNotices(1), 1);
    EXPECT_NE(m_release(), 0);
    // Nothing runs any more, so the second release answers 0.
    EXPECT_EQ(m_release(), 0);
    m_window.Click(1);
    EXPECT_EQ(m_window.WaitForNotices(2, kQuietMs), 1);
}

TEST_F(HookwellTest, ASecondStartKeepsOneWatch)
{
    ASSERT_NE(m_start(m_window.id()), 0);
    ASSERT_NE(m_start(m_window.id()), 0);
    m_window.Click(1);
    // Two watches would tell this one click twice and bring the count to 2.
    EXPECT_EQ(m_window.WaitForNotices(2, kQuietMs), 1);
    EXPECT_NE(m_release(), 0);
    EXPECT_EQ(m_release(), 0) << "a first watch was left running";
}

TEST_F(HookwellTest, NoWindowIsToldNothing)
{
    testing::internal::CaptureStderr();
    // If an assertion leaves the test early, the guard still ends the capture; GoogleTest allows
    // only one stderr capture at a time. It is dismissed below, where the test fetches the text
    // itself.
    auto restore = qScopeGuard([] { testing::internal::GetCapturedStderr(); });
    ASSERT_NE(m_start(0), 0) << "the hook runs without a window";
    m_window.Click(1);
    EXPECT_EQ(m_window.WaitForNotices(1, kQuietMs), 0);
    EXPECT_NE(m_release(), 0);
    restore.dismiss();
    const std::string trace = testing::internal::GetCapturedStderr();
#ifndef NDEBUG
    EXPECT_NE(trace.find("Mouse HOOK!"), std::string::npos);
#endif
}

TEST_F(HookwellTest, UnloadingStopsARunningHook)
{
    ASSERT_NE(m_start(m_window.id()), 0);
    // Unloads without a release first, so the library has to stop its hook on its own. TearDown
    // then finds it unloaded and does nothing.
    ASSERT_TRUE(m_lib.unload());
    m_window.Click(1);
    EXPECT_EQ(m_window.WaitForNotices(1, kQuietMs), 0);
}

// Without an X server the library still loads and says it cannot start.
TEST(HookwellNoServer, LoadsButCannotStart)
{
    const QByteArray old = qgetenv("DISPLAY");
    // An unset DISPLAY and an empty one both read as an empty array, so the difference is kept
    // apart for the restore.
    const bool had = qEnvironmentVariableIsSet("DISPLAY");
    auto restore = qScopeGuard([&] {
        if (had)
            qputenv("DISPLAY", old);
        else
            qunsetenv("DISPLAY");
    });
    // The empty entry stands for no DISPLAY at all, the other names a display on which no server
    // is expected.
    for (const char* display : {"", ":4242"}) {
        SCOPED_TRACE(display);
        if (*display)
            qputenv("DISPLAY", display);
        else
            qunsetenv("DISPLAY");
        QLibrary lib{QStringLiteral(HOOKWELL_FILE)};
        ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
        auto start = reinterpret_cast<Hookwell::StartFn>(lib.resolve(Hookwell::kStartSymbol));
        auto release = reinterpret_cast<Hookwell::ReleaseFn>(lib.resolve(Hookwell::kReleaseSymbol));
        ASSERT_TRUE(start && release);
        EXPECT_EQ(start(0x1234), 0);
        EXPECT_EQ(release(), 0);
        EXPECT_TRUE(lib.unload());
    }
}

}  // namespace
