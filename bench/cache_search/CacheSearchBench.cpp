// The product quick-search cache over 50 000 products: the search time of
// each keystroke while a code and a name are typed, against the floor of a
// plain linear scan of the same lower-cased strings (the least any search
// of the list must do), printed as a table of search time over scan time.
// A keystroke should stay well under 10 ms.
#include "CProdQuickCache.h"

#include <CppSQLite3DB.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <BenchProgram.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kProducts = 50000;

// What the operator types, one keystroke after the other: a search code,
// then a product name.
const QStringList& keystrokes()
{
    static const QStringList keys = {QStringLiteral("p"),   QStringLiteral("pg"),     QStringLiteral("pgx"),
                                     QStringLiteral("pgx1"), QStringLiteral("pgx12"), QStringLiteral("苹"),
                                     QStringLiteral("苹果"), QStringLiteral("苹果汁")};
    return keys;
}

struct Shop {
    QTemporaryDir dir;
    CppSQLite3DB db;
    CProdQuickCache cache;
    QStringList lowered;

    Shop()
    {
        db.open(dir.filePath(QStringLiteral("data.db")));
        db.execDML(QStringLiteral("CREATE TABLE Products (ProductName VARCHAR(100), SearchCode VARCHAR(30), "
                                  "TypeName VARCHAR(30), IsLocal INTEGER DEFAULT 1, IsDisable INTEGER DEFAULT 0);"));
        db.execDML(QStringLiteral("CREATE TABLE ProdCache (Flag INT, UpdateValue VARCHAR(50), OldValue VARCHAR(50));"));
        const QStringList names = {QStringLiteral("苹果"), QStringLiteral("香蕉"), QStringLiteral("苹果汁"),
                                   QStringLiteral("铅笔"), QStringLiteral("笔记本"), QStringLiteral("洗衣粉")};
        const QStringList codes = {QStringLiteral("PG"), QStringLiteral("XJ"), QStringLiteral("PGZ"),
                                   QStringLiteral("QB"), QStringLiteral("BJB"), QStringLiteral("XYF")};
        const QStringList types = {QStringLiteral("水果"), QStringLiteral("饮料"), QStringLiteral("文具"),
                                   QStringLiteral("日用")};
        db.execDML(QStringLiteral("BEGIN;"));
        CppSQLite3Statement insert =
            db.compileStatement(QStringLiteral("INSERT INTO Products (ProductName, SearchCode, TypeName) VALUES (?, ?, ?);"));
        for (int i = 0; i < kProducts; ++i) {
            const int k = i % names.size();
            insert.bind(1, names.at(k) + QStringLiteral(" %1号").arg(i));
            insert.bind(2, codes.at(k) + QStringLiteral("X%1").arg(i));
            insert.bind(3, types.at(i % types.size()));
            insert.execDML();
        }
        db.execDML(QStringLiteral("COMMIT;"));
        cache.LoadProdListCache(db, 0);
        for (const QString& e : cache.ListA())
            lowered.append(e.toLower());
    }
};

Shop& shop()
{
    static Shop s;
    return s;
}

void BM_CacheSearch(benchmark::State& state)
{
    Shop& s = shop();
    const QString key = keystrokes().at(static_cast<int>(state.range(0)));
    QStringList result;
    for (auto _ : state) {
        s.cache.SearchProdCache(s.db, key, 1000, result, QString(), false);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(key.toStdString() + " hits=" + std::to_string(result.size()));
}

void BM_LinearScanFloor(benchmark::State& state)
{
    Shop& s = shop();
    const QString key = keystrokes().at(static_cast<int>(state.range(0)));
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const QString& e : s.lowered)
            hits += e.contains(key) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetLabel(key.toStdString() + " matches=" + std::to_string(hits));
}

// Each keystroke's search against the scan, with the hits it gave.
void PrintFigures(const BenchMain::FiguresReporter& figures)
{
    const BenchMain::FloorTable table(16, "keystroke");
    Shop& s = shop();
    for (int k = 0; k < keystrokes().size(); ++k) {
        const auto* search = figures.Find("BM_CacheSearch/" + std::to_string(k));
        const auto* scan = figures.Find("BM_LinearScanFloor/" + std::to_string(k));
        if (!search || !scan)
            continue;
        QStringList hits;
        s.cache.SearchProdCache(s.db, keystrokes().at(k), 1000, hits, QString(), false);
        table.Row(keystrokes().at(k).toStdString(), long(hits.size()), search->realMs, scan->realMs);
    }
}

}  // namespace

BENCHMARK(BM_CacheSearch)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearScanFloor)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return BenchMain::Program(argc, argv).RunAndPrint(PrintFigures); }
