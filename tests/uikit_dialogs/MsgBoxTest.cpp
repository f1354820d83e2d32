/*
 * Drives the skinned message box through its whole life: set-up and layout, the answers given by
 * buttons, keys and timers, and the calls that show it from either thread. The box runs a nested
 * event loop, so a test must queue its action before the blocking call; Run and BoxClicker do this
 * in two ways. Run works on a box the test owns, while BoxClicker finds the one SkinMsgBox
 * creates. Answers are 1 for the accepting button and 2 for the refusing one or for closing.
 */
#include "CMsgBoxDlg.h"
#include "CSkinBtn.h"
#include "QtPrinters.h"
#include "SkinMsgBox.h"
#include "WebAddressNotice.h"

#include <MsgBoxRecorder.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs a box modally; the action runs inside its loop once it shows. A box
// the action leaves open fails the test instead of hanging it.
int Run(CMsgBoxDlg& box, const std::function<void(CMsgBoxDlg&)>& act, int patienceMs = 5000)
{
    // Queued before exec(), this fires once the box's own loop runs. The box is the context
    // object, so the timer dies with it and the captured reference is not used afterwards.
    QTimer::singleShot(0, &box, [&box, act] {
        if (QTest::qWaitForWindowExposed(&box))
            act(box);
    });
    // Ending with 0 gives a result no test here expects. A box that closes in time is destroyed by
    // its owner before this fires, which drops the timer.
    QTimer::singleShot(patienceMs, &box, [&box] {
        ADD_FAILURE() << "the box stayed open";
        box.done(0);
    });
    return box.exec();
}

// The standard box with a caption, text and icon, for tests where just the buttons and the delay
// matter. The box is gone when this returns, so an action must copy out what it wants to check.
int RunSetUp(int buttonMode, const std::function<void(CMsgBoxDlg&)>& act, int delay = 0)
{
    CMsgBoxDlg box;
    box.Setup(QStringLiteral("保存单据"), QStringLiteral("失败！"), 64, buttonMode, delay);
    return Run(box, act);
}

TEST(MsgBoxTest, ButtonsFollowTheMode)
{
    struct Case {
        int mode;
        QString left;   // empty: no left button
        QString right;  // the right-hand place
    };
    // Modes 3 and 289 give captions without the inner space that mode 1 has, so the exact spacing
    // is part of the check.
    const Case cases[] = {
        {0, QString(), QStringLiteral("确 定")},
        {1, QStringLiteral("确 定"), QStringLiteral("取 消")},
        {4, QStringLiteral("是"), QStringLiteral("否")},
        {3, QStringLiteral("确定"), QStringLiteral("取消")},
        {289, QStringLiteral("确定"), QStringLiteral("取消")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CMsgBoxDlg box;
        box.Setup(QString(), QStringLiteral("确定要删除吗？"), 32, c.mode);
        box.show();
        // Setup can enlarge the box for a longer text, so the places are worked out from its
        // actual size. At the standard 374 x 204 the right-hand button starts at (289, 172) and
        // the left one at (204, 172), with 10 pixels between them.
        const int W = box.width();
        const int H = box.height();
        const QRect right(W - 85, H - 32, 75, 22);
        const QRect left(W - 170, H - 32, 75, 22);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("钧衡簿提示"));
        // A single button is still OkButton, but it takes the right-hand place that Cancel has in
        // the modes with two buttons.
        if (c.left.isEmpty()) {
            EXPECT_FALSE(box.CancelButton()->isVisible());
            EXPECT_EQ(box.OkButton()->geometry(), right);
            EXPECT_EQ(box.OkButton()->text(), c.right);
        } else {
            EXPECT_EQ(box.OkButton()->geometry(), left);
            EXPECT_EQ(box.OkButton()->text(), c.left);
            EXPECT_EQ(box.CancelButton()->geometry(), right);
            EXPECT_EQ(box.CancelButton()->text(), c.right);
        }
        EXPECT_EQ(box.CloseButton()->geometry(), QRect(W - 39, 0, 39, 24));
        // The focus starts on the first visible button.
        EXPECT_EQ(box.focusWidget(), box.OkButton());
        box.close();
    }
}

TEST(MsgBoxTest, TheWebAddressNoticeNamesTheAddressAndCopiesIt)
{
    const QString url = QStringLiteral("http://127.0.0.1:9/zhinan/");
    // The clipboard outlives a single test, so old text has to go before the check that cancelling
    // copies nothing.
    QGuiApplication::clipboard()->clear();
    MsgBoxRecorder boxes;
    // The answers are used in order: the first notice is cancelled, the second accepted, and only
    // then may the address be on the clipboard.
    boxes.answers = {MsgBox::ResultCancel, MsgBox::ResultOk};
    WebAddressNotice::Show(url);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty()) << "取消 copies nothing";
    WebAddressNotice::Show(url);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.shown[0].text.contains(url));
    EXPECT_EQ(boxes.shown[0].buttonMode, MsgBox::ButtonsOkCancel);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), url);
}

TEST(MsgBoxTest, IconStylesPickTheirPictures)
{
    struct Case {
        int style;
        const char* path;
    };
    // The style is not read as a set of bits: 17 contains 16 but has no picture, and 96 is 32 + 64
    // but shows the info picture of style 0.
    for (const Case& c : {Case{0, "\\Skin2\\info.bmp"}, Case{96, "\\Skin2\\info.bmp"},
                          Case{32, "\\Skin2\\question.bmp"}, Case{48, "\\Skin2\\warning.bmp"},
                          Case{64, "\\Skin2\\warning.bmp"}, Case{16, "\\Skin2\\pass.bmp"}, Case{17, ""}}) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(CMsgBoxDlg::IconPath(c.style), QString::fromLatin1(c.path));
        CMsgBoxDlg box;
        box.Setup(QString(), QStringLiteral("文字"), c.style, 0);
        // An empty path means no picture at all, which must also give the icon's space back to the
        // text.
        EXPECT_EQ(box.Icon().isNull(), *c.path == 0);
        // Without icon the text starts at 17, beside one at 92.
        EXPECT_EQ(box.TextRect().left(), *c.path == 0 ? 17 : 92);
    }
}

TEST(MsgBoxTest, ResultsOfButtonsKeysAndClosing)
{
    struct Case {
        const char* name;
        int mode;
        std::function<void(CMsgBoxDlg&)> act;
        int expect;
    };
    const auto click = [](CSkinBtn* b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); };
    // Closing by Esc, by the close button or by the window itself answers 2 even in mode 0, where
    // the one visible button answers 1. "No" shares the 2 of "Cancel", so callers can't tell
    // refusing from closing.
    const Case cases[] = {
        {"single button", 0, [&](CMsgBoxDlg& b) { click(b.OkButton()); }, 1},
        {"OK", 1, [&](CMsgBoxDlg& b) { click(b.OkButton()); }, 1},
        {"Cancel", 1, [&](CMsgBoxDlg& b) { click(b.CancelButton()); }, 2},
        {"No", 4, [&](CMsgBoxDlg& b) { click(b.CancelButton()); }, 2},
        {"close button", 0, [&](CMsgBoxDlg& b) { click(b.CloseButton()); }, 2},
        {"Esc", 0, [](CMsgBoxDlg& b) { QTest::keyClick(&b, Qt::Key_Escape); }, 2},
        {"window closed", 1, [](CMsgBoxDlg& b) { b.close(); }, 2},
        {"Enter on OK", 1, [](CMsgBoxDlg& b) { QTest::keyClick(b.OkButton(), Qt::Key_Return); }, 1},
        {"Enter on Cancel", 1,
         [](CMsgBoxDlg& b) {
             // Enter answers for the button that has the focus. It starts on OK, so it has to be
             // moved first.
             b.CancelButton()->setFocus();
             QTest::keyClick(b.CancelButton(), Qt::Key_Return);
         },
         2},
        {"Enter on the close button", 0,
         [](CMsgBoxDlg& b) {
             b.CloseButton()->setFocus();
             // Key_Enter is the key on the number pad and Key_Return the main one; both have to
             // press the focused button.
             QTest::keyClick(b.CloseButton(), Qt::Key_Enter);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunSetUp(c.mode, c.act), c.expect);
    }
}

TEST(MsgBoxTest, CancelCanBeTheDefaultButton)
{
    // Enter on the box as it opens answers Cancel; the buttons keep their
    // texts and places.
    bool focused = false;
    // Checked while the box is open, since RunSetUp destroys it on return. ButtonMode() has to be
    // 1 again: the default flag is taken out of the mode before the buttons are chosen, otherwise
    // the captions would change.
    const int result = RunSetUp(MsgBox::ButtonsOkCancel | MsgBox::DefaultSecond, [&](CMsgBoxDlg& b) {
        focused = b.focusWidget() == b.CancelButton() && b.CancelIsDefault() && b.ButtonMode() == 1 &&
                  b.CancelButton()->text() == QStringLiteral("取 消");
        QTest::keyClick(b.focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(focused);
    EXPECT_EQ(result, 2);
    // With one button the flag has nothing to move to.
    bool onOk = false;
    EXPECT_EQ(RunSetUp(MsgBox::ButtonsOk | MsgBox::DefaultSecond, [&](CMsgBoxDlg& b) {
        onOk = b.focusWidget() == b.OkButton();
        QTest::keyClick(b.focusWidget(), Qt::Key_Return);
    }), 1);
    EXPECT_TRUE(onOk);
}

TEST(MsgBoxTest, TimedNoticeClosesItself)
{
    bool disabled = false;
    // While the 80 ms run, OK is disabled and only the close button can end the box; when they are
    // over it answers 1, as if OK had been pressed. The second box gets 60000 ms, far beyond the
    // 5000 ms patience of Run, so just the click can end it in time.
    const int result = RunSetUp(0, [&](CMsgBoxDlg& b) {
        disabled = !b.OkButton()->isEnabled() && b.CloseButton()->isEnabled();
    }, 80);
    EXPECT_TRUE(disabled);
    EXPECT_EQ(result, 1);
    // The close button ends it earlier, with 2.
    EXPECT_EQ(RunSetUp(0, [](CMsgBoxDlg& b) { QTest::mouseClick(b.CloseButton(), Qt::LeftButton); }, 60000), 2);
}

TEST(MsgBoxTest, TextBoxCentresGrowsAndIsCut)
{
    const QSize client(CMsgBoxDlg::kWidth, CMsgBoxDlg::kHeight);  // 374 x 204
    struct Case {
        const char* name;
        int textHeight;
        // Both corners belong to the rectangle, so an edge at 105 is written as 104.
        QRect expect;
    };
    // The box before centring: (92, 41) to (367, 155), 114 high.
    const Case cases[] = {
        {"one line is centred", 14, QRect(QPoint(92, 91), QPoint(366, 104))},
        {"odd remainder", 15, QRect(QPoint(92, 90), QPoint(366, 105))},
        {"as high as the box", 114, QRect(QPoint(92, 41), QPoint(366, 154))},
        // Grows both ways, its top above 30 moves it down by 35, its
        // bottom is cut at H - 48.
        {"taller than the box", 140, QRect(QPoint(92, 63), QPoint(366, 155))},
    };
    // For 14 pixels, (114 - 14) / 2 = 50 goes off both ends: 41 + 50 = 91 and 155 - 50 = 105. For
    // 15 the half of 99 is cut to 49, so the result is 16 high, one more than the text. For 140
    // the half is -13: the top goes to 28, is moved by 35 to 63, and the bottom is cut at 204 - 48
    // = 156.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CMsgBoxDlg::TextBox(client, true, c.textHeight), c.expect);
    }
    EXPECT_EQ(CMsgBoxDlg::TextBox(client, false, 14).left(), 17);
}

// Clicks a button of the next message box that shows, from the event loop
// the box runs; returns what it saw of the box.
struct BoxClicker {
    QTimer poll;
    QString text;
    QThread* thread = nullptr;

    // Polls because the box does not exist yet when the clicker is made. It has to be made on the
    // interface thread, whose event loop runs the timer, and to stay in scope until the box has
    // answered.
    explicit BoxClicker(bool ok)
    {
        QObject::connect(&poll, &QTimer::timeout, [this, ok] {
            auto* box = qobject_cast<CMsgBoxDlg*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Stopping first keeps one clicker to one box. Text and thread are read before the
            // click, because the click ends the box.
            poll.stop();
            text = box->Text();
            thread = box->thread();
            QTest::mouseClick(ok ? box->OkButton() : box->CancelButton(), Qt::LeftButton);
        });
        poll.start(10);
    }
};

TEST(MsgBoxTest, SkinMsgBoxShowsTheBoxAndReturnsItsResult)
{
    // Must stand before the call below, which blocks until the box is answered.
    const BoxClicker clicker(true);
    EXPECT_EQ(SkinMsgBox(QStringLiteral("保存单据"), QStringLiteral("失败！"), 64, 0), 1u);
    EXPECT_EQ(clicker.text, QStringLiteral("失败！"));
}

TEST(MsgBoxTest, AWorkerGetsTheAnswerFromTheInterfaceThread)
{
    const BoxClicker clicker(false);
    unsigned answer = 0;
    // The call blocks the worker while the box is shown and clicked on the interface thread, which
    // the thread check further down proves.
    std::unique_ptr<QThread> worker(QThread::create([&answer] {
        answer = SkinMsgBox(QString(), QStringLiteral("恢复数据失败，是否重试？"), 32, 1);
    }));
    worker->start();
    // qWaitFor keeps handling events here. A bare wait() would stop the interface thread that has
    // to show the box, and both threads would wait for each other.
    ASSERT_TRUE(QTest::qWaitFor([&worker] { return worker->isFinished(); }, 10000));
    worker->wait();
    EXPECT_EQ(answer, 2u);
    EXPECT_EQ(clicker.thread, qApp->thread());
    EXPECT_EQ(clicker.text, QStringLiteral("恢复数据失败，是否重试？"));
}

TEST(MsgBoxTest, AResponderAnswersInsteadOfTheOperator)
{
    // Stands in for the box and keeps a copy of each request. It answers 1 to mode 4 and 2 to
    // other modes, so the two calls below must come back with different results.
    struct Recorder : IMsgBoxResponder {
        QList<MsgBoxRequest> calls;
        unsigned Answer(const MsgBoxRequest& r) override
        {
            calls.append(r);
            return r.buttonMode == 4 ? 1 : 2;
        }
    } recorder;
    IMsgBoxResponder* previous = MsgBoxResponder::Install(&recorder);
    EXPECT_EQ(SkinMsgBox(QStringLiteral("客户"), QStringLiteral("确定删除？"), 32, 4), 1u);
    unsigned fromWorker = 0;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { fromWorker = SkinMsgBox(QString(), QStringLiteral("已完成"), 16, 0); }));
    worker->start();
    // EXPECT and not ASSERT: the test has to go on to the line that puts the previous responder
    // back.
    EXPECT_TRUE(QTest::qWaitFor([&worker] { return worker->isFinished(); }, 10000));
    worker->wait();
    // The recorder lives on this stack frame, so it must be uninstalled before the test ends. The
    // ASSERT that can leave early comes after this.
    MsgBoxResponder::Install(previous);
    EXPECT_EQ(fromWorker, 2u);
    ASSERT_EQ(recorder.calls.size(), 2);
    EXPECT_EQ(recorder.calls[0].caption, QStringLiteral("客户"));
    EXPECT_EQ(recorder.calls[1].iconStyle, 16);
}

}  // namespace

// The box shows its whole text: it grows to fit, up to its bound, and a
// longer text scrolls with every line reachable.
TEST(MsgBoxFitTest, TheBoxFitsItsText)
{
    // The run of 180 letters offers no place to break between words, so the text fits the width
    // only if it can be broken inside a word.
    const QString longPath = QStringLiteral("/home/店主/文档/一个很长很长的文件夹名字/") + QString(180, QLatin1Char('x')) +
                             QStringLiteral("/dataOn_20260101.db");
    struct Case {
        const char* name;
        QString text;
        bool grows;    // larger than the standard box
        bool scrolls;  // larger than the bound
    };
    // The last text turns each of 60 newlines into a line of its own, which is more than the
    // largest box holds.
    const Case cases[] = {
        {"short text keeps the standard size", QStringLiteral("失败！"), false, false},
        {"a long path wraps anywhere", QStringLiteral("无法打开数据文件 ") + longPath, true, false},
        {"several paragraphs", QStringLiteral("第一行\n\n") + longPath + QStringLiteral("\n\n是否用这个备份恢复数据？"), true,
         false},
        {"past the bound it scrolls", QString(60, QLatin1Char('\n')).replace(QLatin1Char('\n'), QStringLiteral("一行\n")),
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMsgBoxDlg box;
        box.Setup(QString(), c.text, 64, 1);
        const QSize standard(CMsgBoxDlg::kWidth, CMsgBoxDlg::kHeight);
        EXPECT_EQ(box.size() != standard, c.grows) << box.size().width() << "x" << box.size().height();
        EXPECT_LE(box.width(), CMsgBoxDlg::MaxSize().width());
        EXPECT_LE(box.height(), CMsgBoxDlg::MaxSize().height());
        EXPECT_EQ(box.TextScrolls(), c.scrolls);
        const QRectF bounds = box.TextBounds();
        const QRect area = box.TextRect();
        EXPECT_GE(bounds.left(), area.left());
        // QRect::right() is the last pixel inside, one less than the edge that QRectF reports,
        // hence the + 1 here and for the bottom.
        EXPECT_LE(bounds.right(), area.right() + 1);
        EXPECT_GE(bounds.top(), area.top());
        // The text ends above the buttons and the separator.
        EXPECT_LE(area.bottom(), box.OkButton()->geometry().top());
        if (c.scrolls) {
            // The box is never shown here, so isVisible() would be false in either case;
            // isHidden() tells whether the bar was hidden on purpose.
            EXPECT_FALSE(box.ScrollBar()->isHidden());
            // At the end of its range the bar has to bring the last line into view: the furthest
            // offset plus the visible height covers the text.
            EXPECT_GE(box.ScrollBar()->maximum() + area.height(), int(bounds.height()));
            EXPECT_LE(bounds.right(), box.ScrollBar()->geometry().left());
        } else {
            EXPECT_TRUE(box.ScrollBar()->isHidden());
            EXPECT_LE(bounds.bottom(), area.bottom() + 1);
            // The text keeps its margin from the box's right edge.
            EXPECT_GE(box.width() - bounds.right(), CMsgBoxDlg::kTextMargin);
        }
    }
}

// Time from the box's showing to its closing.
struct ShownClock : QObject {
    QElapsedTimer clock;
    // Stays -1 until the box hides, so a box that was never shown fails the time check.
    qint64 shownNs = -1;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Counts from Show to the first Hide. A Hide before any Show is left out because the clock
        // isn't valid yet.
        if (event->type() == QEvent::Show)
            clock.start();
        else if (event->type() == QEvent::Hide && clock.isValid() && shownNs < 0)
            shownNs = clock.nsecsElapsed();
        // The filter just watches; returning true would keep the events from the box.
        return false;
    }
};

TEST(MsgBoxTest, TimedBoxNeverClosesBeforeItsTime)
{
    // Qt's default coarse timers may fire up to 5 percent early, at 950 ms for 1000. That varies
    // between runs, so the box is timed four times and in nanoseconds, where no rounding hides a
    // short one.
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        CMsgBoxDlg box;
        box.Setup(QString(), QStringLiteral("提问已提交。"), 96, 0, 1000);
        ShownClock shown;
        box.installEventFilter(&shown);
        // The :: is needed: inside a test body the plain name finds the Run member of
        // testing::Test. The action does nothing, which leaves the closing to the box's own timer.
        EXPECT_EQ(::Run(box, [](CMsgBoxDlg&) {}), 1);
        EXPECT_GE(shown.shownNs, qint64(1000) * 1000 * 1000);
    }
}

// A box has no owner: once it closes, the window that asked and its control
// take the keys again.
TEST(MsgBoxTest, TheKeyboardGoesBackToTheWindowThatAsked)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    // A second field gives the focus somewhere else to land, so finding it in the first one means
    // something.
    new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    for (const bool titled : {false, true}) {
        SCOPED_TRACE(titled);
        // Fires inside the box's loop, since both calls below return only after the box is
        // answered.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<CMsgBoxDlg*>(QApplication::activeModalWidget()))
                box->OkButton()->click();
        });
        if (titled)
            SkinMsgBoxTitled(QStringLiteral("运单打印"), QStringLiteral("已保存。"), MsgBox::IconInfo, 0);
        else
            SkinMsgBox(QString(), QStringLiteral("已保存。"), MsgBox::IconInfo, MsgBox::ButtonsOk);
        // No events are handled between the call's return and these checks, so window and focus
        // must be back by the time the caller goes on.
        EXPECT_EQ(QApplication::activeWindow(), &window);
        EXPECT_EQ(QApplication::focusWidget(), edit);
    }
}
