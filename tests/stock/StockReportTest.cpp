// The stock statistics report and its container on a shop worked by hand.
#include "QtPrinters.h"

#include "CStockContainerDlg.h"
#include "CStockDetailDlg.h"
#include "CStockReportDlg.h"
#include "GridRowSteps.h"
#include "ShopFixture.h"
#include "StockReportFixture.h"

#include <CBalloonTip.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <IniFile.h>
#include <ShellNames.h>
#include <SpreadApi.h>
#include <WorkbookReader.h>

#include <QApplication>
#include <QDateEdit>
#include <QTest>

using R = CStockReportDlg;

class StockReportTest : public StockReportFixture {};

TEST_F(StockReportTest, CostsFirstThenListsEachProductWithTheTotalsOfTheShownValues)
{
    Open();
    // Rows must be waiting here, or the zero after the click would prove nothing.
    EXPECT_GT(UncostedRows(), 0);
    EXPECT_FALSE(Report()->HasData());  // nothing runs on opening
    RunStatistics();
    EXPECT_EQ(UncostedRows(), 0);
    CSpreadGrid* g = Report()->Grid();
    EXPECT_EQ(Report()->BeginPicker()->date(), QDate(2026, 12, 1));
    EXPECT_EQ(Report()->EndPicker()->date(), QDate(2026, 12, 15));
    // Rows are looked up by name, so the order of the list is not pinned.
    const int t = RowOf(QStringLiteral("绿茶"));
    const int b = RowOf(QStringLiteral("红茶"));
    const int f = RowOf(QStringLiteral("花茶"));
    ASSERT_GT(t, 0);
    ASSERT_GT(b, 0);
    ASSERT_GT(f, 0);
    EXPECT_EQ(RowText(g, t, R::kColCode, R::kColLastAmount),
              "T1|绿茶|个|20.00|60.00|5.00|20.00|8.00|25.60|17.00|54.40");
    // No opening and no sale: those cells stay empty, the closing is always written.
    EXPECT_EQ(RowText(g, b, R::kColPreCount, R::kColLastAmount), "||4.00|20.00|||4.00|20.00");
    EXPECT_EQ(RowText(g, f, R::kColPreCount, R::kColLastAmount), "3.00|6.00|||||3.00|6.00");
    EXPECT_EQ(RowText(g, 1, 0, 0), "合计");
    // Sums of the three rows: 20 + 3 = 23 and 60.00 + 6.00 = 66.00 opening, 17 + 4 + 3 = 24 and
    // 54.40 + 20.00 + 6.00 = 80.40 closing. The amounts also balance across: 66.00 + 40.00 - 25.60
    // = 80.40.
    EXPECT_EQ(RowText(g, 1, R::kColPreCount, R::kColLastAmount),
              "23.00|66.00|9.00|40.00|8.00|25.60|24.00|80.40");
    EXPECT_EQ(SSGetText(g, R::kColId, t).toInt(), tea);
    EXPECT_EQ(SSGetText(g, R::kColButton, t), QStringLiteral("明细"));
    // Column 0 of grid row 4 reads 3, because numbering starts below the totals row.
    EXPECT_EQ(SSGetText(g, 0, 4), QStringLiteral("3"));
    EXPECT_EQ(Report()->ChartRows(), 3);
    for (int id : {R::kIdPrint, R::kIdPreview, R::kIdExport})
        EXPECT_TRUE(Report()->Button(id)->isEnabled()) << id;
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(StockReportTest, TwoHeaderRowsCarryTheGroupTitlesMerged)
{
    Open();
    CSpreadGrid* g = Report()->Grid();
    // A merged title is read back from both columns it covers, so each one appears twice.
    EXPECT_EQ(RowText(g, SpreadArg::kHeader, R::kColPreCount, R::kColLastAmount),
              "期初结存|期初结存|日常进货|日常进货|日常出货(成本)|日常出货(成本)|期末结存|期末结存");
    EXPECT_EQ(RowText(g, SpreadArg::kHeader + 1, R::kColPreCount, R::kColLastAmount),
              "数量|金额|数量|金额|数量|金额|数量|金额");
    EXPECT_EQ(SSGetText(g, 0, SpreadArg::kHeader + 1), QStringLiteral("行号"));
    EXPECT_EQ(SSGetText(g, R::kColButton, SpreadArg::kHeader + 1), QStringLiteral("操作"));
    // The group title spans its two columns; 行号 spans both header rows.
    const GridSpan group = g->model().spanAt(0, R::kColInCount);
    // The span starts at the purchase count and takes in the amount beside it.
    EXPECT_EQ(group.col, int(R::kColInCount));
    EXPECT_EQ(group.cols, 2);
    // Each single title stands once, over both header rows.
    for (const int col : {0, int(R::kColCode), int(R::kColName), int(R::kColUnit)})
        EXPECT_EQ(g->model().spanAt(0, col).rows, 2) << col;
}

TEST_F(StockReportTest, WithoutTheCostsRightAmountsReadStarsAndWithoutPrintRightsNoButtons)
{
    struct Case {
        QStringList rights;
        bool stars, buttons;
    };
    // Amounts are shown with 0100 alone, while the buttons need 0100 and 0502 together: either one
    // by itself keeps them hidden.
    const Case cases[] = {{{QStringLiteral("0502")}, true, false},
                          {{QStringLiteral("0100")}, false, false},
                          {{QStringLiteral("0100"), QStringLiteral("0502")}, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights.join(QLatin1Char(',')).toStdString());
        // Set before Open, so the container is built under the rights of this case.
        GrantOnly(c.rights);
        Open();
        RunStatistics();
        CSpreadGrid* g = Report()->Grid();
        const int t = RowOf(QStringLiteral("绿茶"));
        if (c.stars) {
            EXPECT_EQ(RowText(g, t, R::kColPreCount, R::kColLastAmount),
                      "20.00|***|5.00|***|8.00|***|17.00|***");
            // The totals are starred too, otherwise they would give away the sum of the hidden
            // amounts.
            EXPECT_EQ(RowText(g, 1, R::kColPreAmount, R::kColPreAmount), "***");
        } else {
            EXPECT_EQ(SSGetText(g, R::kColLastAmount, t), QStringLiteral("54.40"));
        }
        for (int id : {R::kIdPrint, R::kIdPreview, R::kIdExport})
            EXPECT_EQ(!Report()->Button(id)->isHidden(), c.buttons) << id;
        // Gone before the next case opens its own; Open alone would build the new container while
        // the old one still lives.
        container.reset();
    }
}

TEST_F(StockReportTest, ANewSaleThenShowingTheTabClearsTheGridAndTheHintLinkWritesTheKey)
{
    Open();
    RunStatistics();
    ASSERT_TRUE(Report()->HasData());
    // The new sale leaves the listed figures out of date, so the page drops them instead of
    // showing old stock.
    SellAndShowTheTabAgain();
    EXPECT_FALSE(Report()->HasData());
    EXPECT_EQ(SSGetText(Report()->Grid(), R::kColName, 2), QString());
    // The totals row stays in place but loses its figures.
    EXPECT_EQ(SSGetText(Report()->Grid(), R::kColPreAmount, 1), QString());
    EXPECT_FALSE(Report()->Button(R::kIdPrint)->isEnabled());
    // No 明细 is left on the emptied rows.
    for (int r = 1; r <= SSGetMaxRows(Report()->Grid()); ++r)
        EXPECT_NE(Report()->Grid()->model().cellType(Report()->Grid()->modelRow(r), R::kColButton).kind,
                  CellKind::Button)
            << r;
    // The rows of the sale are still waiting: costing is left to the next click on 统计, which the
    // hint asks for.
    EXPECT_GT(UncostedRows(), 0);  // showing never costs
    ASSERT_TRUE(Report()->HintTip()->IsShown());
    EXPECT_EQ(Report()->HintTip()->Text(), QStringLiteral("请点击统计货品库存！"));

    const QString ini = main->m_strAppFolder + ShellNames::kMainIni;
    // A neighbour in the same section, written first, shows below that the link changes its own
    // key and leaves the rest of the section alone.
    ASSERT_TRUE(IniFile::writeString(ini, QStringLiteral("SHOWTOOLTIP"), QStringLiteral("OTHER_HINT"), QStringLiteral("1")));
    QTest::mouseClick(Report()->HintTip(), Qt::LeftButton, {}, Report()->HintTip()->rect().center());
    // The hint's setting is stored as 0 under this key.
    EXPECT_EQ(IniFile::readString(ini, QStringLiteral("SHOWTOOLTIP"), QStringLiteral("IDC_WARE_BTN_SEARCH")),
              QStringLiteral("0"));
    EXPECT_EQ(IniFile::readString(ini, QStringLiteral("SHOWTOOLTIP"), QStringLiteral("OTHER_HINT")),
              QStringLiteral("1"));
}

TEST_F(StockReportTest, PrintHandsCountLessOneAndNothingWrittenSaysSoForPrintAndPreview)
{
    Open();
    RunStatistics();
    QTest::mouseClick(Report()->Button(R::kIdPrint), Qt::LeftButton);
    ASSERT_EQ(main->calls.size(), 1);
    // Four entries are written, the totals and three products, and one less is handed over: 4 - 1
    // = 3. The argument after it is 2 for the print click and 4 for the preview below.
    EXPECT_EQ(main->calls.last(), QStringLiteral("RunPrintTemplate(库存统计报告,CostList.ndf,库存统计报告打印,3,2,1)"));
    // A filter matching nothing still writes the totals entry: 0 entries.
    Report()->ProductEdit()->setText(QStringLiteral("无此货品"));
    RunStatistics();
    // Called directly, so the test does not depend on whether a button is enabled for an empty
    // list. Only the totals entry is written, 1 - 1 = 0, and the template still runs.
    Report()->PrintReport(PrintTemplateRequest::kModePreview);
    ASSERT_EQ(main->calls.size(), 2);
    EXPECT_EQ(main->calls.last(), QStringLiteral("RunPrintTemplate(库存统计报告,CostList.ndf,库存统计报告打印,0,4,1)"));
    // A failed print write leaves nothing to print.
    Report()->ProductEdit()->setText(QString());
    // Lists the products again, so the message below comes from the failed write and not from an
    // empty report.
    RunStatistics();
    // Every insert into SysPrintData aborts from here on, which is a different case from the zero
    // entries above.
    main->m_db.execDML(QStringLiteral("CREATE TRIGGER no_print BEFORE INSERT ON SysPrintData BEGIN "
                                      "SELECT RAISE(ABORT, 'full'); END;"));
    for (int mode : {PrintTemplateRequest::kModePrint, PrintTemplateRequest::kModePreview}) {
        // Cleared for each mode, so the size check counts the boxes of this mode alone.
        boxes.shown.clear();
        Report()->PrintReport(mode);
        ASSERT_EQ(boxes.shown.size(), 1) << mode;
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("提示"));
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("没有打印内容！"));
    }
    // Neither failed mode reached the template; the two calls are those from before the trigger.
    EXPECT_EQ(main->calls.size(), 2);
}

// One double click has three outcomes, chosen by what the grid holds: no data runs the statistics,
// a row without a product gives a tip, and a product row opens its ledger. The steps build on each
// other, as the first one fills the grid for the other two.
TEST_F(StockReportTest, DoubleClickOpensTheLedgerTipsOnAnEmptyRowAndRunsOnAnEmptyGrid)
{
    Open();
    CSpreadGrid* g = Report()->Grid();
    // The empty grid: the statistics run.
    SSSetActiveCell(g, R::kColName, 3);
    emit g->DblClick(R::kColName, 3);
    // Read right after the signal: the list is already filled when the handler returns.
    EXPECT_TRUE(Report()->HasData());
    // An empty row of a filled grid: the tip, the report stays.
    SSSetActiveCell(g, R::kColName, 8);
    // Totals in row 1 and products in rows 2 to 4 leave row 8 as a numbered row without a product.
    emit g->DblClick(R::kColName, 8);
    EXPECT_TRUE(Report()->Tip()->IsShown());
    EXPECT_EQ(Report()->Tip()->Text(), QStringLiteral("请选择一个货品！\r\n"));
    EXPECT_TRUE(Report()->isVisible());
    // A product row: its ledger, with the report's period and filter.
    const int t = RowOf(QStringLiteral("绿茶"));
    SSSetActiveCell(g, R::kColName, t);
    emit g->DblClick(R::kColName, t);
    QApplication::processEvents();
    EXPECT_TRUE(Ledger()->isVisible());
    EXPECT_FALSE(Report()->isVisible());
    EXPECT_EQ(Ledger()->ProductId(), tea);
    // The report's start date goes along to the ledger, and 12-01 up to the fixed today reads as
    // 本月.
    EXPECT_EQ(Ledger()->BeginPicker()->date(), QDate(2026, 12, 1));
    EXPECT_EQ(Ledger()->DateRange(), QStringLiteral("本月"));
    QTest::mouseClick(Ledger()->Button(CStockDetailDlg::kIdBack), Qt::LeftButton);
    EXPECT_TRUE(Report()->isVisible());
}

TEST_F(StockReportTest, WithoutTheLedgerRightTheButtonCellTipsAndTheReportStays)
{
    // 0100 uncovers the amounts but does not open the ledger, so the 明细 cell is there and its
    // click is refused with a tip.
    GrantOnly({QStringLiteral("0100")});
    Open();
    RunStatistics();
    const int t = RowOf(QStringLiteral("绿茶"));
    SSSetActiveCell(Report()->Grid(), R::kColButton, t);
    emit Report()->Grid()->ButtonUp(R::kColButton, t);
    EXPECT_EQ(Report()->Tip()->Text(), QStringLiteral("您没有查看库存明细账的权限！\r\n"));
    EXPECT_FALSE(Ledger()->isVisible());
}

TEST_F(StockReportTest, TheFiltersNarrowTheRows)
{
    Open();
    struct Case {
        QString product;
        QStringList names;
    };
    // 全部货品 works as no filter, H1 finds 红茶 by its code, and the last text matches nothing.
    const Case cases[] = {{QStringLiteral("全部货品"), {QStringLiteral("绿茶"), QStringLiteral("红茶"), QStringLiteral("花茶")}},
                          {QStringLiteral("H1"), {QStringLiteral("红茶")}},
                          {QStringLiteral("无此货品"), {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product.toStdString());
        Report()->ProductEdit()->setText(c.product);
        RunStatistics();
        QStringList names;
        // Ends at the first row without a name, which is the padding below the products.
        for (int r = 2; !SSGetText(Report()->Grid(), R::kColName, r).isEmpty(); ++r)
            names << SSGetText(Report()->Grid(), R::kColName, r);
        names.sort();
        QStringList want = c.names;
        // Both lists are sorted, since only the set of products is tested here and not its order.
        want.sort();
        EXPECT_EQ(names, want);
        // The totals row does not count as data: with no product listed HasData is false and
        // export is disabled.
        EXPECT_EQ(Report()->HasData(), !c.names.isEmpty());
        EXPECT_EQ(Report()->Button(R::kIdExport)->isEnabled(), !c.names.isEmpty());
    }
}

TEST_F(StockReportTest, AFailedCostingRunWarnsAndStillListsWhatIsCosted)
{
    Open();
    // Only the update that marks rows of black as costed is aborted, so the other products can
    // still be costed in the same run.
    main->m_db.execDML(QStringLiteral("CREATE TRIGGER no_cost BEFORE UPDATE OF IsCale2 ON Stocks "
                                      "WHEN NEW.ProductID = %1 BEGIN SELECT RAISE(ABORT, 'locked'); END;")
                           .arg(black));
    RunStatistics();
    // One message for the whole run, after which the list is filled all the same.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("库存统计报告"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("成本计算失败，部分货品的成本未能更新！"));
    EXPECT_TRUE(Report()->HasData());
    // 绿茶 has its full cost, 17 at 3.20, despite the failure on 红茶.
    EXPECT_EQ(SSGetText(Report()->Grid(), R::kColLastAmount, RowOf(QStringLiteral("绿茶"))).toStdString(), "54.40");
    // The busy state must end on the failing path as well.
    EXPECT_FALSE(main->IsBusy());
}

TEST_F(StockReportTest, UpAndDownStepTheMarkedRowRoundTheGridInTheActiveColumn)
{
    Open();
    RunStatistics();
    // Starts on the totals row. The marked row is handed over as a function, so the helper can ask
    // for its current value after a step.
    SSSetActiveCell(Report()->Grid(), R::kColName, 1);
    ExpectRowStepsRoundTheGrid(Report()->Grid(), [this] { return Report()->HighlightRow(); }, R::kColCode);
}

TEST_F(StockReportTest, TheExportHoldsTheListedFiguresAsNumbersAndNoPaddingRows)
{
    Open();
    RunStatistics();
    // The recorder's path is set before the click, and its saves must then hold just this file.
    exportUi.path = folder.path() + QStringLiteral("stock.xlsx");
    QTest::mouseClick(Report()->Button(R::kIdExport), Qt::LeftButton);
    ASSERT_EQ(exportUi.saves, QStringList{exportUi.path});
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(exportUi.path, &sheet, &error)) << error.toStdString();
    // Two header rows, the totals and the three products: none of the
    // grid's empty rows.
    EXPECT_EQ(sheet.lastRow(), 6);
    CSpreadGrid* g = Report()->Grid();
    int figures = 0;
    // Compares the eight figure columns over the totals and the three products, grid rows 1 to 4.
    for (int c = R::kColPreCount; c <= R::kColLastAmount; ++c) {
        for (int r = 1; r <= 4; ++r) {
            const QString shown = SSGetText(g, c, r);
            // The sheet has no code column: the shop uses no product codes.
            const WorkbookCell& cell = sheet.cell(r + 2, c);
            SCOPED_TRACE(QStringLiteral("%1,%2 %3").arg(r).arg(c).arg(shown).toStdString());
            // A cell shown empty must be empty in the file too, not a zero: 红茶 has no opening and
            // no sale, 花茶 no movement.
            if (shown.isEmpty()) {
                EXPECT_EQ(cell.type, WorkbookCell::Type::Empty);
                continue;
            }
            ++figures;
            EXPECT_EQ(cell.type, WorkbookCell::Type::Number);
            // The file holds the value as shown, so 54.40 is compared as 54.4.
            EXPECT_EQ(cell.number, shown.toDouble());
        }
    }
    // Eight for the totals, eight for 绿茶 and four each for 红茶 and 花茶, 24 in all. Without this
    // count, a grid that lost its figures would pass, as empty cells match empty cells.
    EXPECT_EQ(figures, 8 + 8 + 4 + 4);
    // Sheet columns count from 1 and grid columns from 0, so the label of grid column 0 is in
    // sheet column 1, below the two header rows.
    EXPECT_EQ(sheet.cell(3, 1).text, QStringLiteral("合计"));
    for (int n = 1; n <= 3; ++n) {
        // Row numbers are written as numbers too: product n is in sheet row n + 3, so 1 to 3 fill
        // rows 4 to 6.
        EXPECT_EQ(sheet.cell(n + 3, 1).type, WorkbookCell::Type::Number);
        EXPECT_EQ(sheet.cell(n + 3, 1).number, n);
    }
}
