// The profit report on the stock report's shop with four more sales:
//
//   甲商行  12-06 绿茶 8 at 10 (cost 25.60), 12-07 花茶 1 at 5 (2.00),
//           12-08 红茶 1 at 8 (5.00): sale 93.00, cost 32.60, profit 60.40
//   乙商店  12-09 绿茶 2 at 10 (6.40), 12-10 花茶 1 at 4 (2.00):
//           sale 24.00, cost 8.40, profit 15.60
#include "QtPrinters.h"

#include "CProfitReportDlg.h"
#include "CStockContainerDlg.h"
#include "ProfitReportLayout.h"
#include "ShopFixture.h"
#include "StockReportFixture.h"

#include <CBalloonTip.h>
#include <CMSChart.h>
#include <CQueryCondListDlg.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <IniFile.h>
#include <ShellNames.h>
#include <SpreadApi.h>
#include <WorkbookReader.h>

#include <QApplication>
#include <QChart>
#include <QTest>

using D = CProfitReportDlg;

// A test opens the page with OpenPage, fills it with Stat or GroupBy, and compares the grid's text
// through Row. The page is not opened in SetUp, so that a test can first change rights, settings
// or sales.
class ProfitReportTest : public StockReportFixture {
protected:
    void SetUp() override
    {
        StockReportFixture::SetUp();
        // A fatal assertion leaves only the function it stands in, so without this check the sales
        // would be added to a shop that was not set up.
        if (HasFatalFailure())
            return;
        AddProfitSales();
    }
    void OpenPage()
    {
        page = std::make_unique<CProfitReportDlg>(*main);
        page->SetExportUi(&exportUi);
        page->resize(1000, 600);
        page->show();
        QApplication::processEvents();
    }
    void Stat()
    {
        // The click goes through the button itself, so a disabled button would leave the grid as
        // it was.
        QTest::mouseClick(page->Button(D::kIdStat), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Picks a grouping by its text, as a choice from the drop list does. Committing it also
    // refills the grid in the current view, so no Stat is needed afterwards.
    void GroupBy(const QString& text)
    {
        page->OpenGroupList();
        // This ends only the helper, not the test that called it; the checks after it would then
        // run against the old grouping.
        ASSERT_NE(page->CondList(), nullptr);
        page->CondList()->Commit(text, {}, {});
        QApplication::processEvents();
    }
    // Joins the cells from one column to another with |. Row 0 is the header, row 1 the totals,
    // and the lines start at row 2; column 0 is the row's own heading.
    [[nodiscard]] std::string Row(int row, int from, int to) const { return RowText(page->Grid(), row, from, to); }
    void TearDown() override
    {
        // The page was built on *main, so it has to go before the base takes the fixture down.
        page.reset();
        StockReportFixture::TearDown();
    }
    std::unique_ptr<CProfitReportDlg> page;
};

TEST_F(ProfitReportTest, ByCustomerRowsInNameOrderWithTotalsAndRates)
{
    OpenPage();
    EXPECT_EQ(page->GroupBy(), 1);
    Stat();
    EXPECT_EQ(UncostedRows(), 0);
    // Names in the order of the shop file's UTF-16LE text: 甲 (32 75) before 乙 (59 4E).
    EXPECT_EQ(Row(2, 1, 5), "甲商行|93.00|32.60|60.40|64.95%");
    // The rate is profit over sale: 15.60 / 24.00 is 65.00%, and 60.40 / 93.00 = 0.64946 rounds to
    // 64.95%.
    EXPECT_EQ(Row(3, 1, 5), "乙商店|24.00|8.40|15.60|65.00%");
    // The label stands in column 0, and the rate cell stays empty. The sums are 93 + 24 = 117,
    // 32.60 + 8.40 = 41 and 60.40 + 15.60 = 76.
    EXPECT_EQ(Row(1, 0, 5), "合计||117.00|41.00|76.00|");
    // The row after the last customer must be blank, so no line is left over or doubled.
    EXPECT_EQ(Row(4, 1, 5), "||||");
    EXPECT_TRUE(page->Button(D::kIdExport)->isEnabled());
    EXPECT_TRUE(page->Button(D::kIdPrint)->isEnabled());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ProfitReportTest, AZeroSaleGivesRateZero)
{
    ASSERT_GT(ShopFixture(main->m_db).AddCustomer(QStringLiteral("丙超市")), 0);
    // One 红茶 sold at price 0 still costs 5.00, so the profit is -5.00 and the rate would divide by
    // a sale of zero.
    ASSERT_GT(ShopFixture(main->m_db).Sale({QStringLiteral("丙超市"), QStringLiteral("2026-12-11"),
                                            {{QStringLiteral("红茶"), 1, 0}}}),
              0);
    OpenPage();
    Stat();
    // 丙 is 19 4E in UTF-16LE, which sorts before the 32 75 of 甲, so the new customer takes row 2.
    EXPECT_EQ(Row(2, 1, 5), "丙超市|0.00|5.00|-5.00|0.00%");
}

TEST_F(ProfitReportTest, WithoutTheCostsRightStarsNoChartAndNoPrintButExport)
{
    GrantOnly({QStringLiteral("0502")});
    OpenPage();
    Stat();
    // Profit and rate are starred along with the cost, since either of them next to the visible
    // sale would give the cost away.
    EXPECT_EQ(Row(3, 1, 5), "乙商店|24.00|***|***|***");
    EXPECT_EQ(Row(1, 2, 4), "117.00|***|***");
    EXPECT_FALSE(page->Button(D::kIdPrint)->isEnabled());
    EXPECT_FALSE(page->Button(D::kIdPreview)->isEnabled());
    EXPECT_TRUE(page->Button(D::kIdExport)->isEnabled());
    QTest::mouseClick(page->Button(D::kIdChartMode), Qt::LeftButton);
    // The page does switch to chart mode; it is only the chart in it that stays hidden.
    EXPECT_TRUE(page->ChartView());
    EXPECT_TRUE(page->Chart()->isHidden());
}

TEST_F(ProfitReportTest, ByProductShowsCodesAndTheExportWritesThemAsTextCellsUnderTheTotalsLabel)
{
    main->m_bIsProdCode = 1;
    OpenPage();
    GroupBy(QStringLiteral("按货品"));
    EXPECT_EQ(page->GroupBy(), 2);
    EXPECT_EQ(page->FilterEdit()->GetPromptText(), QStringLiteral("全部货品"));
    EXPECT_EQ(page->TopTail()->text(), QStringLiteral("名货品"));
    // Product names in code point order: 红 花 绿.
    EXPECT_EQ(Row(2, 1, 8), "H1|红茶|个|1.00|8.00|5.00|3.00|37.50%");
    // Both customers' sales are added up per product: 绿茶 is 8 + 2 = 10 pieces, 100.00 sold, 25.60
    // + 6.40 = 32.00 in cost.
    EXPECT_EQ(Row(4, 1, 8), "T1|绿茶|个|10.00|100.00|32.00|68.00|68.00%");
    // The quantities are 1 红茶, 2 花茶 and 10 绿茶, 13 in all; the amounts equal the totals by
    // customer.
    EXPECT_EQ(Row(1, 4, 7), "13.00|117.00|41.00|76.00");
    exportUi.path = folder.path() + QStringLiteral("profit.xlsx");
    QTest::mouseClick(page->Button(D::kIdExport), Qt::LeftButton);
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(exportUi.path, &sheet, &error)) << error.toStdString();
    // A text cell holds the code itself, no apostrophe before it; the
    // totals row above the lines is labelled.
    QStringList codes;
    // Walks the first column from the header down. The type is checked on each row because a code
    // written as a number could lose leading zeros.
    for (int r = sheet.firstRow(); r <= sheet.lastRow(); ++r) {
        const WorkbookCell& cell = sheet.cell(r, sheet.firstColumn());
        EXPECT_EQ(cell.type, WorkbookCell::Type::Text) << "row " << r;
        codes << cell.text;
    }
    EXPECT_EQ(codes, (QStringList{QStringLiteral("货品代码"), QStringLiteral("合计"), QStringLiteral("H1"),
                                  QStringLiteral("F1"), QStringLiteral("T1")}))
        << codes.join(QLatin1Char(',')).toStdString();
}

TEST_F(ProfitReportTest, TheChartLeavesOutNegativeProfitsLargestFirstWithItsTitles)
{
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.AddCustomer(QStringLiteral("丙超市")), 0);
    ASSERT_GT(shop.AddCustomer(QStringLiteral("七个字的客户名")), 0);
    // 丙超市 makes a loss of 5.00 and must be missing from the chart. The other new customer earns
    // 3.00 - 2.00 = 1.00 and so comes last, after 60.40 and 15.60.
    ASSERT_GT(shop.Sale({QStringLiteral("丙超市"), QStringLiteral("2026-12-11"), {{QStringLiteral("红茶"), 1, 0}}}), 0);
    ASSERT_GT(shop.Sale({QStringLiteral("七个字的客户名"), QStringLiteral("2026-12-12"),
                         {{QStringLiteral("花茶"), 1, 3}}}),
              0);
    OpenPage();
    Stat();
    QTest::mouseClick(page->Button(D::kIdChartMode), Qt::LeftButton);
    ASSERT_TRUE(page->Chart()->isVisible());
    // The detail button is off while the chart is shown and comes back with the grid, as checked
    // at the end.
    EXPECT_FALSE(page->Button(D::kIdDetail)->isEnabled());
    QStringList labels;
    for (const ChartRow& r : page->Chart()->GetChartData())
        labels << r.label;
    // A label holds at most six characters of this seven-character name, then three dots, all in
    // brackets; the shorter names stay whole.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("[甲商行]"), QStringLiteral("[乙商店]"),
                                   QStringLiteral("[七个字的客户...]")}));
    EXPECT_EQ(page->Chart()->chart()->title(), QStringLiteral("客户利润统计图"));
    QTest::mouseClick(page->Button(D::kIdGridMode), Qt::LeftButton);
    EXPECT_TRUE(page->Button(D::kIdDetail)->isEnabled());
}

TEST_F(ProfitReportTest, DetailByCustomerGroupsWithSubtotalsAndTheTotal)
{
    OpenPage();
    Stat();
    QTest::mouseClick(page->Button(D::kIdDetail), Qt::LeftButton);
    EXPECT_EQ(page->View(), 2);
    EXPECT_TRUE(page->Button(D::kIdBack)->isVisible());
    // The same button now offers the way back to the summary, so its caption changes with the
    // view.
    EXPECT_EQ(page->Button(D::kIdDetail)->text(), QStringLiteral("汇总帐(&V)"));
    // Under the totals in row 1, each customer takes a heading, its lines and a subtotal: rows 2
    // to 6 for 甲商行 with three lines, rows 7 to 10 for 乙商店 with two.
    EXPECT_EQ(Row(2, 1, 1), "客户名称：[甲商行]");
    EXPECT_EQ(Row(3, 1, 10), "2026-12-06|T1|绿茶|个|8.00|10.00|80.00|25.60|54.40|68.00%");
    EXPECT_EQ(Row(5, 1, 3), "2026-12-08|H1|红茶");
    EXPECT_EQ(Row(6, 1, 1), "小计");
    // The subtotal adds the quantities 8 + 1 + 1 = 10 and leaves the price column empty, as a sum
    // of prices would mean nothing.
    EXPECT_EQ(Row(6, 5, 9), "10.00||93.00|32.60|60.40");
    EXPECT_EQ(Row(7, 1, 1), "客户名称：[乙商店]");
    EXPECT_EQ(Row(10, 1, 1), "小计");
    EXPECT_EQ(Row(10, 5, 9), "3.00||24.00|8.40|15.60");
    EXPECT_EQ(Row(1, 5, 9), "13.00||117.00|41.00|76.00");
    EXPECT_EQ(Row(11, 1, 1), "");
    // 返回: the summary of everybody.
    QTest::mouseClick(page->Button(D::kIdBack), Qt::LeftButton);
    EXPECT_EQ(page->View(), 1);
    EXPECT_EQ(page->FilterEdit()->text(), QStringLiteral("全部客户"));
    EXPECT_EQ(Row(3, 1, 1), "乙商店");
}

TEST_F(ProfitReportTest, DetailByProductHeadingsByCodeSettingAndAZeroCostTotal)
{
    struct Case {
        int codes;
        const char* heading;
    };
    const Case cases[] = {{1, "货品代码：[H1]   品名规格：[红茶]"}, {0, "品名规格：[红茶]"}};
    for (const Case& c : cases) {
        // The setting is changed before the page is opened, and the page is dropped at the end of
        // each round, so no heading is carried over from the other setting.
        main->m_bIsProdCode = c.codes;
        OpenPage();
        GroupBy(QStringLiteral("按货品"));
        QTest::mouseClick(page->Button(D::kIdDetail), Qt::LeftButton);
        EXPECT_EQ(Row(2, 1, 1), c.heading) << c.codes;
        // Grouped by product, a line names the customer where the other grouping has code and
        // product name. That is one column less, so the cost stands in column 7 here and in column
        // 8 by customer.
        EXPECT_EQ(Row(3, 1, 9), "2026-12-08|甲商行|个|1.00|8.00|8.00|5.00|3.00|37.50%") << c.codes;
        page.reset();
    }
    // Every cost zero: by product the total's cost stays empty, by customer it reads 0.00.
    main->m_db.execDML(QStringLiteral("UPDATE Stocks SET OutAmount=0 WHERE BillType='出货'"));
    OpenPage();
    GroupBy(QStringLiteral("按货品"));
    QTest::mouseClick(page->Button(D::kIdDetail), Qt::LeftButton);
    EXPECT_EQ(Row(1, 7, 7), "");
    EXPECT_EQ(Row(1, 6, 6), "117.00");
    GroupBy(QStringLiteral("按客户"));
    // Changing the grouping keeps the detail view, so the next check reads the detail's totals and
    // not the summary's.
    EXPECT_EQ(page->View(), 2);
    EXPECT_EQ(Row(1, 8, 8), "0.00");
}

// The four views' tables hold their users together: the grid's header, the
// cells a line fills (those whose column names a field) and the figures'
// places, which stand under the figures' headers.
TEST_F(ProfitReportTest, EveryViewsHeaderLinesAndFiguresFollowItsColumnTable)
{
    namespace L = ProfitReportLayout;
    struct Case {
        int groupBy;
        int view;
        int lineRow;  // the first line: the detail's first row is its group's heading
    };
    const Case cases[] = {{L::kByCustomer, L::kSummary, 2},
                          {L::kByProduct, L::kSummary, 2},
                          {L::kByCustomer, L::kDetail, 3},
                          {L::kByProduct, L::kDetail, 3}};
    // With codes switched on, the code columns hold text too, as the check below expects of each
    // column that names a field.
    main->m_bIsProdCode = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " by " << c.groupBy);
        OpenPage();
        if (c.groupBy == L::kByProduct)
            GroupBy(QStringLiteral("按货品"));
        else
            Stat();
        if (c.view == L::kDetail)
            QTest::mouseClick(page->Button(D::kIdDetail), Qt::LeftButton);
        ASSERT_EQ(page->View(), c.view);
        ASSERT_EQ(page->GroupBy(), c.groupBy);
        const auto table = L::Table(c.view, c.groupBy);
        // The loop runs on past the end of the shorter tables: there the grid's header must still
        // match what At gives, and the line's cells must be empty.
        for (int col = 1; col < L::kColumns; ++col) {
            const bool inTable = col < static_cast<int>(table.size());
            EXPECT_EQ(SSGetText(page->Grid(), col, 0), L::At(c.view, c.groupBy, true, col).header) << col;
            // inTable is tested first, so table[col] is not read beyond its end.
            const bool filled = inTable && table[col].field != nullptr;
            EXPECT_EQ(!SSGetText(page->Grid(), col, c.lineRow).isEmpty(), filled) << col;
        }
        // These places are column numbers in the same table. A negative quantity means the view
        // has no such column, as in the summary by customer. In the detail by customer the
        // quantity is column 5, so a subtotal's label spans up to column 4.
        const L::Figures f = L::FiguresOf(c.view, c.groupBy);
        const auto header = [&](int col) { return QString::fromUtf8(table[col].header); };
        EXPECT_EQ(header(f.sale), QStringLiteral("折后金额"));
        EXPECT_EQ(header(f.cost), QStringLiteral("成本金额"));
        EXPECT_EQ(header(f.profit), QStringLiteral("利润金额"));
        EXPECT_EQ(header(f.rate), QStringLiteral("利润率"));
        EXPECT_EQ(f.quantity >= 0 ? header(f.quantity) : QString(),
                  c.view == L::kSummary && c.groupBy == L::kByCustomer ? QString() : QStringLiteral("数量"));
        // A subtotal spans the cells between its label and the quantity or first figure.
        EXPECT_EQ(f.mergeLast + 1, f.quantity >= 0 ? f.quantity : f.sale);
        page.reset();
    }
}

TEST_F(ProfitReportTest, ADoubleClickOnACustomerOpensItsDetail)
{
    OpenPage();
    Stat();
    // Emitting the signal does not move the active cell, so it is set first, to leave the grid as
    // a real double click on row 2 would.
    SSSetActiveCell(page->Grid(), 1, 2);
    emit page->Grid()->DblClick(1, 2);
    EXPECT_EQ(page->View(), 2);
    // The detail is narrowed to the clicked customer, which is why row 7, after its subtotal, is
    // blank instead of being the next heading.
    EXPECT_EQ(page->Keyword(), QStringLiteral("甲商行"));
    EXPECT_EQ(Row(2, 1, 1), "客户名称：[甲商行]");
    EXPECT_EQ(Row(6, 1, 1), "小计");
    EXPECT_EQ(Row(7, 1, 1), "");
    QTest::mouseClick(page->Button(D::kIdBack), Qt::LeftButton);
    // Going back drops the narrowing as well, so both customers are listed again.
    EXPECT_EQ(Row(2, 1, 1), "甲商行");
    EXPECT_EQ(Row(3, 1, 1), "乙商店");
}

TEST_F(ProfitReportTest, PrintsTheFourViewsAndTakesTheCopiesBack)
{
    OpenPage();
    Stat();
    // This is the number of copies the print call hands back. The first print still goes out with
    // 1; the page keeps the 3 and passes it on with the later ones.
    main->printCopies = 3;
    page->PrintReport(PrintTemplateRequest::kModePrint);
    EXPECT_EQ(page->Copies(), 3);
    GroupBy(QStringLiteral("按货品"));
    page->PrintReport(PrintTemplateRequest::kModePreview);
    QTest::mouseClick(page->Button(D::kIdDetail), Qt::LeftButton);
    page->PrintReport(PrintTemplateRequest::kModePrint);
    // The page is still in the detail view, so the grouping alone leads to the fourth report.
    GroupBy(QStringLiteral("按客户"));
    page->PrintReport(PrintTemplateRequest::kModePrint);
    QStringList prints;
    // Fields 0 to 2 and 4 to 5 of each recorded call are kept and field 3 is left out. The last
    // two kept are the mode, 2 for print and 4 for preview, and the copies.
    for (const QString& call : main->calls)
        if (call.startsWith(QStringLiteral("RunPrintTemplate(")))
            prints << call.section(QLatin1Char(','), 0, 2) + QLatin1Char(',') + call.section(QLatin1Char(','), 4, 5);
    EXPECT_EQ(prints, (QStringList{QStringLiteral("RunPrintTemplate(客户利润报告,CustProfitBill.ndf,客户利润报告打印,2,1)"),
                                   QStringLiteral("RunPrintTemplate(货品利润报告,ProdProfitBill.ndf,货品利润报告打印,4,3)"),
                                   QStringLiteral("RunPrintTemplate(货品利润明细,ProdProfitItemBill.ndf,货品利润明细打印,2,3)"),
                                   QStringLiteral("RunPrintTemplate(客户利润明细,CustProfitItemBill.ndf,客户利润明细打印,2,3)")}));
}

TEST_F(ProfitReportTest, ShowingThePageAfterANewSaleClearsBothGridsAndHints)
{
    OpenPage();
    Stat();
    ASSERT_TRUE(page->HasData());
    // The sale goes straight into the database, past the open page, whose figures are out of date
    // from here on.
    ASSERT_GT(ShopFixture(main->m_db).Sale({QStringLiteral("甲商行"), QStringLiteral("2026-12-14"),
                                            {{QStringLiteral("花茶"), 1, 9}}}),
              0);
    // Hiding and showing makes the page notice the new sale. It empties itself and asks for a new
    // count instead of showing old figures.
    page->hide();
    page->show();
    QApplication::processEvents();
    EXPECT_FALSE(page->HasData());
    EXPECT_EQ(Row(2, 1, 5), "||||");
    EXPECT_EQ(Row(1, 2, 4), "||");
    EXPECT_FALSE(page->Button(D::kIdExport)->isEnabled());
    ASSERT_TRUE(page->HintTip()->IsShown());
    EXPECT_EQ(page->HintTip()->Text(), QStringLiteral("请点击统计利润报表！\r\n"));
    // A click on the hint is remembered in the main ini as a 0 under the button's name.
    QTest::mouseClick(page->HintTip(), Qt::LeftButton, {}, page->HintTip()->rect().center());
    EXPECT_EQ(IniFile::readString(main->m_strAppFolder + ShellNames::kMainIni, QStringLiteral("SHOWTOOLTIP"),
                                  QStringLiteral("IDC_BUTTON_SEARCH")),
              QStringLiteral("0"));
}

TEST_F(ProfitReportTest, AFailedSummaryQueryLeavesAnEmptyGridAndSaysWhy)
{
    // The first, good count puts rows in the grid, so that the failed one has something to clear.
    OpenPage();
    Stat();
    ASSERT_TRUE(page->HasData());
    // Renaming the column makes the next summary query fail while the database itself stays open.
    main->m_db.execDML(QStringLiteral("ALTER TABLE Stocks RENAME COLUMN SaleAmount TO SaleAmountGone"));
    Stat();
    EXPECT_FALSE(page->HasData());
    EXPECT_EQ(Row(2, 1, 5), "||||");
    for (int id : {D::kIdPrint, D::kIdPreview, D::kIdExport})
        EXPECT_FALSE(page->Button(id)->isEnabled()) << id;
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown.last().caption, QStringLiteral("利润统计报告"));
}
