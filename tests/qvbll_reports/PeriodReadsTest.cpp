// The reports of a period read that period, not the shop's history: on a
// shop of three years, each statement a report of one month runs steps
// through whole tables only as often as there are products, partners and
// months (the lists it walks on purpose), far fewer than the bills and
// ledger rows of the years before. SQLite counts those steps per
// statement (SQLITE_STMTSTATUS_FULLSCAN_STEP), with or without statistics.
#include "CAccountBLL.h"
#include "CPurBLL.h"
#include "CRecPayBLL.h"
#include "CSaleBLL.h"
#include "CStocksBLL.h"
#include "ReportsFixture.h"

#include <QDate>
#include <QRegularExpression>

#include <functional>
#include <sqlite3.h>

namespace {

const QString kFrom = QStringLiteral("2024-12-01");
const QString kTo = QStringLiteral("2024-12-31");

// The whole-table steps of every statement on the bills, their lines, the
// ledger or the journal run on the connection while it lives, and the
// statement that took most of them.
class FullScans {
public:
    // SQLite hands this pointer back to seen as each statement finishes. A connection holds one
    // trace callback at a time, so a second FullScans on it would replace the first.
    explicit FullScans(sqlite3* db) : m_db(db) { sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, &FullScans::seen, this); }
    // Takes the callback off before the object goes, or the next statement would be reported
    // through a dangling pointer.
    ~FullScans() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    // A copy would not be registered itself, yet its destructor would switch off the tracing of
    // the original.
    FullScans(const FullScans&) = delete;
    FullScans& operator=(const FullScans&) = delete;

    int total = 0;
    int worst = 0;
    QString worstSql;

private:
    // Static because SQLite takes a plain function pointer; for the profile event the third
    // argument is the statement that has just finished.
    static int seen(unsigned, void* self, void* stmt, void*)
    {
        auto* me = static_cast<FullScans*>(self);
        auto* st = static_cast<sqlite3_stmt*>(stmt);
        // Compiled once and matched on whole words, so AccountMonth does not count as Account.
        // Statements that name none of these tables are left out of the figures.
        static const QRegularExpression history(
            QStringLiteral("\\b(Stocks|SaleBills|PurBills|SaleBillItems|PurBillItems|Account)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        const QString sql = QString::fromUtf8(sqlite3_sql(st));
        if (!history.match(sql).hasMatch())
            return 0;
        // The final 0 reads the counter without clearing it, so a statement prepared once and run
        // several times reports its steps so far, not those of its last run.
        const int steps = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0);
        me->total += steps;
        if (steps > me->worst) {
            me->worst = steps;
            me->worstSql = sql;
        }
        return 0;
    }
    sqlite3* m_db;
};

// Reads a result to its end and returns its number of rows, 0 for a null or empty query. SQLite
// works out rows as they are asked for, so stopping early would leave the remaining scan steps out
// of the count.
int Drain(CppSQLite3Query q)
{
    int rows = 0;
    for (; !q.isNull() && !q.eof(); q.nextRow())
        ++rows;
    return rows;
}

}  // namespace

class PeriodReadsTest : public ReportsTest {
protected:
    // Books a bill every twelve days, 90 in all: 30 purchases and 60 sales, with 18 receipts among
    // them. Two lines per bill give the ledger its bulk while products and partners stay few.
    void SetUp() override
    {
        ReportsTest::SetUp();
        ASSERT_GT(shop.AddSupplier(QStringLiteral("茶园")), 0);
        ASSERT_GT(shop.AddCustomer(QStringLiteral("老王")), 0);
        for (int i = 0; i < 4; ++i)
            ASSERT_GT(shop.AddProduct(QStringLiteral("绿茶%1").arg(i), QStringLiteral("LC%1").arg(i), 5, 8), 0);
        // Bill 89 falls 1068 days later, on 2024-12-06, so the loop itself reaches into the
        // reported month.
        const QDate first(2022, 1, 3);
        for (int b = 0; b < 90; ++b) {
            const QString date = first.addDays(b * 12).toString(Qt::ISODate);
            const std::vector<ShopFixture::Line> lines{{QStringLiteral("绿茶%1").arg(b % 4), 2, 9},
                                                       {QStringLiteral("绿茶%1").arg((b + 1) % 4), 1, 9}};
            // Purchases stay unpaid (the last argument is 0), while a sale of 27 gets 5 and leaves
            // 22 owing for the receipts to draw on.
            if (b % 3 == 0)
                ASSERT_GT(shop.Purchase({QStringLiteral("茶园"), date, lines, 0}), 0);
            else
                ASSERT_GT(shop.Sale({QStringLiteral("老王"), date, lines, 5}), 0);
            if (b % 5 == 0)
                ASSERT_GT(shop.Receipt(QStringLiteral("老王"), date, 3), 0);
        }
        ASSERT_GT(shop.Sale({QStringLiteral("老王"), QStringLiteral("2024-12-10"), {{QStringLiteral("绿茶1"), 1, 9}}, 5}), 0);
        // The loop's last purchase, b = 87, falls on 2024-11-12, so without this one December
        // would have no purchase to list. Its 6 is also the only purchase money that SetUp pays.
        ASSERT_GT(shop.Purchase({QStringLiteral("茶园"), QStringLiteral("2024-12-11"), {{QStringLiteral("绿茶2"), 3, 8}}, 6}),
                  0);
        ASSERT_EQ(stocks.CaculateCost(db), 1);
    }
    CStocksBLL stocks;
};

TEST_F(PeriodReadsTest, ReportsOfAMonthWalkNoTableOfTheYearsBefore)
{
    // What a report may walk whole: the products, the partners, the month
    // totals of the journal (a few dozen rows here).
    const int allowed = db.execScalar(QStringLiteral("SELECT (SELECT count(*) FROM Products) + (SELECT count(*) FROM "
                                                     "Companies) + (SELECT count(*) FROM AccountMonth) + 4;"));
    const int history = db.execScalar(QStringLiteral("SELECT count(*) FROM Stocks;"));
    ASSERT_GT(history, 3 * allowed);  // a history scan could not hide under the allowance

    const int tea = db.execScalar(QStringLiteral("SELECT ProductID FROM Products WHERE ProductName='绿茶1';"));
    QString err;
    long count = 0;
    // Each entry runs one report and returns how many rows it gave. The closures refer to the
    // locals above and share count and err.
    const struct {
        const char* name;
        std::function<int()> run;
    } reports[] = {
        {"stock statistics", [&] { return Drain(stocks.GetStocks(db, {}, kFrom, kTo, count, {})); }},
        {"stock statistics, keyword and category",
         [&] { return Drain(stocks.GetStocks(db, QStringLiteral("茶"), kFrom, kTo, count, QStringLiteral("其他类别"))); }},
        {"stock statistics, every product", [&] { return Drain(stocks.GetStocks(db, CppSQLite3Query(), kFrom, kTo)); }},
        {"stock statistics print",
         [&] {
             // Printing returns no query to drain. Entries are numbered from 1, so the last number
             // written serves as the row count.
             long last = 0;
             stocks.InsertPrintDataByInfo(db, {}, kFrom, kTo, QStringLiteral("库存统计报告"), 1, last, {});
             return int(last);
         }},
        {"sale bill list", [&] { return Drain(CSaleBLL().QuryBillList(db, kFrom, kTo, {}, err)); }},
        {"purchase bill list", [&] { return Drain(CPurBLL().QuryBillList(db, kFrom, kTo, {}, err)); }},
        {"sale bill lines", [&] { return Drain(CSaleBLL().QuryBillItemList(db, kFrom, kTo, {}, err)); }},
        {"profit by customer", [&] { return Drain(stocks.GetProfitSumByCust(db, {}, kFrom, kTo, count)); }},
        {"profit by product", [&] { return Drain(stocks.GetProfitSumByProd(db, {}, kFrom, kTo, count)); }},
        {"profit by product, by profit",
         [&] { return Drain(stocks.GetProfitSumByProdOrderByProfit(db, {}, kFrom, kTo, count)); }},
        {"profit lines", [&] { return Drain(stocks.GetProfitDetailByCustProd(db, 1, {}, kFrom, kTo, count)); }},
        {"stock flow", [&] { return Drain(stocks.GetStockList(db, 0, {}, {}, kFrom, kTo, count)); }},
        {"one product's ledger", [&] { return Drain(stocks.GetStocksByProduct(db, tea, kFrom, kTo, count)); }},
        {"receivable lines of a partner",
         [&] { return Drain(CRecPayBLL().GetRecItem(db, kFrom, kTo, {}, QStringLiteral("老王"), count, err)); }},
        {"journal", [&] { return Drain(CAccountBLL().GetAccountList(db, kFrom, kTo, count, err)); }},
        {"journal with bills", [&] { return Drain(CAccountBLL().GetAccountListDetail(db, kFrom, kTo, count, err)); }},
        {"journal balance before", [&] { return Drain(CAccountBLL().GetAccountHeader(db, kFrom, err)); }},
        {"fund report", [&] { return Drain(CAccountBLL().GetAccReportList(db, {}, {}, kFrom, kTo, count, err)); }},
        {"fund report detail",
         [&] {
             return Drain(CAccountBLL().GetAccReportDetailList(db, QStringLiteral("收入"), QStringLiteral("销售收入"),
                                                               kFrom, kTo, count, err));
         }},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.name);
        // A new counter per report starts worst at zero and is taken off before the next one
        // registers.
        FullScans scans(db.handle());
        EXPECT_GT(r.run(), 0);  // the month has rows: the report did read it
        EXPECT_LE(scans.worst, allowed) << scans.worstSql.toStdString();
    }
}

// The reference query joins the money on sale bills, the money on purchase bills and the journal
// entries whose ProjectType is not 1, and only then filters by item and kind. Comparing whole
// lists checks rows, columns and order together.
TEST_F(PeriodReadsTest, OneItemsDetailHasTheRowsOfTheWholeJournalFiltered)
{
    // The detail as it was read before it left out the bills of other items.
    const QString oldSql = QStringLiteral(
        "SELECT * FROM (SELECT SaleID AS AccountID, BillDate AS AccountDate, BillCode, GetAmount AS InAmount, "
        "0 AS OutAmount, CASE WHEN ifnull(Remark,'')='' THEN '销售货品' ELSE Remark END AS AccountDesp, CompanyName, "
        "'销售收入' AS ProjectName, 1 AS ProjectType, '收入' AS AccountType, CreateDate AS Entered FROM SaleBills "
        "WHERE BillDate BETWEEN ?1 AND ?2 AND abs(ifnull(GetAmount,0))>=0.000000005 "
        "UNION ALL SELECT PurID, BillDate, BillCode, 0, GetAmount, "
        "CASE WHEN ifnull(Remark,'')='' THEN '购进货品' ELSE Remark END, CompanyName, '进货支出', 1, '支出', "
        "CreateDate FROM PurBills WHERE BillDate BETWEEN ?1 AND ?2 AND abs(ifnull(GetAmount,0))>=0.000000005 "
        "UNION ALL SELECT AccountID, AccountDate, AccountCode, ifnull(InAmount,0), ifnull(OutAmount,0), "
        "AccountDesp, CompanyName, ProjectName, ProjectType, AccountType, CreateDate FROM Account "
        "WHERE ifnull(ProjectType,0)<>1 AND AccountDate BETWEEN ?1 AND ?2 AND "
        "(abs(ifnull(InAmount,0))+abs(ifnull(OutAmount,0)))>=0.000000005) WHERE ProjectName=?3 AND AccountType=?4 "
        "ORDER BY AccountDate, ifnull(Entered,''), ProjectType, AccountID, BillCode");
    // User entries, where the items exist (the list reads them either way).
    (void)shop.Entry(QStringLiteral("收入"), QStringLiteral("2024-12-05"), QStringLiteral("销售收入"), 7);
    (void)shop.Entry(QStringLiteral("支出"), QStringLiteral("2023-06-05"), QStringLiteral("房租"), 70);
    // The pairs reach each branch of the reference query: sales, purchases and journal entries.
    // The last pair joins an expense to an income item, which the bill branches cannot produce, so
    // a read that checked the item name alone would return too much.
    const struct {
        QString kind, item;
    } items[] = {{QStringLiteral("收入"), QStringLiteral("销售收入")},
                 {QStringLiteral("支出"), QStringLiteral("进货支出")},
                 {QStringLiteral("收入"), QStringLiteral("收款")},
                 {QStringLiteral("支出"), QStringLiteral("房租")},
                 {QStringLiteral("支出"), QStringLiteral("销售收入")}};
    // All three years, half a year in the middle and the single month; an entry of 2023-06-05 lies
    // inside the first two and outside the third.
    const QString periods[][2] = {{QStringLiteral("2022-01-01"), QStringLiteral("2024-12-31")},
                                  {QStringLiteral("2023-01-01"), QStringLiteral("2023-06-30")},
                                  {kFrom, kTo}};
    QString err;
    int rows = 0;
    for (const auto& i : items)
        for (const auto& p : periods) {
            SCOPED_TRACE((i.kind + i.item + p[0]).toStdString());
            const QStringList now = Rows(CAccountBLL().GetAccReportDetailList(db, i.kind, i.item, p[0], p[1], err));
            // Values bind by position: the dates, then the item, then the kind, whereas the method
            // above takes the kind before the item.
            EXPECT_EQ(now, Rows(oldSql, {p[0], p[1], i.item, i.kind}));
            rows += int(now.size());
        }
    // Guards against comparing empty lists: the sales item over all three years alone has 61 paid
    // bills, 60 from the loop and one added in December.
    EXPECT_GT(rows, 60);
}
