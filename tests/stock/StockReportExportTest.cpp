// The stock report's export, its rows read on the export's worker.
#include "CStockContainerDlg.h"
#include "CStockReportDlg.h"
#include "ExportStreamChecks.h"
#include "StockReportExportFeed.h"
#include "StockReportFixture.h"
#include "XlsxCells.h"

#include <CSpreadGrid.h>
#include <ExportWrite.h>
#include <GridExport.h>
#include <GridFeedRows.h>
#include <SpreadApi.h>
#include <TaskProgress.h>

#include <gtest/gtest.h>

using R = CStockReportDlg;

namespace {

class StockReportExportTest : public StockReportFixture {
protected:
    // What the export wrote before its rows moved to the worker: the export
    // grid filled as the page's grid is, then exported.
    QStringList FilledGridExport()
    {
        const QString path = folder.path() + QStringLiteral("filled.xlsx");
        Report()->FillExportGrid(Report()->ExportGrid());
        EXPECT_TRUE(SSExportToExcel(Report()->ExportGrid(), path));
        SSClearDataRange(Report()->ExportGrid(), 1, 1, -1, -1);
        return XlsxCells(path);
    }
    QStringList Exported()
    {
        exportUi.path = folder.path() + QStringLiteral("stock.xlsx");
        Report()->OnExport();
        EXPECT_EQ(exportUi.saves, QStringList{exportUi.path});
        return XlsxCells(exportUi.path);
    }
    ExportEnd Write(const QString& path, TaskProgress& progress)
    {
        const R& r = *Report();
        StockReportExportFeed feed(main->m_db.path(), {r.Keyword(), r.StartText(), r.EndText(), r.Category()},
                                   StockReportFormat::Of(*main));
        GridFeedRows rows(GridFeedRows::LayoutOf(r.ExportGrid()->model()), feed);
        return WriteExport(path, rows, progress);
    }
};

TEST_F(StockReportExportTest, WithCodesTheFileHoldsCellForCellWhatTheFilledExportGridWrote)
{
    main->m_bIsProdCode = 1;
    Open();
    RunStatistics();
    const QStringList streamed = Exported();
    ASSERT_FALSE(streamed.isEmpty());
    EXPECT_EQ(streamed, FilledGridExport());
    // The totals row's code, name and unit stay one cell; codes stay text.
    EXPECT_TRUE(streamed.contains(QStringLiteral("merge B3:D3"))) << streamed.join(u'\n').toStdString();
    EXPECT_TRUE(streamed.contains(QStringLiteral("A3 text 合计 "))) << streamed.join(u'\n').toStdString();
    EXPECT_FALSE(streamed.filter(QStringLiteral(" text T1")).isEmpty());
    // The export grid holds nothing afterwards.
    EXPECT_TRUE(SSGetText(Report()->ExportGrid(), R::kColName, 2).isEmpty());
}

TEST_F(StockReportExportTest, WithoutTheAmountsRightTheStarsAreWrittenAsTheFilledGridWroteThem)
{
    GrantOnly({});
    Open();
    RunStatistics();
    const QStringList streamed = Exported();
    ASSERT_FALSE(streamed.isEmpty());
    EXPECT_EQ(streamed, FilledGridExport());
    EXPECT_FALSE(streamed.filter(QStringLiteral(" text ***")).isEmpty());
}

TEST_F(StockReportExportTest, TheRowsAreWrittenWithProgressAndACancelLeavesNoFileAndTheOldOneWhole)
{
    Open();
    RunStatistics();
    // The totals row and the three products.
    ExpectStreamedExport([this](const QString& path, TaskProgress& progress) { return Write(path, progress); },
                         folder.path(), QStringLiteral("stock.xlsx"), 4, FilledGridExport(), {0, 1, 3},
                         {QStringLiteral("filled.xlsx"), QStringLiteral("stock.xlsx")});
}

}  // namespace
