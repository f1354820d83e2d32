/*
 * Checks what sales, purchases, receipts, payments and own entries leave in the Account and
 * AccountMonth tables, and what the lists, charts and print rows make of them. The tests book
 * mostly through the shop builder and call the account class directly where its result, count or
 * error text matters, then compare with figures worked out by hand. Every test gets a new
 * database, but the steps inside one build on each other, so an added or moved booking shifts the
 * totals expected further down.
 */
#include "BillsFixture.h"

namespace {
// Amounts are doubles, so sums are compared within this tolerance; rows read as text are compared
// exactly.
constexpr double kTol = 1e-6;
// The two values of AccountType, money in and money out; the SQL in the tests spells them out, so
// both must stay the same.
const QString kIn = QStringLiteral("收入");
const QString kOut = QStringLiteral("支出");
}  // namespace

// Bills of one day share one journal row per direction. The row holds the money received or paid,
// not the amount due.
TEST_F(BillsTest, TheBillsDayRows)
{
    const QString day = QStringLiteral("2024-03-05");
    // 50 is due and 30 paid. The next sale names no partner and no paid amount and counts in full
    // with 20, so the day row reaches 30 + 20 = 50.
    const int first = shop.Sale({QStringLiteral("张三"), day, {{QStringLiteral("绿茶"), 5, 10}}, 30});
    ASSERT_GT(first, 0) << shop.lastError().toStdString();
    ASSERT_GT(shop.Sale({{}, day, {{QStringLiteral("绿茶"), 2, 10}}}), 0);
    // Nothing received on a purchase still books its day row, with 0.
    ASSERT_GT(shop.Purchase({QStringLiteral("王五"), day, {{QStringLiteral("绿茶"), 1, 4}}, 0}), 0);
    // Two sales give a single income row, which carries the partner of the first one.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ProjectName, CompanyName, InAmount, OutAmount FROM Account ORDER BY AccountID;")),
              (QStringList{QStringLiteral("销售收入|张三|50|0"), QStringLiteral("进货支出|王五|0|0")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT InAmount, OutAmount, Balance FROM AccountMonth;")), QStringList{QStringLiteral("50|0|50")});
    // Starts at -1 so that a call that leaves the count untouched cannot pass.
    long count = -1;
    QString err;
    CppSQLite3Query list = account.GetAccountList(db, day, day, count, err);
    EXPECT_EQ(count, 1);  // the row at 0 is no entry of the list
    // Takes the 30 of the first sale out of the shared row: 50 - 30 = 20 is left for the second,
    // in the day row and in the month.
    ASSERT_EQ(shop.DeleteSale(first), 1) << shop.lastError().toStdString();
    EXPECT_NEAR(Number(QStringLiteral("SELECT InAmount FROM Account WHERE ProjectType=1 AND AccountType='收入';")), 20, kTol);
    EXPECT_NEAR(Number(QStringLiteral("SELECT Balance FROM AccountMonth;")), 20, kTol);
    ExpectBooksHold();
}

// Follows one customer's debt through a receipt, its edit and its delete: 150, 50 after receiving
// 100, 90 once the receipt is 60, and 150 again at the end.
TEST_F(BillsTest, ReceiptsAndPaymentsSettleDebts)
{
    const int customer = shop.AddCustomer(QStringLiteral("张三"), 150);
    const int receipt = shop.Receipt(QStringLiteral("张三"), QStringLiteral("2024-03-10"), 100);
    ASSERT_GT(receipt, 0) << shop.lastError().toStdString();
    EXPECT_NEAR(shop.CurAmount(customer), 50, kTol);
    // The code is the prefix SKD, year and month, then a four-digit number. A receipt is booked
    // with ProjectType 2 and IsSystem 1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT AccountCode, ProjectType, ProjectName, CompanyID, InAmount, IsSystem FROM Account;")),
              QStringList{QStringLiteral("SKD2024030001|2|收订金/欠款|%1|100|1").arg(customer)});

    // A name that is no partner yet becomes one: a customer for a receipt,
    // a supplier for a payment.
    ASSERT_GT(shop.Receipt(QStringLiteral("钱七"), QStringLiteral("2024-03-11"), 5), 0);
    ASSERT_GT(shop.Payment(QStringLiteral("孙八"), QStringLiteral("2024-03-11"), 7), 0);
    // Neither partner had a debt, so the money received or paid takes CurAmount below zero.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CompanyName, CompanyType, CurAmount FROM Companies WHERE CompanyName IN "
                                  "('钱七','孙八') ORDER BY CompanyID;")),
              (QStringList{QStringLiteral("钱七|1|-5"), QStringLiteral("孙八|2|-7")}));
    ExpectBooksHold();

    // Editing moves it to April under a new code: the old code is kept in
    // the description (its blanks trimmed with it, as every text is) and
    // April's receipt counter moves.
    const int edited = shop.EditReceipt(receipt, QStringLiteral("张三"), QStringLiteral("2024-04-02"), 60);
    // An edit books a new row under a higher identifier, so the old one must not be used
    // afterwards. The debt is 150 - 60 = 90, as the 100 of the old receipt no longer counts.
    ASSERT_GT(edited, receipt) << shop.lastError().toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT AccountCode, AccountDesp, InAmount FROM Account WHERE AccountID=?;"), {edited}),
              QStringList{QStringLiteral("SKD2024040001|原单号：SKD2024030001|60")});
    // The counter stands one past the number last given: 0001 was used, so it holds 2.
    EXPECT_EQ(Count(QStringLiteral("SELECT LastNO FROM BillCode WHERE BillType='SKD' AND YearMonth='202404';")), 2);
    EXPECT_NEAR(shop.CurAmount(customer), 90, kTol);
    ExpectBooksHold();

    // Deleting it gives the debt back; deleting a user entry touches no partner.
    const int entry = shop.Entry(kOut, QStringLiteral("2024-04-03"), QStringLiteral("运费"), 9, QStringLiteral("张三"));
    // This entry names the customer but is no receipt, so neither booking nor deleting its 9 may
    // move the debt of 150.
    ASSERT_GT(entry, 0) << shop.lastError().toStdString();
    // DeleteEntry returns 0 on success, unlike DeleteSale, which returns 1.
    ASSERT_EQ(shop.DeleteEntry(edited), 0) << shop.lastError().toStdString();
    EXPECT_NEAR(shop.CurAmount(customer), 150, kTol);
    ASSERT_EQ(shop.DeleteEntry(entry), 0);
    EXPECT_NEAR(shop.CurAmount(customer), 150, kTol);
    ExpectBooksHold();

    QString err;
    // An identifier without a row gives -1 and a message that names it.
    EXPECT_EQ(account.DeleteAccount(db, 999, err), -1);
    EXPECT_EQ(err, QStringLiteral("ID号为999的收支单不存在或者其日期为空!"));
}

TEST_F(BillsTest, UserEntriesAndTheirItems)
{
    // Stops the item first, so that the second case meets a disabled one and has to bring it back.
    db.execDML(QStringLiteral("UPDATE Project SET IsDisable=1 WHERE ProjectName='房租';"));
    struct Case {
        const char* name;
        QString type, item;
        double amount;
        int result;       // -3 refused; 0 nothing booked; else 1 month row changed
        QString message;  // start of errText
    };
    // The cases run in order on one database and their amounts add up in May 2024, which the check
    // after the loop relies on.
    const Case cases[] = {
        {"new month", kOut, QStringLiteral("水电煤气"), 80, 1, {}},
        {"stopped item comes back", kOut, QStringLiteral("房租"), 1500, 1, QStringLiteral("名称在收支项目中已经存在")},
        {"new item", kIn, QStringLiteral("卖废品"), 12.5, 1, {}},
        {"item of the other type", kIn, QStringLiteral("运费"), 10, -3, QStringLiteral("收支项目名称为“运费”已经存在，请确认!")},
        {"no item", kIn, QString(), 10, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString err;
        db.execDML(QStringLiteral("begin transaction;"));
        const int result = account.InsertAccount(db, c.type, QStringLiteral("2024-05-06"), QStringLiteral("SZD1"),
                                                 QStringLiteral("说明"), QString(), c.item, c.amount, err);
        // Commits from 0 up, because 0 only means that nothing was booked; a refusal such as -3 is
        // rolled back.
        db.execDML(result >= 0 ? QStringLiteral("commit transaction;") : QStringLiteral("rollback transaction;"));
        EXPECT_EQ(result, c.result);
        // An empty expected message matches every text, so the cases with {} do not check err at
        // all.
        EXPECT_TRUE(err.startsWith(c.message)) << err.toStdString();
        ExpectBooksHold();
    }
    // Out is 80 + 1500 = 1580 and in is 12.5, which leaves -1567.5. The refused case and the one
    // without an item add nothing, so three Account rows remain.
    EXPECT_EQ(Rows(QStringLiteral("SELECT InAmount, OutAmount, Balance FROM AccountMonth;")),
              QStringList{QStringLiteral("12.5|1580|-1567.5")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT ProjectName, ProjectType, AccountType, IsDisable FROM Project WHERE ProjectName "
                                  "IN ('房租','卖废品') ORDER BY ProjectID;")),
              (QStringList{QStringLiteral("房租|3|支出|0"), QStringLiteral("卖废品|3|收入|0")}));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Account;")), 3);

    // Editing an entry gives it a new identifier; the month follows.
    const int id = Count(QStringLiteral("SELECT AccountID FROM Account WHERE ProjectName='水电煤气';"));
    // Moves the entry from May to June and from 80 to 70, so both month rows have to change;
    // ExpectBooksHold checks them.
    const int edited = shop.EditEntry(id, kOut, QStringLiteral("2024-06-01"), QStringLiteral("水电煤气"), 70);
    ASSERT_GT(edited, id) << shop.lastError().toStdString();
    EXPECT_FALSE(account.IsExist(db, id));
    ExpectBooksHold();
}

TEST_F(BillsTest, TheBalanceBeforeADate)
{
    // February closed: in 100 (a sale), out 30 (an entry).
    ASSERT_GT(shop.Sale({{}, QStringLiteral("2024-02-10"), {{QStringLiteral("绿茶"), 1, 100}}}), 0);
    ASSERT_GT(shop.Entry(kOut, QStringLiteral("2024-02-11"), QStringLiteral("房租"), 30), 0);
    // March up to the 14th from the bills and the other rows; the 15th on
    // is not counted yet.
    ASSERT_GT(shop.Sale({{}, QStringLiteral("2024-03-02"), {{QStringLiteral("绿茶"), 1, 40}}}), 0);
    ASSERT_GT(shop.Purchase({{}, QStringLiteral("2024-03-03"), {{QStringLiteral("绿茶"), 1, 15}}}), 0);
    ASSERT_GT(shop.Entry(kIn, QStringLiteral("2024-03-14"), QStringLiteral("利息收入"), 2.5), 0);
    ASSERT_GT(shop.Sale({{}, QStringLiteral("2024-03-15"), {{QStringLiteral("绿茶"), 1, 1000}}}), 0);
    struct Case {
        const char* date;
        QString balance;
    };
    // For March 15 the closed February gives 100 - 30 = 70, and March adds 40 - 15 + 2.5, which
    // makes 97.5. March 1 has only February before it. On February 10 that day's own sale does not
    // count yet, so nothing precedes it and the balance is empty, not 0.
    const Case cases[] = {{"2024-03-15", QStringLiteral("97.5")}, {"2024-03-01", QStringLiteral("70")},
                          {"2024-02-10", QString()}, {"1970-01-01", QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        QString err;
        CppSQLite3Query q = account.GetAccountHeader(db, QLatin1String(c.date), err);
        // The header query gives a row even when there is no earlier booking; only its field is
        // empty then.
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.fieldValue(0), c.balance);
    }
}

TEST_F(BillsTest, JournalListsAndCharts)
{
    const char* const items[] = {"房租", "水电煤气", "员工工资", "运费", "办公用品", "税收支出", "物业管理", "利息支出"};
    double amount = 10;
    // The amount grows before each call, so the items get 20, 30 and so on up to 90. The last one
    // is the largest, which the chart checks below rely on.
    for (const char* item : items)
        ASSERT_GT(shop.Entry(kOut, QStringLiteral("2024-03-20"), QString::fromUtf8(item), amount += 10), 0);
    // 6 of the 16 due is received here and 8 on the next sale. Both share one day row in the list
    // but stand as two rows in the detail, hence 8 + 1 = 9 and 8 + 2 = 10.
    ASSERT_GT(shop.Sale({QStringLiteral("张三"), QStringLiteral("2024-03-21"), {{QStringLiteral("绿茶"), 2, 8}}, 6}), 0);
    ASSERT_GT(shop.Sale({{}, QStringLiteral("2024-03-21"), {{QStringLiteral("绿茶"), 1, 8}}}), 0);
    QString err;
    long count = 0;
    {
        CppSQLite3Query q = account.GetAccountList(db, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), count, err);
        EXPECT_EQ(count, 9);  // eight entries and the day row of the sales
    }
    {
        // In the detail each sale with money stands in for the day row.
        CppSQLite3Query q =
            account.GetAccountListDetail(db, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), count, err);
        EXPECT_EQ(count, 10);
    }
    {
        CppSQLite3Query q =
            account.GetAccReportList(db, kOut, QString(), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), count, err);
        EXPECT_EQ(count, 8);
        EXPECT_EQ(q.getStringField(QStringLiteral("ProjectName")).isEmpty(), false);
    }
    std::vector<CAccountBLL::ChartEntry> table;
    // The result is the number of items found, 8, while the table is cut to the 5 asked for,
    // largest amount first.
    EXPECT_EQ(account.GetAccReportChartData(db, 5, kOut, QString(), QStringLiteral("2024-03-01"),
                                            QStringLiteral("2024-03-31"), table, err),
              8);
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table.front(), CAccountBLL::ChartEntry(QStringLiteral("[利息支出]"), QStringLiteral("90.00000000")));
    // A name of eight characters is shortened to six and three dots, while the four of the earlier
    // name were shown whole. The table still holds the previous entries, so the front is right
    // only if the call refills it.
    db.execDML(QStringLiteral("UPDATE Account SET ProjectName='一二三四五六七八' WHERE ProjectName='利息支出';"));
    account.GetAccReportChartData(db, 1, kOut, QString(), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), table, err);
    EXPECT_EQ(table.front().first, QStringLiteral("[一二三四五六...]"));

    int chartRows = 0;
    CppSQLite3Query chart = account.GetAccChartData(db, QDateTime(QDate(2024, 3, 1), QTime()),
                                                    QDateTime(QDate(2024, 3, 31), QTime()), chartRows, err);
    EXPECT_EQ(chartRows, 8);
    EXPECT_NEAR(chart.getFloatField(QStringLiteral("OutAmount")), 90, kTol);
}

TEST_F(BillsTest, JournalPrintRows)
{
    // Lies before the printed period, so it shows up only as the opening balance of -40.
    ASSERT_GT(shop.Entry(kOut, QStringLiteral("2024-02-20"), QStringLiteral("房租"), 40), 0);
    ASSERT_GT(shop.Entry(kIn, QStringLiteral("2024-03-02"), QStringLiteral("利息收入"), 5), 0);
    ASSERT_GT(shop.Entry(kOut, QStringLiteral("2024-03-03"), QStringLiteral("运费"), 3), 0);
    QString err;
    long count = 0;
    account.InsertPrintData(db, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), 0, 0, QStringLiteral("收支流水"),
                            count, err);
    EXPECT_EQ(count, 3);  // two rows and the opening row
    // The balance runs on from row to row: -40, then +5 gives -35, then -3 gives -38. The opening
    // row keeps its number as it is, while the others carry eight decimals.
    EXPECT_EQ(Rows(QStringLiteral("SELECT EntryNo, KeyWordValue FROM SysPrintData WHERE KeyWordName='Balance' ORDER BY EntryNo;")),
              (QStringList{QStringLiteral("1|-40"), QStringLiteral("2|-35.00000000"), QStringLiteral("3|-38.00000000")}));
    EXPECT_EQ(Text(QStringLiteral("SELECT KeyWordValue FROM SysPrintData WHERE KeyWordName='SumBalance';")),
              QStringLiteral("-38.00000000"));
    // The print call must leave no transaction open on the connection, or a later begin would
    // fail.
    EXPECT_FALSE(db.inTransaction());

    // An empty report writes nothing and still ends its unit.
    db.execDML(QStringLiteral("DELETE FROM SysPrintData;"));
    // The count still holds 3 from the call before, so the 0 expected next shows that the call
    // sets it.
    account.InsertAccReportPrintData(db, QString(), QString(), QStringLiteral("2025-01-01"), QStringLiteral("2025-01-31"), 0,
                                     QStringLiteral("收支报表"), count, err);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SysPrintData;")), 0);
    EXPECT_FALSE(db.inTransaction());
    // Only the one entry of this item falls in the period, so the sum is its own 3.
    account.InsertAccItemReportPrintData(db, kOut, QStringLiteral("运费"), QStringLiteral("2024-03-01"),
                                         QStringLiteral("2024-03-31"), 0, QStringLiteral("收支明细"), count, err);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Text(QStringLiteral("SELECT KeyWordValue FROM SysPrintData WHERE KeyWordName='SumAmount';")),
              QStringLiteral("3.00000000"));
}

// A sale at 09:00, a purchase paid at 10:00 and an own income at 11:00 of
// one day: the lists and their print rows run in that order, the balance
// never passing through a figure the cash box did not hold.
TEST_F(BillsTest, OneDaysJournalRunsInTheOrderEntered)
{
    const QString day = QStringLiteral("2024-03-20");
    const int saleId = shop.Sale({{}, day, {{QStringLiteral("绿茶"), 5, 10}}});
    const int purId = shop.Purchase({{}, day, {{QStringLiteral("绿茶"), 3, 10}}});
    const int entryId = shop.Entry(kIn, day, QStringLiteral("利息收入"), 20);
    ASSERT_GT(saleId, 0) << shop.lastError().toStdString();
    ASSERT_GT(purId, 0) << shop.lastError().toStdString();
    ASSERT_GT(entryId, 0) << shop.lastError().toStdString();
    // The three bookings are made within moments of each other, so their times are set by hand to
    // give a known order.
    db.execDML(QStringLiteral("UPDATE SaleBills SET CreateDate='2024-03-20 09:00:00';"));
    db.execDML(QStringLiteral("UPDATE PurBills SET CreateDate='2024-03-20 10:00:00';"));
    // The entry is matched by its identifier first: it is an income too, and the second branch
    // would give it the 09:00 of the sales row.
    db.execDML(QStringLiteral("UPDATE Account SET CreateDate=CASE WHEN AccountID=? THEN '2024-03-20 11:00:00' "
                              "WHEN AccountType='收入' THEN '2024-03-20 09:00:00' ELSE '2024-03-20 10:00:00' END;"),
               {entryId});
    // Listing all income before the purchase would give 50, 70, 40, and the box never held 70. By
    // time it is 50, 20, 40.
    const QStringList expected{QStringLiteral("销售收入|50|0|50"), QStringLiteral("进货支出|0|30|20"),
                               QStringLiteral("利息收入|20|0|40")};
    // With one sale and one purchase the day rows and the single bills show the same figures, so
    // both lists share one expectation.
    for (const int detail : {0, 1}) {
        SCOPED_TRACE(detail);
        QString err;
        long count = 0;
        CppSQLite3Query q = detail != 0 ? account.GetAccountListDetail(db, day, day, count, err)
                                        : account.GetAccountList(db, day, day, count, err);
        QStringList listed;
        double balance = 0;
        for (; !q.eof(); q.nextRow()) {
            const double in = q.getFloatField(QStringLiteral("InAmount"));
            const double out = q.getFloatField(QStringLiteral("OutAmount"));
            balance += in - out;
            listed << QStringLiteral("%1|%2|%3|%4")
                          .arg(q.getStringField(QStringLiteral("ProjectName")))
                          .arg(in)
                          .arg(out)
                          .arg(balance);
        }
        q.finalize();
        EXPECT_EQ(listed, expected);

        // Clears the rows of the previous pass, whose entry numbers would otherwise pair with the
        // new ones in the join.
        db.execDML(QStringLiteral("DELETE FROM SysPrintData;"));
        account.InsertPrintData(db, day, day, detail, 0, QStringLiteral("收支流水"), count, err);
        // Print data is stored as one row per field, so the table is joined to itself on EntryNo
        // to set each item beside its balance.
        EXPECT_EQ(Rows(QStringLiteral("SELECT a.KeyWordValue, b.KeyWordValue FROM SysPrintData a JOIN SysPrintData b "
                                      "ON a.EntryNo=b.EntryNo WHERE a.KeyWordName='ProjectName' AND "
                                      "b.KeyWordName='Balance' ORDER BY a.EntryNo;")),
                  (QStringList{QStringLiteral("销售收入|50.00000000"), QStringLiteral("进货支出|20.00000000"),
                               QStringLiteral("利息收入|40.00000000")}));
    }

    // The fund report's rows of one item run in the same order: an income
    // of a later code entered at 08:00 comes first.
    const int early = shop.Entry(kIn, day, QStringLiteral("利息收入"), 5);
    // The later entry must have the higher identifier, or the check below could not tell sorting
    // by time from sorting by identifier.
    ASSERT_GT(early, entryId) << shop.lastError().toStdString();
    db.execDML(QStringLiteral("UPDATE Account SET CreateDate='2024-03-20 08:00:00' WHERE AccountID=?;"), {early});
    QString err;
    CppSQLite3Query q = account.GetAccReportDetailList(db, kIn, QStringLiteral("利息收入"), day, day, err);
    QStringList listed;
    for (; !q.eof(); q.nextRow())
        listed << q.getStringField(QStringLiteral("AccountID"));
    EXPECT_EQ(listed, (QStringList{QString::number(early), QString::number(entryId)}));
}
