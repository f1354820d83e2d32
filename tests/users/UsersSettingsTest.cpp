/*
 * Checks the settings read from the ini files in the program folder, their defaults when nothing
 * is stored, and the test that tells web addresses from other text. Each test that touches files
 * makes its own TempProgramFolder first, so reading and writing stay inside it.
 */
#include "QtPrinters.h"
#include "TempProgramFolder.h"
#include "UsersSettings.h"

#include <IniFile.h>

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(UsersSettings, DefaultsAndStoredValues)
{
    TempProgramFolder folder;
    // The folder has no ini files yet, so these are the built-in defaults.
    EXPECT_EQ(UsersSettings::LastUser(), 0);
    EXPECT_EQ(UsersSettings::AdvertUrl(), QStringLiteral("http://www.junhengbu.invalid/"));
    EXPECT_EQ(UsersSettings::GuideUrl(), QStringLiteral("http://www.junhengbu.invalid/zhinan/"));
    const UsersSettings::ApiEndpoint api = UsersSettings::MailApi();
    EXPECT_FALSE(api.host.isEmpty());
    EXPECT_EQ(api.port, 443);
    EXPECT_TRUE(api.caFile.isEmpty());
    EXPECT_TRUE(UsersSettings::SupportQQ().isEmpty());

    const QString ini = folder.file(QStringLiteral("QVMain.ini"));
    IniFile::writeString(ini, QStringLiteral("Server"), QStringLiteral("WebHost"), QStringLiteral("https://w.example/"));
    IniFile::writeString(folder.file(QStringLiteral("QVAdv.ini")), QStringLiteral("SYSCONFIG"), QStringLiteral("ADURL"),
                         QStringLiteral("http://ad.example/") + QString(300, QLatin1Char('a')));
    // The guide's path is appended to the stored host, so WebHost needs its trailing slash as
    // written here.
    EXPECT_EQ(UsersSettings::GuideUrl(), QStringLiteral("https://w.example/zhinan/"));
    // The stored address has 18 + 300 = 318 characters and is cut to 256.
    EXPECT_EQ(UsersSettings::AdvertUrl().size(), 256);
}

TEST(UsersSettings, LastUserIsWrittenAsUtf16)
{
    TempProgramFolder folder;
    ASSERT_TRUE(UsersSettings::SetLastUser(3));
    EXPECT_EQ(UsersSettings::LastUser(), 3);
    QFile f(folder.file(QStringLiteral("QVMain.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_GE(bytes.size(), 2);
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
    // The mark's two bytes are skipped, and the rest is halved because fromUtf16 counts 16-bit
    // units, not bytes.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(text.contains(QStringLiteral("[SYSCONFIG]")));
    EXPECT_TRUE(text.contains(QStringLiteral("LASTUSER=3")));
}

TEST(UsersSettings, OnlyWebAddressesAreOpened)
{
    // Surrounding spaces and upper case are accepted, but a scheme without a host is not.
    const struct {
        const char* text;
        bool web;
    } cases[] = {
        {"http://www.example.com/a?b=1", true},
        {" https://example.com ", true},
        {"HTTP://EXAMPLE.COM/", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"smb://host/share", false},
        {"http://", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsersSettings::IsWebAddress(QString::fromUtf8(c.text)), c.web) << c.text;
}

}  // namespace
