/*
 * Checks what CStocksBLL writes to the Stocks ledger and how it marks rows that need costing
 * again. The tests put bills or ledger rows into the database through the StockTest helpers, call
 * one writer, then read Stocks back with plain SQL or Read. IsCale carries the state between the
 * steps: 0 means the row waits for costing, 1 that it is costed. Tests on restarting therefore run
 * CaculateCost or add an opening row first, so that a later 0 can only come from the writer under
 * test. Failures are provoked with a trigger or a dropped table and are looked for in the return
 * value and the log.
 */
#include "StockFixture.h"

#include "CSysBLL.h"

namespace {
constexpr double kTol = 1e-6;
constexpr int kProductA = 21;
constexpr int kProductB = 22;
}  // namespace

// One row per bill line, at the price after the bill's discount.
TEST_F(StockTest, BillRowsCarryTheDiscountedLine)
{
    struct Case {
        bool sale;
        const char* type;
        const char* countColumn;
        const char* priceColumn;
        const char* amountColumn;
    };
    // The two directions fill different columns of the same table, so the column names are part of
    // the case.
    const Case cases[] = {{false, "进货", "InCount", "InPrice", "InAmount"},
                          {true, "出货", "OutCount", "SalePrice", "SaleAmount"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const QString code = c.sale ? QStringLiteral("XSD2024030001") : QStringLiteral("JHD2024030001");
        // The rate 0.9 turns the price 5 into 4.5 and the amount 50 into 45. The second line, 2 at
        // 3, goes from 6 to 5.4.
        AddBill(c.sale, code, QStringLiteral("2024-03-05"), QStringLiteral("某公司"), 0.9,
                {{11, QStringLiteral("苹果"), 10, 5, {}}, {12, QStringLiteral("梨"), 2, 3, {}}});
        const int result = c.sale ? stocks.AddStockOut(db, code) : stocks.AddStockIn(db, code);
        EXPECT_EQ(result, 1);
        // Sorting by ProductID fixes which row comes first: 11, then 12.
        CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT * FROM Stocks WHERE BillCode=? ORDER BY ProductID;"),
                                         {code});
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.getStringField(QStringLiteral("BillType")), QString::fromUtf8(c.type));
        EXPECT_EQ(q.getStringField(QStringLiteral("BillDate")), QStringLiteral("2024-03-05"));
        EXPECT_EQ(q.getStringField(QStringLiteral("CompanyName")), QStringLiteral("某公司"));
        EXPECT_EQ(q.getIntField(QStringLiteral("ProductID")), 11);
        EXPECT_NEAR(q.getFloatField(QString::fromLatin1(c.countColumn)), 10, kTol);
        EXPECT_NEAR(q.getFloatField(QString::fromLatin1(c.priceColumn)), 4.5, kTol);
        EXPECT_NEAR(q.getFloatField(QString::fromLatin1(c.amountColumn)), 45, kTol);
        // A fresh bill row has no SortID yet and IsCale 0, which leaves it for the next costing
        // run.
        EXPECT_TRUE(q.fieldIsNull(QStringLiteral("SortID")));
        EXPECT_EQ(q.getIntField(QStringLiteral("IsCale")), 0);
        // CreateDate is the day of writing, not the bill's date of 2024-03-05.
        EXPECT_EQ(q.getStringField(QStringLiteral("CreateDate")), CSysBLL::GetTimeNowShort());
        q.nextRow();
        ASSERT_FALSE(q.eof());
        EXPECT_NEAR(q.getFloatField(QString::fromLatin1(c.amountColumn)), 5.4, kTol);
    }
}

TEST_F(StockTest, DeletingABillMarksWhereCostingRestarts)
{
    AddOpening(kProductA, 100, 1);
    // The StockIDs by day, so rows[0] is the purchase of 2024-03-01.
    std::vector<int> rows;
    for (int day = 1; day <= 5; ++day)
        rows.push_back(AddPurchase(kProductA, QStringLiteral("2024-03-0%1").arg(day), 1, 2,
                                   QStringLiteral("JHD%1").arg(day)));
    AddOpening(kProductB, 5, 1);
    AddSale(kProductB, QStringLiteral("2024-03-01"), 1, 0, QStringLiteral("XSD1"));
    // Costing has to run before the deletions. Without it the rows would still have IsCale 0 from
    // their insert, and the marks below would prove nothing.
    ASSERT_EQ(stocks.CaculateCost(db), 1);

    // The third newest purchase up to the removed one's date restarts.
    EXPECT_EQ(stocks.DeleteStockIn(db, QStringLiteral("JHD4")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Stocks WHERE BillCode='JHD4';")), 0);
    // With day 4 gone, the purchases up to 2024-03-04 are days 3, 2 and 1, newest first. Day 1 is
    // the third and goes back to 0, while day 5 keeps its 1.
    const int marked[] = {0, 1, 1, -1, 1};  // expected IsCale per day; -1 deleted
    for (int i = 0; i < 5; ++i) {
        // The deleted day must be skipped, because Read reports a failure for a missing row.
        if (marked[i] >= 0) {
            EXPECT_EQ(Read(rows[size_t(i)]).isCale, marked[i]) << i;
        }
    }
    // The only bill of its kind: the whole ledger of the product restarts.
    EXPECT_EQ(stocks.DeleteStockOut(db, QStringLiteral("XSD1")), 1);
    // Only the opening row of product B is left once its sale is deleted, hence the count of 1.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Stocks WHERE ProductID=? AND IsCale=0 AND IsCale2=0;"),
                    {kProductB}),
              1);
    EXPECT_EQ(stocks.IsHaveNewData(db), 1);
}

TEST_F(StockTest, OpeningRowWritersMarkTheLedgerForCosting)
{
    AddOpening(kProductA, 3, 2);
    // This has to follow the insert directly, as any later insert would change the last row id.
    const int opening = int(db.lastRowId());
    StockTest::Row r = Read(opening);
    // An opening row starts out as costed: it is number 1 of its product and its balance is
    // already known, 3 at 2 making 6.
    EXPECT_EQ(r.sortId, 1);
    EXPECT_EQ(r.isCale, 1);
    EXPECT_EQ(r.isSystem, 1);
    EXPECT_NEAR(r.lastAmount, 6, kTol);

    // A new count and price give the balance 20 * 3 = 60 at once, but both marks fall to 0 because
    // later rows were costed from the old balance.
    EXPECT_EQ(stocks.UpdateStock(db, kProductA, 20, 3), 1);
    r = Read(opening);
    EXPECT_NEAR(r.lastCount, 20, kTol);
    EXPECT_NEAR(r.lastAmount, 60, kTol);
    EXPECT_EQ(r.isCale, 0);
    EXPECT_EQ(r.isCale2, 0);
}

TEST_F(StockTest, AFailedOpeningRowIsReportedNotSwallowed)
{
    // The trigger aborts inserts into Stocks while the table stays intact, so the call fails at
    // the insert itself.
    db.execDML(QStringLiteral("CREATE TRIGGER no_rows BEFORE INSERT ON Stocks BEGIN SELECT RAISE(ABORT, 'full'); END;"));
    EXPECT_EQ(stocks.AddStockVirtual(db, QString(), kProductA, QStringLiteral("x"), QString(), QString(), QString(),
                                     QStringLiteral("1"), QStringLiteral("1")),
              -1);
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("AddStockVirtual Err:")));
}

TEST_F(StockTest, RenamesReachTheLedgerInTheirSafeForm)
{
    AddOpening(kProductA, 1, 1);
    AddSale(kProductA, QStringLiteral("2024-03-01"), 1);
    // Both rows, the opening one and the sale, get company 4, so the rename below reports 2
    // changed rows.
    db.execDML(QStringLiteral("UPDATE Stocks SET CompanyID=4;"));
    QString errText;
    // The outer blanks go, the apostrophe becomes * and the comma becomes its full-width form.
    EXPECT_EQ(stocks.UpdateBillComName(db, 4, QStringLiteral(" 张'三,店 "), QStringLiteral("K1"), errText), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Stocks WHERE CompanyName=?;"), {QStringLiteral("张*三，店")}),
              2);
    EXPECT_EQ(stocks.UpdateBillProName(db, kProductA, QStringLiteral("银行卡"), QStringLiteral("Y1"), errText), 2);
    // The search code is made anew from the name's pinyin initials. The middle character has two
    // readings and is expected under X, not H.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Stocks WHERE SearchCode='YXK';")), 2);

    db.execDML(QStringLiteral("DROP TABLE Stocks;"));
    EXPECT_EQ(stocks.UpdateBillComName(db, 4, QStringLiteral("n"), QStringLiteral("c"), errText), -1);
    EXPECT_TRUE(errText.startsWith(QStringLiteral("同步客户资料时出错！\r\n\r\n")));
    // A failed query gives 0, the same answer as a ledger without new data, so the log text is
    // what shows the failure.
    EXPECT_EQ(stocks.IsHaveNewData(db), 0);
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("IsHaveNewData Err:")));
}
