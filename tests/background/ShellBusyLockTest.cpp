// The pages' busy flag and the background work's are one.
#include "CBusyGuard.h"
#include "HeadlessMainServices.h"
#include "QtTimerBackend.h"
#include "ShellBusyLock.h"
#include "TempProgramFolder.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ShellBusyLock, SharesTheMainWindowsFlag)
{
    TempProgramFolder folder;
    HeadlessMainServices main;
    ShellBusyLock lock(main);
    {
        const CBusyGuard page(main);
        EXPECT_TRUE(lock.IsBusy());
        // The page's guard holds the flag until the block ends, so the lock can't take it here.
        EXPECT_FALSE(lock.TryLock());
    }
    ASSERT_TRUE(lock.TryLock());
    EXPECT_TRUE(main.IsBusy());
    // The guard is a temporary that ends with the statement; it only tells whether the flag could
    // be taken.
    EXPECT_FALSE(CBusyGuard(main, CBusyGuard::TryTag{}).held());
    lock.Unlock();
    EXPECT_FALSE(main.IsBusy());
    lock.Unlock();  // nothing held: no effect
    EXPECT_FALSE(main.IsBusy());
}

TEST(QtTimerBackend, TicksUntilKilledFromItsOwnTick)
{
    QtTimerBackend timers;
    int ticks = 0;
    timers.SetTickHandler([&](int id) {
        if (++ticks == 3)
            timers.KillTimer(id);
    });
    timers.SetTimer(3, 5);
    EXPECT_EQ(timers.Period(3), 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return timers.Period(3) == 0; }));
    // Six periods of 5 ms: a timer still running would push the count past 3.
    QTest::qWait(30);
    EXPECT_EQ(ticks, 3);
}

}  // namespace
