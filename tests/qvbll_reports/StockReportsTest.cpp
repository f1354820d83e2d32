/*
 * Checks the stock statistics, the charts, the ledger of one product, product browsing and the
 * stock flow against figures worked out by hand. SetUp makes a small shop of two products, one
 * purchase and one sale, and runs the costing before a test reads anything; tests that need more
 * add their own bills or products. The print calls write their rows to SysPrintData and hand back
 * the last entry number, and the tests read those rows back through the fixture's helpers. Lists
 * are compared as text, so the format of a number counts as well as its value.
 */
#include "CStocksBLL.h"
#include "ReportsFixture.h"

#include <algorithm>
#include <vector>

namespace {
// The two bills of SetUp lie exactly on these days, so a range that left out either bound would
// lose one of them.
const QString kFrom = QStringLiteral("2024-03-01");
const QString kTo = QStringLiteral("2024-03-31");
}  // namespace

// The tea starts at 5 pieces of 8 each, gains 10 and loses 3, ending at 12 worth 96. The cup keeps
// its opening 4 pieces worth 10 and never moves in SetUp.
class StockReportsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        ASSERT_GT(shop.AddSupplier(QStringLiteral("茶园")), 0);
        ASSERT_GT(shop.AddCustomer(QStringLiteral("老王")), 0);
        tea = shop.AddProduct(QStringLiteral("绿茶"), QStringLiteral("LC"), 5, 8);
        cup = shop.AddProduct(QStringLiteral("茶杯"), QStringLiteral("CB"), 4, 2.5);
        ASSERT_GT(tea, 0);
        ASSERT_GT(shop.Purchase({QStringLiteral("茶园"), QStringLiteral("2024-03-01"), {{QStringLiteral("绿茶"), 10, 8}}}), 0);
        // The sale price of 12 must not reach the stock value: the costing takes the 3 pieces out
        // at 8, which makes 24.
        ASSERT_GT(shop.Sale({QStringLiteral("老王"), QStringLiteral("2024-03-31"), {{QStringLiteral("绿茶"), 3, 12}}}), 0);
        ASSERT_EQ(stocks.CaculateCost(db), 1);
    }
    CStocksBLL stocks;
    int tea = 0;
    int cup = 0;
};

TEST_F(StockReportsTest, SummaryCountsBillsOnBothEndsAndKeepsOpeningOnlyProducts)
{
    long count = 0;
    // After the four texts come count and amount for opening, in, out and closing. The cup has no
    // movement, so its four middle fields are empty rather than 0, while its closing still repeats
    // the opening.
    EXPECT_EQ(Rows(stocks.GetStocks(db, {}, kFrom, kTo, count, QStringLiteral("全部类别"))),
              (QStringList{QStringLiteral("%1|绿茶|LC|个|5|40.0|10|80.0|3|24.0|12|96.0").arg(tea),
                           QStringLiteral("%1|茶杯|CB|个|4|10.0|||||4|10.0").arg(cup)}));
    EXPECT_EQ(count, 2);
    // Before 1970-01-01 nothing lies: no product at all.
    EXPECT_TRUE(Rows(stocks.GetStocks(db, {}, QStringLiteral("1969-12-31"), kTo, count, {})).isEmpty());
    // A keyword keeps to matching rows; a stopped product leaves the statistics.
    EXPECT_EQ(Rows(stocks.GetStocks(db, QStringLiteral("CB"), kFrom, kTo, count, {})).size(), 1);
    db.execDML(QStringLiteral("UPDATE Products SET IsDisable=1 WHERE ProductID=?;"), {cup});
    EXPECT_EQ(Rows(stocks.GetStocks(db, QStringLiteral("CB"), kFrom, kTo, count, {})).size(), 0);
    std::vector<CStocksBLL::ChartEntry> chart;
    QString err;
    // The chart takes the same keyword just after the statistics gave no row for it, which pins
    // down that the two differ on stopped products.
    ASSERT_EQ(stocks.GetWareChartData(db, 5, kFrom, kTo, QStringLiteral("CB"), chart, err), 0);
    ASSERT_EQ(chart.size(), 1u);  // the charts read the ledger alone under a keyword
}

TEST_F(StockReportsTest, StatisticsPrintHasHeaderLinesAndTotals)
{
    long last = 0;
    stocks.InsertPrintDataByInfo(db, {}, kFrom, kTo, QStringLiteral("库存统计报告"), 1, last, {});
    // Entry 0 holds the header, entries 1 and 2 the two products and entry 3 the totals, so the
    // last entry is one more than the number of rows.
    EXPECT_EQ(last, 3);
    const QString kind = QStringLiteral("库存统计报告");
    EXPECT_EQ(Value(kind, QStringLiteral("BillSdt"), 0), kFrom);
    // A line keeps the text of the query, while the totals below are written with eight decimals.
    EXPECT_EQ(Value(kind, QStringLiteral("LastAmount"), 1), QStringLiteral("96.0"));
    EXPECT_EQ(Value(kind, QStringLiteral("RowNo"), 2), QStringLiteral("2"));
    // The totals add both products: 40+10 = 50 at the opening, then 12+4 = 16 pieces and 96+10 =
    // 106 at the close.
    EXPECT_EQ(Value(kind, QStringLiteral("SumPreAmount"), 3), QStringLiteral("50.00000000"));
    EXPECT_EQ(Value(kind, QStringLiteral("SumLastCount"), 3), QStringLiteral("16.00000000"));
    EXPECT_EQ(Value(kind, QStringLiteral("SumLastAmount"), 3), QStringLiteral("106.00000000"));
}

TEST_F(StockReportsTest, ChartsTakeTheFirstRowsAndCutLongNames)
{
    // These openings are worth 1, 2 and 3, too little to reach the first three places by value.
    for (int i = 0; i < 3; ++i)
        ASSERT_GT(shop.AddProduct(QStringLiteral("货品%1").arg(i), QStringLiteral("H%1").arg(i), 1, 1 + i), 0);
    ASSERT_GT(shop.AddProduct(QStringLiteral("特级西湖龙井新茶"), QStringLiteral("LJ"), 10, 100), 0);
    std::vector<CStocksBLL::ChartEntry> chart;
    QString err;
    // By value the order is 10*100 = 1000, then the tea with 96, then the cup with 10.
    ASSERT_EQ(stocks.GetCostChartData(db, 3, kFrom, kTo, {}, chart, err, {}), 0);
    ASSERT_EQ(chart.size(), 3u);
    // The name has eight characters; the first six are kept and three dots stand for the rest.
    EXPECT_EQ(chart[0], (CStocksBLL::ChartEntry{QStringLiteral("[特级西湖龙井...]"), QStringLiteral("1000.00000000")}));
    EXPECT_EQ(chart[1].second, QStringLiteral("96.00000000"));
    // By quantity the tea leads with 12 against 10. The vector still holds three entries from the
    // call before, so a size of 2 also shows that the old ones were replaced.
    ASSERT_EQ(stocks.GetWareChartData(db, 2, kFrom, kTo, {}, chart, err), 0);
    EXPECT_EQ(chart[0].first, QStringLiteral("[绿茶]"));
    EXPECT_EQ(chart.size(), 2u);
    // An empty summary: the value chart says so, the quantity chart does not.
    EXPECT_EQ(stocks.GetCostChartData(db, 3, QStringLiteral("1969-01-01"), kTo, {}, chart, err, {}), -1);
    EXPECT_EQ(stocks.GetWareChartData(db, 3, QStringLiteral("1969-01-01"), kTo, {}, chart, err), 0);
    EXPECT_TRUE(chart.empty());
}

TEST_F(StockReportsTest, LedgerOfOneProductAndItsPrint)
{
    long count = 0;
    // The range stops one day before the sale, so only the opening line and the purchase remain.
    const QStringList rows = Rows(stocks.GetStocksByProduct(db, tea, kFrom, QStringLiteral("2024-03-30"), count));
    ASSERT_EQ(count, 2);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("|1|期初结存|")));
    EXPECT_TRUE(rows[1].contains(QStringLiteral("|进货|2024-03-01|JHD2024030001|")));
    // A range with no row: the opening line alone.
    EXPECT_EQ(Rows(stocks.GetStocksByProduct(db, tea, QStringLiteral("2025-01-01"), QStringLiteral("2025-01-31"), count)).size(), 1);
    EXPECT_EQ(count, 1);

    long last = 0;
    stocks.InsertPrintDataByID(db, tea, kFrom, QStringLiteral("2024-03-30"), QStringLiteral("库存统计明细"), 1, last);
    const QString kind = QStringLiteral("库存统计明细");
    // The header is at entry 0, the opening line at 1, the purchase at 2 and the totals at 3.
    EXPECT_EQ(last, 3);
    EXPECT_EQ(Value(kind, QStringLiteral("ProductName"), 0), QStringLiteral("绿茶"));
    EXPECT_EQ(Value(kind, QStringLiteral("LastAmount"), 1), QStringLiteral("40.00000000"));
    EXPECT_EQ(Value(kind, QStringLiteral("InCount"), 2), QStringLiteral("10"));
    // The balance runs on from line to line: 40 + 10*8 = 120.
    EXPECT_EQ(Value(kind, QStringLiteral("LastAmount"), 2), QStringLiteral("120.00000000"));
    EXPECT_EQ(Value(kind, QStringLiteral("SumInCount"), 3), QStringLiteral("10.00000000"));
    // The closing figures of the totals line are the last balance, not a sum down the column: 15
    // and not 5+15 = 20. Only the movement columns are added up.
    EXPECT_EQ(Value(kind, QStringLiteral("SumLastCount"), 3), QStringLiteral("15.00000000"));
    EXPECT_EQ(Value(kind, QStringLiteral("SumLastAmount"), 3), QStringLiteral("120.00000000"));
}

TEST_F(StockReportsTest, BrowsingSkipsStoppedProductsAndStopsAtTheEnds)
{
    // Added last, this product comes after the cup, so the stopped cup lies between the two that
    // can be browsed.
    const int third = shop.AddProduct(QStringLiteral("茶盘"), QStringLiteral("CP"), 0, 0);
    db.execDML(QStringLiteral("UPDATE Products SET IsDisable=1 WHERE ProductID=?;"), {cup});
    // The last argument sets the direction: true goes forward, false back. When there is nothing
    // further the call returns the id it was given, so a caller stays where it is.
    EXPECT_EQ(stocks.GetPreNextProductID(db, tea, QStringLiteral("全部类别"), {}, true), third);
    EXPECT_EQ(stocks.GetPreNextProductID(db, third, {}, {}, false), tea);
    EXPECT_EQ(stocks.GetPreNextProductID(db, third, {}, {}, true), third);
}

TEST_F(StockReportsTest, StockFlowPrintsABillsHeadOnItsFirstLineOnly)
{
    // The bill comes to 1*8 + 2*3 + 1*20 = 34, the sum expected below on its first line.
    ASSERT_GT(shop.Purchase({QStringLiteral("茶园"), QStringLiteral("2024-03-20"),
                             {{QStringLiteral("绿茶"), 1, 8}, {QStringLiteral("茶杯"), 2, 3}, {QStringLiteral("茶盘"), 1, 20}}}),
              0);
    long count = 0;
    EXPECT_EQ(Rows(stocks.GetStockList(db, 2, {}, {}, kFrom, kTo, count)).size(), 4);
    EXPECT_EQ(count, 4);
    long last = 0;
    stocks.InsertStockFlowPrintData(db, 0, {}, {}, kFrom, kTo, last, QStringLiteral("库存流水"));
    // Five lines and no totals line: the sale is entry 1, the three lines of this bill are 2 to 4
    // and the first purchase is 5.
    EXPECT_EQ(last, 5);
    const QString kind = QStringLiteral("库存流水");
    // The head's key words are written only at entries 1, 2 and 5. The helper returns an empty
    // text for a missing row, so this count is what proves the rows are absent and not just blank.
    EXPECT_EQ(CountKey(kind, QStringLiteral("SumAmount")), 3);  // three bills
    EXPECT_EQ(CountKey(kind, QStringLiteral("ProductName")), 5);
    EXPECT_EQ(Value(kind, QStringLiteral("SumAmount"), 2), QStringLiteral("34"));
    EXPECT_EQ(Value(kind, QStringLiteral("BillType"), 3), QString());
    EXPECT_EQ(Value(kind, QStringLiteral("BillType"), 1), QStringLiteral("销售"));  // the newest bill first
    EXPECT_EQ(Value(kind, QStringLiteral("BillType"), 5), QStringLiteral("进货"));
    // Empty dates start in 2010: an older bill is not listed.
    EXPECT_EQ(Rows(stocks.GetStockList(db, 0, {}, {}, {}, {}, count)).size(), 5);
}

TEST_F(StockReportsTest, StockFlowListsTheNewestBillFirstWithItsLinesTogether)
{
    // Three bills of 03-20 between the purchase of 03-01 and the sale of
    // 03-31, each of two lines or one; on one day the lower id comes first,
    // and of a sale and a purchase of one id the sale.
    const int purchase = shop.Purchase({QStringLiteral("茶园"), QStringLiteral("2024-03-20"),
                                        {{QStringLiteral("茶杯"), 2, 3}, {QStringLiteral("绿茶"), 1, 8}}});
    // The products stand in the opposite order to the purchase above, so a list sorted by product
    // would get one of the two bills wrong.
    const int sale = shop.Sale({QStringLiteral("老王"), QStringLiteral("2024-03-20"),
                                {{QStringLiteral("绿茶"), 1, 12}, {QStringLiteral("茶杯"), 1, 4}}});
    const int later = shop.Sale({QStringLiteral("老王"), QStringLiteral("2024-03-20"), {{QStringLiteral("茶杯"), 1, 4}}});
    ASSERT_GT(purchase, 0);
    ASSERT_GT(sale, 0);
    // With different ids for the two sales, a tie on the id can only be between a sale and the
    // purchase.
    ASSERT_GT(later, sale);
    struct Bill {
        int id;
        QString kind;
        QStringList products;
    };
    std::vector<Bill> day{{purchase, QStringLiteral("进货"), {QStringLiteral("茶杯"), QStringLiteral("绿茶")}},
                          {sale, QStringLiteral("销售"), {QStringLiteral("绿茶"), QStringLiteral("茶杯")}},
                          {later, QStringLiteral("销售"), {QStringLiteral("茶杯")}}};
    // The ids are given out by the shop, so the expected order is worked out from them here
    // instead of being written down.
    std::sort(day.begin(), day.end(), [](const Bill& a, const Bill& b) {
        return a.id != b.id ? a.id < b.id : a.kind == QStringLiteral("销售");
    });
    QStringList expected{QStringLiteral("2024-03-31|销售|绿茶")};
    for (const Bill& b : day)
        for (const QString& product : b.products)
            expected << QStringLiteral("2024-03-20|%1|%2|%3").arg(b.kind).arg(b.id).arg(product);
    expected << QStringLiteral("2024-03-01|进货|绿茶");

    long count = 0;
    QStringList lines;
    // Kind 3 must give both sides as well. The 7 lines are one sale line, five lines of 03-20 and
    // one purchase line.
    for (CppSQLite3Query q = stocks.GetStockList(db, 3, {}, {}, kFrom, kTo, count); !q.eof(); q.nextRow()) {
        const QString date = q.getStringField(QStringLiteral("BillDate"));
        QStringList fields{date, q.getStringField(QStringLiteral("BillType"))};
        // Only the bills made in this test have a known id; the two from SetUp are told apart by
        // their dates.
        if (date == QStringLiteral("2024-03-20"))
            fields << q.getStringField(QStringLiteral("BillID"));
        lines << (fields << q.getStringField(QStringLiteral("ProductName"))).join(QLatin1Char('|'));
    }
    EXPECT_EQ(count, 7);
    EXPECT_EQ(lines, expected);
}

TEST_F(StockReportsTest, AStockPrintThatFailsLeavesNothingAndSaysNoEntries)
{
    // The trigger refuses each insert into the print table, so both print calls fail at their
    // first row.
    db.execDML(QStringLiteral("CREATE TRIGGER no_print BEFORE INSERT ON SysPrintData BEGIN "
                              "SELECT RAISE(ABORT, 'full'); END;"));
    // A value other than 0 going in shows that the failing call itself resets it.
    long last = 7;
    stocks.InsertPrintDataByInfo(db, {}, kFrom, kTo, QStringLiteral("库存统计报告"), 1, last, {});
    EXPECT_EQ(last, 0);
    last = 7;
    stocks.InsertPrintDataByID(db, tea, kFrom, kTo, QStringLiteral("库存统计明细"), 1, last);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT count(*) FROM SysPrintData")), 0);
}
