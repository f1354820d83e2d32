/*
 * Runs jobs through RunTask and checks how they end: done, failed by an exception, or cancelled.
 * The window tests start a QTimer before the call; its ticks arrive while RunTask has not yet
 * returned, find the open window through ShownWindow and press its controls. Job and ticks share
 * the atomic counter ran, while the TaskProgress carries the cancel request to the job. The last
 * test drives a TaskProgress directly, with no window.
 */
#include "CTaskProgressDlg.h"

#include <CSkinBtn.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

CTaskProgressDlg* ShownWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = qobject_cast<CTaskProgressDlg*>(w); dlg && dlg->isVisible())
            return dlg;
    return nullptr;
}

// A job of units steps of 5 ms each, reporting each; it stops when asked
// (between units) and returns whether it ran to its end.
bool Units(TaskProgress& p, int units, std::atomic<int>& ran, int uncancellableFrom = -1)
{
    p.Step(QStringLiteral("正在处理"), units);
    for (int i = 0; i < units; ++i) {
        // The switch comes before the cancel check of the same unit, so from this unit on a cancel
        // no longer ends the loop. The default -1 never equals i, which leaves the job cancellable
        // throughout.
        if (i == uncancellableFrom)
            p.Uncancellable(QStringLiteral("正在写入，不能取消"));
        if (p.Cancellable() && p.Cancelled())
            return false;
        QThread::msleep(5);
        ran = i + 1;
        p.Add();
    }
    return true;
}

}  // namespace

TEST(TaskProgressDlg, AQuickJobShowsNoWindowAndAThrowingOneFails)
{
    std::atomic<int> ran{0};
    EXPECT_EQ(RunTask(nullptr, QStringLiteral("导出"), [&](TaskProgress& p) { return Units(p, 3, ran); }),
              TaskEnd::Done);
    EXPECT_EQ(ran.load(), 3);
    EXPECT_EQ(ShownWindow(), nullptr);
    EXPECT_EQ(RunTask(nullptr, QStringLiteral("导出"),
                      [](TaskProgress&) -> bool { throw std::runtime_error("disk gone"); }),
              TaskEnd::Failed);
}

TEST(TaskProgressDlg, TheBarMovesWhileTheWindowAnswersAndCancelStopsTheJob)
{
    std::atomic<int> ran{0};
    int seenPercent = -1;
    QString seenStep;
    int ticks = 0;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++ticks;  // the window thread keeps running its loop
        CTaskProgressDlg* dlg = ShownWindow();
        if (!dlg)
            return;
        dlg->Refresh();
        // With 400 units, 30 percent is reached near unit 120, which leaves well over a second of
        // work for the click to cut short. The -1 in seenPercent makes this happen once.
        if (dlg->Percent() >= 30 && seenPercent < 0) {
            seenPercent = dlg->Percent();
            seenStep = dlg->StepText();
            QTest::mouseClick(dlg->CancelButton(), Qt::LeftButton);
        }
    });
    watch.start();
    TaskOptions now;
    now.showAfterMs = 0;
    const TaskEnd end =
        RunTask(nullptr, QStringLiteral("导出"), [&](TaskProgress& p) { return Units(p, 400, ran); }, now);
    EXPECT_EQ(end, TaskEnd::Cancelled);
    EXPECT_GE(seenPercent, 30);
    EXPECT_EQ(seenStep, QStringLiteral("正在处理"));
    EXPECT_LT(ran.load(), 400);
    EXPECT_GT(ticks, 5);
    EXPECT_EQ(ShownWindow(), nullptr);
}

TEST(TaskProgressDlg, OnceTheJobCannotStopCancelIsRefusedAndSaysWhy)
{
    std::atomic<int> ran{0};
    QString why;
    bool enabled = true;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CTaskProgressDlg* dlg = ShownWindow();
        // By 20 finished units the job has passed unit 10, where it became uncancellable, and 40
        // units remain for a tick to fall in. A filled why stops a second Escape.
        if (!dlg || ran.load() < 20 || !why.isEmpty())
            return;
        dlg->Refresh();
        QTest::keyClick(dlg, Qt::Key_Escape);
        why = dlg->CountText();
        enabled = dlg->CancelButton()->isEnabled();
    });
    watch.start();
    TaskOptions now;
    now.showAfterMs = 0;
    const TaskEnd end =
        RunTask(nullptr, QStringLiteral("恢复"), [&](TaskProgress& p) { return Units(p, 60, ran, 10); }, now);
    EXPECT_EQ(end, TaskEnd::Done);
    EXPECT_EQ(ran.load(), 60);
    EXPECT_EQ(why, QStringLiteral("正在写入，不能取消"));
    EXPECT_FALSE(enabled);
}

TEST(TaskProgress, CancelAtStopsAStepAtItsUnitAsAClickWould)
{
    TaskProgress p;
    p.Step(QStringLiteral("复制"), 10);
    p.CancelAt(4);
    // Four calls of Add bring done to 4, then Cancelled() ends the loop; the bound of 10 ends it
    // if no cancel comes.
    for (int i = 0; i < 10 && !p.Cancelled(); ++i)
        p.Add();
    EXPECT_EQ(p.Look().done, 4);
    EXPECT_TRUE(p.Cancelled());
    TaskProgress q;
    q.Uncancellable(QStringLiteral("写入中"));
    EXPECT_FALSE(q.Cancel());
    EXPECT_FALSE(q.Cancelled());
}
