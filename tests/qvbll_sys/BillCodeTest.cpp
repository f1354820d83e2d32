// Bill numbers over BillCode.
#include "SysFixture.h"

namespace {

using BillCodeTest = SysTest;

TEST_F(BillCodeTest, FirstCodeOfAMonthMakesItsRow)
{
    // The code is the prefix, year and month, and the next number in four digits. LastNO is the
    // last number used, so a new row with 0 draws 0001.
    EXPECT_EQ(bll.GetBillCode(db, QStringLiteral("XSD"), QStringLiteral("2013-05-06")),
              QStringLiteral("XSD2013050001"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BillCode where BillType='XSD' and YearMonth='201305' "
                                   "and PreCode='XSD' and LastNO=0")),
              1);
    // The five rows of 201004 belong to the fresh database and must survive the new month's row.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BillCode where YearMonth='201004'")), 5);
}

TEST_F(BillCodeTest, DrawingTwiceWithoutUpdateGivesTheSameCode)
{
    const QString kind = QStringLiteral("XSD");
    const QString date = QStringLiteral("2013-05-06");
    const QString first = bll.GetBillCode(db, kind, date);
    // Drawing does not use up a number. Only UpDateBillCode moves LastNO on, so a bill that is not
    // saved leaves no gap.
    EXPECT_EQ(bll.GetBillCode(db, kind, date), first);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BillCode where YearMonth='201305'")), 1);
    EXPECT_EQ(bll.UpDateBillCode(db, kind, date), 1);
    // Another day of the same month goes on with the same counter, now at 1, and draws 0002.
    EXPECT_EQ(bll.GetBillCode(db, kind, QStringLiteral("2013-05-31")), QStringLiteral("XSD2013050002"));
}

TEST_F(BillCodeTest, CodesAcrossMonthsAndKinds)
{
    // Each step: kind, date, updates after drawing, expected code.
    struct Step {
        const char* kind;
        const char* date;
        int updates;
        const char* code;
    };
    // The steps share one database, so their order matters. Three updates after the first step
    // make the second draw 0004, and the single JHD update makes the last step draw 0002. A kind
    // without any row has no prefix to take over, so its code begins with the year.
    const Step steps[] = {
        {"XSD", "2013-05-06", 3, "XSD2013050001"},
        {"XSD", "2013-05-20", 0, "XSD2013050004"},
        {"JHD", "2013-05-20", 1, "JHD2013050001"},  // kinds count apart
        {"XSD", "2013-06-01", 0, "XSD2013060001"},  // a new month starts again
        {"SZD", "20130701", 0, "SZD2013070001"},    // a date without "-"
        {"ABC", "2013-05-06", 0, "2013050001"},     // a kind without any row
        {"JHD", "2013-05-01 09:30:00", 0, "JHD2013050002"},
    };
    for (const Step& s : steps) {
        const QString kind = QString::fromUtf8(s.kind);
        const QString date = QString::fromUtf8(s.date);
        EXPECT_EQ(bll.GetBillCode(db, kind, date), QString::fromUtf8(s.code)) << s.kind << " " << s.date;
        for (int i = 0; i < s.updates; ++i)
            bll.UpDateBillCode(db, kind, date);
    }
}

TEST_F(BillCodeTest, NumbersAboveFourDigitsGrow)
{
    // The next number is 10000. Four digits are the least width, not a limit, so the code grows by
    // one character and does not wrap.
    db.execDML(QStringLiteral("insert into BillCode values('XSD','XSD','201305',9999)"));
    EXPECT_EQ(bll.GetBillCode(db, QStringLiteral("XSD"), QStringLiteral("2013-05-06")),
              QStringLiteral("XSD20130510000"));
}

TEST_F(BillCodeTest, DatabaseFailureGivesNoCode)
{
    db.execDML(QStringLiteral("drop table BillCode"));
    // A failed draw gives an empty code, so callers must check for it before they use the text.
    EXPECT_TRUE(bll.GetBillCode(db, QStringLiteral("XSD"), QStringLiteral("2013-05-06")).isEmpty());
    // ASSERT stops the test here if there is no message, because front() on an empty list is
    // undefined.
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages.front().contains(QStringLiteral("BillCode")));
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("1:GetBillCode\r\n")));
    // The counter has no handler: the caller's transaction sees the failure.
    EXPECT_THROW(bll.UpDateBillCode(db, QStringLiteral("XSD"), QStringLiteral("2013-05-06")), CppSQLite3Exception);
}

}  // namespace
