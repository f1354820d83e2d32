// The windows kept beside the main window: one per web application, the
// hidden ones cleaned away, the SMS window that refuses to close mid-send,
// and the memo reminder's actions from their pop-up.
#include "CAuxWindowList.h"
#include "EventWait.h"
#include "MainWndFixture.h"

#include <CNoticePopup.h>
#include <CSysBLL.h>

#include <QPushButton>
#include <QTest>

// Covers the windows kept beside the main window, first their list alone and then through the main
// window. The list gets its windows from a maker set from outside and keeps them by name, so a
// second request shows the one it has. Two of the main window cases set hooks before Start, with
// plain widgets and counters in place of the real SMS, web and memo windows. The last one goes
// from a reminder's button to the database.
TEST(AuxWindowList, OneWindowPerNameAndTheHiddenOnesAreCleaned)
{
    CAuxWindowList list;
    int made = 0;
    EXPECT_FALSE(list.Open(QStringLiteral("网址导航")));  // nothing can make windows yet
    list.SetMaker([&](const QString& name) {
        ++made;
        auto* w = new QWidget;
        w->setWindowTitle(name);
        return w;
    });
    EXPECT_TRUE(list.Open(QStringLiteral("网址导航")));
    EXPECT_TRUE(list.Open(QStringLiteral("网址导航")));
    EXPECT_TRUE(list.Open(QStringLiteral("地图查询")));
    // Three successful requests with two names: the repeated one was answered with the window
    // already there.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.Window(QStringLiteral("网址导航"))->isVisible());

    // An unknown name closes nothing, whereas the null name further down closes what is left.
    list.Close(QStringLiteral("不存在"));
    EXPECT_EQ(list.Count(), 2);
    list.Window(QStringLiteral("地图查询"))->hide();
    list.CleanHidden();
    EXPECT_EQ(list.Names(), QStringList{QStringLiteral("网址导航")});
    list.Close(QString());
    EXPECT_EQ(list.Count(), 0);
}

using MainWndAux = MainWndFixture;

TEST_F(MainWndAux, SmsWindowStaysWhileSendingAndWebAppsOpenOnce)
{
    MakeWindow();
    // The hook captures this by reference, so the case can end the sending between two close
    // requests.
    bool sending = true;
    int webMade = 0;
    MainWindowHooks hooks;
    hooks.makeSmsWindow = [] { return new QWidget; };
    hooks.smsSending = [&](QWidget*) { return sending; };
    hooks.makeWebApp = [&](const QString&) {
        ++webMade;
        return new QWidget;
    };
    dlg->SetHooks(hooks);
    ASSERT_TRUE(Start());
    dlg->OpenSendSMSDlg();
    // A QPointer turns null by itself should the window be deleted when it is closed.
    QPointer<QWidget> sms = dlg->SmsWindow();
    ASSERT_FALSE(sms.isNull());
    dlg->OpenSendSMSDlg();
    EXPECT_EQ(dlg->SmsWindow(), sms.data());
    dlg->OnSmsWindowClose(sms);
    EXPECT_EQ(dlg->SmsWindow(), sms.data());
    sending = false;
    dlg->OnSmsWindowClose(sms);
    EXPECT_EQ(dlg->SmsWindow(), nullptr);

    // A tools tile of style 3 opens its web application once.
    dlg->OpenFunction(1, QStringLiteral("网址导航"), 0);
    dlg->OpenFunction(1, QStringLiteral("网址导航"), 0);
    EXPECT_EQ(webMade, 1);
    EXPECT_EQ(dlg->WebApps().Count(), 1);
    // Uses are counted per request and not per window, so there are two although one window was
    // made.
    EXPECT_EQ(Uses(QStringLiteral("413")), 2);
}

TEST_F(MainWndAux, NoteActionsIgnoreRemindersOrOpenTheMemoOnce)
{
    MakeWindow();
    QList<int> modes;
    MainWindowHooks hooks;
    hooks.memoWindow = [&](int mode, const QVariant&) { modes << mode; };
    dlg->SetHooks(hooks);
    ASSERT_TRUE(Start());
    ASSERT_EQ(dlg->OnNoteAction(3, 7), 1);
    EXPECT_EQ(modes, QList<int>{3});
    // With the memo window marked as open, the next action must not reach the hook a second time.
    dlg->m_bNoteWndOpen = true;
    dlg->OnNoteAction(4, QStringLiteral("2024-05-01 09:00"));
    EXPECT_EQ(modes, QList<int>{3});
    // The flag is still set, yet action 1 reports success.
    EXPECT_EQ(dlg->OnNoteAction(1, 12345), 1);
}

TEST_F(MainWndAux, MemoNoticeButtonReachesTheNoteAction)
{
    MakeWindow();
    ASSERT_TRUE(Start());
    dlg->m_db.execDML(QStringLiteral("INSERT INTO ActiveNotes(ActiveNoteID, ActiveNoteTime, ActiveContent, UserName) "
                              "VALUES(12, '2013-01-02 03:04', '开会', '老板')"));
    // The entry holds the id, the content and the time, parted by '~'. The id 12 is the row
    // inserted above, which the button has to find again.
    dlg->ShowNotice(QStringLiteral("备忘录提醒"), {QStringLiteral("12~开会~2013-01-02 03:04")});
    QPointer<CNoticePopup> popup = dlg->MemoNotice();
    ASSERT_TRUE(popup);
    popup->findChild<QPushButton*>(QStringLiteral("ctl_2259"))->click();
    // The pop-up goes away through the event loop, so the case has to wait until the guarded
    // pointer is null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, kEventWaitMs));
    EXPECT_EQ(dlg->m_db.execScalar(QStringLiteral("SELECT IsLost FROM ActiveNotes WHERE ActiveNoteID=12")), 1);
    // An empty list leaves no pop-up.
    dlg->ShowNotice(QStringLiteral("备忘录提醒"), {});
    EXPECT_EQ(dlg->MemoNotice(), nullptr);
}
