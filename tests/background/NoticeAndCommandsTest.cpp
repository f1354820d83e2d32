// The notice pop-up (offscreen, real clicks and keys), the balloon-link
// commands and the host settings.
#include "BalloonCommands.h"
#include "CNoticePopup.h"
#include "EventWait.h"
#include "ServiceHosts.h"
#include "ShowNoticeWindow.h"
#include "TempProgramFolder.h"

#include <IniFile.h>

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QPushButton* button(QWidget* w, const QString& text)
{
    // Searches nested children too and compares the whole caption; a null result means that the
    // window has no such button.
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Looks up by object name, which stays the same when a caption changes with the number of memos.
// The callers use the result without a null check, so the name has to exist in the pop-up.
QPushButton* control(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }

// Objects released with deleteLater() are not destroyed by a plain processEvents() call, so their
// deletion events are sent here by hand. The null receiver covers all objects of the thread.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(NoticePopup, OneNoticePerCallerAndNoneForNoTexts)
{
    // A memo line reads id~content~time, here id 1.
    const QStringList memo = {QStringLiteral("1~给王老板回电话~2024-03-15 09:58")};
    // QPointer turns null when the window is destroyed, which is how the test sees who deleted it
    // and when.
    QPointer<QWidget> first = ShowNoticeWindow(QStringLiteral("备忘录提醒"), &memo, nullptr, 0, 3000);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    const QStringList none;
    // With no list or an empty one nothing is shown, and the earlier window passed in stays alive.
    EXPECT_EQ(ShowNoticeWindow(QStringLiteral("备忘录提醒"), nullptr, first, 0, 0), nullptr);
    EXPECT_EQ(ShowNoticeWindow(QStringLiteral("备忘录提醒"), &none, first, 0, 0), nullptr);
    EXPECT_TRUE(first);
    // Passing the earlier window replaces it: it is already destroyed when the call returns, with
    // no event loop turn in between.
    QPointer<QWidget> second = ShowNoticeWindow(QStringLiteral("备忘录提醒"), &memo, first, 0, 0);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    delete second;
}

TEST(NoticePopup, OneMemoActsOnItsId)
{
    const QStringList memo = {QStringLiteral("12~开会~2013-01-02 03:04")};
    CNoticePopup popup(QStringLiteral("备忘录提醒"), memo, false, 0);
    QSignalSpy actions(&popup, &CNoticePopup::noteAction);
    EXPECT_EQ(control(&popup, "ctl_2259")->text(), QStringLiteral("忽略"));
    EXPECT_EQ(control(&popup, "ctl_1193")->text(), QStringLiteral("查看详情"));
    // isHidden() reads the control's own flag; isVisible() would also be false for any child of a
    // window that is not shown.
    for (const char* paging : {"ctl_1530", "ctl_1531", "ctl_1625"})
        EXPECT_TRUE(control(&popup, paging)->isHidden()) << paging;
    EXPECT_EQ(popup.BodyText(), QStringLiteral("开会"));
    control(&popup, "ctl_2259")->click();
    control(&popup, "ctl_1193")->click();
    ASSERT_EQ(actions.count(), 2);
    // The first signal argument is the action code, 1 for ignoring and 3 for viewing one memo; the
    // second is the id, 12 from the front of the line.
    EXPECT_EQ(actions[0][0].toInt(), 1);
    EXPECT_EQ(actions[0][1].toInt(), 12);
    EXPECT_EQ(actions[1][0].toInt(), 3);
    // A "~" typed into the content stays in the body.
    const CNoticePopup tilde(QStringLiteral("备忘录提醒"), {QStringLiteral("5~A~B~2013-01-02 03:04")}, false, 0);
    // The id ends at the first "~" and the time starts after the last, so "5~A~B~2013-01-02 03:04"
    // leaves "A~B".
    EXPECT_EQ(tilde.BodyText(), QStringLiteral("A~B"));
}

TEST(NoticePopup, SeveralMemosPageAndActOnTheirTime)
{
    // All three share one time, because with several memos the actions carry the time instead of
    // an id.
    const QStringList memo = {QStringLiteral("1~一~2013-01-02 03:04"), QStringLiteral("2~二~2013-01-02 03:04"),
                              QStringLiteral("3~三~2013-01-02 03:04")};
    CNoticePopup popup(QStringLiteral("备忘录提醒"), memo, false, 0);
    QSignalSpy actions(&popup, &CNoticePopup::noteAction);
    QPushButton* prev = control(&popup, "ctl_1530");
    QPushButton* next = control(&popup, "ctl_1531");
    QPushButton* page = control(&popup, "ctl_1625");
    EXPECT_EQ(page->text(), QStringLiteral("1/3"));
    EXPECT_FALSE(prev->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    // The slot is called directly since a click on a disabled button does nothing; only this way
    // does the third call below reach the slot's own check at the last page.
    popup.OnButtonNext();
    popup.OnButtonNext();
    EXPECT_EQ(page->text(), QStringLiteral("3/3"));
    EXPECT_EQ(popup.BodyText(), QStringLiteral("三"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(prev->isEnabled());
    popup.OnButtonNext();
    EXPECT_EQ(page->text(), QStringLiteral("3/3"));
    // The index counts from 0, so page 3/3 is index 2.
    EXPECT_EQ(popup.CurrentIndex(), 2);

    EXPECT_EQ(control(&popup, "ctl_2259")->text(), QStringLiteral("忽略全部"));
    EXPECT_EQ(control(&popup, "ctl_1193")->text(), QStringLiteral("查看全部"));
    control(&popup, "ctl_2259")->click();
    control(&popup, "ctl_1193")->click();
    ASSERT_EQ(actions.count(), 2);
    // Several memos use their own codes, 2 for ignoring all and 4 for viewing all, against 1 and 3
    // for a single memo.
    EXPECT_EQ(actions[0][0].toInt(), 2);
    EXPECT_EQ(actions[0][1].toString(), QStringLiteral("2013-01-02 03:04"));
    EXPECT_EQ(actions[1][0].toInt(), 4);
}

TEST(NoticePopup, UpgradeOfferFadesOutAndPlacement)
{
    const QStringList lines = {QStringLiteral("钧衡簿最新版本:V3.2.0.0")};
    QPointer<CNoticePopup> popup = ShowNoticeWindow(QStringLiteral("钧衡簿升级提醒"), &lines, nullptr, 0, 0);
    ASSERT_TRUE(popup);
    // The size is passed in, so the expected position does not depend on the screen of the
    // machine. The window sits flush with the right edge and 32 pixels above the bottom.
    popup->PlaceOnScreen(QSize(1920, 1080));
    EXPECT_EQ(popup->pos(), QPoint(1920 - CNoticePopup::kWidth, 1080 - CNoticePopup::kHeight - 32));
    QSignalSpy accepted(popup.data(), &CNoticePopup::accepted);
    ASSERT_NE(button(popup, QStringLiteral("取消")), nullptr);
    QTest::mouseClick(button(popup, QStringLiteral("我要升级")), Qt::LeftButton);
    // The signal arrives during the click, while the window still exists and has only begun to
    // fade.
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_TRUE(popup->IsFading());
    // The wait runs the event loop for the fade, and each round sends the pending deletions as
    // well. The condition is met only when the window is destroyed, not when it is merely hidden.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            flushDeletes();
            return popup.isNull();
        },
        kEventWaitMs));
}

TEST(NoticePopup, AppCentreOfferClosesItselfAndKeysOnlyHide)
{
    const QStringList lines = {QStringLiteral("有新的应用")};
    QPointer<CNoticePopup> timed = ShowNoticeWindow(QStringLiteral("应用中心消息"), &lines, nullptr, 1, 50);
    ASSERT_TRUE(timed);
    EXPECT_NE(button(timed, QStringLiteral("我要更新")), nullptr);
    // Nothing is clicked here: with 50 as the last argument the window has to go away by itself.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        flushDeletes();
        return timed.isNull();
    }, kEventWaitMs));

    QPointer<CNoticePopup> popup = ShowNoticeWindow(QStringLiteral("备忘录提醒"), &lines, nullptr, 0, 0);
    ASSERT_TRUE(popup);
    QTest::keyClick(popup, Qt::Key_Escape);
    // Sending the pending deletions first makes the next check meaningful: had Escape asked for
    // deletion, the pointer would be null now.
    flushDeletes();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->isVisible());
    // Shown again once, a second after it came up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, kEventWaitMs));
    // The window came back and nothing else removes it, so the test deletes it.
    delete popup;
}

TEST(BalloonCommands, CommandsWriteTheirHintsAndSayWhatFollows)
{
    TempProgramFolder folder;
    const QString ini = folder.file(QStringLiteral("QVMain.ini"));
    using BalloonCommands::Action;
    // A null key means that the command must write no hint at all. A command may write a hint and
    // also ask for an action, as 立即查看 does, and an unknown text does neither.
    const struct {
        const char* text;
        Action action;
        const char* key;
        const char* value;
    } cases[] = {
        {"升级提示", Action::StartUpdater, nullptr, nullptr},
        {"立即切换", Action::SwitchMode, nullptr, nullptr},
        {"下次切换", Action::None, "切换标准模式", "1"},
        {"立即查看", Action::OpenAppCenter, "添加应用提示", "0"},
        {"下次查看", Action::None, "添加应用提示", "0"},
        {"别的", Action::None, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The cases share one ini file. Without this, the 添加应用提示 left by one row would satisfy the
        // next, and the last row would not find the section empty.
        IniFile::removeSection(ini, QStringLiteral("SHOWTOOLTIP"));
        EXPECT_EQ(BalloonCommands::Run(QString::fromUtf8(c.text), folder.path()), c.action);
        const QStringList keys = IniFile::keyNames(ini, QStringLiteral("SHOWTOOLTIP"));
        if (!c.key) {
            EXPECT_TRUE(keys.isEmpty());
            continue;
        }
        EXPECT_EQ(IniFile::readString(ini, QStringLiteral("SHOWTOOLTIP"), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.value));
    }
}

TEST(ServiceHosts, DefaultsAndSettings)
{
    TempProgramFolder folder;
    // Loaded before the test writes any setting, so these are the built-in values. The download
    // host has no port, while the API address names its port even when it is 443.
    const ServiceHosts defaults = ServiceHosts::Load(folder.path());
    EXPECT_EQ(defaults.download, QStringLiteral("http://download.junhengbu.invalid"));
    EXPECT_EQ(defaults.api, QStringLiteral("https://api.junhengbu.invalid:443"));
    EXPECT_EQ(defaults.portalKey, QStringLiteral("QWK47PLM-3150-XR"));
    EXPECT_EQ(defaults.portalIv, QStringLiteral("a7f2c3d8-e1b4-90"));

    const QString ini = folder.file(QStringLiteral("QVMain.ini"));
    IniFile::writeString(ini, QStringLiteral("Server"), QStringLiteral("StatHost"), QStringLiteral(" stat.example/ "));
    IniFile::writeString(ini, QStringLiteral("Server"), QStringLiteral("ApiHost"), QStringLiteral("api.example"));
    IniFile::writeString(ini, QStringLiteral("Server"), QStringLiteral("ApiPort"), QStringLiteral("8443"));
    IniFile::writeString(ini, QStringLiteral("Server"), QStringLiteral("PortalKey"), QStringLiteral("0123456789abcdef"));
    const ServiceHosts set = ServiceHosts::Load(folder.path());
    EXPECT_EQ(set.stat, QStringLiteral("http://stat.example"));
    EXPECT_EQ(set.api, QStringLiteral("https://api.example:8443"));
    EXPECT_EQ(set.portalKey, QStringLiteral("0123456789abcdef"));
    // Only the scheme changes and the closing slash is dropped; the explicit port 81 stays. An
    // address that is https already comes back as it was.
    EXPECT_EQ(ServiceHosts::Secure(QStringLiteral("http://d.example:81/")), QStringLiteral("https://d.example:81"));
    EXPECT_EQ(ServiceHosts::Secure(QStringLiteral("https://d.example")), QStringLiteral("https://d.example"));
}

}  // namespace
