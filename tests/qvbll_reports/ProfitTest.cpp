/*
 * Sells three products to three customers, one at a gain, one for nothing and one at a loss, then
 * checks the profit sums, charts and print data drawn from those sales. Before each test SetUp
 * books the sales and then has the costs worked out, and the test reads the results through the
 * same CStocksBLL object. Sums come back as queries, charts as label and value pairs, and printing
 * as rows in SysPrintData.
 */
#include "CStocksBLL.h"
#include "ReportsFixture.h"

class ProfitTest : public ReportsTest {
protected:
    // The profits to expect are 100 - 62.35 = 37.65, 0 - 2 = -2 and 15 - 20 = -5. The cost run
    // comes last, once the sales it prices are booked.
    void SetUp() override
    {
        ReportsTest::SetUp();
        for (const char* name : {"老王", "老李", "小张"})
            ASSERT_GT(shop.AddCustomer(QString::fromUtf8(name)), 0);
        // Ten at 6.23456 a unit cost 62.3456 when sold.
        ASSERT_GT(shop.AddProduct(QStringLiteral("绿茶"), QStringLiteral("LC"), 10, 6.23456), 0);
        ASSERT_GT(shop.AddProduct(QStringLiteral("赠品茶"), QStringLiteral("ZP"), 5, 2), 0);
        ASSERT_GT(shop.AddProduct(QStringLiteral("红茶"), QStringLiteral("HC"), 5, 20), 0);
        ASSERT_GT(shop.Sale({QStringLiteral("老王"), QStringLiteral("2024-03-05"), {{QStringLiteral("绿茶"), 10, 10}}}), 0);
        ASSERT_GT(shop.Sale({QStringLiteral("老李"), QStringLiteral("2024-03-06"), {{QStringLiteral("赠品茶"), 1, 0}}}), 0);
        ASSERT_GT(shop.Sale({QStringLiteral("小张"), QStringLiteral("2024-03-07"), {{QStringLiteral("红茶"), 1, 15}}}), 0);
        ASSERT_EQ(stocks.CaculateCost(db), 1);
    }
    CStocksBLL stocks;
};

TEST_F(ProfitTest, SumsRoundTheCostAndGiveZeroRateWithoutSales)
{
    long count = 0;
    // The empty arguments set no filter on name or dates. The columns are name, units, sales,
    // cost, profit and rate; the rate is profit over sales, -5 / 15 = -33.33 percent, and the gift
    // with no sales gives 0 instead of a division by zero.
    const QStringList rows = Rows(stocks.GetProfitSumByCust(db, {}, {}, {}, count));
    ASSERT_EQ(count, 3);
    // Names in the shop's collation order; costs rounded to cents.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("老李|1|0|2.0|-2.0|0"), QStringLiteral("老王|10|100|62.35|37.65|37.65"),
                                 QStringLiteral("小张|1|15|20.0|-5.0|-33.3333333333333")}));
    CppSQLite3Query q = stocks.GetProfitSumByCust(db, QStringLiteral("老王"), {}, {}, count);
    ASSERT_FALSE(q.eof());
    EXPECT_NEAR(q.getFloatField(QStringLiteral("CostAmount")), 62.35, 1e-9);
    EXPECT_NEAR(q.getFloatField(QStringLiteral("Profit")), 37.65, 1e-9);
    EXPECT_NEAR(q.getFloatField(QStringLiteral("ProfitRate")), 37.65, 1e-9);
    q = stocks.GetProfitSumByCust(db, QStringLiteral("老李"), {}, {}, count);
    ASSERT_FALSE(q.eof());
    EXPECT_NEAR(q.getFloatField(QStringLiteral("ProfitRate")), 0.0, 1e-12);
    EXPECT_NEAR(q.getFloatField(QStringLiteral("Profit")), -2.0, 1e-9);

    // By profit: the loss-making customer is gone, the best comes first.
    EXPECT_EQ(Rows(stocks.GetProfitSumByCustOrderByProfit(db, {}, {}, {}, count)).size(), 1);
    // The gift's -2 is left out along with the -5, so only the 37.65 remains.
    EXPECT_EQ(count, 1);
    q = stocks.GetProfitSumByProd(db, QStringLiteral("绿"), QStringLiteral("2024-03-06"), QStringLiteral("2024-03-31"), count);
    EXPECT_TRUE(q.eof());  // both ends of the range count as text dates
    q = stocks.GetProfitSumByProd(db, QStringLiteral("绿"), QStringLiteral("2024-03-05"), QStringLiteral("2024-03-05"), count);
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.getStringField(QStringLiteral("ProductCode")), QStringLiteral("LC"));
}

TEST_F(ProfitTest, ChartsCountTheRowsWithProfitAndCutNames)
{
    db.execDML(QStringLiteral("UPDATE Stocks SET CompanyName='钧衡茶叶批发公司' WHERE CompanyName='老王';"));
    std::vector<CStocksBLL::ChartEntry> chart;
    QString err;
    EXPECT_EQ(stocks.GetCustProfitChartData(db, 1, {}, {}, {}, chart, err, {}), 1);
    ASSERT_EQ(chart.size(), 1u);
    // The eight-character name keeps its first six characters followed by dots, and the value is
    // text with eight decimals.
    EXPECT_EQ(chart[0], (CStocksBLL::ChartEntry{QStringLiteral("[钧衡茶叶批发...]"), QStringLiteral("37.65000000")}));
    // Passing 5 still gives one entry, because only 绿茶 sold above its cost.
    EXPECT_EQ(stocks.GetProdProfitChartData(db, 5, {}, {}, {}, chart, err, {}), 1);
}

TEST_F(ProfitTest, PrintsEmptyTheTableAndWriteRatesAndTotals)
{
    // A row of another BillType shows that printing clears the whole table, not just the rows of
    // its own report.
    db.execDML(QStringLiteral("INSERT INTO SysPrintData(BillType,KeyWordName) VALUES('旧','x');"));
    long last = 0;
    QString err;
    ASSERT_EQ(stocks.InsertCustProfitPrintData(db, {}, {}, {}, 1, QStringLiteral("客户利润报告"), last, err), 0);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT count(*) FROM SysPrintData WHERE BillType='旧';")), 0);
    const QString kind = QStringLiteral("客户利润报告");
    EXPECT_EQ(Value(kind, QStringLiteral("ProfitRate"), 1), QStringLiteral("0.00%"));
    EXPECT_EQ(Value(kind, QStringLiteral("ProfitRate"), 2), QStringLiteral("37.65%"));
    EXPECT_EQ(Value(kind, QStringLiteral("ProfitRate"), 3), QStringLiteral("-33.33%"));
    // 37.65 - 2 - 5 = 30.65: the printed total includes the losses that the chart leaves out.
    EXPECT_EQ(Value(kind, QStringLiteral("SumProfit"), -1), QStringLiteral("30.65000000"));
    ASSERT_EQ(stocks.InsertItemProfitPrintData(db, QStringLiteral("茶"), {}, {}, 2, 1, last, err), 0);
    EXPECT_EQ(last, 3);
    // The keyword occurs in all three product names, so the units are 10 + 1 + 1.
    EXPECT_EQ(Value(QStringLiteral("货品利润明细"), QStringLiteral("SumProdCount"), -1), QStringLiteral("12.00000000"));
}
