// The about box: its version line, the product site's link and the ways it
// closes.
#include "CAboutDlg.h"
#include "TempProgramFolder.h"

#include <CSkinBtn.h>
#include <CSkinLabel.h>
#include <IniFile.h>

#include <QTest>

#include <gtest/gtest.h>

namespace {

class About : public ::testing::Test {
protected:
    // The version and the link opener are set before show(), so the visible dialog already has
    // both. The opener holds this, so it may run only while the fixture lives.
    std::unique_ptr<CAboutDlg> open(const QString& version)
    {
        auto dlg = std::make_unique<CAboutDlg>();
        dlg->m_programVersion = version;
        // Notes the address and reports success, so a click on the link opens nothing and the test
        // can compare what was asked for.
        dlg->m_openUrl = [this](const QString& url) {
            opened << url;
            return true;
        };
        dlg->show();
        return dlg;
    }
    TempProgramFolder folder;
    QStringList opened;
};

TEST_F(About, TheVersionLineNamesTheProgramAndItsVersion)
{
    const struct {
        QString version;
        QString line;
    } cases[] = {
        {QStringLiteral("1.2.3.4"), QStringLiteral("钧衡簿 V1.2.3.4")},
        {QString(), QStringLiteral("钧衡簿 V")},
    };
    // With an empty version the line ends right after the V, with no placeholder in its stead.
    for (const auto& c : cases) {
        const auto dlg = open(c.version);
        EXPECT_EQ(dlg->findChild<CSkinLabel*>(QStringLiteral("version"))->text(), c.line);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("关于"));
    }
}

TEST_F(About, TheLinkOpensTheProductSiteOverHttps)
{
    // The host must be in the ini file before the dialog opens. It is written with http, yet both
    // the caption and the opened address must come out as https.
    ASSERT_TRUE(IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("Server"),
                                     QStringLiteral("WebHost"), QStringLiteral("http://www.shop.example")));
    const auto dlg = open(QStringLiteral("1.0.0.0"));
    auto* link = dlg->findChild<CSkinBtn*>(QStringLiteral("site"));
    EXPECT_EQ(link->text(), QStringLiteral("https://www.shop.example"));
    link->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://www.shop.example")});
}

TEST_F(About, OkAndEnterAcceptEscapeAndTheCloseButtonReject)
{
    const struct {
        const char* how;
        int result;
    } cases[] = {{"ok", QDialog::Accepted}, {"enter", QDialog::Accepted},
                 {"escape", QDialog::Rejected}, {"close", QDialog::Rejected}};
    for (const auto& c : cases) {
        const auto dlg = open(QStringLiteral("1.0.0.0"));
        // For ok and close the string is also the object name of the button to click; enter and
        // escape are sent as key presses instead.
        const QString how = QString::fromLatin1(c.how);
        if (how == QLatin1String("enter"))
            QTest::keyClick(dlg.get(), Qt::Key_Return);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(dlg.get(), Qt::Key_Escape);
        else
            dlg->findChild<CSkinBtn*>(how)->click();
        // Closing hides the dialog but the unique_ptr still owns it, so its result and its skin
        // can be read here.
        EXPECT_FALSE(dlg->isVisible()) << c.how;
        EXPECT_EQ(dlg->result(), c.result) << c.how;
        // Its pictures went with it.
        EXPECT_FALSE(dlg->FreeSkin()) << c.how;
    }
}

}  // namespace
