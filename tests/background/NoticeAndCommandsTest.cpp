// The notice pop-up (offscreen, real clicks and keys), the balloon-link
// commands and the host settings.
#include "BalloonCommands.h"
#include "CNoticePopup.h"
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
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(NoticePopup, OneNoticePerCaller)
{
    const QStringList memo = {QStringLiteral("1~给王老板回电话~2024-03-15 09:58")};
    QPointer<QWidget> first = ShowNoticeWindow(QStringLiteral("备忘录提醒"), &memo, nullptr, 0, 3000);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(ShowNoticeWindow(QStringLiteral("备忘录提醒"), nullptr, first, 0, 0), nullptr);
    EXPECT_TRUE(first);
    QPointer<QWidget> second = ShowNoticeWindow(QStringLiteral("备忘录提醒"), &memo, first, 0, 0);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(button(second, QStringLiteral("关闭")), nullptr);
    delete second;
}

TEST(NoticePopup, UpgradeNoticeButtonsAndPaging)
{
    const QStringList lines = {QStringLiteral("第一条"), QStringLiteral("第二条"), QStringLiteral("第三条")};
    QPointer<CNoticePopup> popup = ShowNoticeWindow(QStringLiteral("钧衡簿升级提醒"), &lines, nullptr, 0, 0);
    ASSERT_TRUE(popup);
    QSignalSpy accepted(popup.data(), &CNoticePopup::accepted);
    ASSERT_NE(button(popup, QStringLiteral("取消")), nullptr);
    QTest::mouseClick(button(popup, QStringLiteral("下一条")), Qt::LeftButton);
    QTest::mouseClick(button(popup, QStringLiteral("下一条")), Qt::LeftButton);
    EXPECT_EQ(popup->CurrentText(), QStringLiteral("第三条"));
    EXPECT_FALSE(button(popup, QStringLiteral("下一条"))->isEnabled());
    QTest::mouseClick(button(popup, QStringLiteral("上一条")), Qt::LeftButton);
    EXPECT_EQ(popup->CurrentIndex(), 1);

    QTest::mouseClick(button(popup, QStringLiteral("我要升级")), Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 1);
    flushDeletes();
    EXPECT_FALSE(popup);
}

TEST(NoticePopup, ClosesItselfOrOnEscape)
{
    const QStringList lines = {QStringLiteral("有新的应用")};
    QPointer<CNoticePopup> timed = ShowNoticeWindow(QStringLiteral("应用中心消息"), &lines, nullptr, 1, 50);
    ASSERT_TRUE(timed);
    EXPECT_NE(button(timed, QStringLiteral("我要更新")), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        flushDeletes();
        return timed.isNull();
    }));

    QPointer<CNoticePopup> popup = ShowNoticeWindow(QStringLiteral("备忘录提醒"), &lines, nullptr, 0, 50);
    QTest::qWait(100);
    ASSERT_TRUE(popup);
    QTest::keyClick(popup, Qt::Key_Escape);
    flushDeletes();
    EXPECT_FALSE(popup);
}

TEST(BalloonCommands, CommandsWriteTheirHintsAndSayWhatFollows)
{
    TempProgramFolder folder;
    const QString ini = folder.file(QStringLiteral("QVMain.ini"));
    using BalloonCommands::Action;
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
    EXPECT_EQ(ServiceHosts::Secure(QStringLiteral("http://d.example:81/")), QStringLiteral("https://d.example:81"));
    EXPECT_EQ(ServiceHosts::Secure(QStringLiteral("https://d.example")), QStringLiteral("https://d.example"));
}

}  // namespace
