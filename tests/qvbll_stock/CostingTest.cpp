#include "FaultVfs.h"
#include "StockFixture.h"

#include <QStringList>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

constexpr int kProduct = 7;
constexpr double kTol = 1e-6;

struct Move {
    char kind;  // 'P' purchase, 'S' sale
    const char* date;
    double count;
    double amount;  // purchase amount; ignored for sales
};

struct Expect {
    int move;
    double outPrice, outAmount, lastCount, lastPrice, lastAmount;
};

struct Scenario {
    const char* name;
    bool utf8;
    double openCount, openPrice;
    std::vector<Move> moves;
    std::vector<Expect> expects;
};

// Moving average cases: each costed from scratch by the all-products run.
const Scenario kScenarios[] = {
    {"PositiveStock", false, 10, 5,
     {{'P', "2024-03-01", 10, 70}, {'S', "2024-03-02", 4, 0}},
     {{0, 5, 0, 20, 6, 120}, {1, 6, 24, 16, 6, 96}}},
    // The purchase is moved back before the sale: the sale costs 8.
    {"SaleBeforePurchase", false, 0, 0,
     {{'S', "2024-03-01", 5, 0}, {'P', "2024-03-02", 10, 80}},
     {{0, 8, 40, -5, 8, -40}, {1, 0, 0, 5, 8, 40}}},
    // UTF-8 storage orders "出货" before "进货" on one date.
    {"SameDateSaleFirst", true, 0, 0,
     {{'S', "2024-03-01", 5, 0}, {'P', "2024-03-01", 10, 80}},
     {{0, 8, 40, -5, 8, -40}, {1, 0, 0, 5, 8, 40}}},
    // UTF-16 storage orders "进货" first: no moving back needed.
    {"SameDatePurchaseFirst", false, 0, 0,
     {{'S', "2024-03-01", 5, 0}, {'P', "2024-03-01", 10, 80}},
     {{0, 8, 40, 5, 8, 40}, {1, 0, 0, 10, 8, 80}}},
    {"EndingNegative", false, 0, 0,
     {{'P', "2024-03-01", 5, 50}, {'S', "2024-03-02", 8, 0}},
     {{0, 0, 0, 5, 10, 50}, {1, 10, 80, -3, 10, -30}}},
    // A purchase of nothing while stock is negative only carries the balance.
    {"ZeroPurchaseWhileNegative", false, 0, 0,
     {{'S', "2024-03-01", 5, 0}, {'P', "2024-03-02", 0, 0}},
     {{0, 0, 0, -5, 0, 0}, {1, 0, 0, -5, 0, 0}}},
    // Stock that comes back to zero keeps the previous unit cost, also when
    // the quantities leave a binary residue (0.1 + 0.2 - 0.3).
    {"CountExactlyZero", false, 10, 5,
     {{'S', "2024-03-01", 10, 0}, {'P', "2024-03-02", 0.1, 0.7}, {'P', "2024-03-03", 0.2, 1.4},
      {'S', "2024-03-04", 0.3, 0}},
     {{0, 5, 50, 0, 5, 0}, {1, 5, 0, 0.1, 7, 0.7}, {2, 7, 0, 0.3, 7, 2.1}, {3, 7, 2.1, 0, 7, 0}}},
};

class CostingScenarioTest : public StockTest, public ::testing::WithParamInterface<Scenario> {};

}  // namespace

TEST_P(CostingScenarioTest, CostsTheLedgerAndLeavesItTidy)
{
    const Scenario& s = GetParam();
    if (s.utf8)
        ReopenAsUtf8();
    AddOpening(kProduct, s.openCount, s.openPrice);
    // The sale of the same-date cases is entered first: only the stored text
    // order may decide which row comes first.
    std::vector<int> ids;
    for (const Move& m : s.moves)
        ids.push_back(m.kind == 'P' ? AddPurchase(kProduct, QString::fromLatin1(m.date), m.count, m.amount)
                                    : AddSale(kProduct, QString::fromLatin1(m.date), m.count));
    ASSERT_EQ(stocks.IsHaveNewData(db), 1);

    ASSERT_EQ(stocks.CaculateCost(db), 1);

    for (const Expect& e : s.expects) {
        SCOPED_TRACE(e.move);
        const auto r = Read(ids[size_t(e.move)]);
        EXPECT_NEAR(r.outPrice, e.outPrice, kTol);
        EXPECT_NEAR(r.outAmount, e.outAmount, kTol);
        EXPECT_NEAR(r.lastCount, e.lastCount, kTol);
        EXPECT_NEAR(r.lastPrice, e.lastPrice, kTol);
        EXPECT_NEAR(r.lastAmount, e.lastAmount, kTol);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Stocks WHERE IsSystem=2 OR IsVirtual=1;")), 0);
    const std::vector<int> sortIds = SortIds(kProduct);
    for (size_t i = 0; i < sortIds.size(); ++i) {
        EXPECT_EQ(sortIds[i] % 2, 1) << i;
        if (i > 0) {
            EXPECT_GT(sortIds[i], sortIds[i - 1]);
        }
    }
    EXPECT_EQ(stocks.IsHaveNewData(db), 0);
}

INSTANTIATE_TEST_SUITE_P(Ledgers, CostingScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockTest, VirtualRowLeavesAGapInTheNumbering)
{
    AddOpening(kProduct, 0, 0);
    AddSale(kProduct, QStringLiteral("2024-03-01"), 5);
    AddPurchase(kProduct, QStringLiteral("2024-03-02"), 10, 80);
    ASSERT_EQ(stocks.CaculateCost(db), 1);
    EXPECT_EQ(SortIds(kProduct), (std::vector<int>{1, 5, 7}));
}

TEST_F(StockTest, NegativeStretchIsCostedAgainOnceAPurchaseArrives)
{
    AddOpening(kProduct, 0, 0);
    AddPurchase(kProduct, QStringLiteral("2024-03-01"), 5, 50);
    const int sale = AddSale(kProduct, QStringLiteral("2024-03-02"), 8);
    ASSERT_EQ(stocks.CaculateCost(db), 1);
    EXPECT_EQ(Read(sale).isCale, 0);
    // The stretch is settled: the product is due again only once its ledger
    // changes, and then costed again from the stretch on.
    QStringList due;
    stocks.GetProductIDs(db, due);
    EXPECT_TRUE(due.isEmpty());

    const int late = AddPurchase(kProduct, QStringLiteral("2024-03-03"), 10, 120);
    stocks.GetProductIDs(db, due);
    EXPECT_EQ(due, QStringList{QString::number(kProduct)});
    ASSERT_EQ(stocks.CaculateCost(db), 1);
    // 5 at 10 and 10 at 12 average 170 / 15.
    EXPECT_NEAR(Read(sale).outPrice, 170.0 / 15, kTol);
    EXPECT_NEAR(Read(sale).outAmount, 8 * 170.0 / 15, 1e-5);
    EXPECT_NEAR(Read(late).lastCount, 7, kTol);
    EXPECT_NEAR(Read(late).lastAmount, 7 * 170.0 / 15, 1e-5);
    EXPECT_EQ(Read(sale).isCale, 1);
}

TEST_F(StockTest, RowsBeforeTheFirstChangedRowAreCarriedNotRecomputed)
{
    AddOpening(kProduct, 10, 5);
    const int purchase = AddPurchase(kProduct, QStringLiteral("2024-03-01"), 10, 70);
    ASSERT_EQ(stocks.CaculateCost(db), 1);
    // A costed row whose stored figures a recomputation would change.
    db.execDML(QStringLiteral("UPDATE Stocks SET LastPrice=9, LastAmount=180 WHERE StockID=?;"), {purchase});

    const int sale = AddSale(kProduct, QStringLiteral("2024-03-05"), 2);
    ASSERT_EQ(stocks.CaculateCost(db), 1);
    EXPECT_NEAR(Read(purchase).lastPrice, 9, kTol);
    EXPECT_NEAR(Read(sale).outPrice, 9, kTol);
    EXPECT_NEAR(Read(sale).lastAmount, 162, kTol);
}

TEST_F(StockTest, ProductsWithoutUncostedRowsAreMarkedCosted)
{
    // Only opening rows: nothing to cost, yet a run is due until it is done.
    AddOpening(1, 3, 2);
    AddOpening(2, 0, 0);
    ASSERT_EQ(stocks.IsHaveNewData(db), 1);
    ASSERT_EQ(stocks.CaculateCost(db), 1);
    EXPECT_EQ(stocks.IsHaveNewData(db), 0);

    // A product delete marks every opening row; the next run settles them.
    db.execDML(QStringLiteral("UPDATE Stocks SET IsCale2=0 WHERE IsSystem=1;"));
    ASSERT_EQ(stocks.IsHaveNewData(db), 1);
    ASSERT_EQ(stocks.CaculateCost(db), 1);
    EXPECT_EQ(stocks.IsHaveNewData(db), 0);
}

namespace {
int countCommit(void* commits)
{
    ++*static_cast<int*>(commits);
    return 0;
}
}  // namespace

TEST_F(StockTest, AllProductsRunCommitsOnceAndGivesTheCacheSizeBack)
{
    for (int p = 1; p <= 20; ++p) {
        AddOpening(p, 5, 2);
        AddSale(p, QStringLiteral("2024-03-01"), 1);
        AddPurchase(p, QStringLiteral("2024-03-02"), 3, 9);
    }
    db.execDML(QStringLiteral("PRAGMA cache_size=-3000;"));
    int commits = 0;
    sqlite3_commit_hook(db.handle(), &countCommit, &commits);
    ASSERT_EQ(stocks.CaculateCost(db), 1);
    sqlite3_commit_hook(db.handle(), nullptr, nullptr);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(db.execScalar(QStringLiteral("PRAGMA cache_size;")), -3000);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Stocks WHERE IsCale<>1 OR IsCale2<>1;")), 0);
}

class CostingFailureTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        for (int p = 1; p <= 5; ++p) {
            AddOpening(p, 10, 2);
            sales.push_back(AddSale(p, QStringLiteral("2024-03-01"), 1));
        }
        // A statement of the third product's run fails.
        db.execDML(QStringLiteral("CREATE TRIGGER fail_third BEFORE UPDATE ON Stocks WHEN NEW.ProductID=3 "
                                  "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;"));
    }

    void ExpectFirstTwoCosted()
    {
        for (int p = 1; p <= 5; ++p) {
            SCOPED_TRACE(p);
            EXPECT_EQ(Read(sales[size_t(p - 1)]).isCale, p <= 2 ? 1 : 0);
            EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Stocks WHERE ProductID=? AND IsCale2<>1;"), {p}) == 0,
                      p <= 2);
        }
    }

    std::vector<int> sales;
};

TEST_F(CostingFailureTest, AFailureLosesOneProductAndStopsTheRun)
{
    EXPECT_EQ(stocks.CaculateCost(db), -1);
    ExpectFirstTwoCosted();
    EXPECT_NEAR(Read(sales[0]).outPrice, 2, kTol);
    EXPECT_FALSE(db.inTransaction());
    const QString log = folder.logText();
    EXPECT_TRUE(log.contains(QStringLiteral("ProductID:3 CaculateCost() 异常! ERR:")) &&
                log.contains(QStringLiteral("injected failure")))
        << log.toStdString();
    EXPECT_EQ(stocks.IsHaveNewData(db), 1);
}

TEST_F(CostingFailureTest, InsideACallerTransactionTheCallersRowsSurvive)
{
    db.execDML(QStringLiteral("begin transaction;"));
    db.execDML(QStringLiteral("INSERT INTO BaseData(BaseName,BaseType) VALUES('caller row',2);"));
    EXPECT_EQ(stocks.CaculateCost(db), -1);
    ASSERT_TRUE(db.inTransaction());
    db.execDML(QStringLiteral("commit transaction;"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM BaseData WHERE BaseName='caller row';")), 1);
    ExpectFirstTwoCosted();
}

// Where a run fails, and the products whose rows must come out of it as a
// clean run costs them; every other row stays as it was stored.
struct FailurePoint {
    const char* name;
    const char* trigger;  // the condition of the failing update
    int keptBelow;        // products under this id keep their costing
};

const FailurePoint kFailurePoints[] = {
    // The third product's last write fails after its earlier rows were
    // written in the same run.
    {"PartWayThroughAProduct", "NEW.ProductID=3 AND OLD.BillType='进货'", 3},
    // The closing mark of a product without uncosted rows fails after every
    // product was costed.
    {"InTheClosingMark", "NEW.ProductID=9", 9},
};

class CostingFailurePointTest : public StockTest, public ::testing::WithParamInterface<FailurePoint> {
protected:
    // Every column of the products' rows, in StockID order.
    std::vector<std::string> Snapshot(int fromProduct, int toProduct)
    {
        std::vector<std::string> rows;
        CppSQLite3Query q = db.execQuery(
            QStringLiteral("SELECT * FROM Stocks WHERE ProductID BETWEEN ? AND ? ORDER BY StockID;"),
            {fromProduct, toProduct});
        for (; !q.eof(); q.nextRow()) {
            QStringList row;
            for (int c = 0; c < q.numFields(); ++c)
                row << q.fieldValue(c);
            rows.push_back(row.join(QLatin1Char('|')).toStdString());
        }
        return rows;
    }
};

TEST_P(CostingFailurePointTest, TheFailedProductKeepsItsStoredFigures)
{
    const FailurePoint& point = GetParam();
    for (int p = 1; p <= 4; ++p) {
        AddOpening(p, 2, 3);
        // The sale goes below zero, so the purchase is moved back before it.
        AddSale(p, QStringLiteral("2024-03-01"), 5);
        AddPurchase(p, QStringLiteral("2024-03-02"), 10, 40 + p);
    }
    AddOpening(9, 1, 1);
    db.execDML(QStringLiteral("UPDATE Stocks SET IsCale=1, IsCale2=0 WHERE ProductID=9;"));
    const std::vector<std::string> stored = Snapshot(1, 9);
    const std::vector<std::string> untouched = Snapshot(point.keptBelow, 9);

    // What a clean run leaves, undone with the caller's transaction.
    db.execDML(QStringLiteral("begin transaction;"));
    ASSERT_EQ(stocks.CaculateCost(db), 1);
    const std::vector<std::string> costed = Snapshot(1, point.keptBelow - 1);
    db.execDML(QStringLiteral("rollback transaction;"));
    ASSERT_EQ(Snapshot(1, 9), stored);
    ASSERT_NE(Snapshot(1, point.keptBelow - 1), costed);

    db.execDML(QStringLiteral("CREATE TRIGGER fail_here BEFORE UPDATE ON Stocks WHEN %1 "
                              "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;")
                   .arg(QString::fromUtf8(point.trigger)));
    EXPECT_EQ(stocks.CaculateCost(db), -1);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(Snapshot(1, point.keptBelow - 1), costed);
    EXPECT_EQ(Snapshot(point.keptBelow, 9), untouched);
    EXPECT_EQ(stocks.IsHaveNewData(db), 1);
}

INSTANTIATE_TEST_SUITE_P(Points, CostingFailurePointTest, ::testing::ValuesIn(kFailurePoints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockTest, OneProductRunCostsOnlyThatProduct)
{
    AddOpening(1, 4, 3);
    AddOpening(2, 4, 3);
    const int sale1 = AddSale(1, QStringLiteral("2024-03-01"), 1);
    const int sale2 = AddSale(2, QStringLiteral("2024-03-01"), 1);
    EXPECT_EQ(stocks.CaculateCost(db, 1), 1);
    EXPECT_NEAR(Read(sale1).outAmount, 3, kTol);
    EXPECT_EQ(Read(sale1).isCale2, 0);  // only the all-products run marks a product costed
    EXPECT_EQ(Read(sale2).isCale, 0);
}

TEST_F(StockTest, StepMethodsWorkOnTheStoredLedger)
{
    AddOpening(kProduct, 2, 4);
    const int sale = AddSale(kProduct, QStringLiteral("2024-03-01"), 5);
    const int purchase = AddPurchase(kProduct, QStringLiteral("2024-03-02"), 10, 60);
    EXPECT_EQ(stocks.UpdateFlagAfterFirst(db, kProduct), 1);
    EXPECT_EQ(SortIds(kProduct), (std::vector<int>{1, 3, 5}));
    EXPECT_FALSE(stocks.IsFinishCal(db, kProduct));
    EXPECT_DOUBLE_EQ(stocks.GetLastSalePrice(db, kProduct, 3), 4);  // the opening row's cost

    // A pass by hand: the sale takes the stock below zero, the purchase
    // after it is moved back right after the opening row.
    EXPECT_EQ(stocks.UpdateCaleResult(db, sale, 0, 0, 0, 5, 4, 20, -3, 4, -12), 1);
    stocks.AddVirtualData(db, 10, 6, 60, 5, kProduct);
    EXPECT_TRUE(stocks.IsExistVirtualData(db, kProduct));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Stocks WHERE IsSystem=2 AND SortID=2 AND "
                                   "abs(LastPrice - 68.0/12) < 1e-6;")),
              1);
    EXPECT_EQ(Read(purchase).isVirtual, 1);
    EXPECT_EQ(Read(sale).isCale, 0);

    ASSERT_EQ(stocks.CaculateCost(db), 1);
    EXPECT_FALSE(stocks.IsExistVirtualData(db, kProduct));
    EXPECT_NEAR(Read(sale).outPrice, 68.0 / 12, kTol);
    EXPECT_NEAR(Read(purchase).lastCount, 7, kTol);
    EXPECT_TRUE(stocks.IsFinishCal(db, kProduct));
    double count = 0, price = 0, amount = 0;
    stocks.GetInitStock(db, count, price, amount, kProduct);
    EXPECT_DOUBLE_EQ(count, 2);
    EXPECT_DOUBLE_EQ(amount, 8);
}

// A write that fails while the run stores its work (a one-shot fault costs
// the whole unit, a lasting one every retry too): the run's result says
// whether every product was stored costed.
TEST_F(StockTest, AWriteFaultInTheRunIsReportedAsWhatWasStored)
{
    for (int p = 1; p <= 6; ++p) {
        AddOpening(p, 5, 2);
        AddSale(p, QStringLiteral("2024-03-01"), 1);
        AddPurchase(p, QStringLiteral("2024-03-02"), 3, 9);
    }
    db.close();
    db.open(folder.file(QStringLiteral("data.db")), FaultVfs::name());
    for (const FaultVfs::Mode mode : {FaultVfs::Mode::Once, FaultVfs::Mode::FromThenOn}) {
        SCOPED_TRACE(mode == FaultVfs::Mode::Once ? "once" : "from then on");
        int faulted = 0;
        for (int n = 1;; ++n) {
            ASSERT_LE(n, 400) << "the run never completed";
            SCOPED_TRACE(n);
            db.execDML(QStringLiteral("UPDATE Stocks SET IsCale=IsSystem, IsCale2=0;"));
            FaultVfs::arm(n, SQLITE_IOERR_WRITE, mode);
            const int result = stocks.CaculateCost(db);
            FaultVfs::disarm();
            EXPECT_FALSE(db.inTransaction());
            const bool stored =
                Count(QStringLiteral("SELECT count(*) FROM Stocks WHERE IsCale<>1 OR IsCale2<>1;")) == 0;
            EXPECT_EQ(result, stored ? 1 : -1);
            if (FaultVfs::failures() == 0)
                break;
            ++faulted;
        }
        EXPECT_GT(faulted, 3);
    }
    FaultVfs::disarm();
}
