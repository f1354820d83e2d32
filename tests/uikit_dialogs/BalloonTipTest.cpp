/*
 * Checks the balloon tip in four parts: the widget with its delay, links and hiding rules, the
 * real timer clock, the geometry that places body and tail, and the markup turned into HTML. The
 * widget tests swap in a clock moved by hand, so delays of seconds or minutes pass at once and
 * exactly. The clock test alone waits for real time. Geometry and markup are tested as plain
 * functions, without a balloon on the screen.
 */
#include "BalloonGeometry.h"
#include "BalloonMarkup.h"
#include "CBalloonTimerClock.h"
#include "CBalloonTip.h"
#include "QtPrinters.h"
#include "TimerPhase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// A clock the test moves by hand.
class FakeClock : public IBalloonClock {
public:
    // Holds a single wake-up: a new call replaces the pending one, which is how showing a tip
    // again restarts its time.
    void WakeAfter(int ms, std::function<void()> wake) override
    {
        m_due = m_now + ms;
        m_wake = std::move(wake);
    }
    void Cancel() override { m_wake = nullptr; }
    void Advance(int ms)
    {
        m_now += ms;
        if (m_wake && m_now >= m_due) {
            // Moved out and cleared before the call, because the callback may ask for a new
            // wake-up. Clearing afterwards would throw that one away.
            std::function<void()> wake = std::move(m_wake);
            m_wake = nullptr;
            wake();
        }
    }

private:
    qint64 m_now = 0;
    qint64 m_due = 0;
    std::function<void()> m_wake;
};

class BalloonTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.setGeometry(100, 100, 400, 300);
        edit = new QLineEdit(&owner);
        edit->setGeometry(40, 40, 200, 22);
        other = new QLineEdit(&owner);
        other->setGeometry(40, 100, 200, 22);
        tip = new CBalloonTip(&owner);
        clock = new FakeClock;
        // The tip owns the clock from here on. The raw pointer kept in the fixture is for Advance
        // and is good only as long as the tip keeps this clock.
        tip->SetClock(std::unique_ptr<IBalloonClock>(clock));
        owner.show();
        owner.activateWindow();
        // The focus tests need the owner active, otherwise no widget counts as focused.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        edit->setFocus();
    }
    // A point of the balloon on the link with that msg.
    QPoint LinkPoint(const QString& msg) const
    {
        // Tries every second pixel of the text area, row by row, and returns the first hit.
        // Without a hit the point is (0, 0), which callers test with isNull().
        const QRect text = tip->TextRect();
        for (int y = text.top(); y <= text.bottom(); y += 2)
            for (int x = text.left(); x <= text.right(); x += 2)
                if (tip->LinkAt(QPoint(x, y)) == msg)
                    return QPoint(x, y);
        return {};
    }

    QWidget owner;
    QLineEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    CBalloonTip* tip = nullptr;
    FakeClock* clock = nullptr;
};

TEST_F(BalloonTipTest, HidesAfterItsDelay)
{
    tip->ShowAtWidget(edit, QStringLiteral("客户名称不能为空！"));
    EXPECT_TRUE(tip->IsShown());
    // The delay not set by the test is 3000 ms: at 2999 the tip is still there, one more
    // millisecond hides it.
    clock->Advance(2999);
    EXPECT_TRUE(tip->IsShown());
    clock->Advance(1);
    EXPECT_FALSE(tip->IsShown());

    // Showing again starts the time again.
    tip->SetAutoPopDelay(5000);
    tip->ShowAtWidget(edit, QStringLiteral("一"));
    clock->Advance(4000);
    tip->ShowAtWidget(edit, QStringLiteral("二"));
    // 8000 ms after the first showing but only 4000 after the second, so a delay of 5000 has not
    // run out. The next 1000 complete it.
    clock->Advance(4000);
    EXPECT_TRUE(tip->IsShown());
    EXPECT_EQ(tip->Text(), QStringLiteral("二"));
    clock->Advance(1000);
    EXPECT_FALSE(tip->IsShown());

    // No delay: it stays until hidden.
    tip->SetAutoPopDelay(0);
    tip->ShowAtWidget(edit, QStringLiteral("三"));
    clock->Advance(1000000);
    EXPECT_TRUE(tip->IsShown());
    tip->HideTooltip();
    EXPECT_FALSE(tip->IsShown());
}

TEST_F(BalloonTipTest, ALinkReportsItsMessage)
{
    QSignalSpy links(tip, &CBalloonTip::LinkClicked);
    QSignalSpy clicks(tip, &CBalloonTip::Clicked);
    tip->ShowAtWidget(edit,
                      QStringLiteral("您的销售单保存在这里，点击查看历史单据!\r\n\r\n<b>          "
                                     "<a msg=\"我知道了\">我知道了 </a></b>"),
                      1064);
    const QPoint link = LinkPoint(QStringLiteral("我知道了"));
    ASSERT_FALSE(link.isNull());
    QTest::mouseClick(tip, Qt::LeftButton, {}, link);
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links.at(0).at(0).toString(), QStringLiteral("我知道了"));
    // The number given when showing the tip comes back with the signal, so a receiver can tell
    // which tip was clicked.
    EXPECT_EQ(links.at(0).at(1).toInt(), 1064);
    EXPECT_FALSE(tip->IsShown());
    // A click on a link reports the link alone, never a plain click as well.
    EXPECT_EQ(clicks.count(), 0);

    // A click beside the links closes the tip and says so.
    tip->ShowAtWidget(edit, QStringLiteral("请点击统计货品库存！"), 7);
    // This text has no link, so a point just inside its corner is a click beside the links.
    QTest::mouseClick(tip, Qt::LeftButton, {}, tip->TextRect().topLeft() + QPoint(2, 2));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 7);
    EXPECT_EQ(links.count(), 1);
    EXPECT_FALSE(tip->IsShown());
}

TEST_F(BalloonTipTest, NeverTakesTheFocus)
{
    ASSERT_EQ(QApplication::focusWidget(), edit);
    tip->ShowAtWidget(edit, QStringLiteral("该货品代码没有对应的货品"));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(QApplication::activeWindow(), &owner);
    // Clicking the balloon itself must leave the focus in the edit too.
    QTest::mouseClick(tip, Qt::LeftButton, {}, tip->TextRect().center());
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(BalloonTipTest, TheOwnersInputHidesItButNotTheInputThatShowedIt)
{
    tip->ShowAtWidget(edit, QStringLiteral("请输入货品名称!"));
    QApplication::processEvents();
    // The key hides the tip and still reaches the edit; it is not swallowed.
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_FALSE(tip->IsShown());
    EXPECT_EQ(edit->text(), QStringLiteral("a"));

    // Enter in an edit travels on to the window after the edit showed
    // the tip: the tip stays.
    QObject::connect(edit, &QLineEdit::returnPressed, tip,
                     [this] { tip->ShowAtWidget(edit, QStringLiteral("请输入非零的金额！")); });
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(tip->IsShown());
    // And a second Enter replaces it with a fresh one.
    QApplication::processEvents();
    // The event loop has run since the first Enter, so this is input of its own. It may hide the
    // old tip, but the slot shows a new one.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(tip->IsShown());

    QApplication::processEvents();
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_FALSE(tip->IsShown());

    tip->ShowAtWidget(edit, QStringLiteral("移动"));
    // Moving the owner hides the tip, which would otherwise stay behind at the old screen place.
    owner.move(owner.pos() + QPoint(10, 0));
    QApplication::processEvents();
    EXPECT_FALSE(tip->IsShown());

    // With this off, typing in the owner leaves the tip up.
    tip->SetHideOnOwnerInput(false);
    tip->ShowAtWidget(edit, QStringLiteral("留下"));
    QApplication::processEvents();
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_TRUE(tip->IsShown());
}

TEST_F(BalloonTipTest, TheTailPointsAtTheAskedPlace)
{
    tip->SetDirection(CBalloonTip::AboveRight);
    const QRect cell(10, 5, 80, 20);
    tip->ShowAtRect(edit, cell, QStringLiteral("此颜色对应货品的数量不全为0，不能停用！"));
    // The tail aims 20 pixels in from the cell's left and 2 below its top: for this cell (10 + 20,
    // 5 + 2) = (30, 7) in the edit, then mapped to the screen.
    const QPoint expect = edit->mapToGlobal(QPoint(cell.left() + 20, cell.top() + 2));
    EXPECT_EQ(tip->TipPoint(), expect);
    // Tail points are relative to the balloon's window, and point 0 is the tip of the tail.
    EXPECT_EQ(tip->geometry().topLeft() + tip->Layout().tail.at(0), expect);
    EXPECT_TRUE(tip->Layout().above);
    // The window is cut to the balloon: the corner beside the tail is not
    // part of it.
    EXPECT_FALSE(tip->mask().contains(QPoint(0, tip->height() - 1)));
    EXPECT_TRUE(tip->mask().contains(tip->TextRect().center()));
}

TEST(BalloonTimerClockTest, AWaitNeverEndsBeforeItsTime)
{
    const std::chrono::milliseconds wait(1000);
    CBalloonTimerClock timers;
    // Minus one means not woken yet; the wait below ends once it is zero or more.
    qint64 wokeAfterNs = -1;
    // Qt's coarse timers may fire up to 5 percent early, which is 50 ms on this wait. The test
    // starts at a moment meant to bring that out, so that it does not pass by luck.
    TimerPhase::StartWhereCoarseRoundsDown(wait);
    QElapsedTimer clock;
    // Started before WakeAfter, so the measured time can only be longer than the clock's own wait,
    // never shorter.
    clock.start();
    timers.WakeAfter(int(wait.count()), [&] { wokeAfterNs = clock.nsecsElapsed(); });
    // The minute only bounds a wake-up that never comes; a late one is no failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wokeAfterNs >= 0; }, 60000));
    EXPECT_GE(wokeAfterNs, std::chrono::nanoseconds(wait).count());
}

TEST(BalloonGeometryTest, PlacesTheBodyBesideThePointAndTurnsAtScreenEdges)
{
    const QRect screen(0, 0, 1280, 900);
    const QSize body(200, 60);
    struct Case {
        const char* name;
        int direction;
        QPoint tip;
        bool above;
        bool leftward;
    };
    // The direction is a wish. At y = 880 only 20 of the 900 rows are left, too few for a body 60
    // high, so it turns above; at x = 1200 only 80 columns are left for a width of 200, so it
    // turns leftward. The point itself never moves.
    const Case cases[] = {
        {"below right", CBalloonTip::BelowRight, QPoint(400, 300), false, false},
        {"below left", CBalloonTip::BelowLeft, QPoint(400, 300), false, true},
        {"above right", CBalloonTip::AboveRight, QPoint(400, 300), true, false},
        {"above left", CBalloonTip::AboveLeft, QPoint(400, 300), true, true},
        {"no room below", CBalloonTip::BelowRight, QPoint(400, 880), true, false},
        {"no room above", CBalloonTip::AboveRight, QPoint(400, 20), false, false},
        {"no room to the right", CBalloonTip::BelowRight, QPoint(1200, 300), false, true},
        {"no room to the left", CBalloonTip::BelowLeft, QPoint(50, 300), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BalloonLayout l = BalloonGeometry::Place(c.tip, body, c.direction, screen);
        EXPECT_EQ(l.above, c.above);
        EXPECT_EQ(l.leftward, c.leftward);
        // Wherever the body goes, the tail must still end exactly at the asked point.
        EXPECT_EQ(l.window.topLeft() + l.tail.at(0), c.tip);
        const QRect bodyOnScreen = l.body.translated(l.window.topLeft());
        EXPECT_EQ(bodyOnScreen.size(), body);
        EXPECT_TRUE(screen.contains(bodyOnScreen));
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 to get the edge. The
        // gap between body and point is the tail's height on either side.
        if (c.above)
            EXPECT_EQ(bodyOnScreen.bottom() + 1, c.tip.y() - BalloonGeometry::kTailHeight);
        else
            EXPECT_EQ(bodyOnScreen.top(), c.tip.y() + BalloonGeometry::kTailHeight);
        // The tail's base lies on the body's straight edge.
        EXPECT_GE(l.tail.at(1).x(), l.body.left() + BalloonGeometry::kRadius);
        EXPECT_LE(l.tail.at(2).x(), l.body.right() - BalloonGeometry::kRadius);
    }
}

TEST(BalloonMarkupTest, KeepsTheTextAndMarksTheLinks)
{
    struct Case {
        const char* name;
        QString text;
        QString plain;
    };
    const Case cases[] = {
        {"line breaks", QStringLiteral("第一行\r\n第二行"), QStringLiteral("第一行\n第二行")},
        {"blanks kept", QStringLiteral("a   b"), QStringLiteral("a   b")},
        {"names shown as they stand", QStringLiteral("[A<B & C>]不是您的客户"), QStringLiteral("[A<B & C>]不是您的客户")},
        {"unknown tags shown", QStringLiteral("<script>x</script>"), QStringLiteral("<script>x</script>")},
        {"bold and entities", QStringLiteral("<b>粗</b>&amp;<br>下"), QStringLiteral("粗&\n下")},
        {"link text", QStringLiteral("<a msg=\"立即查看\">立即查看</a>"), QStringLiteral("立即查看")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        // Compares what a text document shows, not the HTML itself, so the markup may change as
        // long as the visible text stays.
        doc.setHtml(BalloonMarkup::ToHtml(c.text, QStringLiteral("#0B5CAD")));
        EXPECT_EQ(doc.toPlainText(), c.plain);
    }

    QTextDocument doc;
    doc.setHtml(BalloonMarkup::ToHtml(QStringLiteral("<b><a msg='下次 查看'>我知道了</a></b>"), QStringLiteral("#0B5CAD")));
    QTextCursor cursor(&doc);
    // charFormat() describes the character before the cursor, so one step puts the link's first
    // letter there.
    cursor.movePosition(QTextCursor::NextCharacter);
    // The message has a blank and stands in single quotes; both must survive the way into the link
    // address and back.
    EXPECT_EQ(BalloonMarkup::MessageOfLink(cursor.charFormat().anchorHref()), QStringLiteral("下次 查看"));
    EXPECT_TRUE(cursor.charFormat().fontWeight() >= QFont::Bold);
    // An address that ToHtml did not make gives an empty message.
    EXPECT_EQ(BalloonMarkup::MessageOfLink(QStringLiteral("http://example")), QString());
}

}  // namespace
