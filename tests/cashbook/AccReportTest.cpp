/*
 * Tests the income and expense report page on six entries booked for May 2024, through its grid,
 * chart, print and export. SetUp books the entries; Open then builds the page, waits for its
 * window and keeps its grid, which Cell, RowOf and SetPeriod rely on. Row 1 of the grid holds the
 * totals and results start at row 2, in the summary as in the detail that OpenDetail shows for one
 * item. The grouping of the detail comes from an ini file read when the page opens or its tab is
 * activated, so tests write it beforehand.
 */
#include "CashbookFixture.h"

#include "CAccReportDlg.h"
#include "CBalloonTip.h"
#include "CMSChart.h"
#include "CMarluneSkinTab.h"
#include "CPeriodRow.h"
#include "CQueryCondListDlg.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "GridHelpers.h"
#include "IniFile.h"
#include "RecordingExportUi.h"
#include "ShopFixture.h"
#include "SpreadApi.h"
#include "WorkbookReader.h"

#include <QApplication>
#include <QChart>
#include <QDateEdit>
#include <QTest>

namespace {

using R = CAccReportDlg;

// May 2024: income 利息收入 100, 投资收入 200 + 50, 年终奖金分红收入 80;
// expense 房租 300, 运费 40.
class AccReportTest : public CashbookFixture {
protected:
    void SetUp() override
    {
        CashbookFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Adds an item with an eight-character name before anything is booked on it; the chart
        // test needs a name long enough to be shortened.
        main->m_db.execDML(QStringLiteral(
            "INSERT INTO Project(ProjectName, ProjectType, AccountType, SearchCode, IsDisable, IsDelete, IsSystem) "
            "VALUES('年终奖金分红收入', 3, '收入', 'nzjjfhsr', 0, 0, 0);"));
        ShopFixture shop(main->m_db);
        struct Row {
            const char* kind;
            const char* date;
            const char* item;
            double amount;
        };
        // Income is 100 + 200 + 50 + 80 = 430 and expense 300 + 40 = 340, a balance of 90. One
        // item occurs twice, so six entries make five summary rows.
        for (const Row& r : {Row{"收入", "2024-05-02", "利息收入", 100}, Row{"收入", "2024-05-03", "投资收入", 200},
                             Row{"收入", "2024-05-04", "投资收入", 50}, Row{"收入", "2024-05-05", "年终奖金分红收入", 80},
                             Row{"支出", "2024-05-06", "房租", 300}, Row{"支出", "2024-05-07", "运费", 40}})
            ASSERT_GT(shop.Entry(QString::fromUtf8(r.kind), QString::fromUtf8(r.date), QString::fromUtf8(r.item),
                                 r.amount),
                      0)
                << r.item << shop.lastError().toStdString();
    }
    void TearDown() override
    {
        // The page was built on *main, so it goes before the base class cleans up.
        dlg.reset();
        CashbookFixture::TearDown();
    }
    void Open()
    {
        // A second Open replaces the page of the first, and grid must then be fetched again, as is
        // done below.
        dlg = std::make_unique<CAccReportDlg>(*main);
        dlg->resize(1000, 700);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        // Key tests need the focus, which a window gets once it is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        QApplication::processEvents();
        grid = dlg->Grid();
    }
    void SetPeriod(const QDate& begin, const QDate& end)
    {
        dlg->Period()->Set(begin, end, QStringLiteral("自定义"));
        // The report is run explicitly, so the new period is in the grid when the method returns.
        dlg->RunReport();
    }
    [[nodiscard]] QString Cell(int col, int row) const { return SSGetText(grid, col, row); }
    [[nodiscard]] int RowOf(const QString& name) const
    {
        // Starts below the totals row. -1 means that no row carries the name.
        for (int r = 2; r <= SSGetMaxRows(grid); ++r)
            if (Cell(R::kColName, r) == name)
                return r;
        return -1;
    }
    void WriteGroupSetting(const QString& value)
    {
        // The file name is appended directly, so the folder string has to end in a separator. An
        // open page does not notice the change until it reads the setting again.
        ASSERT_TRUE(IniFile::writeString(main->m_strAppFolder + QStringLiteral("QVMain.ini"),
                                         QStringLiteral("QUERYALLACC"), QStringLiteral("SHOWACCGROUPDATA"), value));
    }

    std::unique_ptr<CAccReportDlg> dlg;
    // Belongs to dlg and is valid until the next Open or TearDown.
    CSpreadGrid* grid = nullptr;
};

TEST_F(AccReportTest, APeriodWithoutRowsShowsTheHeaderAndAnEmptyTotalsRow)
{
    Open();
    SetPeriod(QDate(2023, 1, 1), QDate(2023, 1, 31));
    EXPECT_EQ(dlg->ResultCount(), 0);
    EXPECT_EQ(Cell(R::kColName, 0), QStringLiteral("收支项目"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("合计"));
    // Without rows the totals stay blank and do not show 0.00.
    EXPECT_TRUE(Cell(R::kColIn, 1).isEmpty());
    EXPECT_TRUE(Cell(R::kColOut, 1).isEmpty());
    EXPECT_TRUE(Cell(R::kColName, 2).isEmpty());
    for (int id : {R::kIdExport, R::kIdPrint, R::kIdPreview})
        EXPECT_FALSE(dlg->Control(id)->isEnabled()) << id;
}

TEST_F(AccReportTest, SummaryRowsComeIncomeFirstThenByNameWithTheTotals)
{
    Open();
    // Five rows without a call to SetPeriod: opening the page already runs the report.
    ASSERT_EQ(dlg->ResultCount(), 5);
    QStringList kinds;
    QStringList incomeNames;
    for (int r = 2; r <= 6; ++r) {
        kinds.append(Cell(R::kColKind, r));
        if (Cell(R::kColKind, r) == QStringLiteral("收入"))
            incomeNames.append(Cell(R::kColName, r));
    }
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("收入"), QStringLiteral("收入"), QStringLiteral("收入"),
                                  QStringLiteral("支出"), QStringLiteral("支出")}));
    // The expected order is that of QString's own comparison, by character code and not by
    // pronunciation.
    QStringList sorted = incomeNames;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(incomeNames, sorted);
    EXPECT_EQ(Cell(R::kColIn, RowOf(QStringLiteral("投资收入"))), QStringLiteral("250.00"));
    EXPECT_TRUE(Cell(R::kColOut, RowOf(QStringLiteral("投资收入"))).isEmpty());
    EXPECT_EQ(Cell(R::kColIn, 1), QStringLiteral("430.00"));
    EXPECT_EQ(Cell(R::kColOut, 1), QStringLiteral("340.00"));
    EXPECT_EQ(Cell(R::kColBalance, 1), QStringLiteral("90.00"));
    for (int id : {R::kIdExport, R::kIdPrint, R::kIdPreview})
        EXPECT_TRUE(dlg->Control(id)->isEnabled()) << id;
}

TEST_F(AccReportTest, RowNumbersRunUnderTheTotalsRowAtEverySize)
{
    // The column as drawn: "合计", then 1, 2, 3 ... down to the last row,
    // however many rows the size adds, run at that size or resized after.
    const auto shown = [this] {
        // Asks the model for the text as displayed, with modelRow turning the grid's row into the
        // model's.
        QStringList col;
        for (int r = 1; r <= SSGetMaxRows(grid); ++r)
            col << grid->model().displayText(grid->modelRow(r), 0);
        return col;
    };
    const struct {
        QSize size;
        bool runAfterResize;
        bool detail;
    } cases[] = {
        {QSize(1000, 700), true, false}, {QSize(1600, 1000), true, false}, {QSize(1600, 1000), false, false},
        {QSize(1600, 1000), true, true}, {QSize(1000, 560), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 %3 %4").arg(c.size.width()).arg(c.size.height())
                         .arg(c.runAfterResize).arg(c.detail).toStdString());
        // A fresh page for each case, so that rows added by an earlier size cannot help a later
        // one.
        Open();
        if (c.detail)
            dlg->OpenDetail(RowOf(QStringLiteral("投资收入")));
        dlg->resize(c.size);
        QApplication::processEvents();
        if (c.runAfterResize)
            dlg->RunReport();
        const QStringList col = shown();
        // More rows than the results fill, so the numbers are also checked on the empty rows
        // beneath them.
        ASSERT_GT(col.size(), 16);
        EXPECT_EQ(col.first(), QStringLiteral("合计"));
        // Entry i comes from grid row i + 1, since the list starts at row 1: row 2 shows 1, row 3
        // shows 2.
        for (int i = 1; i < col.size(); ++i)
            EXPECT_EQ(col[i], QString::number(i)) << "row " << i + 1;
    }
}

TEST_F(AccReportTest, APeriodWithoutIncomeLeavesEveryIncomeCellEmpty)
{
    Open();
    // These two days hold the rent and the freight, both expenses, so rows 1 to 3 are the totals
    // and two items.
    SetPeriod(QDate(2024, 5, 6), QDate(2024, 5, 7));
    ASSERT_EQ(dlg->ResultCount(), 2);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_TRUE(Cell(R::kColIn, r).isEmpty()) << r;
        EXPECT_FALSE(Cell(R::kColOut, r).isEmpty()) << r;
    }
}

TEST_F(AccReportTest, DetailOpensOnAnItemRowRefusesTheTotalsRowAndReturns)
{
    Open();
    dlg->OpenDetail(1);
    EXPECT_TRUE(dlg->Tip().IsShown());
    EXPECT_EQ(dlg->Tip().Text(), QStringLiteral("请选择一条有效数据！"));
    EXPECT_EQ(dlg->CurrentView(), R::kSummary);
    dlg->OpenDetail(12);  // an empty row
    EXPECT_EQ(dlg->CurrentView(), R::kSummary);

    // Sends the grid's own signal, so the connection from the row button to the detail is tested
    // as well.
    emit grid->ButtonUp(R::kColButton, RowOf(QStringLiteral("投资收入")));
    QApplication::processEvents();
    EXPECT_EQ(dlg->CurrentView(), R::kDetail);
    EXPECT_EQ(dlg->TitleText(), QStringLiteral("资金统计报告明细"));
    EXPECT_TRUE(dlg->Control(R::kIdBack)->isVisible());
    // In the detail the back button is visible and export stands at 80; in the summary the button
    // is hidden and export moves to 10.
    EXPECT_EQ(dlg->Control(R::kIdExport)->x(), 80);
    EXPECT_EQ(dlg->KindEdit()->text(), QStringLiteral("收入"));
    EXPECT_EQ(dlg->ItemEdit()->text(), QStringLiteral("投资收入"));
    ASSERT_EQ(dlg->ResultCount(), 2);
    EXPECT_EQ(Cell(R::kColAmount, 2), QStringLiteral("200.00"));
    EXPECT_EQ(Cell(R::kColAmount, 3), QStringLiteral("50.00"));
    EXPECT_EQ(Cell(R::kColAmount, 1), QStringLiteral("250.00"));

    // A kind chosen in the detail sets "全部项目".
    dlg->ChooseKind(QStringLiteral("支出"));
    EXPECT_EQ(dlg->ItemEdit()->text(), QStringLiteral("全部项目"));

    QTest::mouseClick(dlg->Control(R::kIdBack), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dlg->CurrentView(), R::kSummary);
    EXPECT_EQ(dlg->TitleText(), QStringLiteral("资金统计报告"));
    // Going back drops the kind and item chosen in the detail, so all five summary rows return.
    EXPECT_EQ(dlg->KindEdit()->text(), QStringLiteral("全部"));
    EXPECT_EQ(dlg->ItemEdit()->text(), QStringLiteral("全部项目"));
    EXPECT_FALSE(dlg->Control(R::kIdBack)->isVisible());
    EXPECT_EQ(dlg->Control(R::kIdExport)->x(), 10);
    EXPECT_EQ(dlg->ResultCount(), 5);
}

TEST_F(AccReportTest, TheGroupSettingGroupsTheDetailUnderHeaderAndSubtotalRows)
{
    // Written before Open, because the page reads the setting while it is being built.
    WriteGroupSetting(QStringLiteral("1"));
    Open();
    EXPECT_TRUE(dlg->GroupDetail());
    dlg->OpenDetail(RowOf(QStringLiteral("投资收入")));
    ASSERT_EQ(dlg->CurrentView(), R::kDetail);
    // One group takes rows 2 to 5: header, two records, subtotal. The subtotal equals the totals
    // row here, as there is no second group.
    EXPECT_EQ(Cell(1, 2), QStringLiteral("投资收入"));
    EXPECT_EQ(Cell(R::kColAmount, 3), QStringLiteral("200.00"));
    EXPECT_EQ(Cell(R::kColAmount, 4), QStringLiteral("50.00"));
    EXPECT_EQ(Cell(1, 5), QStringLiteral("小计"));
    EXPECT_EQ(Cell(R::kColAmount, 5), QStringLiteral("250.00"));
    EXPECT_EQ(Cell(R::kColAmount, 1), QStringLiteral("250.00"));
    COLORREF back = 0;
    COLORREF fore = 0;
    SSGetColor(grid, 1, 2, &back, &fore);
    EXPECT_EQ(fore, SkinColor::Rgb(0, 0, 255));
    SSGetColor(grid, 1, 5, &back, &fore);
    EXPECT_EQ(back, SkinColor::Rgb(240, 240, 240));
    EXPECT_EQ(fore, SkinColor::Rgb(0, 0, 165));

    // Any other value leaves the flag as it was.
    for (const QString& value : {QStringLiteral("0"), QStringLiteral("yes")}) {
        // "1" turned the flag on, and neither value turns it off again on this page.
        WriteGroupSetting(value);
        dlg->ReadGroupSetting();
        EXPECT_TRUE(dlg->GroupDetail()) << value.toStdString();
    }
}

// A grouped detail longer than the page: three rows for every record (as
// many as records in groups of one would take), the record rows and the
// rows left over in the plain look, the group rows in their own, and the
// highlight moving down without taking theirs.
TEST_F(AccReportTest, ALongGroupedDetailKeepsThreeRowsPerRecordAndTheGroupLook)
{
    ShopFixture shop(main->m_db);
    constexpr int kMore = 40;
    for (int i = 0; i < kMore; ++i)
        ASSERT_GT(shop.Entry(QStringLiteral("收入"), QStringLiteral("2024-05-10"), QStringLiteral("投资收入"), 1.5), 0);
    WriteGroupSetting(QStringLiteral("1"));
    Open();
    dlg->OpenDetail(RowOf(QStringLiteral("投资收入")));
    ASSERT_EQ(dlg->CurrentView(), R::kDetail);
    const int records = kMore + 2;
    EXPECT_EQ(dlg->ResultCount(), records);
    // 40 new records and 2 seeded ones make 42, so the grid has 3 * 42 + 1 = 127 rows, the extra
    // one for the totals.
    ASSERT_EQ(SSGetMaxRows(grid), 3 * records + 1);
    // The header is in row 2, the records in rows 3 to 44 and the subtotal in row 45.
    const int subtotal = 2 + records + 1;
    EXPECT_EQ(Cell(1, 2), QStringLiteral("投资收入"));
    EXPECT_EQ(Cell(R::kColAmount, subtotal - 1), QStringLiteral("1.50"));
    EXPECT_EQ(Cell(1, subtotal), QStringLiteral("小计"));
    // 200 + 50 + 40 * 1.5 = 310.
    EXPECT_EQ(Cell(R::kColAmount, subtotal), QStringLiteral("310.00"));
    EXPECT_EQ(Cell(R::kColAmount, 1), QStringLiteral("310.00"));
    EXPECT_EQ(Cell(R::kColAmount, subtotal + 1), QString());

    const auto look = [this](int row) {
        COLORREF back = 0;
        COLORREF fore = 0;
        SSGetColor(grid, R::kColDesc, row, &back, &fore);
        return std::pair(back, fore);
    };
    const std::pair plain(ListRowLook::kBack, ListRowLook::kText);
    grid->setFocus();
    QApplication::processEvents();
    const int target = 4;
    int col = 0;
    int active = 0;
    // Presses Down until row 4 is active, wherever the page started; the step limit keeps a grid
    // that ignores the key from looping forever.
    for (int step = 0; step < target; ++step) {
        SSGetActiveCell(grid, &col, &active);
        if (active == target)
            break;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    }
    SSGetActiveCell(grid, &col, &active);
    ASSERT_EQ(active, target);
    EXPECT_EQ(look(target).first, ListRowLook::kActiveBack);
    // The totals, both neighbours of the active row, the last record, the first row left over and
    // the last row of the grid. Row 3 must be plain again once the highlight has moved on.
    for (int row : {1, target - 1, target + 1, subtotal - 1, subtotal + 1, 3 * records + 1})
        EXPECT_EQ(look(row), plain) << row;
    EXPECT_EQ(look(2).second, SkinColor::Rgb(0, 0, 255));
    EXPECT_EQ(look(subtotal), std::pair(SkinColor::Rgb(240, 240, 240), SkinColor::Rgb(0, 0, 165)));
}

TEST_F(AccReportTest, WithoutTheSettingTheDetailIsPlain)
{
    WriteGroupSetting(QStringLiteral("0"));
    Open();
    // A new page starts with grouping off, and "0" leaves it so.
    EXPECT_FALSE(dlg->GroupDetail());
    dlg->OpenDetail(RowOf(QStringLiteral("投资收入")));
    // Without a header the first record is already in row 2, with the item in its own column.
    EXPECT_EQ(Cell(R::kColAmount, 2), QStringLiteral("200.00"));
    EXPECT_EQ(Cell(R::kColItem, 2), QStringLiteral("投资收入"));
}

TEST_F(AccReportTest, TheChartShowsTheTopItemsOfOneKind)
{
    Open();
    // The chart shows one kind, so the button for it stays hidden while the kind is set to
    // everything.
    EXPECT_FALSE(dlg->Control(R::kIdChartMode)->isVisible());
    dlg->ChooseKind(QStringLiteral("收入"));
    EXPECT_TRUE(dlg->Control(R::kIdChartMode)->isVisible());
    dlg->ToggleChartView();
    ASSERT_TRUE(dlg->ChartView());
    // 20 is more than the three income items, so the number of rows is set by the data and not by
    // the limit.
    dlg->ChooseTopN(20);
    ASSERT_TRUE(dlg->Chart()->isVisible());
    const QList<ChartRow>& rows = dlg->Chart()->GetChartData();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].label, QStringLiteral("[投资收入]"));
    EXPECT_DOUBLE_EQ(rows[0].value, 250);
    QStringList labels;
    for (const ChartRow& r : rows)
        labels.append(r.label);
    // Names are put in brackets, and the eight-character one is cut to six characters followed by
    // three dots.
    EXPECT_TRUE(labels.contains(QStringLiteral("[年终奖金分红...]"))) << labels.join(u',').toStdString();
    EXPECT_EQ(dlg->Chart()->chart()->title(), QStringLiteral("收入项目统计图"));
    dlg->ChooseChartType(1);
    EXPECT_EQ(dlg->Chart()->GetChartType(), CMSChart::kPie2d);

    dlg->ChooseKind(QStringLiteral("支出"));
    // Changing the kind keeps the chart open and draws it again for the two expense items.
    ASSERT_TRUE(dlg->ChartView());
    EXPECT_EQ(dlg->Chart()->chart()->title(), QStringLiteral("支出项目统计图"));
    EXPECT_EQ(dlg->Chart()->GetChartData().size(), 2);

    // Nothing to draw (N = 0): no chart.
    SetPeriod(QDate(2023, 1, 1), QDate(2023, 1, 31));
    EXPECT_FALSE(dlg->Chart()->isVisible());
}

TEST_F(AccReportTest, AStartBefore2000BecomesTheLastDayOf1999)
{
    Open();
    // Set on the picker itself, so the page's handling of a user's date change is what corrects
    // it.
    dlg->Period()->BeginPicker()->setDate(QDate(1995, 6, 1));
    QApplication::processEvents();
    EXPECT_EQ(dlg->Period()->Begin(), QDate(1999, 12, 31));
    EXPECT_EQ(dlg->Period()->Word(), QStringLiteral("自定义"));
}

TEST_F(AccReportTest, PrintHandsTheTemplateByViewAndTakesTheCountBack)
{
    Open();
    main->printCopies = 3;
    dlg->PrintReport(PrintTemplateRequest::kModePrint);
    EXPECT_EQ(dlg->PrintCount(), 3);
    dlg->OpenDetail(RowOf(QStringLiteral("投资收入")));
    main->printCopies = 0;
    dlg->PrintReport(PrintTemplateRequest::kModePreview);
    ASSERT_EQ(main->calls.size(), 2);
    EXPECT_TRUE(main->calls[0].startsWith(QStringLiteral("RunPrintTemplate(资金统计报告,AccReportBill.ndf,资金统计报告,")))
        << main->calls[0].toStdString();
    EXPECT_TRUE(main->calls[1].startsWith(
        QStringLiteral("RunPrintTemplate(资金统计明细,AccReportItemBill.ndf,资金统计明细打印,")))
        << main->calls[1].toStdString();
    // The count of 3 taken back from the first print goes into the second, although the view has
    // changed since.
    EXPECT_EQ(main->lastPrint.copies, 3);
    // Nothing to print: no dialog.
    SetPeriod(QDate(2023, 1, 1), QDate(2023, 1, 31));
    dlg->PrintReport(PrintTemplateRequest::kModePrint);
    // Still the two earlier calls: an empty result does not reach the designer.
    EXPECT_EQ(main->calls.size(), 2);
}

TEST_F(AccReportTest, ExportWritesTheGridsValues)
{
    Open();
    RecordingExportUi ui;
    ui.path = folder.path() + QStringLiteral("report.xlsx");
    dlg->SetExportUi(&ui);
    dlg->OnExport();
    ASSERT_EQ(ui.dialogs.size(), 1);
    EXPECT_TRUE(ui.dialogs[0].contains(QStringLiteral("收支统计表"))) << ui.dialogs[0].toStdString();
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(ui.path, &sheet, &error)) << error.toStdString();
    QStringList texts;
    QList<double> numbers;
    // Collects texts and numbers apart from their place, so the checks below do not depend on the
    // layout of the sheet.
    for (int r = sheet.firstRow(); r <= sheet.lastRow(); ++r)
        for (int c = sheet.firstColumn(); c <= sheet.lastColumn(); ++c) {
            const WorkbookCell& cell = sheet.cell(r, c);
            if (cell.type == WorkbookCell::Type::Text)
                texts.append(cell.text);
            else if (cell.type == WorkbookCell::Type::Number)
                numbers.append(cell.number);
        }
    for (int r = 2; r <= 6; ++r)
        EXPECT_TRUE(texts.contains(Cell(R::kColName, r))) << r;
    // Accepts the amount as a number cell or as the text shown in the grid.
    EXPECT_TRUE(numbers.contains(250.0) || texts.contains(QStringLiteral("250.00")));
    EXPECT_TRUE(numbers.contains(430.0) || texts.contains(QStringLiteral("430.00")));

    dlg->OpenDetail(RowOf(QStringLiteral("投资收入")));
    ui.path = folder.path() + QStringLiteral("detail.xlsx");
    dlg->OnExport();
    ASSERT_EQ(ui.dialogs.size(), 2);
    // The detail's title carries the item's name, so exports of different items are told apart.
    EXPECT_TRUE(ui.dialogs[1].contains(QStringLiteral("收支统计_投资收入_明细表"))) << ui.dialogs[1].toStdString();
}

TEST_F(AccReportTest, TheKindListOffersAllOnlyInTheSummaryTable)
{
    Open();
    QTest::mouseClick(dlg->Control(R::kIdKindDrop), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(dlg->CondList(), nullptr);
    // Everything, income and expense; in the detail the first is missing, which leaves two.
    EXPECT_EQ(dlg->CondList()->RowCount(), 3);
    dlg->CondList()->HidePopup();
    dlg->OpenDetail(RowOf(QStringLiteral("房租")));
    ASSERT_EQ(dlg->CurrentView(), R::kDetail);
    QTest::mouseClick(dlg->Control(R::kIdKindDrop), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dlg->CondList()->RowCount(), 2);
}

TEST_F(AccReportTest, UpAndDownWrapThroughTheGridRows)
{
    Open();
    SSSetActiveCell(grid, R::kColName, 1);
    grid->setFocus();
    QApplication::processEvents();
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key_Up);
    int col = 0;
    int row = 0;
    SSGetActiveCell(grid, &col, &row);
    // The wrap goes to the last row of the grid, empty or not, and not to the last result.
    EXPECT_EQ(row, SSGetMaxRows(grid));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    SSGetActiveCell(grid, &col, &row);
    EXPECT_EQ(row, 1);
    COLORREF back = 0;
    COLORREF fore = 0;
    SSGetColor(grid, R::kColName, 1, &back, &fore);
    // The highlight has to follow the active row, here onto the totals row as well.
    EXPECT_EQ(back, SkinColor::Rgb(225, 235, 255));
}

TEST_F(AccReportTest, TheTabsActivationReadsTheSettingAgainAndRerunsTheReport)
{
    Open();
    EXPECT_FALSE(dlg->GroupDetail());
    // Written with the page already open, so nothing but the activation below can bring it in.
    WriteGroupSetting(QStringLiteral("1"));
    ShopFixture(main->m_db).Entry(QStringLiteral("支出"), QStringLiteral("2024-05-08"), QStringLiteral("运费"), 5);
    QEvent activated(CMarluneSkinTab::PageActivatedEvent());
    // sendEvent delivers at once, so the setting and the new report can be checked on the next
    // line without processing events.
    QApplication::sendEvent(dlg.get(), &activated);
    EXPECT_TRUE(dlg->GroupDetail());
    // The 340 of expenses plus the 5 booked after the page was opened.
    EXPECT_EQ(Cell(R::kColOut, 1), QStringLiteral("345.00"));
}

}  // namespace
