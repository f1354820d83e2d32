// Date texts, safe texts, next codes, identifiers and the statement helpers.
#include "SysFixture.h"

#include <QRegularExpression>
#include <QThread>

namespace {

// Input and expected output as UTF-8 bytes, used by the tests for safe texts and for next codes.
struct TextCase {
    const char* in;
    const char* out;
};

TEST(SafeStringTest, ReplacesInTheOrderGiven)
{
    const TextCase cases[] = {
        {"  it's  ", "it*s"},
        {" 张三 ", "张三"},
        {"a,b", "a，b"},
        {"100%", "100％"},
        {"a|b", "a｜b"},
        {"x~y^z", "x*y*z"},
        {"\u2018q\u2019", "*q\u2019"},
        {"a\u2026\u2026b\u2026", "a*b\u2026"},
        {"a\u2014\u2014b", "a*b"},
        {"\u3000张\u3000三\u3000", "张三"},
        {"\"x\\y;z\"", "\"x\\y;z\""},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        QString text = QString::fromUtf8(c.in);
        // The text is changed in place, so each case needs its own copy.
        CSysBLL::GetSafeString(text);
        EXPECT_EQ(text, QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(NewCodeTest, StepsTheTrailingNumber)
{
    // Only the digits at the end are stepped. Leading zeros keep their width, as in P-007 to
    // P-008, and a carry adds a digit, as in A99 to A100. Without digits at the end there is no
    // next code and the result is empty. The long number is too large for a signed 64-bit integer,
    // so the step cannot rely on converting it to one.
    const TextCase cases[] = {
        {"XSD2013050009", "XSD2013050010"}, {"A99", "A100"}, {"P-007", "P-008"}, {"ABC9", "ABC10"},
        {"ABC", ""},  {"", ""},        {"  12 ", "13"},     {"9", "10"},
        {"X99999999999999999999", "X100000000000000000000"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(CSysBLL::GetNewCode(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// A date text and the day it must be read as, which for bad input differs from what the text says.
struct DateCase {
    const char* text;
    QDate date;
};

TEST(DateTextTest, CTimeReadsTheDateWithinItsYears)
{
    // Bad dates still give a valid time. A text without a day falls back to 1970-01-01. February
    // 2013 has 28 days, so the 30th runs over to March 2. Month 13 and day 45 are held at 12 and
    // 31.
    const DateCase cases[] = {
        {"2013-05-06", QDate(2013, 5, 6)},         {"2013-5-6", QDate(2013, 5, 6)},
        {"2013-05-06 10:00:00", QDate(2013, 5, 6)}, {"2013-5", QDate(1970, 1, 1)},
        {"2013-02-30", QDate(2013, 3, 2)},         {"2013-13-45xx", QDate(2013, 12, 31)},
    };
    for (const DateCase& c : cases) {
        const QDateTime t = CSysBLL::CString2CTime(QString::fromUtf8(c.text));
        ASSERT_TRUE(t.isValid()) << c.text;
        EXPECT_EQ(t.date(), c.date) << c.text;
        // A time of day in the text is dropped by this form; CString2LongCTime is the one that
        // keeps it.
        EXPECT_EQ(t.time(), QTime(0, 0)) << c.text;
    }
    // The COleDateTime form has no lower year bound.
    EXPECT_EQ(CSysBLL::CString2COleDateTime(QStringLiteral("2040-01-01")).date(), QDate(2040, 1, 1));
    // The same text read by CString2CTime gives a date in 1970, so the two forms cannot be swapped
    // for old dates.
    EXPECT_EQ(CSysBLL::CString2COleDateTime(QStringLiteral("1969-12-31")).date(), QDate(1969, 12, 31));
}

TEST(DateTextTest, LongTimeReadsHoursAndMinutes)
{
    struct Case {
        const char* text;
        QDateTime time;
    };
    // A missing time means midnight, and a text that is no date gives the start of 1970.
    const Case cases[] = {
        {"2013-05-06 10:30", QDateTime(QDate(2013, 5, 6), QTime(10, 30))},
        {"2013-05-06", QDateTime(QDate(2013, 5, 6), QTime(0, 0))},
        {"abc", QDateTime(QDate(1970, 1, 1), QTime(0, 0))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSysBLL::CString2LongCTime(QString::fromUtf8(c.text)), c.time) << c.text;
    const QDateTime t(QDate(2013, 5, 6), QTime(8, 5, 59));
    // The seconds are cut off, not rounded: 08:05:59 is written as 08:05.
    EXPECT_EQ(CSysBLL::LongCTime2CString(t), QStringLiteral("2013-05-06 08:05"));
}

// Years past 2038 are kept (the pages take dates up to 2099-12-31); a year
// before 1970 still becomes 1970.
TEST(DateTextTest, YearsPast2038KeepTheirDate)
{
    // The dates lie beyond January 2038, where a signed 32-bit count of seconds ends. In the 1969
    // case only the year is raised; month and day stay, which gives 1970-12-31.
    const DateCase cases[] = {
        {"2038-12-31", QDate(2038, 12, 31)}, {"2039-06-01", QDate(2039, 6, 1)},
        {"2040-01-01", QDate(2040, 1, 1)},   {"2099-12-31", QDate(2099, 12, 31)},
        {"1969-12-31", QDate(1970, 12, 31)},
    };
    for (const DateCase& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(CSysBLL::CString2CTime(text), QDateTime(c.date, QTime(0, 0))) << c.text;
        EXPECT_EQ(CSysBLL::CString2LongCTime(text + QStringLiteral(" 23:59")), QDateTime(c.date, QTime(23, 59)))
            << c.text;
        // Going to a time and back must give the expected date, so the 1969 text comes back as
        // 1970-12-31 and not as it was written.
        EXPECT_EQ(CSysBLL::CTime2CString(CSysBLL::CString2CTime(text)), c.date.toString(Qt::ISODate)) << c.text;
    }
}

TEST(DateTextTest, TimesToTexts)
{
    EXPECT_EQ(CSysBLL::CTime2CString(QDateTime(QDate(2013, 5, 6), QTime(23, 59))), QStringLiteral("2013-05-06"));
    // A time before 1970 (and no time at all) gives today.
    EXPECT_EQ(CSysBLL::CTime2CString(QDateTime::fromSecsSinceEpoch(-5)), CSysBLL::GetTimeNowShort());
    EXPECT_EQ(CSysBLL::CTime2CString(QDateTime()), CSysBLL::GetTimeNowShort());
    // With a valid date and an invalid time Qt takes midnight, so this is a valid value, and the
    // year 1900 is written as it is.
    EXPECT_EQ(CSysBLL::COleDateTime2CString(QDateTime(QDate(1900, 3, 4), QTime())), QStringLiteral("1900-03-04"));
    EXPECT_EQ(CSysBLL::GetSysStartDate(), QStringLiteral("1970-01-01"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(CSysBLL::GetTimeNowLong())
                    .hasMatch());
}

TEST(DateTextTest, TheLongTimeIsTheLocalTimeNow)
{
    const auto now = [] { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
    for (int i = 0; i < 3; ++i) {
        // The clock may pass to the next second during the call, so the text may match the second
        // before it or the one after it.
        const QString before = now();
        const QString text = CSysBLL::GetTimeNowLong();
        const QString after = now();
        EXPECT_TRUE(text == before || text == after) << text.toStdString();
        // The first and third rounds lie at least 1.2 seconds apart, so a time that was read once
        // and then kept would fail.
        QThread::msleep(600);
    }
}

TEST(DateTextTest, MonthDays)
{
    // 2000 is a leap year because 400 divides it, 1900 is not because only 100 does. The day
    // within the month must not change the result, so first, middle and last days are mixed.
    const std::pair<QDate, int> cases[] = {
        {QDate(2000, 2, 10), 29}, {QDate(1900, 2, 1), 28}, {QDate(2012, 2, 29), 29}, {QDate(2013, 2, 1), 28},
        {QDate(2013, 4, 30), 30}, {QDate(2013, 11, 1), 30}, {QDate(2013, 12, 31), 31}, {QDate(2013, 1, 1), 31},
    };
    for (const auto& [date, days] : cases)
        EXPECT_EQ(CSysBLL::GetMonthDays(QDateTime(date, QTime(12, 0))), days) << date.toString().toStdString();
}

TEST(IdentifierTest, SkuIdIsFreshLowerCaseHex)
{
    const QString a = CSysBLL::GetNewSKUID();
    const QString b = CSysBLL::GetNewSKUID();
    // Two calls in a row must differ, even within the same moment.
    EXPECT_NE(a, b);
    // The length may vary from 19 to 32 digits, so callers should not count on a fixed width.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{19,32}$")).match(a).hasMatch()) << a.toStdString();
}

using StatementTest = SysTest;

TEST_F(StatementTest, IsExistedAnswersAndReportsFailures)
{
    QString err;
    EXPECT_TRUE(CSysBLL::IsExisted(db, QStringLiteral("select count(*) from BillCode"), err));
    // The apostrophe is passed as a bound value. It cannot end the SQL text, so the query runs,
    // finds no row and leaves err empty.
    EXPECT_FALSE(CSysBLL::IsExisted(db, QStringLiteral("select count(*) from BillCode where BillType=?"),
                                    {QStringLiteral("x'y")}, err));
    EXPECT_TRUE(err.isEmpty());
    const QString sql = QStringLiteral("select count(*) from NoSuchTable");
    // A failed query answers false, just like a count of 0. Callers have to look at err to tell
    // the two apart.
    EXPECT_FALSE(CSysBLL::IsExisted(db, sql, err));
    EXPECT_TRUE(err.startsWith(QStringLiteral("1:SQL执行失败!\r\n2:"))) << err.toStdString();
    EXPECT_TRUE(err.endsWith(QStringLiteral("\r\n3:sql=") + sql));
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("3:sql=") + sql));
}

TEST_F(StatementTest, ExecDmlRunsOneStatement)
{
    // The old text shows that a successful call clears err and does not leave an earlier message
    // standing.
    QString err = QStringLiteral("old");
    EXPECT_EQ(bll.ExecDML(db, QStringLiteral("update BillCode set LastNO=? where BillType='XSD'"), {7}, err), 1);
    EXPECT_TRUE(err.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("select LastNO from BillCode where BillType='XSD'")), 7);

    const QString bad = QStringLiteral("update NoSuchTable set a=1");
    EXPECT_EQ(bll.ExecDML(db, bad, err), 0);
    EXPECT_TRUE(err.startsWith(QStringLiteral("执行SQL时出错,sql:\r\n") + bad + QStringLiteral("\r\nerr:\r\n")))
        << err.toStdString();
    // The text must be longer than its fixed parts and the SQL together, which proves that the
    // database's own message follows at the end.
    EXPECT_GT(err.size(), QStringLiteral("执行SQL时出错,sql:\r\n\r\nerr:\r\n").size() + bad.size());
}

TEST_F(StatementTest, QueryDataJoinsKindAndKeyWord)
{
    // The rows form a chain: NoteType gives the kind its code 901, NoteCitation leads from that
    // code and the key word to a field name, and the print tables hold the values under that name
    // and kind. The row of the other kind has the same field name and must not appear in any
    // result.
    const char* rows[] = {
        "insert into NoteType(FCode,FNoteTypeName,FInUse) values('901','测试单',1)",
        "insert into NoteCitation(FNoteType,FCode,FCitationName,FInEntry,FIsMoney) values('901','ProductName','@品名',1,0)",
        "insert into NoteCitation(FNoteType,FCode,FCitationName,FInEntry,FIsMoney) values('901','BillAmount','@单据金额',0,1)",
        "insert into SysPrintData values(0,1,'ProductName','钢笔','测试单','varchar')",
        "insert into SysPrintData values(0,2,'ProductName','铅笔','测试单','varchar')",
        "insert into SysPrintData values(0,-1,'BillAmount','12.5','测试单','varMoneyfloat')",
        "insert into SysPrintData values(0,1,'ProductName','纸','进货单','varchar')",
        "insert into SysPrintTestData values(0,1,'ProductName','样品','测试单','varchar')",
    };
    for (const char* sql : rows)
        db.execDML(QString::fromUtf8(sql));
    const QString kind = QStringLiteral("测试单");
    struct Case {
        QString keyWord;
        long line;
        int sample;
        QStringList values;
    };
    // The key word works with or without its leading @. Line -1 asks for all lines and 2 for that
    // line alone. A sample of 1 reads SysPrintTestData in place of SysPrintData. A line that does
    // not exist gives an empty result and no error.
    const Case cases[] = {
        {QStringLiteral("品名"), -1, 0, {QStringLiteral("钢笔"), QStringLiteral("铅笔")}},
        {QStringLiteral("@品名"), 2, 0, {QStringLiteral("铅笔")}},
        {QStringLiteral("单据金额"), -1, 0, {QStringLiteral("12.5")}},
        {QStringLiteral("品名"), -1, 1, {QStringLiteral("样品")}},
        {QStringLiteral("品名"), 9, 0, {}},
    };
    for (const Case& c : cases) {
        QString err;
        CppSQLite3Query q = bll.GetQueryData(db, kind, c.keyWord, 0, c.line, c.sample, err);
        QStringList values;
        for (; !q.eof(); q.nextRow())
            values << q.fieldValue(QStringLiteral("KeyWordValue"));
        // Both lists are sorted because this test is about which rows are found; their order is
        // checked in the next test.
        values.sort();
        QStringList expected = c.values;
        expected.sort();
        EXPECT_EQ(values, expected) << c.keyWord.toStdString() << " line " << c.line;
        EXPECT_TRUE(err.isEmpty());
    }
    db.execDML(QStringLiteral("drop table SysPrintTestData"));
    QString err;
    const CppSQLite3Query q = bll.GetQueryData(db, kind, QStringLiteral("品名"), 0, -1, 1, err);
    // After a failure the returned query is already at its end, so a loop over it does nothing and
    // err carries the reason.
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(err.contains(QStringLiteral("SysPrintTestData")));
}

TEST_F(StatementTest, QueryDataOfEveryLineComesInTheOrderWritten)
{
    // The designer keeps the last row of a key word: the one written last.
    db.execDML(QStringLiteral("insert into NoteType(FCode,FNoteTypeName,FInUse) values('901','测试单',1)"));
    db.execDML(QStringLiteral("insert into NoteCitation(FNoteType,FCode,FCitationName,FInEntry,FIsMoney) "
                              "values('901','ProductName','@品名',1,0)"));
    const QStringList written{QStringLiteral("铅笔"), QStringLiteral("钢笔"), QStringLiteral("墨水"), QStringLiteral("纸")};
    // Both tables are checked, since the sample flag chooses which of them is read.
    for (int sample = 0; sample <= 1; ++sample) {
        const QString table = sample ? QStringLiteral("SysPrintTestData") : QStringLiteral("SysPrintData");
        // The line numbers run from 4 down to 1 while the rows are written in list order. A result
        // sorted by line would come out reversed and fail.
        for (qsizetype i = 0; i < written.size(); ++i)
            db.execDML(QStringLiteral("insert into %1 values(0,?,'ProductName',?,'测试单','varchar')").arg(table),
                       {int(written.size() - i), written[i]});
        QString err;
        QStringList values;
        for (CppSQLite3Query q = bll.GetQueryData(db, QStringLiteral("测试单"), QStringLiteral("品名"), 0, -1, sample, err);
             !q.eof(); q.nextRow())
            values << q.fieldValue(QStringLiteral("KeyWordValue"));
        EXPECT_EQ(values, written) << table.toStdString();
        EXPECT_TRUE(err.isEmpty());
    }
}

TEST(FolderTest, CurrentDirectoryIsTheProgramFolder)
{
    TempProgramFolder folder;
    QString path;
    CSysBLL::GetCurrentDirectoryW(path);
    EXPECT_EQ(path, folder.path());
    // The path ends with a slash, so a file name can be appended to it directly.
    EXPECT_TRUE(path.endsWith(u'/'));
}

}  // namespace
