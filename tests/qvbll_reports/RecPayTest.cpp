/*
 * Checks who owes what: balances over a month, the statement of a single partner, and their chart
 * and print forms, all read through CRecPayBLL. SetUp books opening debts, sales and receipts
 * around March 2024; a balance is the opening figure plus what was added less what was received in
 * the period. Lists, headers and statements come back as queries, while the print calls write
 * numbered rows into SysPrintData that the tests look up by label and entry.
 */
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
        // 30 at 10 with nothing paid adds 300 to the opening 500; the receipt of 200 below brings
        // the balance to 600.
        ASSERT_GT(shop.Sale({QStringLiteral("老李"), QStringLiteral("2024-03-05"), {{QStringLiteral("绿茶"), 30, 10}}, 0}), 0);
        ASSERT_GT(shop.Receipt(QStringLiteral("老李"), QStringLiteral("2024-03-10"), 200), 0);
        // Stops a test whose data the fixture already reports a problem with, before any balance
        // is compared.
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
    // Releases the read statement before the print call writes on the same connection.
    q.finalize();

    long last = 0;
    // The two empty filters stand before the dates here, but after them in GetRecLists.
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
    // The leading columns are left out of the comparison. Number 0002 follows from SetUp, where
    // 小钱's sale took 0001 of the month.
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|1|2024-03-05|XSD2024030002|销售货品|300|0.0"))) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("|2|2024-03-10|SKD2024030001||0.0|200"))) << rows[1].toStdString();
    EXPECT_EQ(count, 2);
    long last = 0;
    ASSERT_EQ(recPay.InsertRecItemPrintData(db, {}, QStringLiteral("老李"), kFrom, kTo, 1, QStringLiteral("应收欠款明细"),
                                            last, err),
              0);
    // One more than the two movements, because the print puts the opening balance in front as
    // entry 1.
    EXPECT_EQ(last, 3);
    const QString kind = QStringLiteral("应收欠款明细");
    EXPECT_EQ(Value(kind, QStringLiteral("Note"), 1), QStringLiteral("期初结存"));
    EXPECT_EQ(Value(kind, QStringLiteral("Amount"), 1), QStringLiteral("500.00000000"));
    // Amount is the running balance: 500 + 300 = 800, then 800 - 200 = 600.
    EXPECT_EQ(Value(kind, QStringLiteral("Amount"), 2), QStringLiteral("800.00000000"));
    EXPECT_EQ(Value(kind, QStringLiteral("Amount"), 3), QStringLiteral("600.00000000"));
    // The totals of owed and received cover the movements only, without the opening 500; SumAmount
    // is the closing balance, not a sum of the running column.
    EXPECT_EQ(Value(kind, QStringLiteral("SumOweAmount"), -1), QStringLiteral("300.00000000"));
    EXPECT_EQ(Value(kind, QStringLiteral("SumInAmount"), -1), QStringLiteral("200.00000000"));
    EXPECT_EQ(Value(kind, QStringLiteral("SumAmount"), -1), QStringLiteral("600.00000000"));
}

// A statement is one partner's own rows: its code matches only when it is
// not empty, so a receipt booked without a code stays with its own company.
// The fixture: 老李's code handed over with the name, a company coded as
// another customer's name, and a third company's receipt without a code.
TEST_F(RecPayTest, StatementMatchesOnlyThePartnersOwnCodeAndName)
{
    const QString code = db.execScalarStr(QStringLiteral("SELECT CompanyCode FROM Companies WHERE CompanyName=?;"),
                                          {QStringLiteral("老李")});
    // An empty code would make the first case the same as the second, and the third the same as
    // the last.
    ASSERT_FALSE(code.isEmpty());
    ASSERT_GT(shop.AddCustomer(QStringLiteral("孙记")), 0);
    ASSERT_GT(shop.Sale({QStringLiteral("孙记"), QStringLiteral("2024-03-06"), {{QStringLiteral("绿茶"), 4, 10}}, 0}), 0);
    ASSERT_GT(shop.Receipt(QStringLiteral("小钱"), QStringLiteral("2024-03-07"), 30), 0);
    // If an empty code matched empty codes, this receipt would turn up in statements asked for
    // without a code.
    db.execDML(QStringLiteral("UPDATE Account SET CompanyCode='' WHERE CompanyName=?;"), {QStringLiteral("小钱")});
    db.execDML(QStringLiteral("UPDATE Companies SET CompanyCode=? WHERE CompanyName=?;"),
               {QStringLiteral("老赵"), QStringLiteral("孙记")});
    // The bill carries its own copy of the code, so both tables change. A name compared against
    // codes would then draw this bill of 40 into 老赵's statement.
    db.execDML(QStringLiteral("UPDATE SaleBills SET CompanyCode=? WHERE CompanyName=?;"),
               {QStringLiteral("老赵"), QStringLiteral("孙记")});

    struct Case {
        QString code, name;
        int rows;
        // The balance expected at kFrom; 老赵's 100 was settled in February, so his is 0.
        double opening;
    };
    const Case cases[] = {
        {code, QStringLiteral("老李"), 2, 500},      // its own code and name
        {{}, QStringLiteral("老李"), 2, 500},        // no code: the name alone
        {code, QStringLiteral("无此客户"), 2, 500},  // the code alone
        {{}, QStringLiteral("老赵"), 0, 0},          // not 孙记, whose code reads "老赵"
        {{}, QStringLiteral("无此客户"), 0, 0},      // an empty code matches nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.code + u'/' + c.name).toStdString());
        long count = 0;
        QString err;
        EXPECT_EQ(Rows(recPay.GetRecItem(db, kFrom, kTo, c.code, c.name, count, err)).size(), c.rows);
        EXPECT_EQ(count, c.rows);
        CppSQLite3Query head = recPay.GetRecItemHeader(db, kFrom, c.code, c.name, err);
        // The header gives a row even for an unknown partner, with an opening balance of 0.
        ASSERT_FALSE(head.eof()) << err.toStdString();
        EXPECT_NEAR(head.getFloatField(QStringLiteral("InitAmount")), c.opening, 1e-9);
        head.finalize();
        long last = 0;
        ASSERT_EQ(recPay.InsertRecItemPrintData(db, c.code, c.name, kFrom, kTo, 1, QStringLiteral("明细"), last, err), 0);
        EXPECT_EQ(last, c.rows + 1);  // the opening entry and the movements
    }
    // The payables twin matches the same way.
    long count = 0;
    QString err;
    EXPECT_TRUE(Rows(recPay.GetPayItem(db, kFrom, kTo, {}, QStringLiteral("无此供应商"), count, err)).isEmpty());
}

// A bill and the money that settles it on one day: the statement runs
// in the order they were entered, though the journal's code sorts first.
TEST_F(RecPayTest, StatementOfOneDayRunsInTheOrderEntered)
{
    const QString day = QStringLiteral("2024-03-20");
    ASSERT_GT(shop.AddCustomer(QStringLiteral("周记")), 0);
    ASSERT_GT(shop.AddSupplier(QStringLiteral("吴家")), 0);
    // 2 × 76 = 152 for the sale and 4 × 38 = 152 for the purchase, each with 100 settled, so one
    // set of expected balances serves both sides.
    ASSERT_GT(shop.Sale({QStringLiteral("周记"), day, {{QStringLiteral("绿茶"), 2, 76}}, 0}), 0);
    ASSERT_GT(shop.Receipt(QStringLiteral("周记"), day, 100), 0);
    ASSERT_GT(shop.Purchase({QStringLiteral("吴家"), day, {{QStringLiteral("绿茶"), 4, 38}}, 0}), 0);
    ASSERT_GT(shop.Payment(QStringLiteral("吴家"), day, 100), 0);
    // Entry times are set by hand, since bookings made within one test may share a timestamp; the
    // bills get the earlier time and the money the later one. A table name cannot be a bound
    // parameter, so it goes in through arg.
    for (const char* table : {"SaleBills", "PurBills"})
        db.execDML(QStringLiteral("UPDATE %1 SET CreateDate='2024-03-20 03:28:41' WHERE BillDate=?;")
                       .arg(QLatin1String(table)),
                   {day});
    db.execDML(QStringLiteral("UPDATE Account SET CreateDate='2024-03-20 03:33:02' WHERE AccountDate=?;"), {day});

    struct Side {
        bool pay;
        QString partner;
    };
    for (const Side& side : {Side{false, QStringLiteral("周记")}, Side{true, QStringLiteral("吴家")}}) {
        SCOPED_TRACE(side.partner.toStdString());
        long last = 0;
        QString err;
        const QString kind = QStringLiteral("明细");
        const int result =
            side.pay ? recPay.InsertPayItemPrintData(db, {}, side.partner, kFrom, kTo, 1, kind, last, err)
                     : recPay.InsertRecItemPrintData(db, {}, side.partner, kFrom, kTo, 1, kind, last, err);
        ASSERT_EQ(result, 0) << err.toStdString();
        ASSERT_EQ(last, 3);
        EXPECT_EQ(Value(kind, QStringLiteral("Amount"), 1), QStringLiteral("0.00000000"));
        // With the money first this entry would read -100 instead of 152, though the closing 52
        // would be the same.
        EXPECT_EQ(Value(kind, QStringLiteral("Amount"), 2), QStringLiteral("152.00000000"));
        EXPECT_EQ(Value(kind, QStringLiteral("Amount"), 3), QStringLiteral("52.00000000"));
    }
}
