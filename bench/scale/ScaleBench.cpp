// The actions of a grown shop, five years of work at M (20,000 products,
// 200,000 bill lines) and, asked for, at L (100,000 products, 1,000,000
// bill lines): the stock and profit reports, those after three new sales,
// backup and restore, the exports of a year's stock flow and of the product
// list, a full recost, the sale bill list of a year and the start up to the
// first window, each through the program's own entry points on its own copy
// of the shop. Each is set against its floor on the same file in the same
// run (the bare statement, one sqlite3_backup, bare libxlsxwriter); beside
// it the growth from M to L, the longest event-loop gap of the window
// thread and the peak memory. The shops are kept between runs (ShopCache),
// so only the first run makes them.
#include "BareLedger.h"
#include "BenchMain.h"
#include "CDataRestore.h"
#include "CProdStockDlg.h"
#include "CProfitReportDlg.h"
#include "CQVMainDlg.h"
#include "CStockContainerDlg.h"
#include "CStockFlowListDlg.h"
#include "CStockReportDlg.h"
#include "DataRestoreTasks.h"
#include "ExportUi.h"
#include "HeadlessMainServices.h"
#include "IniFile.h"
#include "MsgBoxRecorder.h"
#include "ScaleFloors.h"
#include "ScaleMeasure.h"
#include "ScaleSizes.h"
#include "ScaleTable.h"
#include "ShopCache.h"
#include "ShopFixture.h"
#include "StockCosting.h"

#include <CProductsBLL.h>
#include <CSaleBLL.h>
#include <CSysBLL.h>
#include <CStocksBLL.h>

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The last of the five years, so that the months before it hold most of the
// ledger.
const QDate kMonthFrom(2026, 6, 1);
const QDate kMonthTo(2026, 6, 30);
const QDate kYearFrom(2026, 1, 1);
const QDate kYearTo(2026, 12, 31);

QString Day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The export's questions answered with a preset path and OK, and nothing
// done with the file saved: the test recorder reads every saved workbook
// back whole on the window thread, which would count as the export's own
// time, gap and memory.
class BenchExportUi final : public ExportUi {
public:
    QString path;
    QStringList messages;

    QString askSavePath(const QString&, const QString&, const QString&, bool) override { return path; }
    QString askOpenPath(const QString&, const QString&) override { return path; }
    int message(const QString& caption, const QString& text, int, int) override
    {
        messages << caption + u'|' + text;
        return 1;
    }
    void saved(const QString&) override {}
    bool openFile(const QString&) override { return true; }
    void setBusy(bool) override {}
};

template <typename Page>
std::unique_ptr<Page> Shown(HeadlessMainServices& main)
{
    return BenchMain::ShownPage<Page>(main, 1000, 640);
}

// One size's shop copied into a program folder of its own, the services
// on it logged in as the owner, and the pages the actions drive.
class ScaleRun {
public:
    explicit ScaleRun(const ScaleSizes::Scale& scale) : m_scale(scale)
    {
        QElapsedTimer made;
        made.start();
        const QString cache = ShopCache::Folder(scale.size);
        const double makeMs = made.nsecsElapsed() / 1e6;
        ShopCache::CopyTo(scale.size, m_folder.path());
        qputenv("QV_HOME", Folder().toUtf8());
        m_main = std::make_unique<HeadlessMainServices>();
        m_main->m_strAppFolder = Folder();
        m_main->OpenDatabases();
        m_main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        CppSQLite3DB& db = m_main->m_db;
        m_customer = db.execScalarStr(QStringLiteral("SELECT CompanyName FROM Companies WHERE CompanyType=1 LIMIT 1"));
        const int products = db.execScalar(QStringLiteral("SELECT count(*) FROM Products;"));
        const int below = db.execScalar(QStringLiteral("SELECT count(*) FROM Products WHERE CurStock<0;"));
        m_ledgerRows = db.execScalar(QStringLiteral("SELECT count(*) FROM Stocks;"));
        std::printf("shop %s: %d products (%.0f %% below zero stock), %d bills, %d bill lines, %ld ledger rows, "
                    "%.0f MB; %s in %.1f s (kept in %s)\n",
                    scale.name, products, products > 0 ? 100.0 * below / products : 0.0,
                    db.execScalar(QStringLiteral("SELECT (SELECT count(*) FROM SaleBills)+(SELECT count(*) FROM PurBills);")),
                    db.execScalar(QStringLiteral(
                        "SELECT (SELECT count(*) FROM SaleBillItems)+(SELECT count(*) FROM PurBillItems);")),
                    m_ledgerRows, QFileInfo(DataFile()).size() / 1048576.0, makeMs > 2000 ? "made" : "found",
                    makeMs / 1000, qPrintable(cache));
        std::fflush(stdout);
    }

    ~ScaleRun()
    {
        m_stock.reset();
        m_profit.reset();
        m_flow.reset();
        m_products.reset();
        m_main.reset();
    }
    ScaleRun(const ScaleRun&) = delete;
    ScaleRun& operator=(const ScaleRun&) = delete;

    void All(ScaleTable& table)
    {
        StockReports(table);
        ProfitReport(table);
        BillList(table);
        Exports(table);
        BackupAndRestore(table);
        FullRecost(table);
        StartToFirstWindow(table);
    }

private:
    [[nodiscard]] QString Folder() const { return m_folder.path() + QLatin1Char('/'); }
    [[nodiscard]] QString DataFile() const { return Folder() + QStringLiteral("data.db"); }
    [[nodiscard]] QString Scratch(const char* name) const { return m_scratch.filePath(QLatin1String(name)); }

    void Add(ScaleTable& table, const char* action, long rows, const ScaleMeasure::Measured& m, double floorMs,
             bool isExport = false)
    {
        table.Add({action, m_scale.name, rows, m, floorMs, isExport});
        std::printf("  %s %s: %.1f ms (floor %.1f ms)\n", m_scale.name, action, m.ms, floorMs);
        std::fflush(stdout);
    }

    // Three sales on the month's last fortnight, five products between
    // them, other products each time, saved as the bill page saves them.
    void AddThreeSales()
    {
        ++m_round;
        CppSQLite3DB& db = m_main->m_db;
        const int products = db.execScalar(QStringLiteral("SELECT count(*) FROM Products;"));
        m_touched.clear();
        std::vector<QString> names;
        for (int i = 0; i < 5; ++i) {
            const int id = 1 + (m_round * 5 + i) * 7919 % products;
            m_touched.push_back(id);
            names.push_back(db.execScalarStr(QStringLiteral("SELECT ProductName FROM Products WHERE ProductID=?;"), {id}));
        }
        ShopFixture shop(db);
        const QString date = Day(kMonthTo.addDays(-10));
        (void)shop.Sale({m_customer, date, {{names[0], 2, 12}, {names[1], 1, 30}}});
        (void)shop.Sale({m_customer, date, {{names[2], 3, 9}, {names[3], 1, 45}}});
        (void)shop.Sale({m_customer, date, {{names[4], 5, 6}}});
    }

    // The costing of the products the last three sales touched, on its own.
    ScaleMeasure::Measured CostTouched()
    {
        CppSQLite3DB& db = m_main->m_db;
        return ScaleMeasure::Run(
            [&] {
                for (const int id : m_touched)
                    db.execDML(QStringLiteral("UPDATE Stocks SET IsCale=0, IsCale2=0 WHERE ProductID=? AND "
                                              "BillType<>'期初';"),
                               {id});
            },
            [&] {
                for (const int id : m_touched)
                    (void)CStocksBLL().CaculateCost(db, id);
            });
    }

    void StockReports(ScaleTable& table)
    {
        m_stock = Shown<CStockContainerDlg>(*m_main);
        CStockReportDlg& r = *m_stock->Report();
        auto period = [&r](const QDate& from, const QDate& to) {
            r.BeginPicker()->setDate(from);
            r.EndPicker()->setDate(to);
        };
        period(kYearFrom, kYearTo);
        r.OnStatistics();  // costed once, so that the figures below time the report alone
        // The floor runs before each run of the report (as its preparation,
        // outside the report's time and memory): on a machine whose load
        // changes, both then meet the same load.
        auto floorBefore = [&](const QDate& from, const QDate& to, long& rows, double& best) {
            return [&, from, to] {
                best = std::min(best, BenchMain::BestMs(
                                          [&] { rows = ScaleFloors::StockPeriod(DataFile(), Day(from), Day(to)); }, 1));
            };
        };
        long rows = 0;
        double floor = 1e300;
        const auto year = ScaleMeasure::Run(floorBefore(kYearFrom, kYearTo, rows, floor), [&] { r.OnStatistics(); });
        period(kMonthFrom, kMonthTo);
        long monthRows = 0;
        double monthFloor = 1e300;
        const auto month =
            ScaleMeasure::Run(floorBefore(kMonthFrom, kMonthTo, monthRows, monthFloor), [&] { r.OnStatistics(); });
        Add(table, "stock report, a month", monthRows, month, monthFloor);
        Add(table, "stock report, a year", rows, year, floor);

        const auto after = ScaleMeasure::Run([&] { AddThreeSales(); }, [&] { r.OnStatistics(); });
        const auto cost = CostTouched();
        Add(table, "stock report after 3 new bills", monthRows, after, month.ms + cost.ms);
        Add(table, "costing of the 5 products", 5, cost, 0);
    }

    void ProfitReport(ScaleTable& table)
    {
        m_profit = Shown<CProfitReportDlg>(*m_main);
        CProfitReportDlg& p = *m_profit;
        p.BeginPicker()->setDate(kMonthFrom);
        p.EndPicker()->setDate(kMonthTo);
        p.QueryReport();
        const auto plain = ScaleMeasure::Run([&] { p.QueryReport(); });
        long rows = 0;
        {
            long count = 0;
            CppSQLite3Query q = CStocksBLL().GetProfitSumByCust(m_main->m_db, {}, Day(kMonthFrom), Day(kMonthTo), count);
            for (; !q.eof(); q.nextRow())
                ++rows;
        }
        Add(table, "profit report, a month", rows, plain, 0);
        const auto after = ScaleMeasure::Run([&] { AddThreeSales(); }, [&] { p.QueryReport(); });
        const auto cost = CostTouched();
        Add(table, "profit report after 3 new bills", rows, after, plain.ms + cost.ms);
    }

    void BillList(ScaleTable& table)
    {
        long rows = 0;
        const auto list = ScaleMeasure::Run([&] {
            QString err;
            CppSQLite3Query q = CSaleBLL().QuryBillList(m_main->m_db, Day(kYearFrom), Day(kYearTo), {}, err);
            long n = 0;
            for (; !q.eof(); q.nextRow())
                n += !q.getStringField(QStringLiteral("BillCode")).isEmpty();
            rows = n;
        });
        const double floor = BenchMain::BestMs(
            [&] { (void)ScaleFloors::SaleBillList(DataFile(), Day(kYearFrom), Day(kYearTo)); }, ScaleMeasure::kRuns);
        Add(table, "sale bill list, a year", rows, list, floor);
    }

    void Exports(ScaleTable& table)
    {
        BenchExportUi ui;
        CppSQLite3DB& db = m_main->m_db;
        {
            m_flow = Shown<CStockFlowListDlg>(*m_main);
            CStockFlowListDlg& l = *m_flow;
            l.m_strStart = Day(kYearFrom);
            l.m_strEnd = Day(kYearTo);
            l.m_strKindText = QStringLiteral("全部业务");
            (void)l.FillList();
            l.SetExportUi(&ui);
            ui.path = Scratch("flow.xlsx");
            const auto exported = ScaleMeasure::Run([&] { QFile::remove(ui.path); }, [&] { (void)l.ExportList(); });
            long rows = 0;
            const double floor = BenchMain::BestMs(
                [&] {
                    long count = 0;
                    rows = ScaleFloors::WriteCells(
                        CStocksBLL().GetStockList(db, l.BusinessKind(), {}, {}, Day(kYearFrom), Day(kYearTo), count),
                        Scratch("flow-floor.xlsx"));
                },
                ScaleMeasure::kRuns);
            Add(table, "export stock flow, a year", rows, exported, floor, true);
        }
        {
            m_products = Shown<CProdStockDlg>(*m_main);
            CProdStockDlg& p = *m_products;
            p.FillGrid(QStringLiteral("全部类别"));
            p.SetExportUi(&ui);
            ui.path = Scratch("products.xlsx");
            const auto exported = ScaleMeasure::Run([&] { QFile::remove(ui.path); }, [&] { p.OnButtonExport(); });
            long rows = 0;
            const double floor = BenchMain::BestMs(
                [&] {
                    rows = ScaleFloors::WriteCells(
                        CProductsBLL().ListProductsByTypeID(db, QStringLiteral("全部类别"), {}, 0, 0),
                        Scratch("products-floor.xlsx"));
                },
                ScaleMeasure::kRuns);
            Add(table, "export product list", rows, exported, floor, true);
        }
        for (const QString& m : ui.messages)
            std::printf("  the export said: %s\n", qPrintable(m));
    }

    void BackupAndRestore(ScaleTable& table)
    {
        CDataRestore restore(*m_main);
        const QString backup = Scratch("backup.db");
        // As the backup page runs them: on a worker behind the progress window.
        bool cancelled = false;
        const auto made = ScaleMeasure::Run([&] { QFile::remove(backup); },
                                            [&] { (void)DataRestoreTasks::Backup(nullptr, restore, backup, cancelled); });
        const double backupFloor = BenchMain::BestMs([&] { ScaleFloors::BackupFile(DataFile(), Scratch("floor.db")); },
                                                     ScaleMeasure::kRuns);
        Add(table, "local backup", m_ledgerRows, made, backupFloor);
        bool restored = true;
        QString kept;  // the copy the last restore kept of the data it replaced
        const auto back = ScaleMeasure::Run(
            [&] {
                if (!kept.isEmpty())
                    QFile::remove(kept);
            },
            [&] {
                restored = DataRestoreTasks::Restore(nullptr, restore, backup) == CDataRestore::Outcome::Restored &&
                           restored;
                kept = restore.KeptCopy();
            });
        if (!kept.isEmpty())
            QFile::remove(kept);
        if (!restored)
            std::printf("  the restore failed: %s\n",
                        qPrintable(restore.Refusal().isEmpty() ? restore.Error() : restore.Refusal()));
        const double restoreFloor = BenchMain::BestMs([&] { ScaleFloors::BackupFile(backup, Scratch("floor.db")); },
                                                      ScaleMeasure::kRuns);
        QFile::remove(Scratch("floor.db"));
        Add(table, restored ? "restore of its own backup" : "restore of its own backup (FAILED)", m_ledgerRows, back,
            restoreFloor);
    }

    void FullRecost(ScaleTable& table)
    {
        CppSQLite3DB& db = m_main->m_db;
        const auto recost = ScaleMeasure::Run(
            [&] { db.execDML(QStringLiteral("UPDATE Stocks SET IsCale=0, IsCale2=0 WHERE BillType<>'期初';")); },
            [&] { (void)StockCosting::RunIfNeeded(*m_main, nullptr); });
        long rows = 0;
        const double floor = BenchMain::BestMs(
            [&] { rows = BareSqlite::RewriteLedger(DataFile(), CppSQLite3DB::kBusyTimeoutMs); }, ScaleMeasure::kRuns);
        Add(table, "full recost", rows, recost, floor);
    }

    // The program's start on this folder up to its first showing, the login
    // answered as the owner, the background work off; the pages and the
    // services go first, the window takes their place.
    void StartToFirstWindow(ScaleTable& table)
    {
        m_stock.reset();
        m_profit.reset();
        m_flow.reset();
        m_products.reset();
        m_main.reset();
        IniFile::writeString(Folder() + QStringLiteral("QVMain.ini"), QStringLiteral("BACKUP"), QStringLiteral("Root"),
                             m_scratch.path());
        MsgBoxRecorder boxes;
        std::unique_ptr<CQVMainDlg> window;
        bool started = true;
        const auto start = ScaleMeasure::Run([&] { window.reset(); }, [&] {
            window = std::make_unique<CQVMainDlg>();
            window->SetBackgroundEnabled(false);
            window->SetLoginRunner([](CQVMainDlg& main) {
                CSysBLL().GetDefaultUserInfo(main.m_db, main.m_strUserName, main.m_strUserID, main.m_bIsAdmin,
                                             main.m_bFirstUse);
                return true;
            });
            started = window->OnInitDialog() && started;
            window->show();
            QApplication::processEvents();
        });
        window.reset();
        const double floor = BenchMain::BestMs([&] { (void)ScaleFloors::OpenShop(Folder()); }, ScaleMeasure::kRuns);
        Add(table, started ? "start -> first window" : "start -> first window (FAILED)", long(boxes.shown.size()),
            start, floor);
    }

    const ScaleSizes::Scale m_scale;
    QTemporaryDir m_folder;
    QTemporaryDir m_scratch;
    std::unique_ptr<HeadlessMainServices> m_main;
    std::unique_ptr<CStockContainerDlg> m_stock;
    std::unique_ptr<CProfitReportDlg> m_profit;
    std::unique_ptr<CStockFlowListDlg> m_flow;
    std::unique_ptr<CProdStockDlg> m_products;
    QString m_customer;
    long m_ledgerRows = 0;
    int m_round = 0;
    std::vector<int> m_touched;
};

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<ScaleSizes::Scale> scales = ScaleSizes::Chosen(argc, argv);
    BenchMain::App app(argc, argv);
    if (!app.FlagsKnown())
        return 1;
    ScaleTable table;
    for (const ScaleSizes::Scale& scale : scales) {
        ScaleRun run(scale);
        run.All(table);
    }
    table.Print();
    BenchMain::PeakMemory probe;
    probe.Start();
    std::printf("peak MB: %s\n", probe.Resets() ? "the high-water mark reset at the start of each run (VmHWM - VmRSS)"
                                                 : "the growth of the run's peak (ru_maxrss), 0 below an earlier one");
    std::printf("start -> first window: rows are the message boxes it showed; its floor opens data.db and syscfg "
                "and reads their schema\n");
    // Before a leak report of the sanitizer build ends the program without
    // flushing.
    std::fflush(stdout);
    return 0;
}
