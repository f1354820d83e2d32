// Usage records, the installation identifier, hours of use, the splitter.
#include "SysFixture.h"

#include <QRegularExpression>

namespace {

using UsageTest = SysTest;

// The current day in the form that UseDate holds, so that rows recorded during a test can be
// looked up and compared as text.
QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")); }

TEST_F(UsageTest, NothingIsRecordedForNoFunction)
{
    // An empty number and 0 stand for no function. The last case has a real number, but the true
    // flag alone keeps it from being recorded.
    const std::pair<const char*, bool> cases[] = {{"", false}, {"0", false}, {"1030", true}};
    for (const auto& [funNo, skip] : cases)
        EXPECT_EQ(bll.AddOperateInfo(statsDb, QString::fromUtf8(funNo), skip), 0) << funNo;
    EXPECT_EQ(statsDb.execScalar(QStringLiteral("select count(*) from OperateInfo")), 0);
}

TEST_F(UsageTest, UsesAreCountedPerDayAndFunction)
{
    EXPECT_EQ(bll.AddOperateInfo(statsDb, QStringLiteral("1030"), false), 1);
    EXPECT_EQ(bll.AddOperateInfo(statsDb, QStringLiteral("1030"), false), 1);
    // The four calls make three rows: 1030 twice today share one with UseTimes 2, 1030 on
    // 2013/05/07 gets its own, and 1040 with an empty date is booked on today.
    EXPECT_EQ(bll.AddOperateInfoByTime(statsDb, QStringLiteral("1030"), QStringLiteral("2013/05/07"), false), 1);
    EXPECT_EQ(bll.AddOperateInfoByTime(statsDb, QStringLiteral("1040"), QString(), false), 1);
    EXPECT_EQ(statsDb.execScalar(QStringLiteral("select UseTimes from OperateInfo where UseDate=? and FunNo='1030'"),
                                {Today()}),
              2);
    EXPECT_EQ(statsDb.execScalar(QStringLiteral("select count(*) from OperateInfo")), 3);
    // The business database's table of the same name is not the one that counts.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from OperateInfo")), 0);

    QStringList days;
    bll.GetOperateInfoDateList(statsDb, days);
    // The test does not rely on the order of the list. Sorting as text is also sorting by date in
    // this format.
    days.sort();
    EXPECT_EQ(days, QStringList({QStringLiteral("2013/05/07"), Today()}));
    int rows = 0;
    for (CppSQLite3Query q = bll.QueryOperateInfo(statsDb, Today()); !q.eof(); q.nextRow())
        ++rows;
    EXPECT_EQ(rows, 2);
    // The result is the number of rows removed: one for the given day, then the remaining two,
    // since an empty date clears everything.
    EXPECT_EQ(bll.ClearOperateInfo(statsDb, QStringLiteral("2013/05/07")), 1);
    EXPECT_EQ(bll.ClearOperateInfo(statsDb, QString()), 2);
    EXPECT_TRUE(bll.QueryOperateInfo(statsDb, QString()).eof());
}

TEST_F(UsageTest, ARowWithNoUsesDoesNotTakeTheNext)
{
    // A row whose count is 0 is not raised to 1. The use gets a row of its own, so the same day
    // and function then have two.
    statsDb.execDML(QStringLiteral("insert into OperateInfo values(?, '1030', 0)"), {Today()});
    EXPECT_EQ(bll.AddOperateInfo(statsDb, QStringLiteral("1030"), false), 1);
    EXPECT_EQ(statsDb.execScalar(QStringLiteral("select count(*) from OperateInfo where UseTimes=1")), 1);
    EXPECT_EQ(statsDb.execScalar(QStringLiteral("select count(*) from OperateInfo")), 2);
}

TEST_F(UsageTest, InstallationIdentifierIsMadeOnceWithItsSuffix)
{
    QString first;
    // Only the first ten characters of the suffix are used, so the KL at its end must not appear.
    bll.GetUserGUID(db, first, QStringLiteral("ABCDEFGHIJKL"));
    // The first three groups may be shorter than 8, 4 and 4 digits; the last two have a fixed
    // width.
    const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{1,8}-[0-9a-f]{1,4}-[0-9a-f]{1,4}-[0-9a-f]{4}-[0-9a-f]{12}-ABCDEFGHIJ$"));
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select SysGUID from SystemInfo")), first);
    QString second;
    // An identifier is already stored, so the new suffix has no effect.
    bll.GetUserGUID(db, second, QStringLiteral("other"));
    EXPECT_EQ(second, first);

    // Emptying the stored identifier makes the next call create one. Without a suffix it must not
    // end in a dash.
    bll.SetUserGUID(db, QString());
    QString plain;
    bll.GetUserGUID(db, plain, QString());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{1,8}-[0-9a-f]{1,4}-[0-9a-f]{1,4}-[0-9a-f]{4}-"
                                                  "[0-9a-f]{12}$"))
                    .match(plain)
                    .hasMatch())
        << plain.toStdString();
}

TEST_F(UsageTest, HoursOfUseAddUpWithTwoDecimals)
{
    bll.AddUsedHour(db, 1.234);
    bll.AddUsedHour(db, 2.005);
    // Not a number must be ignored, because adding it would make the total unusable from then on.
    bll.AddUsedHour(db, std::nan(""));
    // The plain sum is 3.239. The tolerance is narrow enough to tell that from 3.24, so this
    // checks the rounding too.
    EXPECT_NEAR(bll.GetUsedHour(db), 3.24, 1e-9);
    db.execDML(QStringLiteral("drop table SystemInfo"));
    // Neither call throws without the table: adding only writes to the log, and reading also
    // answers 0.
    bll.AddUsedHour(db, 1);
    EXPECT_EQ(bll.GetUsedHour(db), 0.0);
    const QString log = folder.logText();
    EXPECT_TRUE(log.contains(QStringLiteral("CSysBLL::AddUsedHour() 异常.")));
    EXPECT_TRUE(log.contains(QStringLiteral("CSysBLL::GetUsedHour() 异常.")));
}

TEST(SplitStringTest, SplitsAtEverySeparator)
{
    // A text with n separators gives n + 1 parts, empty ones included: "a,,b" has three and the
    // empty text has one.
    const std::pair<const char*, QStringList> cases[] = {
        {"a,b", {"a", "b"}},   {"a,", {"a", ""}},          {"", {""}},
        {"abc", {"abc"}},      {"a,,b", {"a", "", "b"}},   {"张,三", {"张", "三"}},
    };
    for (const auto& [text, parts] : cases) {
        // The old entry shows that the output list is emptied first and not appended to.
        QStringList out{QStringLiteral("old")};
        EXPECT_EQ(CSysBLL::splitString(QString::fromUtf8(text), ',', out), parts.size()) << text;
        EXPECT_EQ(out, parts) << text;
    }
}

}  // namespace
