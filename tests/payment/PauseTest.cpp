// The cashier's pause between two trade queries: never shorter than asked,
// even where a coarse timer would end it early.
#include "PaymentDlgParts.h"

#include <TimerPhase.h>

#include <QElapsedTimer>
#include <gtest/gtest.h>

TEST(PaymentPause, NeverEndsBeforeItsTime)
{
    // From two seconds on a plain single shot is coarse.
    const std::chrono::milliseconds wait(2000);
    TimerPhase::StartWhereCoarseRoundsDown(wait);
    QElapsedTimer clock;
    clock.start();
    PaymentDlgParts::Pause(int(wait.count()));
    EXPECT_GE(clock.nsecsElapsed(), std::chrono::nanoseconds(wait).count());
}
