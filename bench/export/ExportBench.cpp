// The two largest exports over the generated shop: the stock-flow list's
// lines of a year and the products page's every product, each written on
// its worker as the program does it (the page's entry point, the file
// chosen ahead). The floor of each is the same statement (the library's
// call on a bare connection) with the same cells written by bare
// libxlsxwriter in constant-memory mode, timed in the same run; then the
// peak memory of one export and of its floor above what the program held
// before. QV_BENCH_BIG=1 takes the five-year shop of 100,000 products and a
// million bill lines instead. Runs offscreen.
#include "BenchMain.h"
#include "BenchProgramShop.h"
#include "CProdStockDlg.h"
#include "CStockFlowListDlg.h"
#include "HeadlessMainServices.h"
#include "PeakMemory.h"
#include "RecordingExportUi.h"

#include <CProductsBLL.h>
#include <CStocksBLL.h>
#include <CppSQLite3DB.h>

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <memory>

namespace {

const QString kFrom = QStringLiteral("2023-01-01");
const QString kTo = QStringLiteral("2023-12-31");

QString Out(const char* name)
{
    return BenchProgramShop::Folder().filePath(QString::fromLatin1(name));
}

// The pages are built on g_main and hold work for g_ui, so main resets the pages first and g_main
// last, while the application object still exists.
std::unique_ptr<HeadlessMainServices> g_main;
std::unique_ptr<CStockFlowListDlg> g_list;
std::unique_ptr<CProdStockDlg> g_products;
RecordingExportUi g_ui;

// Has to run once before any of the export or floor functions: they use g_main and the two pages
// without checking for null.
void Open()
{
    g_main = BenchProgramShop::OpenAsOwner();
    g_ui.openResult = false;
    g_ui.checkSavedTexts = false;
    g_list = std::make_unique<CStockFlowListDlg>(*g_main);
    g_list->resize(1000, 500);
    g_list->show();
    g_list->ArrangeLayout();
    // The period and kind are set before FillList, so that the list holds the same year that
    // FloorFlow queries.
    g_list->m_strStart = kFrom;
    g_list->m_strEnd = kTo;
    g_list->m_strKindText = QStringLiteral("全部业务");
    (void)g_list->FillList();
    g_list->SetExportUi(&g_ui);
    g_products = std::make_unique<CProdStockDlg>(*g_main);
    g_products->resize(1000, 600);
    g_products->show();
    g_products->SetExportUi(&g_ui);
    QApplication::processEvents();
}

long ExportFlow()
{
    g_ui.path = Out("flow.xlsx");
    (void)g_list->ExportList();
    // The number of saves recorded so far, not the number of rows written. It grows from call to
    // call, as nothing here empties the list; row counts come from the floors.
    return long(g_ui.saves.size());
}

long ExportProducts()
{
    g_ui.path = Out("products.xlsx");
    g_products->OnButtonExport();
    return long(g_ui.saves.size());
}

// Bare libxlsxwriter, one constant-memory sheet.
struct BareBook {
    // The sheet and the format belong to the workbook and are released with it by workbook_close,
    // so they are not freed separately.
    lxw_workbook* book;
    lxw_worksheet* sheet;
    lxw_format* number;
    explicit BareBook(const QString& path)
    {
        lxw_workbook_options options{};
        // In this mode libxlsxwriter keeps only the current row in memory and writes it out when a
        // later one begins. Cells must therefore be written row by row from the top; a cell for an
        // earlier row would be lost.
        options.constant_memory = LXW_TRUE;
        book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        sheet = workbook_add_worksheet(book, "sheet1");
        number = workbook_add_format(book);
        format_set_num_format(number, "#,##0.00");
    }
    // Closing is what assembles the xlsx file. As it happens when the floor function returns, that
    // work counts towards the floor's time and memory.
    ~BareBook() { workbook_close(book); }
    void Text(lxw_row_t r, lxw_col_t c, const QString& text) const
    {
        // An empty text leaves no cell at all.
        if (!text.isEmpty())
            worksheet_write_string(sheet, r, c, text.toUtf8().constData(), nullptr);
    }
    void Number(lxw_row_t r, lxw_col_t c, double value) const { worksheet_write_number(sheet, r, c, value, number); }
};

// Reads the year's lines on a connection of its own and writes 11 columns: the row number in 0,
// six texts in 1 to 6 and four numbers in 7 to 10. Returns the number of lines written.
long FloorFlow()
{
    CppSQLite3DB db;
    db.open(g_main->m_db.path());
    long count = 0;
    CppSQLite3Query q = CStocksBLL().GetStockList(db, CStockFlowListDlg::kKindBoth, {}, {}, kFrom, kTo, count);
    BareBook book(Out("flow-floor.xlsx"));
    const char* texts[] = {"BillType", "BillDate", "ProductCode", "ProductName", "UnitName", "CompanyName"};
    const char* numbers[] = {"ItemCount", "Price", "ItemAmount", "BillAmount"};
    int textAt[6];
    int numberAt[4];
    // The columns are looked up by name once, ahead of the loop, instead of for every row. With an
    // empty result the lookup is skipped and the 0 is not used, since the loop does not run.
    for (int i = 0; i < 6; ++i)
        textAt[i] = q.eof() ? 0 : q.fieldIndex(QLatin1String(texts[i]));
    for (int i = 0; i < 4; ++i)
        numberAt[i] = q.eof() ? 0 : q.fieldIndex(QLatin1String(numbers[i]));
    for (int c = 0; c < 11; ++c)
        book.Text(0, lxw_col_t(c), QStringLiteral("标题"));
    // Row 0 holds the titles, so r is both the sheet row and the line's number. After three lines
    // r is 4, and r - 1 gives 3; an empty result gives 0.
    lxw_row_t r = 1;
    for (; !q.eof(); q.nextRow(), ++r) {
        book.Number(r, 0, double(r));
        for (int i = 0; i < 6; ++i)
            book.Text(r, lxw_col_t(1 + i), q.getStringField(textAt[i]));
        for (int i = 0; i < 4; ++i)
            book.Number(r, lxw_col_t(7 + i), q.getFloatField(numberAt[i], 0.0));
    }
    q.finalize();
    return long(r - 1);
}

// Works like FloorFlow with 9 columns, but looks the fields up by name in each row.
long FloorProducts()
{
    CppSQLite3DB db;
    db.open(g_main->m_db.path());
    long count = 0;
    CppSQLite3Query q = CProductsBLL().GetProductsByTypeID(db, QStringLiteral("全部类别"), {}, 0, count, 0);
    BareBook book(Out("products-floor.xlsx"));
    const char* texts[] = {"ProductCode", "ProductName", "TypeName", "UnitName", "Remark"};
    const char* numbers[] = {"CurStock", "InPrice", "WholesalePrice", "Price"};
    for (int c = 0; c < 9; ++c)
        book.Text(0, lxw_col_t(c), QStringLiteral("标题"));
    lxw_row_t r = 1;
    for (; !q.eof(); q.nextRow(), ++r) {
        for (int i = 0; i < 4; ++i)
            book.Text(r, lxw_col_t(i), q.getStringField(QLatin1String(texts[i])));
        for (int i = 0; i < 4; ++i)
            book.Number(r, lxw_col_t(4 + i), q.getFloatField(QLatin1String(numbers[i]), 0.0));
        // The remark is the fifth text but the last column, so it is written after the numbers in
        // 4 to 7 rather than in the loop over the texts.
        book.Text(r, 8, q.getStringField(QLatin1String(texts[4])));
    }
    q.finalize();
    return long(r - 1);
}

// An export paired with its floor. The two results differ in meaning: page returns the count of
// recorded saves, floor the count of rows.
struct Case {
    const char* name;
    long (*page)();
    long (*floor)();
};
const Case kFlow{"stock flow, a year", ExportFlow, FloorFlow};
const Case kProducts{"products, all", ExportProducts, FloorProducts};

void BM_Export(benchmark::State& state)
{
    BenchMain::RunLabelled(state, state.range(0) ? kProducts : kFlow, [](const Case& c) { return c.page(); });
}
void BM_Floor(benchmark::State& state)
{
    BenchMain::RunLabelled(state, state.range(0) ? kProducts : kFlow, [](const Case& c) { return c.floor(); });
}

}  // namespace

// Argument 0 is the stock flow, 1 the products. One iteration is one whole export, so the count is
// fixed instead of being left to the library.
BENCHMARK(BM_Export)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Floor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    BenchProgramShop::App app(argc, argv, BenchProgramShop::ShopSize());
    if (!app.FlagsKnown())
        return 1;
    // Comes before the branch below, so the open pages are already part of the memory that the
    // peak is measured against.
    Open();
    // QV_BENCH_EXPORT_PEAK=flow|products: that one export alone, in a fresh
    // program, for its peak memory above the open page's own (a run after
    // others reuses memory the process already holds and shows no peak).
    const QByteArray alone = qgetenv("QV_BENCH_EXPORT_PEAK");
    if (!alone.isEmpty()) {
        // The value is read from both ends: "products-floor" picks the products by its start and
        // the floor by its end. Anything that does not start with "products" measures the stock
        // flow.
        const Case& c = alone.startsWith("products") ? kProducts : kFlow;
        BenchMain::PeakMemory peak;
        peak.Start();
        const long rows = alone.endsWith("-floor") ? c.floor() : c.page();
        std::printf("%s%s alone: peak %.1f MB above the open page%s (%ld)\n", c.name,
                    alone.endsWith("-floor") ? " floor" : "", peak.StopMb(),
                    peak.Resets() ? "" : " (growth of the run's peak)", rows);
        // The pages go before the services they were built on, and all of them before app leaves
        // scope; left to the end of the program, the widgets would outlive it.
        g_products.reset();
        g_list.reset();
        g_main.reset();
        return 0;
    }
    app.RunBenchmarks();

    const BenchMain::FloorTable table(24, "export");
    for (const Case* c : {&kFlow, &kProducts}) {
        long rows = 0;
        table.TimedRow(c->name, rows, [&] { (void)c->page(); }, [&] { rows = c->floor(); });
    }
    // Indexed in the order of the loops, 0 for the stock flow and 1 for the products; the printing
    // loop below relies on the same order.
    struct Peak {
        double page = 0;
        double floor = 0;
    } peaks[2];
    // Stays true only if all four measurements could reset the peak; a single failure changes the
    // heading for the whole table.
    bool resets = true;
    int i = 0;
    for (const Case* c : {&kFlow, &kProducts}) {
        BenchMain::PeakMemory page;
        page.Start();
        (void)c->page();
        peaks[i].page = page.StopMb();
        BenchMain::PeakMemory floor;
        floor.Start();
        (void)c->floor();
        // The index moves on only here, after both figures of the case are stored.
        peaks[i++].floor = floor.StopMb();
        resets = resets && page.Resets() && floor.Resets();
    }
    std::printf("\npeak memory above the program's before it (MB)%s:\n", resets ? "" : ", growth of the run's peak");
    i = 0;
    for (const Case* c : {&kFlow, &kProducts}) {
        std::printf("  %-24s export %7.1f   floor %7.1f\n", c->name, peaks[i].page, peaks[i].floor);
        ++i;
    }
    g_products.reset();
    g_list.reset();
    g_main.reset();
    return 0;
}
