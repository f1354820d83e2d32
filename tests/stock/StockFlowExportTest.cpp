/*
 * Records three bills in a scratch database, opens the stock-flow page on it and checks the xlsx
 * file that its list exports. The first test runs the list's own export and compares that file,
 * cell by cell, with ones written straight from the shown grid and from the empty export grid. The
 * second passes Write to a shared check of streamed exports, where a feed reads the bills through
 * the filters now set on the list. SetUp has to record the bills before it builds the page,
 * because no test here runs a query afterwards.
 */
#include "CStockFlowDlg.h"
#include "CStockFlowListDlg.h"
#include "HeadlessMainServices.h"
#include "RecordingExportUi.h"
#include "SchemaFixture.h"
#include "ShopFixture.h"
#include "StockFlowExportFeed.h"
#include "ExportStreamChecks.h"
#include "XlsxCells.h"

#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <CTaskProgressDlg.h>
#include <ExportWrite.h>
#include <GridFeedRows.h>
#include <SpreadApi.h>
#include <TaskProgress.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Two sales (one of three lines, the customer owing) and a purchase.
class StockFlowExportTest : public SchemaFixture {
protected:
    void SetUp() override
    {
        SchemaFixture::SetUp();
        // A failed ASSERT leaves only the function it stands in, so a fatal failure in the base
        // SetUp would otherwise run on into the lines below.
        if (HasFatalFailure())
            return;
        main = std::make_unique<HeadlessMainServices>();
        main->OpenDatabases();
        main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        // The first test looks for product codes in the file. StockFlowTest leaves this flag
        // alone, and the header it exports has no code column.
        main->m_bIsProdCode = 1;
        ShopFixture shop(main->m_db);
        shop.AddProduct(QStringLiteral("苹果"), QStringLiteral("001"), 50);
        shop.AddProduct(QStringLiteral("梨"), QStringLiteral("P1"), 50);
        shop.AddCustomer(QStringLiteral("张三"));
        shop.AddSupplier(QStringLiteral("果园"));
        const QString today = CSysBLL::GetTimeNowShort();
        ShopFixture::Bill sale;
        sale.partner = QStringLiteral("张三");
        sale.date = today;
        // 苹果 comes twice in one bill, so lines of the same product have to stay separate rows. Its
        // code 001 shows whether codes stay text, since as a number it would become 1.
        sale.lines = {{QStringLiteral("苹果"), 2.5, 5.25, QStringLiteral("001")},
                      {QStringLiteral("梨"), 3, 1234.5, QStringLiteral("P1")},
                      {QStringLiteral("苹果"), 1, 10, QStringLiteral("001")}};
        // The lines come to more than 3700 (3 x 1234.5 alone is 3703.5), so paying 10 leaves a
        // debt and the bill's head gets the mark (有欠款).
        sale.paid = 10;
        ASSERT_GT(shop.Sale(sale), 0) << shop.lastError().toStdString();
        // The same Bill is used again: partner and date carry over, while lines and paid must both
        // be replaced. 1 x 4 paid with 4 leaves nothing owing on this one.
        sale.lines = {{QStringLiteral("梨"), 1, 4, QStringLiteral("P1")}};
        sale.paid = 4;
        ASSERT_GT(shop.Sale(sale), 0) << shop.lastError().toStdString();
        ShopFixture::Bill purchase;
        purchase.partner = QStringLiteral("果园");
        purchase.date = today;
        purchase.lines = {{QStringLiteral("苹果"), 10, 2, QStringLiteral("001")}};
        ASSERT_GT(shop.Purchase(purchase), 0) << shop.lastError().toStdString();
        page = std::make_unique<CStockFlowDlg>(*main);
        page->resize(1000, 600);
        page->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The page was built on a reference to *main, so it has to go first.
        page.reset();
        main.reset();
    }

    // Reads the filters from the list at the moment of the call, so the feed covers the same kind,
    // company, product and period as the page.
    [[nodiscard]] StockFlowFilter Filters() const
    {
        const CStockFlowListDlg& list = *page->List();
        return {list.BusinessKind(), list.m_strCompany, list.m_strProduct, list.m_strStart, list.m_strEnd, true};
    }
    // The list's rows written by the feed under the export grid's columns.
    ExportEnd Write(const QString& path, TaskProgress& progress)
    {
        // The feed is given the database's path, not main's open connection. It is declared before
        // rows, which is built on it, and so outlives it.
        StockFlowExportFeed feed(main->m_db.path(), Filters());
        GridFeedRows rows(GridFeedRows::LayoutOf(page->List()->ExportGrid()->model()), feed);
        return WriteExport(path, rows, progress);
    }
    // Takes the list by value, so the caller's lines stay complete for later checks.
    [[nodiscard]] static QStringList Without(QStringList lines, const QString& prefix)
    {
        lines.removeIf([&](const QString& l) { return l.startsWith(prefix); });
        return lines;
    }

    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<CStockFlowDlg> page;
};

TEST_F(StockFlowExportTest, TheFileHoldsCellForCellWhatTheListsOwnGridExportsUnderTheExportColumns)
{
    RecordingExportUi ui;
    ui.path = folder.path() + QStringLiteral("flow.xlsx");
    page->List()->SetExportUi(&ui);
    // 1 is the result of an export that went through; the path it wrote to is then found in
    // ui.saves.
    ASSERT_EQ(page->List()->ExportList(), 1);
    EXPECT_EQ(ui.saves, QStringList{ui.path});
    const QStringList streamed = XlsxCells(ui.path);
    ASSERT_FALSE(streamed.isEmpty());

    // The owner sees the ids, so the shown grid holds every cell the export
    // writes; its row buttons and hidden columns stay out as the export's do.
    const QString shown = folder.path() + QStringLiteral("shown.xlsx");
    ASSERT_TRUE(SSExportToExcel(page->List()->Grid(), shown));
    // The "col " lines hold column widths. They are left out on both sides because the file takes
    // its widths from the export grid, which is compared separately below.
    EXPECT_EQ(Without(streamed, QStringLiteral("col ")), Without(XlsxCells(shown), QStringLiteral("col ")));
    // The widths are the export grid's.
    const QString layout = folder.path() + QStringLiteral("layout.xlsx");
    ASSERT_TRUE(SSExportToExcel(page->List()->ExportGrid(), layout));
    // A copy, because removeIf works in place and the cell checks further down still need all of
    // streamed.
    QStringList widths = streamed;
    widths.removeIf([](const QString& l) { return !l.startsWith(QStringLiteral("col ")); });
    QStringList layoutWidths = XlsxCells(layout);
    layoutWidths.removeIf([](const QString& l) { return !l.startsWith(QStringLiteral("col ")); });
    EXPECT_EQ(widths, layoutWidths);
    // Codes stay text; counts, prices and amounts are numbers in their formats;
    // the row numbers are numbers; the second line of a bill has no head.
    EXPECT_TRUE(streamed.contains(QStringLiteral("A2 number 1 0"))) << streamed.join(u'\n').toStdString();
    EXPECT_TRUE(streamed.filter(QStringLiteral(" text 001")).size() >= 1);
    // The pattern ties the number to the start of the line and to the space after it, so 11234.5
    // or 1234.56 would not pass for the price 1234.5.
    EXPECT_FALSE(streamed.filter(QRegularExpression(QStringLiteral(R"(^[A-Z]+\d+ number 1234\.5 )"))).isEmpty());
    EXPECT_FALSE(streamed.filter(QStringLiteral("(有欠款)张三")).isEmpty());
    // The export grid still holds nothing.
    EXPECT_TRUE(SSGetText(page->List()->ExportGrid(), CStockFlowListDlg::kColName, 1).isEmpty());
}

TEST_F(StockFlowExportTest, TheRowsAreWrittenOnAWorkerWithProgressAndACancelLeavesNoFileAndTheOldOneWhole)
{
    // Five is the number of bill lines from SetUp: 3 and 1 of the sales and 1 of the purchase. The
    // lambda lets the check choose the path and the progress object for each run of Write.
    ExpectStreamedExport([this](const QString& path, TaskProgress& progress) { return Write(path, progress); },
                         folder.path(), QStringLiteral("flow.xlsx"), 5, {}, {0, 1, 4},
                         {QStringLiteral("flow.xlsx")});
}

}  // namespace
