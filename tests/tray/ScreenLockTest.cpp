/*
 * Tests the screen lock on the fixture's host window and database: hiding and restoring the work,
 * the password check, stacking order, keys and layout. SetUp ties the main object's unlock
 * callback to RestoreFromLock, so a right password typed into the lock window takes the whole way
 * round to the restored page. Most tests call Lock, bring the window back with ComeBack and enter
 * a password with Type. They read the outcome from m_bLocked, the flags and the widgets.
 */
#include "CScreenLock.h"
#include "CSysLockDlg.h"
#include "ShellFlags.h"
#include "TrayFixture.h"
#include "TrayNames.h"

#include <CBalloonTip.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>

#include <QTest>

#include <functional>

namespace {

class ScreenLockTest : public TrayFixture {
protected:
    void SetUp() override
    {
        TrayFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so it has to be looked for
        // here before host and main are used.
        if (HasFatalFailure())
            return;
        lock = std::make_unique<CScreenLock>(*host, flags);
        lock->Create(main->m_strUserName);
        main->onUnlock = [this] { lock->RestoreFromLock(); };
        window = lock->Window();
    }
    void SetPassword(const QString& name, const QString& password)
    {
        ASSERT_TRUE(CSysBLL().ChangePassword(db, name, password));
    }
    // Back from the tray (the hot key's way) to the password input.
    void ComeBack()
    {
        // Lock hides the main window, so it has to be shown again before the input can be seen.
        host->window.show();
        lock->ShowUnlockInput();
    }
    void Type(const QString& password)
    {
        // Clearing first keeps the text of a refused try out of the next one. An empty password
        // types nothing, so only Enter arrives.
        window->PasswordEdit()->clear();
        QTest::keyClicks(window->PasswordEdit(), password);
        QTest::keyClick(window->PasswordEdit(), Qt::Key_Return);
    }

    // Declared before lock and so destroyed after it: the lock writes to these flags.
    ShellFlags flags;
    std::unique_ptr<CScreenLock> lock;
    CSysLockDlg* window = nullptr;
};

TEST_F(ScreenLockTest, LockHidesTheWorkAndReturnsToTheSamePage)
{
    // Hidden before the lock, so it must still be hidden after it: only what the lock itself hid
    // may come back.
    QWidget* other = new QWidget(&host->window);
    other->hide();  // a page of another tab
    lock->Lock();
    EXPECT_TRUE(main->m_bLocked);
    EXPECT_TRUE(flags.inTray);
    EXPECT_FALSE(host->window.isVisible());
    EXPECT_TRUE(host->page->isHidden());
    EXPECT_TRUE(host->tabs->isHidden());
    EXPECT_FALSE(window->isHidden());
    // A QRect made from two points includes both corners: x runs from 1 to 798 and y from 56 to
    // 545, which makes 798 x 490.
    EXPECT_EQ(window->geometry(), QRect(QPoint(1, 56), QPoint(800 - 2, 570 - 25)));
    EXPECT_EQ(window->TitleLine()->text(), QStringLiteral("钧衡簿已经被锁定"));

    ComeBack();
    Type(QString());  // 老板 has no password
    EXPECT_FALSE(main->m_bLocked);
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(host->page->isHidden()) << "the page shown before the lock comes back";
    EXPECT_TRUE(other->isHidden());
    EXPECT_FALSE(host->tabs->isHidden());
    EXPECT_TRUE(flags.hotkeysActive);
}

// stored becomes the password of 老板 and typed is what goes into the input.
struct PasswordCase {
    const char* name;
    const char* stored;  // nullptr: no password
    const char* typed;
    bool unlocks;
};

TEST_F(ScreenLockTest, OnlyTheOperatorsOwnPasswordUnlocks)
{
    const PasswordCase cases[] = {
        {"right", "Cash2024", "Cash2024", true},
        {"wrong", "Cash2024", "Cash2025", false},
        {"empty when one is set", "Cash2024", "", false},
        {"another operator's", "Cash2024", "clerk-pw", false},
        {"no password, nothing typed", nullptr, "", true},
        {"no password, something typed", nullptr, "x", false},
    };
    // The clerk makes "clerk-pw" a password that does exist in the database, only not for the
    // operator who locked.
    ASSERT_EQ(CSysBLL().AddUser(db, QStringLiteral("店员"), QStringLiteral("clerk-pw"), QStringLiteral("女"), {}, {}), 1);
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetPassword(QStringLiteral("老板"), c.stored ? QString::fromUtf8(c.stored) : QString());
        // The list goes on from case to case, so an Unlock() left by an earlier success would
        // count for this one.
        main->calls.clear();
        lock->Lock();
        ComeBack();
        Type(QString::fromUtf8(c.typed));
        EXPECT_EQ(!main->m_bLocked, c.unlocks);
        EXPECT_EQ(main->calls.contains(QStringLiteral("Unlock()")), c.unlocks);
        if (!c.unlocks) {
            EXPECT_TRUE(window->IsUnlockInputShown());
            EXPECT_TRUE(window->Balloon()->IsShown());
            EXPECT_EQ(window->Balloon()->Text(), QStringLiteral("密码错误！请输入当前用户的密码."));
            // The refused text stays selected, so the next key typed replaces it.
            EXPECT_EQ(window->PasswordEdit()->selectedText(), window->PasswordEdit()->text());
            // A refused password leaves the lock up; it is taken down here without one, so that
            // the next case starts from the restored page.
            lock->RestoreFromLock();
        }
    }
}

TEST_F(ScreenLockTest, OnlyTheNamedOperatorCanUnlock)
{
    SetPassword(QStringLiteral("老板"), QStringLiteral("1"));
    // The password typed below is the right one for 老板, so only the missing name can be the reason
    // for the refusal.
    lock->SetUserName(QString());
    lock->Lock();
    ComeBack();
    Type(QStringLiteral("1"));
    EXPECT_TRUE(main->m_bLocked) << "an empty operator name unlocks never";

    // After a rename the new name is asked and shown.
    ASSERT_TRUE(CSysBLL().ChangeUsername(db, QStringLiteral("老板"), QStringLiteral("掌柜")));
    // The lock is still up from the refused try and gets the new name while locked; the unchanged
    // password must then open it.
    lock->SetUserName(QStringLiteral("掌柜"));
    ComeBack();
    EXPECT_EQ(window->TitleLine()->text(), QStringLiteral("当前用户:掌柜 ,请输入解锁密码"));
    Type(QStringLiteral("1"));
    EXPECT_FALSE(main->m_bLocked);
}

TEST_F(ScreenLockTest, TheLockComesUpOverWhateverCameToCoverIt)
{
    lock->Lock();
    // Has the lock's own geometry and is raised again before each ask, so both ways of asking must
    // bring the lock back on top.
    auto* cover = new QWidget(&host->window);
    cover->setGeometry(window->geometry());
    cover->show();
    const std::function<void()> asks[] = {[this] { ComeBack(); }, [this] { lock->ShowLockedTip(); }};
    for (const auto& ask : asks) {
        cover->raise();
        ask();
        // Qt keeps sibling widgets in stacking order, the top one last in children().
        EXPECT_EQ(host->window.children().last(), window) << "the password input can be reached";
    }
}

TEST_F(ScreenLockTest, KeysOfTheLockWindow)
{
    lock->Lock();
    // Focus and key checks need a visible, active window, and Lock has just hidden it.
    host->window.show();
    Activate();
    // Enter on the lock picture opens the input and checks nothing.
    window->LockPicture()->setFocus();

    QTest::keyClick(window->LockPicture(), Qt::Key_Return);
    EXPECT_TRUE(window->IsUnlockInputShown());
    EXPECT_TRUE(main->m_bLocked);
    EXPECT_TRUE(window->PasswordEdit()->hasFocus());

    // Esc empties the input and goes back to the locked display.
    QTest::keyClicks(window->PasswordEdit(), QStringLiteral("abc"));
    QTest::keyClick(window->PasswordEdit(), Qt::Key_Escape);
    EXPECT_FALSE(window->IsUnlockInputShown());
    EXPECT_TRUE(window->PasswordEdit()->text().isEmpty());
    EXPECT_EQ(window->TitleLine()->text(), QStringLiteral("钧衡簿已经被锁定"));

    // A click on the lock picture asks for the password; 取消 goes back.
    QTest::mouseClick(window->LockPicture(), Qt::LeftButton);
    EXPECT_TRUE(window->IsUnlockInputShown());
    QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(window->IsUnlockInputShown());

    lock->ShowLockedTip();
    EXPECT_EQ(window->Balloon()->Text(), QStringLiteral("钧衡簿正在使用！并且已被锁定。"));
    EXPECT_TRUE(window->LockPicture()->hasFocus());

    // Alt with a letter types nothing; the letters alone do.
    lock->ShowUnlockInput();
    QTest::keyClick(window->PasswordEdit(), Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(window->PasswordEdit(), Qt::Key_F, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(window->PasswordEdit(), Qt::Key_7, Qt::AltModifier);
    // Esc emptied the input above, so any character let through with Alt would show here.
    EXPECT_EQ(window->PasswordEdit()->text(), QString());
    QTest::keyClicks(window->PasswordEdit(), QStringLiteral("a7"));
    EXPECT_EQ(window->PasswordEdit()->text(), QStringLiteral("a7"));
}

TEST_F(ScreenLockTest, TheLockStaysCentredAtEverySizeOfTheWindow)
{
    lock->Lock();
    ComeBack();
    // The sizes shrink and grow again, so the lock has to follow both ways: 1280 x 900 puts its
    // lower right corner at (1278, 875), 1024 x 700 at (1022, 675).
    for (const QSize size : {QSize(1280, 900), QSize(800, 570), QSize(1024, 700)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        host->window.resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->geometry(), QRect(QPoint(1, 56), QPoint(size.width() - 2, size.height() - 25)));
        // QRect::center rounds down, hence the pixel of tolerance: in a lock 798 wide the middle
        // is 399, while a field 100 wide at x 349 has its centre at (349 + 448) / 2 = 398.
        EXPECT_LE(std::abs(window->PasswordEdit()->geometry().center().x() - window->width() / 2), 1);
        EXPECT_LE(std::abs(window->TitleLine()->geometry().center().x() - window->width() / 2), 1);
    }
}

}  // namespace
