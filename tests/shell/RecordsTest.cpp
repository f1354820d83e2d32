/*
 * Checks the records the main services object keeps on the side: uses per function, hours of use,
 * the unit list and the Func row of an application. Most tests act through main and read the
 * outcome back with SQL, uses from statsDb and the rest from db. Time comes from the fixture's
 * clock, which the hour tests move with SetNow instead of waiting. The text helpers are static, so
 * their test needs no fixture.
 */
#include "CBusyGuard.h"
#include "ShellFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class RecordsTest : public ShellFixture {
protected:
    // Joins the three columns with spaces, so a test compares a whole row as one string, such as
    // "2024/03/01 107 2".
    [[nodiscard]] QStringList UsageRows()
    {
        QStringList rows;
        CppSQLite3Query q = statsDb.execQuery(QStringLiteral("SELECT UseDate, FunNo, UseTimes FROM OperateInfo"));
        for (; !q.eof(); q.nextRow())
            rows << q.fieldValue(0) + u' ' + q.fieldValue(1) + u' ' + q.fieldValue(2);
        return rows;
    }
    [[nodiscard]] double TotalHour() { return CSysBLL().GetUsedHour(db); }
};

TEST_F(RecordsTest, UsesCountPerDayOrPerSecondForListedFunctions)
{
    // UseDate is stored with slashes, so the dashes have to be replaced before rows can match.
    const QString today = CSysBLL::GetTimeNowShort().replace(u'-', u'/');
    main->AddOperateInfo(QStringLiteral("107"));
    main->AddOperateInfo(QStringLiteral("107"));
    // An empty number and "0" must leave no row, while the two uses of 107 share one row with the
    // count 2.
    main->AddOperateInfo(QString());
    main->AddOperateInfo(QStringLiteral("0"));
    EXPECT_EQ(UsageRows(), QStringList{today + QStringLiteral(" 107 2")});

    // Functions of FunList get a row of their own time.
    main->m_arrFunList = {QStringLiteral("305")};
    main->AddOperateInfo(QStringLiteral("305"));
    const QStringList rows = UsageRows();
    ASSERT_EQ(rows.size(), 2);
    // Only the form of the time is checked. The time of day in UseDate is what gives each second
    // its own row, where 107 has one per day.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d 305 1$"))
                    .match(rows[1])
                    .hasMatch())
        << rows[1].toStdString();

    // While a report is sent, uses are not recorded.
    main->m_bPostingStats = true;
    main->AddOperateInfo(QStringLiteral("107"));
    EXPECT_EQ(UsageRows().size(), 2);
    // The row count alone would not show a use added to the existing 107 row, so its count must
    // still be 2.
    EXPECT_TRUE(UsageRows().contains(today + QStringLiteral(" 107 2")));
}

TEST_F(RecordsTest, RecordingWithoutAConnectionDoesNotThrow)
{
    main->m_dbCfg.close();
    // With the connection closed the write fails, and the log is where the failure shows.
    EXPECT_NO_THROW(main->AddOperateInfo(QStringLiteral("107")));
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("AddOperateInfo() 异常.")));
}

TEST_F(RecordsTest, UseHoursAreAddedOnceSevenMinutesHavePassed)
{
    // The first record is measured from here, as the steps that record nothing still expect this
    // time in m_tLastUseRecord.
    const QDateTime start = now;
    struct Step {
        qint64 secondsSinceStart;
        double totalHours;
        qint64 recordedUpTo;  // seconds since start
    };
    // 7/60 h is stored with two decimals; the seconds past the whole
    // minutes count towards the next record.
    const Step steps[] = {
        {5 * 60, 0.0, 0},           // closing after five minutes: nothing
        {6 * 60 + 59, 0.0, 0},      // six whole minutes: still nothing
        {7 * 60 + 30, 0.12, 7 * 60},
        {14 * 60 + 30, 0.24, 14 * 60},
        {45 * 60 + 10, 0.76, 45 * 60},
    };
    // Each step builds on the one before. At 45:10 the last record stands at 14:00, so 31 whole
    // minutes are added: 31/60 is stored as 0.52, and 0.24 + 0.52 = 0.76. Had the odd seconds been
    // dropped at each record, only 30 minutes would count here and the total would be 0.74.
    for (const Step& s : steps) {
        SetNow(start.addSecs(s.secondsSinceStart));
        main->AddUsedHour();
        EXPECT_NEAR(TotalHour(), s.totalHours, 1e-9) << s.secondsSinceStart;
        EXPECT_EQ(main->m_tLastUseRecord, start.addSecs(s.recordedUpTo)) << s.secondsSinceStart;
    }
}

TEST_F(RecordsTest, UseHoursWaitWhileTheConnectionIsBusy)
{
    SetNow(now.addSecs(30 * 60));
    {
        const CBusyGuard busy(*main, 0);
        main->AddUsedHour();
        EXPECT_NEAR(TotalHour(), 0.0, 1e-9);
    }
    EXPECT_FALSE(main->IsBusy());
    // The busy call must also leave the time of the last record alone, or these 30 minutes would
    // be lost instead of giving 0.5 h now.
    main->AddUsedHour();
    EXPECT_NEAR(TotalHour(), 0.5, 1e-9);
}

TEST_F(RecordsTest, BusyGuardsCountTheirHolders)
{
    const CBusyGuard first(*main, 0);
    {
        // A job that stopped waiting holds the flag with the first one;
        // leaving does not free the first one's hold.
        const CBusyGuard second(*main, 0);
        const CBusyGuard skipped(*main, CBusyGuard::TryTag{});
        EXPECT_FALSE(skipped.held());
    }
    // Both inner guards are gone by now. The skipped one never held the flag, so if its end
    // released a hold, the count would fall to zero and this would fail.
    EXPECT_TRUE(main->IsBusy());
}

TEST_F(RecordsTest, UnitListHoldsNameAndSearchCode)
{
    main->LoadUnitList();
    const QStringList units = main->UnitList();
    EXPECT_TRUE(units.contains(QStringLiteral("件|j")));
    // Together with the entry above, the equal count shows that each BaseType 2 row gives one
    // "name|code" entry.
    EXPECT_EQ(units.size(), db.execScalar(QStringLiteral("SELECT COUNT(*) FROM BaseData WHERE BaseType=2")));
}

// The members of an application record that the Func columns fill.
struct AppRecord {
    // FuncRecordValues and UpdateFuncRecord accept this local struct as a template argument, so
    // they find its members by name. The members stand in the order of the values, which makes an
    // index below the position of a member here: Width is the ninth, so values[8].
    QString FuncCode = QStringLiteral("T900"), FuncName = QStringLiteral("测试应用"), FuncType = QStringLiteral("3");
    QString Desc, SmallIcon, BigIcon;
    int FuncStyle = 3;
    QString FuncURL = QStringLiteral("https://example.invalid/app");
    int Width = 800, Height = 600;
    QString ResCode;
    int IsNormal = 2, IsNetStore = 1, IsApply = 0, IsUse = 1;
    QString OrderNo = QStringLiteral("9");
    float Price = 12.5f;
    QString ReleaseDate = QStringLiteral("2024-03-01"), StartDate, ExpireDate, LimitVersion = QStringLiteral("2.0.0.0");
    int IsRecommend = 0, TotalUsers = 42, TotalComments = 7;
    float Rating = 4.0f;
    QString Version = QStringLiteral("2.0.0.0"), Remark, STORE_ID, ShelfId, productType, productId, productCode,
            orderUrl, storeUrl, priceLabel = QStringLiteral("12.5元");
};

TEST_F(RecordsTest, ApplicationRecordIsWrittenInColumnOrder)
{
    const AppRecord record;
    const QStringList values = FuncRecordValues(record);
    // Asserted, not expected, since the indexes below would run past the end of a shorter list.
    ASSERT_EQ(values.size(), CSysBLL::kFuncEntryTexts);
    EXPECT_EQ(values[0], QStringLiteral("T900"));
    EXPECT_EQ(values[6], QStringLiteral("3"));
    EXPECT_EQ(values[8], QStringLiteral("800"));
    // Floats are written with two decimals, so 12.5 becomes "12.50".
    EXPECT_EQ(values[16], QStringLiteral("12.50"));
    EXPECT_EQ(values[24], QStringLiteral("4.00"));
    EXPECT_EQ(values[34], QStringLiteral("12.5元"));

    // No record means no row written and 0 returned. The type is spelled out because nullptr gives
    // nothing to deduce it from.
    EXPECT_EQ(main->UpdateFuncRecord<AppRecord>(nullptr, true), 0);
    EXPECT_EQ(main->UpdateFuncRecord(&record, true), 1);
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT FuncName FROM Func WHERE FuncCode='T900'")),
              QStringLiteral("测试应用"));
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT Width FROM Func WHERE FuncCode='T900'")), 800);
}

TEST(RecordTextsTest, ScriptNamesAndCommaLists)
{
    EXPECT_EQ(CQVMainServices::GetScriptFileName(QStringLiteral("3.1.0.7.0")), QStringLiteral("3.1.0.7.0.sql"));
    // In a five-part version the last part becomes 0 before ".sql" is added. Four parts or an
    // empty text come back unchanged.
    EXPECT_EQ(CQVMainServices::GetScriptFileName(QStringLiteral("3.1.0.7.2")), QStringLiteral("3.1.0.7.0.sql"));
    EXPECT_EQ(CQVMainServices::GetScriptFileName(QStringLiteral("3.1.0.7")), QStringLiteral("3.1.0.7"));
    EXPECT_EQ(CQVMainServices::GetScriptFileName(QString()), QString());
    EXPECT_TRUE(CQVMainServices::IsInCommaList(QStringLiteral("水果,文具"), QStringLiteral("文具")));
    // Entries are compared whole, so a longer entry that starts with the text is no match.
    EXPECT_FALSE(CQVMainServices::IsInCommaList(QStringLiteral("水果,文具用品"), QStringLiteral("文具")));
    // The trailing comma leaves an empty entry, which the empty text matches.
    EXPECT_TRUE(CQVMainServices::IsInCommaList(QStringLiteral("水果,"), QString()));
}

TEST_F(RecordsTest, MainWindowPointerLivesWithTheServices)
{
    EXPECT_EQ(g_pMainDlg, main.get());
    // Destroying the services must clear the global pointer too, or a null test on it would pass
    // for a dead object.
    main.reset();
    EXPECT_EQ(g_pMainDlg, nullptr);
}

}  // namespace
