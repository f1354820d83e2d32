#include "CRecPayBLL.h"
#include "ReportsFixture.h"

namespace {
const QString kFrom = QStringLiteral("2024-03-01");
const QString kTo = QStringLiteral("2024-03-31");
}  // namespace

class RecPayTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        ASSERT_GT(shop.AddCustomer(QStringLiteral("老李"), 500), 0);   // opening bill owing 500
        ASSERT_GT(shop.AddCustomer(QStringLiteral("老赵"), 100), 0);
        ASSERT_GT(shop.Receipt(QStringLiteral("老赵"), QStringLiteral("2024-02-01"), 100), 0);  // paid off before
        ASSERT_GT(shop.AddCustomer(QStringLiteral("小钱")), 0);
        ASSERT_GT(shop.Sale({QStringLiteral("小钱"), QStringLiteral("2024-03-02"), {{QStringLiteral("绿茶"), 1, 50}}}), 0);  // paid at once
        ASSERT_GT(shop.Sale({QStringLiteral("老李"), QStringLiteral("2024-03-05"), {{QStringLiteral("绿茶"), 30, 10}}, 0}), 0);
        ASSERT_GT(shop.Receipt(QStringLiteral("老李"), QStringLiteral("2024-03-10"), 200), 0);
        ASSERT_TRUE(shop.Problems().isEmpty()) << shop.Problems().join(QLatin1Char('\n')).toStdString();
    }
    CRecPayBLL recPay;
};

TEST_F(RecPayTest, BalancesFromOpeningAddedAndReceived)
{
    long count = 0;
    QString err;
    CppSQLite3Query q = recPay.GetRecLists(db, kFrom, kTo, {}, {}, count, err);
    ASSERT_EQ(count, 1) << err.toStdString();  // 老赵 settled, 小钱 never owed
    EXPECT_EQ(q.getStringField(QStringLiteral("CompanyName")), QStringLiteral("老李"));
    EXPECT_NEAR(q.getFloatField(QStringLiteral("InitAmount")), 500, 1e-9);
    EXPECT_NEAR(q.getFloatField(QStringLiteral("AddAmount")), 300, 1e-9);
    EXPECT_NEAR(q.getFloatField(QStringLiteral("GetAmount")), 200, 1e-9);
    q.finalize();

    long last = 0;
    ASSERT_EQ(recPay.InsertRecPrintData(db, {}, {}, kFrom, kTo, 1, QStringLiteral("应收欠款报告"), last, err), 0);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(Value(QStringLiteral("应收欠款报告"), QStringLiteral("Balance"), 1), QStringLiteral("600.00000000"));
    EXPECT_EQ(Value(QStringLiteral("应收欠款报告"), QStringLiteral("SumBalance"), -1), QStringLiteral("600.00000000"));

    std::vector<CRecPayBLL::ChartEntry> chart;
    ASSERT_EQ(recPay.GetRecChartData(db, 5, kFrom, kTo, {}, {}, chart, err), 0);
    ASSERT_EQ(chart.size(), 1u);
    EXPECT_EQ(chart[0], (CRecPayBLL::ChartEntry{QStringLiteral("[老李]"), QStringLiteral("600.00000000")}));
    // The payables side sees none of it.
    EXPECT_TRUE(Rows(recPay.GetPayLists(db, kFrom, kTo, {}, {}, count, err)).isEmpty());
}

TEST_F(RecPayTest, StatementRunsTheBalanceFromTheOpeningFigure)
{
    long count = 0;
    QString err;
    const QStringList rows = Rows(recPay.GetRecItem(db, kFrom, kTo, {}, QStringLiteral("老李"), count, err));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|1|2024-03-05|XSD2024030002|销售货品|300|0.0"))) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("|2|2024-03-10|SKD2024030001||0.0|200"))) << rows[1].toStdString();
    EXPECT_EQ(count, 2);
    long last = 0;
    ASSERT_EQ(recPay.InsertRecItemPrintData(db, {}, QStringLiteral("老李"), kFrom, kTo, 1, QStringLiteral("应收欠款明细"),
                                            last, err),
              0);
    EXPECT_EQ(last, 3);
    const QString kind = QStringLiteral("应收欠款明细");
    EXPECT_EQ(Value(kind, QStringLiteral("Note"), 1), QStringLiteral("期初结存"));
    EXPECT_EQ(Value(kind, QStringLiteral("Amount"), 1), QStringLiteral("500.00000000"));
    EXPECT_EQ(Value(kind, QStringLiteral("Amount"), 2), QStringLiteral("800.00000000"));
    EXPECT_EQ(Value(kind, QStringLiteral("Amount"), 3), QStringLiteral("600.00000000"));
    EXPECT_EQ(Value(kind, QStringLiteral("SumOweAmount"), -1), QStringLiteral("300.00000000"));
    EXPECT_EQ(Value(kind, QStringLiteral("SumInAmount"), -1), QStringLiteral("200.00000000"));
    EXPECT_EQ(Value(kind, QStringLiteral("SumAmount"), -1), QStringLiteral("600.00000000"));
}
