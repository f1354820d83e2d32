// Product imports of many rows: 20,000 ordinary rows (batches of 500) and
// 20,000 clothing rows (batches of 5,000, without styles) from generated
// workbooks into a fresh shop, each run once. The floor of each reads the
// same workbook's cells through the reader and inserts the same product,
// opening-stock and cache rows through the bare SQLite C API with prepared
// statements in batches of the same size. Prints rows per second and the
// importer's time over the floor (goal: at most 3).
#include "HeadlessMainServices.h"
#include "ImportSummary.h"
#include "ProductImport.h"
#include "RecordingExportUi.h"
#include "SchemaCreator.h"

#include <CppSQLite3DB.h>
#include <ExcelCellText.h>
#include <SkinMsgBox.h>
#include <WorkbookReader.h>
#include <WorkbookWriter.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <BareSqlite.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using BareSqlite::check;
using BareSqlite::Statement;

constexpr int kRows = 20000;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString file(const QString& name) { return folder().path() + QLatin1Char('/') + name; }

// The workbook of an import: a header row and kRows products.
QString workbook(bool clothing)
{
    const QString path = file(clothing ? QStringLiteral("clothing.xlsx") : QStringLiteral("products.xlsx"));
    if (QFile::exists(path))
        return path;
    WorkbookWriter w(path);
    const QStringList header =
        (clothing ? QStringLiteral("货品代码,品名规格(必填),货品类别,计量单位,款型,颜色,尺码,库存数量,进货价,批发价,零售价,备注")
                  : QStringLiteral("货品代码,品名规格(必填),货品类别,计量单位,库存数量,进货价,批发价,零售价,备注"))
            .split(u',');
    for (int c = 0; c < header.size(); ++c)
        w.writeText(0, c, header[c]);
    const int n = clothing ? 7 : 4;
    for (int r = 1; r <= kRows; ++r) {
        w.writeText(r, 0, QStringLiteral("P%1").arg(r, 5, 10, QLatin1Char('0')));
        w.writeText(r, 1, QStringLiteral("货品%1 规格%2").arg(r).arg(r % 7));
        w.writeText(r, 2, QStringLiteral("类别%1").arg(r % 10));
        w.writeText(r, 3, QStringLiteral("个"));
        w.writeNumber(r, n, r % 50);
        w.writeNumber(r, n + 1, 3.5);
        w.writeNumber(r, n + 2, 5);
        w.writeNumber(r, n + 3, 6.5);
        w.writeText(r, n + 4, QStringLiteral("备注"));
    }
    if (!w.close())
        std::abort();
    return path;
}

// A new shop, made once and copied for every run.
QString shopTemplate()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    const QString dir = file(QStringLiteral("template/"));
    QDir().mkpath(dir);
    {
        CppSQLite3DB db;
        CppSQLite3DB stats;
        db.open(dir + QStringLiteral("data.db"));
        stats.open(dir + QStringLiteral("syscfg"));
        SchemaCreator(db, stats, dir).CreateTable();
    }
    path = dir;
    return path;
}

void freshShop()
{
    for (const char* name : {"data.db", "syscfg"}) {
        const QString target = file(QString::fromLatin1(name));
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-journal"));
        if (!QFile::copy(shopTemplate() + QString::fromLatin1(name), target))
            std::abort();
    }
}

struct NoBoxes : IMsgBoxResponder {
    unsigned Answer(const MsgBoxRequest&) override { return MsgBox::ResultCancel; }
};

double g_seconds[4];  // ordinary, ordinary floor, clothing, clothing floor

void Importer(benchmark::State& state, bool clothing)
{
    const QString path = workbook(clothing);
    for (auto _ : state) {
        state.PauseTiming();
        freshShop();
        auto main = std::make_unique<HeadlessMainServices>();
        main->OpenDatabases();
        main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        RecordingExportUi ui;
        ImportContext ctx{*main, ui};
        NoBoxes boxes;
        IMsgBoxResponder* previous = MsgBoxResponder::Install(&boxes);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const int result = clothing ? ProductImport::ImportClthProducts(ctx, path)
                                    : ProductImport::ImportProducts(ctx, path);
        g_seconds[clothing ? 2 : 0] = t.nsecsElapsed() / 1e9;
        state.PauseTiming();
        MsgBoxResponder::Install(previous);
        if (result != 1 ||
            main->m_db.execScalar(QStringLiteral("SELECT count(*) FROM Products WHERE IsLocal=1;")) != kRows)
            state.SkipWithError("rows missing");
        main.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

void Floor(benchmark::State& state, bool clothing)
{
    const QString path = workbook(clothing);
    const int n = clothing ? 7 : 4;
    const int limit = clothing ? ProductImport::kClothingBatchRows : ProductImport::kBatchRows;
    for (auto _ : state) {
        state.PauseTiming();
        freshShop();
        sqlite3* db = nullptr;
        check(sqlite3_open_v2(file(QStringLiteral("data.db")).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                              nullptr),
              db);
        sqlite3_busy_timeout(db, CppSQLite3DB::kBusyTimeoutMs);
        check(sqlite3_exec(db, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr), db);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        {
            WorkbookSheet sheet;
            if (!ReadWorkbook(path, &sheet, nullptr))
                std::abort();
            Statement product(db, "INSERT INTO Products(ServerID,ProductName,ProductCode,SearchCode,UnitID,UnitName,"
                                  "TypeID,TypeName,InPrice,Price,OutPrice,WholesalePrice,InitStock,InitAmount,CurStock,"
                                  "SyncState,CreateDate,LastUpdateDate,Remark) VALUES(0,?,?,'',1,?,1,?,?,?,?,?,?,0,?,0,"
                                  "'2026-01-01 00:00:00','2026-01-01 00:00:00',?);");
            Statement opening(db, "INSERT INTO Stocks(BillType,BillDate,ProductID,ProductName,ProductCode,SearchCode,"
                                  "TypeID,TypeName,UnitName,LastCount,LastPrice,LastAmount,IsSystem,IsVirtual,IsCale,"
                                  "SyncState,UserID,UserName,CreateDate,LastUpdateDate,SortID) VALUES('期初',"
                                  "'2026-01-01',?,?,?,'',1,?,?,?,?,0,1,0,1,0,0,'','2026-01-01','2026-01-01',1);");
            Statement cache(db, "INSERT INTO ProdCache(Flag,UpdateValue,OldValue) VALUES(1,?,'');");
            check(sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), db);
            int counter = 0;
            const int first = sheet.firstColumn();
            for (int row = 2; row <= sheet.lastRow(); ++row) {
                if (++counter > limit) {
                    check(sqlite3_exec(db, "COMMIT; BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), db);
                    counter = 0;
                }
                const QString code = GetExcelCellText(sheet, row, first, 30, true);
                const QString name = GetExcelCellText(sheet, row, first + 1, 300, true);
                const QString type = GetExcelCellText(sheet, row, first + 2, 30, true);
                const QString unit = GetExcelCellText(sheet, row, first + 3, 30, true);
                if (clothing)
                    for (int k = 4; k < 7; ++k)
                        (void)GetExcelCellText(sheet, row, first + k, 30, true);
                const QString stock = GetExcelCellText(sheet, row, first + n, 0, false);
                const QString in = GetExcelCellText(sheet, row, first + n + 1, 0, false);
                const QString whole = GetExcelCellText(sheet, row, first + n + 2, 0, false);
                const QString retail = GetExcelCellText(sheet, row, first + n + 3, 0, false);
                const QString remark = GetExcelCellText(sheet, row, first + n + 4, 200, true);
                product.text(1, name);
                product.text(2, code);
                product.text(3, unit);
                product.text(4, type);
                product.text(5, in);
                product.text(6, retail);
                product.text(7, retail);
                product.text(8, whole);
                product.text(9, stock);
                product.text(10, stock);
                product.text(11, remark);
                product.run(db);
                sqlite3_bind_int64(opening.stmt, 1, sqlite3_last_insert_rowid(db));
                opening.text(2, name);
                opening.text(3, code);
                opening.text(4, type);
                opening.text(5, unit);
                opening.text(6, stock);
                opening.text(7, in);
                opening.text(8, stock);
                opening.run(db);
                cache.text(1, code + u'|' + name + u'|' + type);
                cache.run(db);
            }
            check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db);
        }
        g_seconds[clothing ? 3 : 1] = t.nsecsElapsed() / 1e9;
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

BENCHMARK_CAPTURE(Importer, ordinary, false)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Floor, ordinary, false)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Importer, clothing, true)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Floor, clothing, true)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QV_HOME", folder().path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const char* names[2] = {"ordinary", "clothing"};
    for (int i = 0; i < 2; ++i) {
        const double lib = g_seconds[2 * i];
        const double floor = g_seconds[2 * i + 1];
        if (lib <= 0 || floor <= 0)
            continue;
        std::printf("%s: %.0f rows/s imported, floor %.0f rows/s, %.2f times the floor (goal: at most 3)\n", names[i],
                    kRows / lib, kRows / floor, lib / floor);
    }
    return 0;
}
