// The profit report's export, its rows read on the export's worker, in the
// four views, on the profit report's shop.
#include "CProfitReportDlg.h"
#include "CStockContainerDlg.h"
#include "ExportStreamChecks.h"
#include "ProfitReportExportFeed.h"
#include "StockReportFixture.h"
#include "XlsxCells.h"

#include <CQueryCondListDlg.h>
#include <CSpreadGrid.h>
#include <ExportWrite.h>
#include <GridExport.h>
#include <GridFeedRows.h>
#include <SpreadApi.h>
#include <TaskProgress.h>

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using D = CProfitReportDlg;

namespace {

class ProfitReportExportTest : public StockReportFixture {
protected:
    void SetUp() override
    {
        StockReportFixture::SetUp();
        if (HasFatalFailure())
            return;
        AddProfitSales();
    }
    void TearDown() override
    {
        page.reset();
        StockReportFixture::TearDown();
    }
    void OpenPage(bool byProduct)
    {
        page = std::make_unique<CProfitReportDlg>(*main);
        page->SetExportUi(&exportUi);
        page->resize(1000, 600);
        page->show();
        QApplication::processEvents();
        if (byProduct) {
            page->OpenGroupList();
            ASSERT_NE(page->CondList(), nullptr);
            page->CondList()->Commit(QStringLiteral("按货品"), {}, {});
        } else {
            page->OnButtonStat();
        }
        QApplication::processEvents();
    }
    // What the export wrote before its rows moved to the worker: the export
    // grid filled for a file, then exported.
    QStringList FilledGridExport()
    {
        const QString path = folder.path() + QStringLiteral("filled.xlsx");
        page->FillExportGrid();
        EXPECT_TRUE(SSExportToExcel(page->ExportGrid(), path));
        SSClearDataRange(page->ExportGrid(), 1, 1, -1, -1);
        return XlsxCells(path);
    }
    QStringList Exported()
    {
        exportUi.path = folder.path() + QStringLiteral("profit.xlsx");
        exportUi.saves.clear();
        page->OnButtonExport();
        EXPECT_EQ(exportUi.saves, QStringList{exportUi.path});
        return XlsxCells(exportUi.path);
    }
    ExportEnd Write(const QString& path, TaskProgress& progress)
    {
        ProfitReportExportFeed feed(main->m_db.path(), page->CurrentQuery(), ProfitReportFormat::Of(*main));
        GridFeedRows rows(GridFeedRows::LayoutOf(page->ExportGrid()->model()), feed);
        return WriteExport(path, rows, progress);
    }
    // Both views of the grouping, exported against the filled grid's file.
    void ExpectBothViewsAsTheFilledGridWroteThem()
    {
        for (const bool detail : {false, true}) {
            SCOPED_TRACE(detail ? "detail" : "summary");
            if (detail)
                page->OnButtonDetail();
            ASSERT_EQ(page->View(), detail ? 2 : 1);
            const QStringList streamed = Exported();
            ASSERT_FALSE(streamed.isEmpty());
            EXPECT_EQ(streamed, FilledGridExport()) << streamed.join(u'\n').toStdString();
        }
    }
    std::unique_ptr<CProfitReportDlg> page;
};

TEST_F(ProfitReportExportTest, ByCustomerBothViewsHoldCellForCellWhatTheFilledExportGridWrote)
{
    OpenPage(false);
    ExpectBothViewsAsTheFilledGridWroteThem();
    // The group headings are merged across the row; without codes the
    // subtotals' spans start in the code column the sheet leaves out.
    const QStringList detail = XlsxCells(exportUi.path);
    EXPECT_EQ(detail.filter(QStringLiteral("merge ")),
              (QStringList{QStringLiteral("merge A3:I3"), QStringLiteral("merge A8:I8")}))
        << detail.join(u'\n').toStdString();
    EXPECT_TRUE(detail.contains(QStringLiteral("A7 text 小计 ")));
}

TEST_F(ProfitReportExportTest, ByProductWithCodesBothViewsHoldCellForCellWhatTheFilledExportGridWrote)
{
    main->m_bIsProdCode = 1;
    OpenPage(true);
    ExpectBothViewsAsTheFilledGridWroteThem();
    const QStringList detail = XlsxCells(exportUi.path);
    // The totals row's date and name, each product's heading and its subtotal.
    EXPECT_EQ(detail.filter(QStringLiteral("merge ")).size(), 1 + 3 + 3) << detail.join(u'\n').toStdString();
    EXPECT_TRUE(detail.contains(QStringLiteral("merge A2:B2")));
}

TEST_F(ProfitReportExportTest, WithoutTheCostsRightTheStarsAreWrittenAsTheFilledGridWroteThem)
{
    GrantOnly({});
    OpenPage(true);
    ExpectBothViewsAsTheFilledGridWroteThem();
    EXPECT_FALSE(XlsxCells(exportUi.path).filter(QStringLiteral(" text ***")).isEmpty());
}

TEST_F(ProfitReportExportTest, TheTotalsRowOfEveryViewIsLabelledInItsFirstCell)
{
    // The row numbers, where the page shows its label, stay out of the sheet.
    for (const bool codes : {false, true}) {
        for (const bool byProduct : {false, true}) {
            SCOPED_TRACE(QStringLiteral("codes %1, by product %2").arg(codes).arg(byProduct).toStdString());
            main->m_bIsProdCode = codes ? 1 : 0;
            OpenPage(byProduct);
            for (const bool detail : {false, true}) {
                SCOPED_TRACE(detail ? "detail" : "summary");
                if (detail)
                    page->OnButtonDetail();
                const QStringList cells = Exported();
                EXPECT_TRUE(cells.contains(QStringLiteral("A2 text 合计 "))) << cells.join(u'\n').toStdString();
                EXPECT_EQ(cells.filter(QStringLiteral(" text 合计")).size(), 1);
            }
            page.reset();
        }
    }
}

TEST_F(ProfitReportExportTest, TheRowsAreWrittenWithProgressAndACancelLeavesNoFileAndTheOldOneWhole)
{
    OpenPage(false);
    page->OnButtonDetail();
    // The export grid laid out for the view, as the export lays it out.
    const QStringList expected = FilledGridExport();
    // The totals, and per customer a heading, its lines and a subtotal.
    ExpectStreamedExport([this](const QString& path, TaskProgress& progress) { return Write(path, progress); },
                         folder.path(), QStringLiteral("profit.xlsx"), 1 + (1 + 3 + 1) + (1 + 2 + 1), expected,
                         {0, 1, 5}, {QStringLiteral("filled.xlsx"), QStringLiteral("profit.xlsx")});
}

}  // namespace
