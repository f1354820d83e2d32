// The version check: which version is offered, the texts, the argument.
#include "UpgradeFixture.h"

#include <CSkinBtn.h>
#include <MsgBoxRecorder.h>
#include <UpgradeArgument.h>
#include <UpgradeMsgBox.h>
#include <UpgradeNames.h>

#include <CMsgBoxDlg.h>
#include <CUpdateCheck.h>
#include <IniFile.h>

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace UN = UpgradeNames;

namespace {

// One row of the table: the version the server publishes, the one installed in the program folder,
// and whether an upgrade must be offered.
struct VersionCase {
    const char* newest;
    const char* installed;
    bool offered;
};

// Joins the fixture's program folder and server with a table row, which the test reads through
// GetParam.
class UpgradeVersions : public UpgradeFixture, public ::testing::WithParamInterface<VersionCase> {};

}  // namespace

TEST_P(UpgradeVersions, OfferOnlyWhatIsNewer)
{
    const VersionCase c = GetParam();
    installVersion(QString::fromLatin1(c.installed));
    publish(QString::fromLatin1(c.newest), QByteArrayLiteral("archive"));
    MsgBoxRecorder boxes;
    auto dlg = dialog(versionUrl());
    dlg->CheckUpdate();
    // Being up to date, or finding a version that cannot be compared, is told in the window's own
    // texts and not in a message box.
    EXPECT_TRUE(boxes.shown.isEmpty());
    const QString newest = QString::fromLatin1(c.newest);
    if (c.offered) {
        EXPECT_EQ(dlg->StatusText(), QStringLiteral("您可以升级至：V") + newest);
        EXPECT_EQ(dlg->HeadingText(), QStringLiteral("钧衡簿V%1最新升级功能说明：").arg(newest));
        EXPECT_FALSE(dlg->StartButton()->isHidden());
    } else {
        EXPECT_EQ(dlg->StatusText(), QStringLiteral("您的钧衡簿软件已经是最新版本，无需升级"));
        EXPECT_EQ(dlg->HeadingText(), QStringLiteral("钧衡簿V%1新增功能说明：").arg(QString::fromLatin1(c.installed)));
        EXPECT_TRUE(dlg->StartButton()->isHidden());
    }
    EXPECT_EQ(dlg->NotesText(), QStringLiteral("修正了若干问题"));
    // The main program's own update check gives the same answer for the
    // same pair, so neither offers what the other calls up to date.
    const QString reply = QStringLiteral("<ver><new>%1</new><link>%2</link></ver>").arg(newest, archiveUrl());
    // Decide gets the reply as text, so the same pair is judged here without asking the server.
    // Any kind other than None counts as an offer.
    const UpdateOffer offer =
        CUpdateCheck::Decide(QString::fromLatin1(c.installed), reply, folder.path(), versionUrl());
    EXPECT_EQ(offer.kind != UpdateOffer::Kind::None, c.offered) << c.newest << " over " << c.installed;
}

INSTANTIATE_TEST_SUITE_P(Table, UpgradeVersions,
                         ::testing::Values(VersionCase{"3.1.10.0", "3.1.9.0", true},
                                           VersionCase{"3.1.9.0", "3.1.10.0", false},
                                           // too short to compare: no version, never offered
                                           VersionCase{"3.1.0", "3.1.10.0", false},
                                           VersionCase{"3.1.0", "9.9.9.9", false},
                                           VersionCase{"3.1.0.2", "", false},
                                           VersionCase{"3.1.0.2x", "3.1.0.2", false},
                                           VersionCase{"3.1.0.2", "3.1.0.10", false},
                                           VersionCase{"3.1.0.2", "3.1.0.2", false}));

TEST_F(UpgradeFixture, NoServerOrNoSecureAddressIsAFailedConnection)
{
    installVersion(QStringLiteral("3.1.9.0"));
    publish(QStringLiteral("3.1.10.0"), QByteArrayLiteral("archive"));
    // The same server and path that work over https, so the scheme alone can be the reason for the
    // refusal.
    QString http = versionUrl();
    http.replace(QStringLiteral("https://"), QStringLiteral("http://"));
    for (const QString& arg : {QStringLiteral("https://127.0.0.1:1/jhb/version2.0.xml"), http, QString(),
                               QStringLiteral("   \r\n")}) {
        // A new recorder and dialog for each argument, so that the count of one box belongs to
        // this argument. The ASSERT also guards the access to shown[0] after it.
        MsgBoxRecorder boxes;
        auto dlg = dialog(arg);
        dlg->CheckUpdate();
        ASSERT_EQ(boxes.shown.size(), 1) << arg.toStdString();
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("连接升级服务器失败，请确认网络连接正常后重试!"));
        EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconWarning);
        EXPECT_TRUE(dlg->StartButton()->isHidden());
    }
}

TEST_F(UpgradeFixture, WebSettingSwitchesToNeutralTexts)
{
    // Written before the dialog is made. With this key set, the heading for an offered version
    // starts with neutral words in place of the product name that the table test expects.
    IniFile::writeString(folder.file(UN::kIni), UN::kMainApp, UN::kWebKey, QStringLiteral("www.example.cn"));
    installVersion(QStringLiteral("3.1.9.0"));
    publish(QStringLiteral("3.1.10.0"), QByteArrayLiteral("archive"));
    auto dlg = dialog(versionUrl());
    dlg->CheckUpdate();
    EXPECT_EQ(dlg->HeadingText(), QStringLiteral("最新版本V3.1.10.0最新升级功能说明："));
}

TEST(UpgradeArgument, BlanksAndLineEndsAreNoArgument)
{
    struct Case {
        const char* raw;
        UpgradeArgument::Mode mode;
        const char* text;
    };
    // Blanks and line ends around the text are removed and the rest is kept as it is. Parse sorts
    // by form alone: an http address still counts as an Address, though CheckUpdate turns such an
    // address down in the connection test above.
    const Case cases[] = {
        {"   \r\n", UpgradeArgument::Mode::None, ""},
        {"", UpgradeArgument::Mode::None, ""},
        {" https://h/jhb/version2.0.xml\r\n", UpgradeArgument::Mode::Address, "https://h/jhb/version2.0.xml"},
        {"http://h/v.xml", UpgradeArgument::Mode::Address, "http://h/v.xml"},
        {"/opt/jhb/upgrade/setup3.1.0.2.tgz\n", UpgradeArgument::Mode::Installer, "/opt/jhb/upgrade/setup3.1.0.2.tgz"},
    };
    for (const Case& c : cases) {
        const UpgradeArgument a = UpgradeArgument::Parse(QString::fromLatin1(c.raw));
        EXPECT_EQ(a.mode, c.mode) << c.raw;
        EXPECT_EQ(a.text, QString::fromLatin1(c.text)) << c.raw;
    }
}

TEST_F(UpgradeFixture, MessageBoxResultsAndCaption)
{
    MsgBoxRecorder boxes;
    // The result is the position of the button, not its meaning. The same recorded ResultOk comes
    // back as 2 from a box with one button and as 1 from a yes/no box, and a cancel in a box with
    // two buttons is 2 as well. Callers must therefore read the number together with the mode.
    boxes.answer = MsgBox::ResultOk;
    // The single button of mode 0 is the right-hand one.
    EXPECT_EQ(UpgradeMsgBox(QStringLiteral("x"), QStringLiteral("a"), 0, MsgBox::ButtonsOk), 2u);
    EXPECT_EQ(UpgradeMsgBox(QStringLiteral("x"), QStringLiteral("b"), 32, MsgBox::ButtonsYesNo), 1u);
    boxes.answer = MsgBox::ResultCancel;
    EXPECT_EQ(UpgradeMsgBox(QStringLiteral("x"), QStringLiteral("c"), 32, MsgBox::ButtonsOkCancel), 2u);
    ASSERT_EQ(boxes.shown.size(), 3);
    // The "x" passed as first argument does not become the caption; without the ini key the
    // default is used. The key is looked up again for later boxes, as the caption changes right
    // after it is written.
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("钧衡簿提示"));
    IniFile::writeString(folder.file(UN::kIni), UN::kMainApp, UN::kMsgBoxKey, QStringLiteral("某某升级提示"));
    (void)UpgradeMsgBox(QString(), QStringLiteral("d"), 0, MsgBox::ButtonsOk);
    EXPECT_EQ(boxes.shown.last().caption, QStringLiteral("某某升级提示"));
}

TEST_F(UpgradeFixture, MessageBoxWindowShowsTheCaption)
{
    IniFile::writeString(folder.file(UN::kIni), UN::kMainApp, UN::kMsgBoxKey, QStringLiteral("某某升级提示"));
    QString title;
    // Must be queued before the call, because UpgradeMsgBox does not return while its window is
    // open; the timer fires inside the modal loop. No recorder is set up here, so a real window
    // appears, and accept() is what closes it and lets the call return.
    QTimer::singleShot(50, [&title] {
        if (auto* box = qobject_cast<CMsgBoxDlg*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            box->accept();
        }
    });
    EXPECT_EQ(UpgradeMsgBox(QString(), QStringLiteral("text"), 0, MsgBox::ButtonsOk), 2u);
    EXPECT_EQ(title, QStringLiteral("某某升级提示"));
}
