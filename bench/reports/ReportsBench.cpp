// The reports on a generated shop of about three years (2,000 products,
// 500 partners, 50,000 bills with 250,000 lines, costed): stock statistics,
// profit by customer and by product, receivables and payables, and the
// stock flow list of one month, each read to its last row. Each report's
// floor is a hand-written query through the bare SQLite C API that yields
// the report's rows, timed in the same run; the figures print as time over
// floor.
// QV_BENCH_BILLS changes the number of bills (e.g. 5000 to see growth).
#include "BenchShop.h"
#include "BenchProgram.h"
#include "CRecPayBLL.h"
#include "CStocksBLL.h"
#include "CppSQLite3DB.h"
#include "ShopGenerator.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>
#include <cstdio>
#include <cstdlib>

namespace {

// The environment is read on each call, so the reports' connection and the floors' file get the
// same size and thus the same shop. A change of the variable halfway through a run would split
// them.
ShopGenerator::Size shopSize()
{
    ShopGenerator::Size size;
    // Left unset, the generator's own default stands. atoi gives 0 for text that does not start
    // with a number, and that 0 is passed on as the number of bills.
    if (const char* bills = std::getenv("QV_BENCH_BILLS"))
        size.bills = std::atoi(bills);
    return size;
}

// The floors open this path themselves, past the wrapper that the reports go through.
QString shopFile() { return BenchShop::File(shopSize()); }

CppSQLite3DB& shop() { return BenchShop::Connection(shopSize()); }

// Reads no field, just as bareRows reads none when timed, so both sides are measured on stepping
// through their rows. The query is taken by value and is used up here: a second pass needs a fresh
// one from the report.
long drain(CppSQLite3Query q)
{
    long rows = 0;
    for (; !q.eof(); q.nextRow())
        ++rows;
    return rows;
}

// The profit floors carry these two dates as literals in their SQL, so a change here has to be
// made there too. kTo also ends the period of the receivables and payables.
const QString kFrom = QStringLiteral("2022-01-01");
const QString kTo = QStringLiteral("2024-12-31");

// The year 2023 is written out again in kFloorStocks and in main(); all three must name the same
// period or the ratio compares different work.
void BM_StockStatistics(benchmark::State& state)
{
    long count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(drain(CStocksBLL().GetStocks(shop(), {}, QStringLiteral("2023-01-01"),
                                                              QStringLiteral("2023-12-31"), count, {})));
    // This is the count the report hands back through its argument, not the number of rows
    // drained. main() has checked beforehand that the two agree for the same query.
    state.counters["rows"] = double(count);
}

void BM_ProfitByCustomer(benchmark::State& state)
{
    long count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(drain(CStocksBLL().GetProfitSumByCust(shop(), {}, kFrom, kTo, count)));
    state.counters["rows"] = double(count);
}

void BM_ProfitByProduct(benchmark::State& state)
{
    long count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(drain(CStocksBLL().GetProfitSumByProd(shop(), {}, kFrom, kTo, count)));
    state.counters["rows"] = double(count);
}

// The period starts in 2024, but the report also carries what was owed before it, so bills of the
// earlier years still weigh on the time.
void BM_Receivables(benchmark::State& state)
{
    long count = 0;
    QString err;
    for (auto _ : state)
        benchmark::DoNotOptimize(drain(CRecPayBLL().GetRecLists(shop(), QStringLiteral("2024-01-01"), kTo, {}, {},
                                                                count, err)));
    state.counters["rows"] = double(count);
}

void BM_Payables(benchmark::State& state)
{
    long count = 0;
    QString err;
    for (auto _ : state)
        benchmark::DoNotOptimize(drain(CRecPayBLL().GetPayLists(shop(), QStringLiteral("2024-01-01"), kTo, {}, {},
                                                                count, err)));
    state.counters["rows"] = double(count);
}

// A single month, June 2024, which the two halves of kFloorStockFlow repeat as literals.
void BM_StockFlowMonth(benchmark::State& state)
{
    long count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(drain(CStocksBLL().GetStockList(shop(), 0, {}, {}, QStringLiteral("2024-06-01"),
                                                                 QStringLiteral("2024-06-30"), count)));
    state.counters["rows"] = double(count);
}

// The floors: for each report one hand-written query through the bare
// SQLite C API that yields the report's rows (same joins, same sums, same
// order) for the bench's dates, with the plan a careful hand would pick.
// main() checks once, before timing, that each floor's rows are the
// report's rows.
const char* const kFloorStocks =
    "SELECT pre.ProductID, pre.ProductName, pre.ProductCode, pre.UnitName, pre.PreCount, pre.PreAmount, "
    "mv.InCount, mv.InAmount, mv.OutCount, mv.OutAmount, pre.PreCount+ifnull(mv.InCount,0)-ifnull(mv.OutCount,0), "
    "pre.PreAmount+ifnull(mv.InAmount,0)-ifnull(mv.OutAmount,0) "
    "FROM (SELECT s.ProductID, s.ProductName, s.ProductCode, s.UnitName, max(s.SortID), s.LastCount AS PreCount, "
    "round(s.LastAmount,2) AS PreAmount FROM Stocks s NOT INDEXED JOIN Products p ON p.ProductID=s.ProductID "
    "WHERE p.IsDisable=0 AND s.BillDate < '2023-01-01' GROUP BY s.ProductID) pre "
    "LEFT JOIN (SELECT s.ProductID, sum(s.InCount) AS InCount, sum(round(s.InAmount,2)) AS InAmount, "
    "sum(s.OutCount) AS OutCount, sum(round(s.OutAmount,2)) AS OutAmount FROM Stocks s NOT INDEXED "
    "JOIN Products p ON p.ProductID=s.ProductID WHERE p.IsDisable=0 "
    "AND s.BillDate BETWEEN '2023-01-01' AND '2023-12-31' GROUP BY s.ProductID) mv ON mv.ProductID=pre.ProductID "
    "ORDER BY pre.ProductID";

// The cost is rounded to cents on each ledger line before it is summed, the sale amount is not.
// The last column is profit as a percentage of sales: sales of 200 at a cost of 150 give 50 / 200
// * 100 = 25. Sales of practically zero give 0 instead of a division by zero, and the abs() keeps
// the profit's sign when the sales are negative.
const char* const kFloorProfitByCustomer =
    "SELECT CompanyName, sum(OutCount), sum(SaleAmount), sum(round(OutAmount,2)), "
    "sum(SaleAmount-round(OutAmount,2)), CASE WHEN abs(sum(SaleAmount)) < 0.000000005 THEN 0 ELSE "
    "sum(SaleAmount-round(OutAmount,2))*1.0/abs(sum(SaleAmount))*100 END FROM Stocks "
    "WHERE BillType='出货' AND BillDate BETWEEN '2022-01-01' AND '2024-12-31' GROUP BY CompanyName "
    "ORDER BY CompanyName";

// Unlike the query by customer, this one rounds the sale amount on each line as well. The place of
// the rounding shows in the figures: two lines of 1.006 give 1.01 + 1.01 = 2.02, while rounding
// their sum would give 2.01.
const char* const kFloorProfitByProduct =
    "SELECT ProductCode, ProductName, UnitName, sum(OutCount), sum(round(SaleAmount,2)), sum(round(OutAmount,2)), "
    "sum(round(SaleAmount,2)-round(OutAmount,2)), CASE WHEN abs(sum(round(SaleAmount,2))) < 0.000000005 THEN 0 "
    "ELSE sum(round(SaleAmount,2)-round(OutAmount,2))*1.0/abs(sum(round(SaleAmount,2)))*100 END FROM Stocks "
    "WHERE BillType='出货' AND BillDate BETWEEN '2022-01-01' AND '2024-12-31' "
    "GROUP BY ProductCode, ProductName, UnitName ORDER BY ProductName";

// Debts of 2024 per partner: what was owed before, what the bills added,
// what the journal's receipts or payments took off.
#define QV_FLOOR_DEBTS(BILLS, AMOUNT, TYPE)                                                                       \
    "SELECT CompanyID, CompanyCode, CompanyName, sum(I), sum(A), sum(G) FROM ("                                  \
    "SELECT CompanyID, CompanyCode, CompanyName, sum(CASE WHEN BillDate < '2024-01-01' THEN OweAmount ELSE 0 END) " \
    "AS I, sum(CASE WHEN BillDate >= '2024-01-01' THEN OweAmount ELSE 0 END) AS A, 0 AS G FROM " BILLS           \
    " WHERE abs(ifnull(OweAmount,0)) >= 0.000000005 AND BillDate <= '2024-12-31' "                               \
    "GROUP BY CompanyID, CompanyCode, CompanyName UNION ALL "                                                    \
    "SELECT CompanyID, CompanyCode, CompanyName, -sum(CASE WHEN AccountDate < '2024-01-01' THEN " AMOUNT          \
    " ELSE 0 END), 0, sum(CASE WHEN AccountDate >= '2024-01-01' THEN " AMOUNT " ELSE 0 END) FROM Account "        \
    "WHERE AccountType='" TYPE "' AND ProjectType=2 AND abs(ifnull(" AMOUNT ",0)) >= 0.000000005 "               \
    "AND AccountDate <= '2024-12-31' GROUP BY CompanyID, CompanyCode, CompanyName) "                             \
    "GROUP BY CompanyID, CompanyCode, CompanyName HAVING round(abs(sum(I))+abs(sum(A))+abs(sum(G)),2) > 0 "      \
    "ORDER BY CompanyCode, CompanyName"

// Sales bills add to the debt and the journal's receipts reduce it. A customer who owed 500 from
// before 2024 and had paid 200 of it by then, was billed 400 in 2024 and paid 100, comes out as
// 300, 400, 100: the minus sign in the second half of the union nets the earlier receipts into the
// opening debt. A partner whose three sums are all zero is dropped by the HAVING.
const char* const kFloorReceivables = QV_FLOOR_DEBTS("SaleBills", "InAmount", "收入");
// The same query from the purchase side: purchase bills add to the debt, and the journal's
// payments, taken from OutAmount, reduce it.
const char* const kFloorPayables = QV_FLOOR_DEBTS("PurBills", "OutAmount", "支出");

// The arguments must be string literals, since they are pasted into the SQL by the compiler. Both
// uses are joined by UNION ALL and sorted by column number, so adding or moving a column here
// means checking the numbers in the ORDER BY of kFloorStockFlow.
#define QV_FLOOR_LINES(TYPE, ID, ITEM, BILLS, ITEMS, PARTNER)                                                    \
    "SELECT '" TYPE "', A.BillCode, A." ID ", B." ITEM ", A.BillDate, B.ProductCode, B.ProductID, B.ProductName, " \
    "B.UnitName, B.ItemCount, B.Amount, B.Price, A.BillAmount, A.CompanyName, A.CompanyID, C.CurAmount, "         \
    "A.CreateDate FROM " BILLS " A JOIN " ITEMS " B ON B.BillCode=A.BillCode JOIN Companies C "                   \
    "ON C.CompanyID=A.CompanyID WHERE C.CompanyType=" PARTNER " AND A.BillDate BETWEEN '2024-06-01' AND '2024-06-30'"

// The sort columns are 5 the bill date, 3 the bill's ID, 1 the kind and 4 the line's ID. Sales and
// purchases take their IDs from different tables, so a sale 7 and a purchase 7 can fall on one
// day; without the kind before the line ID their lines would mix. Descending puts the sale first
// because 销 sorts after 进 in UTF-8 bytes.
const char* const kFloorStockFlow =
    "SELECT * FROM (" QV_FLOOR_LINES("销售", "SaleID", "SaleItemID", "SaleBills", "SaleBillItems", "1")
    " UNION ALL " QV_FLOOR_LINES("进货", "PurID", "PurItemID", "PurBills", "PurBillItems", "2")
    ") ORDER BY 5 DESC, 3, 1 DESC, 4";  // the list's order: newest first, a bill's lines together, the sale first

// Opened on first use and kept until the program ends. The check in main() makes that first use,
// so the timed floors do not pay for opening the file.
sqlite3* bareDb()
{
    static sqlite3* db = nullptr;
    if (!db)
        sqlite3_open_v2(shopFile().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    return db;
}

// Steps through every row of a floor; reads the values only when asked.
long bareRows(const char* sql, std::vector<QStringList>* out = nullptr)
{
    sqlite3* db = bareDb();
    sqlite3_stmt* st = nullptr;
    // Preparing is part of every call, so a floor's time includes compiling its SQL. A statement
    // that does not compile ends the program, as there would be no floor to compare with.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
    long rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        // Only the check in main() passes a vector; the timed calls leave it null and skip
        // building any strings.
        if (out) {
            QStringList row;
            // A NULL column comes back as a null pointer, which fromUtf8 turns into an empty
            // string.
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            out->push_back(row);
        }
    }
    sqlite3_finalize(st);
    return rows;
}

// The row count goes to DoNotOptimize so that the compiler cannot drop the call as unused.
void bare(benchmark::State& state, const char* sql)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareRows(sql));
}

void BM_FloorStocks(benchmark::State& state) { bare(state, kFloorStocks); }
void BM_FloorProfitByCustomer(benchmark::State& state) { bare(state, kFloorProfitByCustomer); }
void BM_FloorProfitByProduct(benchmark::State& state) { bare(state, kFloorProfitByProduct); }
void BM_FloorReceivables(benchmark::State& state) { bare(state, kFloorReceivables); }
void BM_FloorPayables(benchmark::State& state) { bare(state, kFloorPayables); }
void BM_FloorStockFlow(benchmark::State& state) { bare(state, kFloorStockFlow); }

// Collects the report as text, field by field, in the same shape bareRows gives the floor, so that
// sameRows can compare the two cell by cell.
std::vector<QStringList> reportRows(CppSQLite3Query q)
{
    std::vector<QStringList> out;
    for (; !q.eof(); q.nextRow()) {
        QStringList row;
        for (int i = 0; i < q.numFields(); ++i)
            row << q.fieldValue(i);
        out.push_back(row);
    }
    return out;
}

// Sums may be added up in another order by the floor's plan: numbers agree
// to a relative 1e-9, texts exactly.
bool sameValue(const QString& a, const QString& b)
{
    // Settles equal texts and also two empty values, which would fail the number parsing below.
    if (a == b)
        return true;
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    // The 1.0 in the max turns the tolerance into an absolute 1e-9 for small numbers, so 0 and
    // 3e-10 agree. For large ones it grows with the value: at 1,000,000 a difference of up to
    // 0.001 passes. If either side is not a number, the values differ.
    return okA && okB && std::abs(x - y) <= 1e-9 * std::max({1.0, std::abs(x), std::abs(y)});
}

// Stops at the first difference and prints just that one. The count must already hold what the
// report returned, as it arrives by value.
bool sameRows(const char* name, CppSQLite3Query report, long count, const char* floorSql)
{
    // An empty report fails even when the floor is empty too, since two empty results would prove
    // nothing about the query.
    const std::vector<QStringList> mine = reportRows(std::move(report));
    std::vector<QStringList> floor;
    bareRows(floorSql, &floor);
    QString why;
    if (mine.empty())
        why = QStringLiteral("the report has no rows");
    else if (long(mine.size()) != count)
        why = QStringLiteral("the report counts %1 but yields %2 rows").arg(count).arg(mine.size());
    else if (mine.size() != floor.size())
        why = QStringLiteral("%1 rows against the floor's %2").arg(mine.size()).arg(floor.size());
    // The loop is entered only while no difference is known, which means both sides have the same
    // number of rows and floor[r] is in range. The column loop relies on the width check in the
    // same way.
    for (size_t r = 0; why.isEmpty() && r < mine.size(); ++r) {
        if (mine[r].size() != floor[r].size())
            why = QStringLiteral("row %1: %2 columns against %3").arg(r).arg(mine[r].size()).arg(floor[r].size());
        for (qsizetype c = 0; why.isEmpty() && c < mine[r].size(); ++c)
            if (!sameValue(mine[r][c], floor[r][c]))
                why = QStringLiteral("row %1 column %2: %3 against the floor's %4")
                          .arg(r).arg(c).arg(mine[r][c], floor[r][c]);
    }
    if (!why.isEmpty())
        std::fprintf(stderr, "%s: %s\n", name, why.toUtf8().constData());
    return why.isEmpty();
}

}  // namespace

// Google Benchmark runs these in the order they are registered, so each floor prints directly
// above its report.
BENCHMARK(BM_FloorStocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockStatistics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorProfitByCustomer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfitByCustomer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorProfitByProduct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfitByProduct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorReceivables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Receivables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPayables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Payables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorStockFlow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockFlowMonth)->Unit(benchmark::kMillisecond);

// The order matters: flags first, then the check of each floor against its report, then the
// benchmarks, and the table of ratios last. A failed check returns 1 before anything is timed.
int main(int argc, char** argv)
{
    BenchMain::Program program(argc, argv);
    if (!program.FlagsKnown())
        return 1;
    // One counter is shared by all the reports below, and each call overwrites it, so it has to be
    // read before the next report runs.
    long n = 0;
    QString err;
    // The report is held as a function because a query can be read through only once; the check
    // and each timed run call it for a fresh one.
    struct Figure {
        const char* name;
        std::function<CppSQLite3Query()> report;
        const char* floor;
    };
    // These periods must match the literals in the floors' SQL. The lambdas below capture them by
    // reference, so they have to outlive the figures.
    const QString year = QStringLiteral("2023-01-01"), yearEnd = QStringLiteral("2023-12-31");
    const QString debtsFrom = QStringLiteral("2024-01-01");
    const QString month = QStringLiteral("2024-06-01"), monthEnd = QStringLiteral("2024-06-30");
    const Figure figures[] = {
        {"stock statistics (one year)", [&] { return CStocksBLL().GetStocks(shop(), {}, year, yearEnd, n, {}); },
         kFloorStocks},
        {"profit by customer", [&] { return CStocksBLL().GetProfitSumByCust(shop(), {}, kFrom, kTo, n); },
         kFloorProfitByCustomer},
        {"profit by product", [&] { return CStocksBLL().GetProfitSumByProd(shop(), {}, kFrom, kTo, n); },
         kFloorProfitByProduct},
        {"receivables", [&] { return CRecPayBLL().GetRecLists(shop(), debtsFrom, kTo, {}, {}, n, err); },
         kFloorReceivables},
        {"payables", [&] { return CRecPayBLL().GetPayLists(shop(), debtsFrom, kTo, {}, {}, n, err); },
         kFloorPayables},
        {"stock flow (one month)", [&] { return CStocksBLL().GetStockList(shop(), 0, {}, {}, month, monthEnd, n); },
         kFloorStockFlow},
    };
    // A floor that yields other rows than its report measures nothing.
    bool same = true;
    for (const Figure& f : figures) {
        // The report runs in a statement of its own so that n is filled before it is passed on.
        // Called inside the argument list, it could run after n had been copied, as C++ leaves the
        // order of arguments open.
        CppSQLite3Query q = f.report();
        // sameRows stands left of the && so that it runs even after an earlier failure; one start
        // then names every report that differs.
        same = sameRows(f.name, std::move(q), n, f.floor) && same;
    }
    if (!same)
        return 1;

    program.RunBenchmarks();
    // Best of three runs of a report and of its floor, printed as a ratio.
    const BenchMain::FloorTable table(30, "report");
    for (const Figure& f : figures) {
        long rows = 0;
        // The row count shown comes from the report's run. The floor's own count is dropped, since
        // the check above has found the two equal.
        table.TimedRow(f.name, rows, [&] { rows = drain(f.report()); }, [&] { bareRows(f.floor); });
    }
    return 0;
}
