// The main window while the screen is locked: every way in (the header,
// the tiles, the pages' requests, the hot keys, the menus, the background's
// notices and reminders) opens and shows nothing; what the program itself
// wanted to show meanwhile waits for the unlock, which brings the work back.
#include "MainWndFixture.h"

#include <BackgroundNames.h>
#include <CAutoCompleteEdit.h>
#include <CAutoCompleteList.h>
#include <CBackgroundJobs.h>
#include <CMarluneSkinTab.h>
#include <CNoticePopup.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <CSysLockDlg.h>
#include <TrayNames.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

namespace BN = BackgroundNames;
namespace TN = TrayNames;

// What opened while an action ran: modal dialogs and pop-up menus or lists
// are noted and closed at once, so that a wrong opening cannot hang the
// test.
class OpenWatch {
public:
    // A modal dialog runs its own event loop inside the action that opened it, and timers still
    // fire there. Look() can therefore reject the dialog and let the action return to the test.
    OpenWatch()
    {
        m_timer.setInterval(5);
        // The lambda holds this, so the watch must stay where it was built. The connection ends
        // with m_timer, which is a member.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
        m_timer.start();
    }
    // Notes and closes at most one pop-up and one modal window per call; stacked ones fall to
    // later ticks. Tests also call it directly, to catch what opened since the last tick.
    void Look()
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            seen << QStringLiteral("pop-up ") + QString::fromLatin1(popup->metaObject()->className());
            popup->close();
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            seen << QStringLiteral("dialog ") + QString::fromLatin1(modal->metaObject()->className());
            // reject() ends a dialog's exec() with the rejected result, so the code that opened it
            // takes its cancel path. Other modal widgets have no such result and are just closed.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }
    // One entry for each find, in order, such as "dialog QDialog". An empty list means the watch
    // saw nothing open.
    QStringList seen;

private:
    QTimer m_timer;
};

// SetUp() starts the window with one work page shown and hooks that record their calls. A test
// then calls LockAndComeBack(), tries its ways in, checks them with ExpectStillLocked(), and ends
// with UnlockAtTheLock() to see what returns.
class MainWndLocked : public MainWndFixture {
protected:
    void SetUp() override
    {
        MainWndFixture::SetUp();
        MakeWindow();
        // Registered before Start() and before any page is opened, so the fake is in the factory
        // by the time a page is asked for.
        dlg->PageFactory().Register(QStringLiteral("102"), FakePage(QStringLiteral("102")));
        ASSERT_TRUE(Start());
        // The hooks stand between the window and the outside: most note their call in calls and
        // return a harmless value. hideToTray and cloudComponentLoads just answer true and leave
        // no entry.
        MainWindowHooks hooks;
        // A desktop with a notification area (offscreen has none).
        hooks.hideToTray = [] { return true; };
        hooks.settingsDialog = [this] { return Called(QStringLiteral("settings")), 0; };
        hooks.memoWindow = [this](int mode, const QVariant&) { Called(QStringLiteral("memo %1").arg(mode)); };
        hooks.makeSmsWindow = [this]() -> QWidget* { return Called(QStringLiteral("sms")), nullptr; };
        // Unlike the other window hooks, this one returns a real widget, so a test can watch it
        // being hidden and shown. It is a window of its own on screen, yet dlg is its parent and
        // deletes it.
        hooks.makeWebApp = [this](const QString& name) -> QWidget* {
            Called(QStringLiteral("web ") + name);
            auto* window = new QWidget(dlg.get(), Qt::Window);
            window->setWindowTitle(name);
            return window;
        };
        hooks.cashier = [this](double) { return Called(QStringLiteral("cashier")), 0; };
        hooks.cloudComponentLoads = [] { return true; };
        hooks.cloudBackupDialog = [this] { Called(QStringLiteral("cloud backup")); };
        hooks.openUrl = [this](const QString& url) { return Called(QStringLiteral("url ") + url), true; };
        hooks.runProgram = [this](const QString& program) { return Called(QStringLiteral("run ") + program), true; };
        dlg->SetHooks(hooks);
        dlg->AttachShellHooks();
        // The work shown when the lock begins: a page of its own tab.
        dlg->OpenFunction(4, QStringLiteral("库存流水"), 0);
        workPage = dlg->FindPage(QStringLiteral("库存流水"));
        ASSERT_NE(workPage, nullptr);
        ASSERT_TRUE(workPage->isVisible());
        // Taken after the work page is open, so its tab is in the list that must stay unchanged
        // during the lock.
        tabsBefore = dlg->TabPages()->VisibleTitles();
    }
    void Called(const QString& what) { calls << what; }

    // 设置 → 屏幕锁定, then the tray icon brings the locked window back.
    void LockAndComeBack()
    {
        // Locking also hides the window, which is why the hideToTray hook has to answer true. The
        // click on the tray icon then shows the window again but must not end the lock.
        dlg->Shell().OnSysMenuCommand(TN::kCmdLock);
        ASSERT_TRUE(dlg->m_bLocked);
        ASSERT_FALSE(dlg->isVisible());
        dlg->Shell().Tray().OnTrayNotify(TN::kLeftButtonDown);
        ASSERT_TRUE(dlg->isVisible());
        lockWindow = dlg->Shell().Lock().Window();
        ASSERT_NE(lockWindow, nullptr);
        ASSERT_TRUE(lockWindow->isVisible());
    }
    template <typename T>
    T* Child(const char* name) const
    {
        return dlg->findChild<T*>(QString::fromLatin1(name));
    }
    // Top-level windows on screen besides the main window and balloons.
    QStringList WindowsShown() const
    {
        QStringList shown;
        // Each entry is the class name and the title, so a failure names the window. Balloons are
        // tool-tip windows and are left out.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != dlg.get() && w->isVisible() && w->windowType() != Qt::ToolTip)
                shown << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->windowTitle();
        return shown;
    }
    // Nothing of the work is on screen, and nothing covers the lock window.
    void ExpectStillLocked(const QString& entry, const OpenWatch& watch)
    {
        // The checks run in a loop over many entries; the trace puts the entry's name into each
        // failure message.
        SCOPED_TRACE(entry.toStdString());
        EXPECT_TRUE(dlg->m_bLocked);
        EXPECT_EQ(dlg->TabPages()->VisibleTitles().join(QLatin1Char(',')), tabsBefore.join(QLatin1Char(',')));
        EXPECT_FALSE(dlg->TabPages()->isVisible());
        for (const QString& title : tabsBefore) {
            if (QWidget* page = dlg->FindPage(title)) {
                EXPECT_FALSE(page->isVisible()) << title.toStdString();
            }
        }
        EXPECT_FALSE(dlg->SidePanel()->isVisible());
        EXPECT_TRUE(lockWindow->isVisible());
        // The lock window is the top-most of what lies over the page area.
        const QObjectList& children = dlg->children();
        // Qt keeps child widgets in stacking order, the top-most last, so the children after
        // lockAt lie above the lock window. Were it not a child, indexOf would give -1 and the
        // loop would check them all from 0.
        const qsizetype lockAt = children.indexOf(lockWindow);
        for (qsizetype i = lockAt + 1; i < children.size(); ++i) {
            auto* w = qobject_cast<QWidget*>(children[i]);
            // Child windows of their own are skipped here, because WindowsShown() looks for them
            // below. A sibling above the lock is allowed as long as it does not overlap it, since
            // both geometries are in the coordinates of dlg.
            if (w && w->isVisible() && !w->isWindow()) {
                EXPECT_FALSE(w->geometry().intersects(lockWindow->geometry()))
                    << w->metaObject()->className() << " " << w->objectName().toStdString();
            }
        }
        // The focus may be on nothing at all, but if a child has it, that child must belong to the
        // lock window, or typed keys would reach the work behind.
        if (QWidget* focus = dlg->focusWidget()) {
            EXPECT_TRUE(lockWindow->isAncestorOf(focus)) << focus->objectName().toStdString();
        }
        EXPECT_EQ(WindowsShown().join(QLatin1Char(',')), QString());
        EXPECT_EQ(watch.seen.join(QLatin1Char(',')), QString());
        // calls is not cleared between entries, so one hook that ran makes the later entries fail
        // too; the first failure shows the culprit. A test that used a recording hook before the
        // lock cannot use this function.
        EXPECT_EQ(calls.join(QLatin1Char(',')), QString());
        auto* box = Child<CAutoCompleteEdit>("editPriceSearch");
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_FALSE(box->IsListVisible());
        EXPECT_FALSE(Child<CSkinEdit>("editMood")->isVisible());
        EXPECT_EQ(Uses(QStringLiteral("109")), 0) << "the price search was not opened";
    }
    // The password of the seeded operator (none), as typed at the lock.
    void UnlockAtTheLock()
    {
        dlg->Shell().Lock().ShowUnlockInput();
        ASSERT_TRUE(lockWindow->PasswordEdit()->isVisible());
        // Return is sent with the edit left empty, which matches an operator without a password.
        QTest::keyClick(lockWindow->PasswordEdit(), Qt::Key_Return);
    }
    void TypeInThePriceBox()
    {
        auto* box = Child<CAutoCompleteEdit>("editPriceSearch");
        // QTest hands these events straight to the box, so the lock window lying over the page
        // area does not stop them; the program itself has to refuse them.
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, QStringLiteral("kl"));
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Found in SetUp() and not owned here. The tests compare this same widget before and after the
    // lock, so a page rebuilt by the unlock would not pass.
    QWidget* workPage = nullptr;
    QStringList tabsBefore;
    QStringList calls;
    // Null until LockAndComeBack() has run; ExpectStillLocked() and UnlockAtTheLock() use it
    // unchecked and must come after.
    CSysLockDlg* lockWindow = nullptr;
};

// The same typing runs twice, locked and unlocked. That it opens 报价 the second time shows that the
// first time was silent because of the lock and not because the keys missed.
TEST_F(MainWndLocked, ThePriceSearchOfTheHeaderStaysClosedAndTheUnlockGivesTheWorkBack)
{
    LockAndComeBack();
    {
        // The inner block ends the watch before the unlock, so its timer no longer closes what is
        // meant to open then.
        OpenWatch watch;
        TypeInThePriceBox();
        QApplication::processEvents();
        ExpectStillLocked(QStringLiteral("price box"), watch);
    }
    EXPECT_FALSE(dlg->TabPages()->HasTab(QStringLiteral("报价")));

    UnlockAtTheLock();
    EXPECT_FALSE(dlg->m_bLocked);
    EXPECT_FALSE(lockWindow->isVisible());
    EXPECT_TRUE(dlg->TabPages()->isVisible());
    EXPECT_TRUE(workPage->isVisible()) << "the page shown before the lock comes back";
    EXPECT_FALSE(dlg->SidePanel()->isVisible());
    // And the header works again.
    TypeInThePriceBox();
    QWidget* price = dlg->FindPage(QStringLiteral("报价"));
    ASSERT_NE(price, nullptr);
    EXPECT_TRUE(price->isVisible());
    // The price page takes the place of the work page; one page is shown at a time.
    EXPECT_FALSE(workPage->isVisible());
}

TEST_F(MainWndLocked, NoWayInOpensOrShowsAnythingUntilTheUnlock)
{
    LockAndComeBack();
    // The inner lambda copies the pointer, which stays valid because the names passed in are
    // string literals.
    const auto click = [this](const char* button) {
        return [this, button] { Child<CSkinBtn>(button)->click(); };
    };
    // All entries run under one and the same lock, so each one also meets whatever the earlier
    // ones left behind.
    const struct {
        const char* entry;
        std::function<void()> act;
    } entries[] = {
        {"price box", [this] { TypeInThePriceBox(); }},
        {"price box focused by the keyboard", [this] {
             // Unlike the entry above, the box gets the focus without a mouse click, so a guard on
             // clicks alone would not be enough.
             auto* box = Child<CAutoCompleteEdit>("editPriceSearch");
             box->setFocus();
             QTest::keyClicks(box, QStringLiteral("kl"));
             QTest::keyClick(box, Qt::Key_Return);
         }},
        {"price button", click("btnPriceSearch")},
        {"head button", click("btnHead")},
        {"mood button", click("btnMood")},
        {"question button", click("btnQuestion")},
        {"forum button", click("btnForum")},
        {"message badge", click("btnMsgBadge")},
        {"help button", click("btnHelp")},
        {"settings button", click("btnSettings")},
        {"F1", [this] { QTest::keyClick(dlg.get(), Qt::Key_F1); }},
        {"a home tile", [this] { emit dlg->SidePanel()->OpenRequested(0, QStringLiteral("货品库存"), 0); }},
        {"the memo tile", [this] { dlg->OpenFunction(1, QStringLiteral("备忘录"), 0); }},
        {"the SMS tile", [this] { dlg->OpenFunction(1, QStringLiteral("短信群发"), 0); }},
        {"the application centre", [this] { dlg->OpenFunction(4, QStringLiteral("应用中心"), 0); }},
        {"a page asks for a function", [this] { dlg->OpenFunction(4, QStringLiteral("销售单"), 0); }},
        {"a tab is selected", [this] { dlg->OnShowTab(0, 0); }},
        {"hot key Ctrl+Up", [this] { dlg->Shell().OnHotKey(TN::kHotKeyCtrlUp); }},
        {"hot key Ctrl+Right", [this] { dlg->Shell().OnHotKey(TN::kHotKeyCtrlRight); }},
        {"tray menu exit", [this] { dlg->Shell().OnSysMenuCommand(TN::kCmdExit); }},
        {"menu shop information", [this] { dlg->Shell().OnSysMenuCommand(TN::kCmdShopInfo); }},
        {"menu backup", [this] { dlg->Shell().OnSysMenuCommand(TN::kCmdBackup); }},
        {"menu welcome", [this] { dlg->Shell().OnSysMenuCommand(TN::kCmdWelcome); }},
        {"menu password", [this] { dlg->Shell().OnSysMenuCommand(TN::kCmdChangePassword); }},
        {"title button", [this] { dlg->Shell().OnTitleButton1811(); }},
        {"a reminder's open button", [this] { dlg->OnNoteAction(3, 1); }},
        {"a reminder's date", [this] { dlg->OnNoteAction(4, QStringLiteral("2024-05-01 09:00")); }},
        {"SMS window", [this] { dlg->OpenSendSMSDlg(); }},
        {"web application", [this] { dlg->OpenWebApp(QStringLiteral("快递查询")); }},
        {"cashier", [this] { dlg->OpenAlipayCashier(12.5); }},
        {"cloud backup", [this] { dlg->OpenCloudBackup(); }},
        {"Excel import", [this] { dlg->RunExcelImport(4); }},
        {"memo reminder arrives", [this] { emit dlg->Background()->noteRemind({QStringLiteral("10:00 进货")}); }},
        {"upgrade notice arrives",
         [this] { emit dlg->Background()->upgradeNoticeOffered({QStringLiteral("新版本 9.9")}); }},
        {"cloud backup is due", [this] { emit dlg->Background()->openCloudBackup(); }},
        {"an address arrives", [this] { emit dlg->Background()->openUrl(QStringLiteral("https://bbs.example/")); }},
    };
    for (const auto& e : entries) {
        OpenWatch watch;
        e.act();
        QApplication::processEvents();
        // processEvents() may return before the 5 ms timer is due, so the last look is made by
        // hand.
        watch.Look();
        ExpectStillLocked(QString::fromUtf8(e.entry), watch);
    }

    UnlockAtTheLock();
    EXPECT_FALSE(dlg->m_bLocked);
    EXPECT_TRUE(dlg->TabPages()->isVisible());
    EXPECT_TRUE(workPage->isVisible());
    // What the operator asked for while locked is dropped and not kept for later: 销售单 was
    // requested, yet no tab for it appears.
    EXPECT_EQ(dlg->TabPages()->VisibleTitles().join(QLatin1Char(',')), tabsBefore.join(QLatin1Char(',')));
    // What the program itself brought up while locked shows now, once.
    ASSERT_NE(dlg->MemoNotice(), nullptr);
    EXPECT_TRUE(dlg->MemoNotice()->isVisible());
    ASSERT_NE(dlg->OtherNotice(), nullptr);
    EXPECT_TRUE(dlg->OtherNotice()->isVisible());
    // Both OpenCloudBackup() and the background's openCloudBackup signal ran during the lock, but
    // "cloud backup" is expected once: the background's request waited, the direct one was
    // refused. The address follows in the order the two arrived.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("cloud backup"), QStringLiteral("url https://bbs.example/")}));
}

TEST_F(MainWndLocked, AMoodLineBeingEditedWaitsForTheUnlock)
{
    Child<CSkinBtn>("btnMood")->click();
    auto* edit = Child<CSkinEdit>("editMood");
    ASSERT_TRUE(edit->isVisible());
    edit->setText(QStringLiteral("今天进货"));
    // Read before the lock, to compare with the stored line after the button was pressed again.
    const QString before = CSysBLL().GetUserEmotion(dlg->m_db, dlg->m_strUserName);
    LockAndComeBack();
    {
        OpenWatch watch;
        Child<CSkinBtn>("btnMood")->click();
        QApplication::processEvents();
        watch.Look();
        ExpectStillLocked(QStringLiteral("mood line"), watch);
    }
    EXPECT_EQ(CSysBLL().GetUserEmotion(dlg->m_db, dlg->m_strUserName), before) << "nothing saved meanwhile";

    UnlockAtTheLock();
    ASSERT_FALSE(dlg->m_bLocked);
    EXPECT_TRUE(edit->isVisible());
    // The unsaved text survives the lock in the edit itself; the database still held the old line.
    EXPECT_EQ(edit->text(), QStringLiteral("今天进货"));
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(MainWndLocked, WhatWasOnScreenBesideTheWindowWaitsBehindTheLock)
{
    emit dlg->Background()->noteRemind({QStringLiteral("10:00 进货")});
    // A QPointer turns null when its widget is deleted, so the check after the lock can tell a
    // notice that was hidden from one that was destroyed.
    QPointer<CNoticePopup> notice = dlg->MemoNotice();
    ASSERT_TRUE(notice);
    ASSERT_TRUE(notice->isVisible());
    dlg->OpenWebApp(QStringLiteral("快递查询"));
    QPointer<QWidget> webApp = dlg->WebApps().Window(QStringLiteral("快递查询"));
    ASSERT_TRUE(webApp);
    ASSERT_TRUE(webApp->isVisible());

    LockAndComeBack();
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(webApp->isVisible());
    // Checked directly and not through ExpectStillLocked(), because opening the web application
    // has already put an entry into calls.
    EXPECT_EQ(WindowsShown().join(QLatin1Char(',')), QString());
    // The clean-up of closed windows leaves the ones put away.
    emit dlg->Background()->cleanHiddenWindows();
    // deleteLater() takes effect only through a posted event. Sending those now means a window
    // wrongly marked for deletion is gone before the next check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(webApp);
    // A later reminder takes the place of the one put away.
    emit dlg->Background()->noteRemind({QStringLiteral("11:00 对账")});
    // Either no notice or a hidden one is right here. The old pointer is not used again, since the
    // later reminder may have replaced its widget.
    EXPECT_FALSE(dlg->MemoNotice() && dlg->MemoNotice()->isVisible());

    UnlockAtTheLock();
    ASSERT_NE(dlg->MemoNotice(), nullptr);
    EXPECT_TRUE(dlg->MemoNotice()->isVisible());
    // The lines are those of the 11:00 reminder alone; the 10:00 one is replaced, not added to.
    EXPECT_EQ(dlg->MemoNotice()->Lines(), QStringList{QStringLiteral("11:00 对账")});
    EXPECT_TRUE(webApp->isVisible());
    // The two are the memo notice and the web application; the main window is not counted.
    EXPECT_EQ(WindowsShown().size(), 2) << WindowsShown().join(QLatin1Char(',')).toStdString();
}

}  // namespace
