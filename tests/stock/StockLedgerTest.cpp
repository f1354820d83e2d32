// The stock ledger of one product, opened from the stock report.
#include "QtPrinters.h"

#include "CStockContainerDlg.h"
#include "CStockDetailDlg.h"
#include "CStockReportDlg.h"
#include "StockReportFixture.h"

#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QDateEdit>
#include <QTest>

using L = CStockDetailDlg;
using R = CStockReportDlg;

// Adds the step from the report to a product's ledger and a reader for one ledger row. Grid row 1
// holds the totals, row 2 the opening line, and the movements follow from row 3.
class StockLedgerTest : public StockReportFixture {
protected:
    // Goes the user's way: costs and lists the stock, finds the product's row and releases its 明细
    // button. RowOf gives 0 for a product the report's filter leaves out, which stops here before
    // a wrong cell is used.
    void OpenLedgerOf(const QString& name)
    {
        RunStatistics();
        const int row = RowOf(name);
        ASSERT_GT(row, 0);
        SSSetActiveCell(Report()->Grid(), R::kColButton, row);
        emit Report()->Grid()->ButtonUp(R::kColButton, row);
        QApplication::processEvents();
        ASSERT_TRUE(Ledger()->isVisible());
    }
    // Twelve cells from type to closing amount, so an empty row reads as eleven bars. The total
    // label in column 0 is left out.
    [[nodiscard]] std::string Cells(int row) const { return RowText(Ledger()->Grid(), row, L::kColType, L::kColLastAmount); }
};

TEST_F(StockLedgerTest, OpeningMovementsRunningAmountAndTotals)
{
    Open();
    OpenLedgerOf(QStringLiteral("绿茶"));
    EXPECT_EQ(Ledger()->Title().toStdString(), "货品库存报告>>“绿茶” 明细账");
    // Opening is 10 at 2.50 plus 10 at 3.50, 60.00 over 20, hence 3.00.
    EXPECT_EQ(Cells(2), "期初|||||||||20.00|3.00|60.00");
    // 60.00 + 20.00 = 80.00 over 25 moves the average to 3.20.
    EXPECT_EQ(Cells(3), "进货|2026-12-03|一号厂|5.00|4.00|20.00||||25.00|3.20|80.00");
    // The sale goes out at cost, 8 x 3.20 = 25.60, not at its selling price of 10; 80.00 - 25.60
    // leaves 54.40.
    EXPECT_EQ(Cells(4), "出货|2026-12-06|甲商行||||8.00|3.20|25.60|17.00|3.20|54.40");
    EXPECT_EQ(Cells(5), "|||||||||||");
    // Read from column 0 to take in the label; the totals row leaves its price cells empty.
    EXPECT_EQ(RowText(Ledger()->Grid(), 1, 0, L::kColLastAmount), "合计||||5.00||20.00|8.00||25.60|17.00||54.40");
    for (int id : {L::kIdPrint, L::kIdPreview, L::kIdExport})
        EXPECT_TRUE(Ledger()->Button(id)->isEnabled()) << id;
}

TEST_F(StockLedgerTest, WithoutTheCostsRightPricesAndAmountsReadStarsAndNoOutputButtons)
{
    // These two rights still open the ledger, but 0100, without which the report stars its amounts
    // too, is missing.
    GrantOnly({QStringLiteral("0501"), QStringLiteral("0502")});
    Open();
    OpenLedgerOf(QStringLiteral("绿茶"));
    EXPECT_EQ(Cells(2), "期初|||||||||20.00|***|***");
    EXPECT_EQ(Cells(4), "出货|2026-12-06|甲商行||||8.00|***|***|17.00|***|***");
    // Counts stay readable and the empty price cells of the totals get no stars.
    EXPECT_EQ(RowText(Ledger()->Grid(), 1, L::kColInCount, L::kColLastAmount), "5.00||***|8.00||***|17.00||***");
    for (int id : {L::kIdPrint, L::kIdPreview, L::kIdExport})
        EXPECT_TRUE(Ledger()->Button(id)->isHidden()) << id;
}

TEST_F(StockLedgerTest, ALedgerStartingInsideThePeriodOpensAtZeroAndKeepsEveryMovement)
{
    // A product whose ledger begins with a purchase of the period (no
    // opening stock row): nothing lies before the start.
    main->m_db.execDML(QStringLiteral("DELETE FROM Stocks WHERE ProductID=%1 AND BillType='期初'").arg(black));
    Open();
    // Called directly, so no statistics run and no report row come before it.
    Ledger()->ShowLedger(black, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-15"), QStringLiteral("全部类别"),
                         QString());
    EXPECT_EQ(Cells(2), "期初|||||||||0.00|0.00|0.00");
    EXPECT_EQ(Cells(3), "进货|2026-12-04|一号厂|4.00|5.00|20.00||||4.00|5.00|20.00");
    // The totals write 0.00 for a side without movements, where the purchase row leaves those
    // cells empty.
    EXPECT_EQ(RowText(Ledger()->Grid(), 1, L::kColInCount, L::kColLastAmount), "4.00||20.00|0.00||0.00|4.00||20.00");
}

TEST_F(StockLedgerTest, PrintAndPreviewNeedPrintDataAndTheExportIsNamedAfterTheProduct)
{
    Open();
    OpenLedgerOf(QStringLiteral("绿茶"));
    QTest::mouseClick(Ledger()->Button(L::kIdPrint), Qt::LeftButton);
    ASSERT_EQ(main->calls.size(), 1);
    // Only the title, template and print name are pinned, not the arguments after them.
    EXPECT_TRUE(main->calls.last().startsWith(QStringLiteral("RunPrintTemplate(库存统计明细,CostListItem.ndf,库存统计明细打印,")))
        << main->calls.last().toStdString();
    // Aborts each insert into SysPrintData, so both modes find nothing written.
    main->m_db.execDML(QStringLiteral("CREATE TRIGGER no_print BEFORE INSERT ON SysPrintData BEGIN "
                                      "SELECT RAISE(ABORT, 'full'); END;"));
    for (int mode : {PrintTemplateRequest::kModePrint, PrintTemplateRequest::kModePreview}) {
        boxes.shown.clear();
        Ledger()->PrintStatement(mode);
        ASSERT_EQ(boxes.shown.size(), 1) << mode;
        EXPECT_EQ(boxes.shown[0].text.toStdString(), "没有打印内容！");
    }
    // Still the one call from the first click: the message came in place of a template run.
    EXPECT_EQ(main->calls.size(), 1);
    QTest::mouseClick(Ledger()->Button(L::kIdExport), Qt::LeftButton);
    ASSERT_EQ(exportUi.dialogs.size(), 1);
    EXPECT_TRUE(exportUi.dialogs[0].contains(QStringLiteral("库存明细_绿茶"))) << exportUi.dialogs[0].toStdString();
}

TEST_F(StockLedgerTest, BrowsingStepsOverTheProductsOfTheReportsFilter)
{
    Open();
    OpenLedgerOf(QStringLiteral("绿茶"));
    // tea < black < flower: on the smallest only 上一货品 is off.
    EXPECT_FALSE(Ledger()->Button(L::kIdPrev)->isEnabled());
    EXPECT_TRUE(Ledger()->Button(L::kIdNext)->isEnabled());
    QTest::mouseClick(Ledger()->Button(L::kIdNext), Qt::LeftButton);
    EXPECT_EQ(Ledger()->ProductId(), black);
    EXPECT_TRUE(Ledger()->Button(L::kIdPrev)->isEnabled());
    QTest::mouseClick(Ledger()->Button(L::kIdNext), Qt::LeftButton);
    EXPECT_EQ(Ledger()->ProductId(), flower);
    EXPECT_FALSE(Ledger()->Button(L::kIdNext)->isEnabled());
    EXPECT_EQ(Ledger()->ProductName().toStdString(), "花茶");
    QTest::mouseClick(Ledger()->Button(L::kIdPrev), Qt::LeftButton);
    EXPECT_EQ(Ledger()->ProductId(), black);

    // A filter of one product: both off.
    QTest::mouseClick(Ledger()->Button(L::kIdBack), Qt::LeftButton);
    // OpenLedgerOf runs the statistics again, so this filter is the one the ledger browses.
    Report()->ProductEdit()->setText(QStringLiteral("F1"));
    OpenLedgerOf(QStringLiteral("花茶"));
    EXPECT_FALSE(Ledger()->Button(L::kIdPrev)->isEnabled());
    EXPECT_FALSE(Ledger()->Button(L::kIdNext)->isEnabled());
}

TEST_F(StockLedgerTest, ShowingTheTabReloadsTheLedgerUnlessRowsAreUncosted)
{
    Open();
    OpenLedgerOf(QStringLiteral("绿茶"));
    // Moving the start from 12-01 to 12-04 turns the purchase of 5 at 4.00 into opening stock: 20
    // at 3.00 becomes 25 at 3.20. The statistics run has costed the rows before the tab is shown
    // again.
    Ledger()->BeginPicker()->setDate(QDate(2026, 12, 4));
    container->hide();
    container->show();
    QApplication::processEvents();
    // Reloaded for the pickers' period: the purchase of 12-03 is before it.
    EXPECT_EQ(Cells(2), "期初|||||||||25.00|3.20|80.00");
}
