// The counted reports hand over a row count with the list: it must be the
// number of rows the list yields, whatever the filters, and the list's
// figures must hold on the edges of the range.
#include "CRecPayBLL.h"
#include "CStocksBLL.h"
#include "ReportsFixture.h"

namespace {
// Both bounds belong to the range. The February purchase of SetUp lies before it, and the bills of
// 03-02 to 03-20 lie inside.
const QString kFrom = QStringLiteral("2024-03-01");
const QString kTo = QStringLiteral("2024-03-31");

struct Filter {
    QString keyword;
    QString start;
    QString end;
};
}  // namespace

// SetUp makes one shop for all tests: customers with and without an opening debt, a product that
// never moves, and bills on both sides of the start of March. The expected figures below are sums
// over these bills, so changing a bill here changes several tests.
class ReportCountsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        ASSERT_GT(shop.AddSupplier(QStringLiteral("茶园")), 0);
        ASSERT_GT(shop.AddCustomer(QStringLiteral("老李"), 500), 0);  // opening bill owing 500
        ASSERT_GT(shop.AddCustomer(QStringLiteral("老赵"), 100), 0);
        ASSERT_GT(shop.AddCustomer(QStringLiteral("小钱")), 0);
        tea = shop.AddProduct(QStringLiteral("绿茶"), QStringLiteral("LC"), 5, 8);
        cup = shop.AddProduct(QStringLiteral("茶杯"), QStringLiteral("CB"), 4, 2.5);
        ASSERT_GT(shop.AddProduct(QStringLiteral("茶盘"), QStringLiteral("CP"), 0, 0), 0);  // never moves
        // The goods come to 10*8 + 6*2.5 = 95, of which 20 is paid, so 75 stays owed to the
        // supplier before March.
        ASSERT_GT(shop.Purchase({QStringLiteral("茶园"), QStringLiteral("2024-02-20"),
                                 {{QStringLiteral("绿茶"), 10, 8}, {QStringLiteral("茶杯"), 6, 2.5}}, 20}),
                  0);
        ASSERT_GT(shop.Receipt(QStringLiteral("老赵"), QStringLiteral("2024-02-01"), 100), 0);  // paid off before
        ASSERT_GT(shop.Sale({QStringLiteral("小钱"), QStringLiteral("2024-03-02"), {{QStringLiteral("绿茶"), 1, 50}}}), 0);
        // The bill is 30*10 + 2*4 = 308 with 8 paid, which adds 300 to the debt. It also sells
        // more tea than there is: 5+10-1 = 14 are left, so the stock falls to -16 and the reports
        // have to cope with a negative balance.
        ASSERT_GT(shop.Sale({QStringLiteral("老李"), QStringLiteral("2024-03-05"),
                             {{QStringLiteral("绿茶"), 30, 10}, {QStringLiteral("茶杯"), 2, 4}}, 8}),
                  0);
        ASSERT_GT(shop.Receipt(QStringLiteral("老李"), QStringLiteral("2024-03-10"), 200), 0);
        // No paid amount is given here, and the payables test expects this bill of 16 to add
        // nothing to the debt.
        ASSERT_GT(shop.Purchase({QStringLiteral("茶园"), QStringLiteral("2024-03-20"), {{QStringLiteral("绿茶"), 2, 8}}}), 0);
        ASSERT_TRUE(shop.Problems().isEmpty()) << shop.Problems().join(QLatin1Char('\n')).toStdString();
        // The costing comes after the last bill, so that it works on the whole ledger the reports
        // then read.
        ASSERT_EQ(stocks.CaculateCost(db), 1);
    }
    CStocksBLL stocks;
    CRecPayBLL recPay;
    int tea = 0;
    int cup = 0;
};

TEST_F(ReportCountsTest, StockStatisticsCountTheirRowsUnderEveryFilter)
{
    // With the cup stopped, a keyword that matches nothing else must give no rows and a count of
    // 0.
    db.execDML(QStringLiteral("UPDATE Products SET IsDisable=1 WHERE ProductID=?;"), {cup});
    struct Case {
        Filter filter;
        QString type;
    };
    const Case cases[] = {
        {{{}, kFrom, kTo}, {}},
        {{{}, kFrom, kTo}, QStringLiteral("全部类别")},
        {{QStringLiteral("茶"), kFrom, kTo}, {}},
        {{QStringLiteral("CB"), kFrom, kTo}, {}},                     // a stopped product only
        {{{}, QStringLiteral("1969-12-31"), kTo}, {}},                 // nothing before
        {{{}, kTo, kFrom}, {}},                                        // start after the end
        {{QStringLiteral("LC"), kFrom, kTo}, QStringLiteral("其他类别")},  // keyword and a type
        {{{}, kFrom, kTo}, QStringLiteral("无此类别")},
    };
    for (const Case& c : cases) {
        // No list can have -1 rows, so a call that leaves the count unwritten fails the
        // comparison.
        long count = -1;
        const QStringList rows = Rows(stocks.GetStocks(db, c.filter.keyword, c.filter.start, c.filter.end, count, c.type));
        EXPECT_EQ(count, rows.size()) << c.filter.keyword.toStdString() << ' ' << c.type.toStdString();
    }
}

// Both groupings get the same filters, with open ends and a keyword that matches nothing among
// them. The only cup sale is the second line of the bill of 03-05, so clearing its name splits
// that bill into a named and a nameless group.
TEST_F(ReportCountsTest, ProfitSumsCountTheirGroups)
{
    // A sale row of no name still makes a group of its own.
    db.execDML(QStringLiteral("UPDATE Stocks SET CompanyName=NULL WHERE BillType='出货' AND ProductID=?;"), {cup});
    const Filter filters[] = {
        {{}, {}, {}},
        {{}, kFrom, kTo},
        {QStringLiteral("茶"), {}, {}},
        {QStringLiteral("老"), kFrom, {}},
        {{}, QStringLiteral("2024-03-03"), kTo},
        {QStringLiteral("无此"), {}, {}},
    };
    for (const Filter& f : filters) {
        // Both calls write this variable, so each count is checked before the next call overwrites
        // it.
        long count = -1;
        const QStringList byCustomer = Rows(stocks.GetProfitSumByCust(db, f.keyword, f.start, f.end, count));
        EXPECT_EQ(count, byCustomer.size()) << f.keyword.toStdString() << ' ' << f.start.toStdString();
        const QStringList byProduct = Rows(stocks.GetProfitSumByProd(db, f.keyword, f.start, f.end, count));
        EXPECT_EQ(count, byProduct.size()) << f.keyword.toStdString() << ' ' << f.start.toStdString();
    }
    long count = 0;
    EXPECT_EQ(Rows(stocks.GetProfitSumByCust(db, {}, {}, {}, count)).size(), 3);  // 小钱, 老李 and the nameless
}

// A row is one bill line, not one bill. March has three sale lines on two bills and one purchase
// line, so kind 0 gives 4, kind 1 the 3 sale lines and kind 2 the single purchase line.
TEST_F(ReportCountsTest, StockFlowCountsBothSidesAndTheirFilters)
{
    struct Case {
        int kind;
        QString partner;
        QString product;
        // The number is fixed by hand, since a count that merely agrees with the list would not
        // show that a filter let wrong lines through.
        qsizetype rows;
    };
    // In the last case supplier and product both exist, but that cup purchase was in February, so
    // the range leaves nothing.
    const Case cases[] = {
        {0, {}, {}, 4},  {1, {}, {}, 3}, {2, {}, {}, 1}, {0, QStringLiteral("老李"), {}, 2},
        {0, {}, QStringLiteral("LC"), 3}, {2, QStringLiteral("茶园"), QStringLiteral("茶杯"), 0},
    };
    for (const Case& c : cases) {
        long count = -1;
        const QStringList rows = Rows(stocks.GetStockList(db, c.kind, c.partner, c.product, kFrom, kTo, count));
        EXPECT_EQ(rows.size(), c.rows) << c.kind << ' ' << c.partner.toStdString() << ' ' << c.product.toStdString();
        EXPECT_EQ(count, rows.size()) << c.kind << ' ' << c.partner.toStdString() << ' ' << c.product.toStdString();
    }
}

// An opening debt counts as owed before any start used here, even 2024-01-01. A partner whose
// three figures are all zero is left out: the 100 paid off on 2024-02-01 no longer shows in March.
TEST_F(ReportCountsTest, DebtListsKeepTheirFiguresOnTheEdgesOfTheRange)
{
    struct Case {
        QString start;
        QString end;
        QString code;
        QString name;
        QStringList rows;  // name|owed before|added|taken off
    };
    // The debt of 500 grows by 300 on 03-05 and falls by 200 on 03-10. A start on 03-10 therefore
    // finds 500+300 = 800 owed before, and a start on 03-11 finds 800-200 = 600.
    const Case cases[] = {
        {kFrom, kTo, {}, {}, {QStringLiteral("老李|500|300|200")}},
        {kFrom, kTo, {}, QStringLiteral("老"), {QStringLiteral("老李|500|300|200")}},
        {kFrom, kTo, QStringLiteral("无此"), QStringLiteral("无此"), {}},
        // Either key may match: without a name every named partner does.
        {kFrom, kTo, QStringLiteral("无此"), {}, {QStringLiteral("老李|500|300|200")}},
        // From the day of the receipt on: it counts in the range, not before.
        {QStringLiteral("2024-03-10"), kTo, {}, {}, {QStringLiteral("老李|800|0|200")}},
        // A start after the end: all before it is owed, the range is empty.
        {QStringLiteral("2024-03-10"), kFrom, {}, {}, {QStringLiteral("老李|800|0|0")}},
        {QStringLiteral("2024-03-11"), kFrom, {}, {}, {QStringLiteral("老李|600|0|0")}},
        // Before the first receipt 老赵 still owes the opening debt.
        {QStringLiteral("2024-01-01"), QStringLiteral("2024-01-31"), {}, {},
         {QStringLiteral("老李|500|0|0"), QStringLiteral("老赵|100|0|0")}},
    };
    for (const Case& c : cases) {
        long count = -1;
        QString err;
        QStringList rows;
        // The three figures are read by position, so the column order of the list is part of what
        // is tested.
        for (CppSQLite3Query q = recPay.GetRecLists(db, c.start, c.end, c.code, c.name, count, err); !q.eof();
             q.nextRow())
            rows << QStringList{q.getStringField(QStringLiteral("CompanyName")), q.fieldValue(3), q.fieldValue(4),
                                q.fieldValue(5)}
                        .join(QLatin1Char('|'));
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        EXPECT_EQ(rows, c.rows) << c.start.toStdString() << ".." << c.end.toStdString();
        EXPECT_EQ(count, rows.size()) << c.start.toStdString() << ".." << c.end.toStdString();
    }
    long count = -1;
    QString err;
    // The supplier side goes through the same checks: the 75 left from February stands before the
    // range. Only the end of the row is compared, as the columns ahead of the name do not matter
    // here.
    const QStringList payables = Rows(recPay.GetPayLists(db, kFrom, kTo, {}, {}, count, err));
    ASSERT_EQ(payables.size(), 1);
    EXPECT_TRUE(payables[0].endsWith(QStringLiteral("|茶园|75|0|0"))) << payables[0].toStdString();
    EXPECT_EQ(count, 1);
}

// Two lists live on one connection at once. The first is left on its first row while a second is
// made for another range, and must then go on with its own second row, not with the rows of the
// newer list.
TEST_F(ReportCountsTest, AnOpenDebtListKeepsItsRowsWhenAnotherIsMade)
{
    long count = 0;
    QString err;
    CppSQLite3Query first = recPay.GetRecLists(db, QStringLiteral("2024-01-01"), QStringLiteral("2024-01-31"), {}, {},
                                               count, err);
    ASSERT_EQ(count, 2);
    ASSERT_FALSE(first.eof());
    EXPECT_EQ(first.getStringField(QStringLiteral("CompanyName")), QStringLiteral("老李"));
    long second = 0;
    // This range gives one row where the open list has two, so a mix-up of the two would show.
    EXPECT_EQ(Rows(recPay.GetRecLists(db, kFrom, kTo, {}, {}, second, err)).size(), 1);
    EXPECT_EQ(second, 1);
    first.nextRow();
    ASSERT_FALSE(first.eof());
    EXPECT_EQ(first.getStringField(QStringLiteral("CompanyName")), QStringLiteral("老赵"));
    first.nextRow();
    EXPECT_TRUE(first.eof());
    // Once it is closed, the next list is made as usual.
    first.finalize();
    EXPECT_EQ(Rows(recPay.GetRecLists(db, kFrom, kTo, {}, {}, second, err)).size(), 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
}
