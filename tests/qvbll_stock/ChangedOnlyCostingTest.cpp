#include "CProductsBLL.h"
#include "CostingReplay.h"
#include "StockFixture.h"

#include <QSet>
#include <QStringList>

#include <random>

namespace {

// Every product due after each step is kept by the run that follows, the
// way the stock pages run it: only when IsHaveNewData says a run is due.
// The reference costs, at every run, every product with a row to cost, as
// the rule of the trailing negative marks had it; the shop under test costs
// only the products whose ledger changed.
class ChangedOnlyCostingTest : public StockTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        reference.open(folder.file(QStringLiteral("reference.db")));
        CreateSchema(reference, statsDb, folder.path());
        // Hundreds of small writes: no wait for the disk after each.
        Both([](CppSQLite3DB& d) { d.execDML(QStringLiteral("PRAGMA synchronous=OFF;")); });
    }

    // The step on both shops.
    template <typename F>
    void Both(F&& step)
    {
        step(reference);
        step(db);
    }

    CppSQLite3DB reference;
};

// The products a run costs when every product with a row to cost is costed.
void RunEveryMarkedProduct(CppSQLite3DB& d)
{
    CStocksBLL stocks;
    if (!stocks.IsHaveNewData(d))
        return;
    std::vector<int> ids;
    for (CppSQLite3Query q = d.execQuery(QStringLiteral("SELECT DISTINCT ProductID FROM Stocks WHERE IsCale<>1;"));
         !q.eof(); q.nextRow())
        ids.push_back(q.getIntField(0));
    for (int id : ids)
        ASSERT_EQ(stocks.CaculateCost(d, id), 1);
    d.execDML(QStringLiteral("UPDATE Stocks SET IsCale2=1;"));
}

}  // namespace

TEST_P(ChangedOnlyCostingTest, CostingTheChangedProductsKeepsEveryFigureOfCostingThemAll)
{
    std::mt19937 rng(GetParam());
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    constexpr int kProducts = 6;
    for (int p = 1; p <= kProducts; ++p) {
        const double count = uniform(0, 1) ? 0 : uniform(1, 8);
        const double price = uniform(0, 2) ? uniform(100, 900) / 100.0 + uniform(0, 9) / 1000.0 : 0;
        Both([&](CppSQLite3DB& d) { CostingReplay::AddOpening(d, p, count, price); });
    }
    std::vector<CostingReplay::Bill> bills;
    int code = 0;
    int runs = 0;
    int fewer = 0;  // runs where the shop under test had fewer products to cost
    QSet<int> touched;  // products changed since the last run
    for (int step = 0; step < 160; ++step) {
        SCOPED_TRACE(step);
        const int what = uniform(0, 99);
        if (what < 45 || bills.empty()) {
            // A new bill, often back-dated among the old ones, selling more
            // than there is.
            CostingReplay::Bill b{uniform(0, 2) == 0, QStringLiteral("B%1").arg(++code),
                                  QStringLiteral("2024-03-%1").arg(uniform(1, 28), 2, 10, QLatin1Char('0')),
                                  {}};
            for (int n = uniform(1, 3); n > 0; --n)
                b.lines.push_back({uniform(1, kProducts), uniform(1, 12) / (uniform(0, 4) ? 1.0 : 2.0),
                                   uniform(100, 2000) / 100.0 + uniform(0, 9) / 1000.0});
            Both([&](CppSQLite3DB& d) { CostingReplay::AddBill(d, b); });
            for (const auto& l : b.lines)
                touched << l.productId;
            bills.push_back(b);
        } else if (what < 60) {
            // An old bill edited: its rows go and come back changed.
            CostingReplay::Bill& b = bills[size_t(uniform(0, int(bills.size()) - 1))];
            for (const auto& l : b.lines)
                touched << l.productId;
            b.lines.front().count = uniform(1, 12);
            b.lines.front().price = uniform(100, 2000) / 100.0;
            if (uniform(0, 1))
                b.date = QStringLiteral("2024-03-%1").arg(uniform(1, 28), 2, 10, QLatin1Char('0'));
            for (const auto& l : b.lines)
                touched << l.productId;
            Both([&](CppSQLite3DB& d) {
                CostingReplay::DeleteBill(d, b);
                CostingReplay::AddBill(d, b);
            });
        } else if (what < 72) {
            const size_t at = size_t(uniform(0, int(bills.size()) - 1));
            for (const auto& l : bills[at].lines)
                touched << l.productId;
            Both([&](CppSQLite3DB& d) { CostingReplay::DeleteBill(d, bills[at]); });
            bills.erase(bills.begin() + qsizetype(at));
        } else if (what < 80) {
            // The product form: a new opening stock and cost.
            const int p = uniform(1, kProducts);
            const double count = uniform(0, 8);
            const double price = uniform(100, 900) / 100.0;
            touched << p;
            Both([&](CppSQLite3DB& d) { ASSERT_EQ(CStocksBLL().UpdateStock(d, p, count, price), 1); });
        } else if (what < 86) {
            // A purchase price given to a product whose opening row has none.
            const int p = uniform(1, kProducts);
            const QString price = QString::number(uniform(100, 900) / 100.0);
            touched << p;
            Both([&](CppSQLite3DB& d) { ASSERT_EQ(CProductsBLL().AddProductsStock(d, p, QStringLiteral("0"), price), 1); });
        } else if (what < 90) {
            // A product delete marks every opening row.
            Both([&](CppSQLite3DB& d) { ASSERT_EQ(CProductsBLL().DeleteProducts(d, 99), 1); });
        } else if (what < 95) {
            // The product ledger page costs its product alone.
            const int p = uniform(1, kProducts);
            touched << p;
            Both([&](CppSQLite3DB& d) {
                if (CStocksBLL().IsHaveNewData(d)) {
                    ASSERT_EQ(CStocksBLL().CaculateCost(d, p), 1);
                }
            });
        }
        if (uniform(0, 9) < 3)
            continue;  // more changes before the next run

        // Only changed products are due.
        QStringList due;
        stocks.GetProductIDs(db, due);
        for (const QString& id : due)
            EXPECT_TRUE(touched.contains(id.toInt())) << id.toStdString();
        touched.clear();
        const int everyMarked = db.execScalar(QStringLiteral("SELECT count(DISTINCT ProductID) FROM Stocks "
                                                             "WHERE IsCale<>1;"));
        fewer += int(due.size()) < everyMarked;
        RunEveryMarkedProduct(reference);
        if (stocks.IsHaveNewData(db)) {
            ASSERT_EQ(stocks.CaculateCost(db), 1);
        }
        ++runs;
        ASSERT_EQ(CostingReplay::FirstDifference(CostingReplay::Snapshot(db), CostingReplay::Snapshot(reference)), "");
        EXPECT_EQ(stocks.IsHaveNewData(db), 0);
    }
    EXPECT_GT(runs, 60);
    EXPECT_GT(fewer, 10);  // the ledgers did leave unchanged products behind negative
}

INSTANTIATE_TEST_SUITE_P(Seeds, ChangedOnlyCostingTest, ::testing::Values(1u, 7u, 42u, 20240301u, 99991u));
