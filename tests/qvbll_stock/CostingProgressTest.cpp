/*
 * Checks what a costing run reports through TaskProgress and what a cancel leaves in the ledger.
 * Every shop here is built by MakeShop from the same seed, so a second database can be costed
 * without a stop and serve as the reference. Snapshots of both are then compared row by row, split
 * by product where the run was cut short.
 */
#include "CostingReplay.h"
#include "StockFixture.h"
#include "TaskProgress.h"

namespace {

constexpr int kProducts = 30;
constexpr unsigned kSeed = 20240517u;

// The costing as the stock pages run it on their worker.
class CostingProgressTest : public StockTest {
protected:
    // The arguments must match those in CostedUnstopped, or the two shops would differ before any
    // costing.
    void SetUp() override
    {
        StockTest::SetUp();
        CostingReplay::MakeShop(db, kProducts, 8, kSeed);
    }

    // The shop costed by a run nobody stopped.
    std::vector<std::string> CostedUnstopped()
    {
        CppSQLite3DB other;
        other.open(folder.file(QStringLiteral("unstopped.db")));
        CreateSchema(other, statsDb, folder.path());
        CostingReplay::MakeShop(other, kProducts, 8, kSeed);
        EXPECT_EQ(stocks.CaculateCost(other), 1);
        return CostingReplay::Snapshot(other);
    }

    // The rows of products from..to of a snapshot.
    static std::vector<std::string> Products(const std::vector<std::string>& rows, int from, int to)
    {
        std::vector<std::string> picked;
        for (const std::string& r : rows) {
            // ProductID is the second column of Snapshot, hence section 1; a change to that column
            // order breaks this pick.
            const int product = QString::fromStdString(r).section(QLatin1Char('|'), 1, 1).toInt();
            if (product >= from && product <= to)
                picked.push_back(r);
        }
        return picked;
    }
};

}  // namespace

TEST_F(CostingProgressTest, TheRunCountsEveryProductItCosts)
{
    TaskProgress progress;
    ASSERT_EQ(stocks.CaculateCost(db, progress), 1);
    const TaskProgress::Seen seen = progress.Look();
    EXPECT_EQ(seen.step, QStringLiteral("正在计算成本……"));
    EXPECT_EQ(seen.total, kProducts);
    EXPECT_EQ(seen.done, kProducts);
    EXPECT_EQ(stocks.IsHaveNewData(db), 0);
}

TEST_F(CostingProgressTest, ACancelKeepsWholeProductsAndTheNextRunFinishesAsIfNoneCame)
{
    // Both snapshots are taken before the cancelled run, since that run changes db.
    const std::vector<std::string> unstopped = CostedUnstopped();
    const std::vector<std::string> before = CostingReplay::Snapshot(db);
    constexpr int kStoppedAfter = 12;

    TaskProgress progress;
    progress.CancelAt(kStoppedAfter);
    // A cancelled run returns 0, apart from 1 for a finished one and -1 for a failed one.
    EXPECT_EQ(stocks.CaculateCost(db, progress), 0);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(progress.Look().done, kStoppedAfter);
    // The products costed are stored whole, the others as they were and due.
    const std::vector<std::string> stopped = CostingReplay::Snapshot(db);
    EXPECT_EQ(Products(stopped, 1, kStoppedAfter), Products(unstopped, 1, kStoppedAfter));
    EXPECT_EQ(Products(stopped, kStoppedAfter + 1, kProducts), Products(before, kStoppedAfter + 1, kProducts));
    QStringList due;
    stocks.GetProductIDs(db, due);
    // 30 products less the 12 costed leaves 18 still due.
    EXPECT_EQ(due.size(), kProducts - kStoppedAfter);
    EXPECT_EQ(stocks.IsHaveNewData(db), 1);

    ASSERT_EQ(stocks.CaculateCost(db), 1);
    // Whole rows are compared, marks and SortID included, so the stop may leave no trace.
    EXPECT_EQ(CostingReplay::Snapshot(db), unstopped);
}
