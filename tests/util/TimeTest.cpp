/*
 * Checks the utility calls for times, identifiers, system details and opening web addresses. Times
 * go through a fixed table and then 2000 random ones, each turned from wall-clock fields into
 * seconds and back into unpadded text. The other tests look at the shape of generated strings and
 * at what happens to an address that is not opened. The last test changes environment variables of
 * the whole process and a notice callback, so it puts the variables back and clears the callback
 * before it returns.
 */
#include "CUtil.h"

#include <QDate>
#include <QRegularExpression>

#include <QTemporaryDir>

#include <QFile>

#include <QStringList>

#include <gtest/gtest.h>

#include <random>

namespace {

QDateTime local(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

struct SecondsCase {
    QDateTime time;
    qint64 seconds;
    const char* text;
};

TEST(Seconds, ConvertBothWays)
{
    // The seconds count the wall-clock reading from 1970-1-1 0:0:0 with no zone offset: 2000-3-1
    // is 11017 days later, and 11017 * 86400 = 951868800. The end of 2012 and the start of 2013
    // are one second apart, across a leap year.
    const SecondsCase cases[] = {
        {local(1970, 1, 1, 0, 0, 0), 0, "1970-1-1 0:0:0"},
        {local(2000, 3, 1, 0, 0, 0), 951868800, "2000-3-1 0:0:0"},
        {local(2012, 12, 31, 23, 59, 59), 1356998399, "2012-12-31 23:59:59"},
        {local(2012, 2, 29, 12, 30, 5), 1330518605, "2012-2-29 12:30:5"},
        {local(2013, 1, 1, 0, 0, 0), 1356998400, "2013-1-1 0:0:0"},
        {local(1971, 12, 31, 0, 0, 0), 63072000 - 86400, "1971-12-31 0:0:0"},
        {local(2037, 12, 31, 23, 59, 59), 2145916799, "2037-12-31 23:59:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CUtil::TimeToSeconds(c.time), c.seconds) << c.text;
        EXPECT_EQ(CUtil::SecondsToTimeString(static_cast<quint32>(c.seconds)), QLatin1String(c.text));
        EXPECT_EQ(CUtil::StringToTime(QLatin1String(c.text)), c.time) << c.text;
    }
}

TEST(Seconds, RoundTripAnyTimeFrom1970To2037)
{
    // The fixed seed gives the same 2000 times on each run, so a failure can be repeated.
    std::mt19937 rng(42);
    const QDate first(1970, 1, 1);
    const qint64 span = first.daysTo(QDate(2037, 12, 31));
    for (int i = 0; i < 2000; ++i) {
        // A remainder by span + 1 runs from 0 to span, so the last day of 2037 can be drawn too.
        const QDate d = first.addDays(static_cast<qint64>(rng() % static_cast<unsigned>(span + 1)));
        const QTime t(static_cast<int>(rng() % 24), static_cast<int>(rng() % 60), static_cast<int>(rng() % 60));
        const qint64 s = CUtil::TimeToSeconds(QDateTime(d, t, Qt::LocalTime));
        const QString expected = QString::asprintf("%d-%d-%d %d:%d:%d", d.year(), d.month(), d.day(), t.hour(),
                                                   t.minute(), t.second());
        ASSERT_EQ(CUtil::SecondsToTimeString(static_cast<quint32>(s)), expected);
    }
}

TEST(Seconds, TextThatIsNoTimeGivesAnInvalidTime)
{
    EXPECT_FALSE(CUtil::StringToTime(QStringLiteral("abc")).isValid());
    EXPECT_FALSE(CUtil::StringToTime(QString()).isValid());
    EXPECT_EQ(CUtil::StringToTime(QStringLiteral("2013-4-5")), local(2013, 4, 5, 0, 0, 0));
}

TEST(TodayString, IsZeroPadded)
{
    EXPECT_EQ(GetTodayString(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(GetTodayString().size(), 10);
}

TEST(GuidString, HasTheFieldLayoutAndTheCutSuffix)
{
    // The first three groups may be shorter than full width, as they may come without leading
    // zeros; the last two have a fixed length.
    const QRegularExpression layout(QStringLiteral("^[0-9a-f]{1,8}-[0-9a-f]{1,4}-[0-9a-f]{1,4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    const QString plain = CUtil::CreateGuidString(QString());
    EXPECT_TRUE(layout.match(plain).hasMatch()) << plain.toStdString();
    EXPECT_EQ(plain.count(QLatin1Char('-')), 4);
    EXPECT_NE(plain, CUtil::CreateGuidString(QString()));
    const QString withSuffix = CUtil::CreateGuidString(QStringLiteral("abcdefghijkl"));
    EXPECT_TRUE(withSuffix.endsWith(QLatin1String("-abcdefghij"))) << withSuffix.toStdString();
    // The 12-letter suffix is cut to ten; with its hyphen that makes the 11 characters chopped
    // here to get back the plain layout.
    EXPECT_TRUE(layout.match(withSuffix.chopped(11)).hasMatch());
}

TEST(SystemHelpers, OsNameAndFileVersion)
{
    QString name, detail;
    EXPECT_TRUE(CUtil::GetOSName(name, detail));
    EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(detail.endsWith(QLatin1Char('\n')));
    // The test executable carries the version record; a missing file has none.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(CUtil::GetFileVersion()).hasMatch());
    EXPECT_TRUE(CUtil::GetFileVersion(QStringLiteral("/nonexistent/file")).isEmpty());
}

TEST(SystemHelpers, OpenUrlRefusesAnythingButWebAddresses)
{
    EXPECT_EQ(CUtil::OpenUrl(QStringLiteral("file:///etc/passwd")), 0);
    EXPECT_EQ(CUtil::OpenUrl(QStringLiteral("/usr/bin/xterm")), 0);
    EXPECT_EQ(CUtil::OpenUrl(QStringLiteral("javascript:alert(1)")), 0);
}

TEST(SystemHelpers, WithoutABrowserTheAddressGoesToTheNotice)
{
    // No $BROWSER and a PATH with no browser and no xdg-settings.
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    QTemporaryDir empty;
    qputenv("PATH", QFile::encodeName(empty.path()));
    qunsetenv("BROWSER");
    QStringList told;
    CUtil::SetNoBrowserNotice([&told](const QString& url) { told << url; });
    EXPECT_FALSE(CUtil::HasDesktopBrowser());
    EXPECT_EQ(CUtil::OpenUrl(QStringLiteral("http://127.0.0.1:9/zhinan/")), 0);
    EXPECT_EQ(told, QStringList{QStringLiteral("http://127.0.0.1:9/zhinan/")});
    qputenv("BROWSER", "true");
    EXPECT_TRUE(CUtil::HasDesktopBrowser());
    // The callback holds a reference to told, so it has to go before this test returns.
    CUtil::SetNoBrowserNotice({});
    qputenv("PATH", path);
    // An unset variable reads as a null array; writing that back would leave it set but empty.
    if (browser.isNull())
        qunsetenv("BROWSER");
    else
        qputenv("BROWSER", browser);
}

}  // namespace
