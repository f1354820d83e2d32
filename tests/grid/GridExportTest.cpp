/*
 * Exports small grids, a database query and plain text rows to workbooks in a temporary folder,
 * then reads the files back and compares their cells with what went in. A RecordingExportUi takes
 * the place of the dialogs: a test sets its path and answer before the export and looks afterwards
 * at what it recorded. Grid row 0 is the header and sheet rows count from 1, so grid row r lands
 * in sheet row r + 1, and a column left out moves the later ones to the left. The last test shows
 * the real StandardExportUi over a window.
 */
#include "CBalloonTip.h"
#include "CppSQLite3DB.h"
#include "ExcelCellText.h"
#include "ExcelExport.h"
#include "GridExport.h"
#include "RecordingExportUi.h"
#include "SpreadApi.h"
#include "TempProgramFolder.h"
#include "WorkbookReader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A journal-like grid: header, totals row, records, a hidden id column,
// a button column and a span.
void FillJournal(CSpreadGrid& g)
{
    SSSetMaxCols(&g, 5);
    SSSetMaxRows(&g, 4);
    const QStringList header = {"行号", "摘要", "收入", "ID", "操作", "单号"};
    for (int c = 0; c <= 5; ++c)
        SSSetText(&g, c, 0, header[c]);
    SpreadCellType money;
    SSSetTypeCurrencyEx(&g, &money, 0x10C20000, 2, -1e15, 1e15);
    // With kAll as the row, the type holds for the whole column, so the amounts set below need no
    // type of their own.
    SSSetCellType(&g, 2, SpreadArg::kAll, &money);
    SpreadCellType button;
    SSSetTypeButton(&g, &button, 0x4000, "删除");
    SSSetCellType(&g, 4, SpreadArg::kAll, &button);
    // Width 0 is what hides the ID column; its text 17 in row 3 must not reach the workbook.
    SSSetColWidthInPixels(&g, 3, 0);
    SSSetText(&g, 0, 1, "合计");
    SSSetText(&g, 2, 1, "1234.5");
    // Rows 2 to 4 get no text in column 0, so the export has to supply the row number the grid
    // displays, 2 for this row.
    SSSetText(&g, 1, 2, "期初结存");
    SSSetText(&g, 1, 3, "销售收入");
    SSSetText(&g, 2, 3, "1234.5");
    SSSetText(&g, 3, 3, "17");
    SSSetText(&g, 5, 3, "001");
    SSAddCellSpan(&g, 1, 4, 2, 1);
    SSSetText(&g, 1, 4, "小计");
}

}  // namespace

TEST(GridExport, TheWorkbookHoldsWhatTheGridShows)
{
    TempProgramFolder folder;
    CSpreadGrid g;
    FillJournal(g);
    RecordingExportUi ui;
    // The chosen name ends in .xls, but the file is expected under journal.xlsx.
    ui.path = folder.file("journal.xls");
    ASSERT_EQ(ExportToExcel(&g, "资金流水:2013/04", ui), 1);
    const QString saved = folder.file("journal.xlsx");
    ASSERT_EQ(ui.opened, QStringList{saved});
    // The colon and the slash of the title come out as underscores in the suggested file name.
    // Only its start and end are compared, as the part between them is not fixed here.
    EXPECT_TRUE(ui.dialogs[0].startsWith(QStringLiteral("请选择导出文件的保存位置|资金流水_2013_04_")));
    EXPECT_TRUE(ui.dialogs[0].endsWith(QStringLiteral(".xlsx|Excel 文件(*.xlsx)")));
    EXPECT_EQ(ui.busyNow, 0);
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(saved, &sheet, &error)) << error.toStdString();
    // Columns 行号 摘要 收入 单号: the hidden id and the buttons stay out.
    EXPECT_EQ(sheet.columnCount(), 4);
    EXPECT_EQ(sheet.rowCount(), 5);
    const QStringList header = {"行号", "摘要", "收入", "单号"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(GetExcelCellText(sheet, 1, c + 1, 0, true), header[c]);
    EXPECT_EQ(GetExcelCellText(sheet, 2, 1, 0, true), "合计");
    // Grid column 2 is sheet column 3. With false as the last argument the amount reads back with
    // eight decimals, not with the two of its currency cell.
    EXPECT_EQ(GetExcelCellText(sheet, 2, 3, 0, false), "1234.50000000");
    EXPECT_EQ(GetExcelCellText(sheet, 3, 1, 0, true), "2");  // the row number shown
    EXPECT_EQ(GetExcelCellText(sheet, 4, 2, 0, true), "销售收入");
    // Grid columns 3 and 4 are left out, so column 5 becomes sheet column 4. The code keeps its
    // leading zeros.
    EXPECT_EQ(GetExcelCellText(sheet, 4, 4, 0, true), "001");
    EXPECT_EQ(GetExcelCellText(sheet, 5, 2, 0, true), "小计");
}

// Some rows with a button are enough to leave a column out: here rows 2 and 3 have one, the totals
// row 1 and the padding row 4 have none. The four sheet rows expected are the header, the totals
// and the two customers.
TEST(GridExport, AColumnOfRowButtonsStaysOutThoughItsTotalsRowHoldsNone)
{
    // A report's grid: the totals row first, a button on each record row
    // only, a padding row after.
    TempProgramFolder folder;
    CSpreadGrid g;
    SSSetMaxCols(&g, 3);
    SSSetMaxRows(&g, 4);
    const QStringList header = {"行号", "客户", "应收", "操作"};
    for (int c = 0; c <= 3; ++c)
        SSSetText(&g, c, 0, header[c]);
    SSSetText(&g, 0, 1, "合计");
    SSSetText(&g, 2, 1, "83.00");
    SpreadCellType button;
    SSSetTypeButton(&g, &button, 0x4000, "明细");
    const QStringList names = {"李记小卖部", "王师傅"};
    for (int r = 2; r <= 3; ++r) {
        // Records start at grid row 2, so r - 2 takes the names from index 0.
        SSSetText(&g, 1, r, names[r - 2]);
        SSSetText(&g, 2, r, "41.50");
        SSSetCellType(&g, 3, r, &button);
    }
    RecordingExportUi ui;
    ui.path = folder.file("report.xlsx");
    ASSERT_EQ(ExportToExcel(&g, "应收欠款报告", ui), 1);
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(ui.path, &sheet, &error)) << error.toStdString();
    EXPECT_EQ(sheet.columnCount(), 3);
    EXPECT_EQ(sheet.rowCount(), 4);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(GetExcelCellText(sheet, 1, c + 1, 0, true), header[c]);
    EXPECT_EQ(GetExcelCellText(sheet, 4, 2, 0, true), "王师傅");
}

// One RecordingExportUi goes through four exports, so its messages add up and the failure is read
// with last(). A declined overwrite, a cancelled dialog and a folder that does not exist each give
// 0; the confirmed overwrite gives 1.
TEST(GridExport, AnExistingFileIsReplacedOnlyWhenConfirmed)
{
    TempProgramFolder folder;
    CSpreadGrid g;
    FillJournal(g);
    const QString path = folder.file("old.xlsx");
    {
        // The file closes at the end of this block, so its text is written out before the export
        // meets the path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    RecordingExportUi ui;
    ui.path = path;
    ui.answer = 2;
    EXPECT_EQ(ExportToExcel(&g, "t", ui), 0);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0], QStringLiteral("提示|") + path + QStringLiteral("已存在，是否覆盖？|32|1"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep me");
    f.close();
    ui.answer = 1;
    EXPECT_EQ(ExportToExcel(&g, "t", ui), 1);
    WorkbookSheet sheet;
    // The old content was no workbook, so a successful read shows that the file was replaced.
    EXPECT_TRUE(ReadWorkbook(path, &sheet, nullptr));
    ui.path.clear();  // cancelled
    EXPECT_EQ(ExportToExcel(&g, "t", ui), 0);
    ui.path = folder.file("no/such/folder/x");
    EXPECT_EQ(ExportToExcel(&g, "t", ui), 0);
    EXPECT_TRUE(ui.messages.last().startsWith(QStringLiteral("系统提示|导出失败")));
}

namespace {

// A figure the export must have written as a number: sheet row and column
// (from 1) and the value.
struct Figure {
    int row;
    int col;
    double value;
};

// One way to export together with what its workbook must hold, so that the same checks run over a
// grid, a query and text rows.
struct ExportKind {
    const char* name;
    // Writes the export into the path; its result.
    std::function<int(const QString&, RecordingExportUi&)> run;
    // The last sheet row in use, header included: 4 for the grid is the header, the totals and two
    // products, without the padding.
    int sheetRows;
    std::vector<Figure> numbers;
    std::vector<std::pair<int, int>> texts;  // cells that stay text
};

// A stock-report-like grid: totals on top, counts and rates written by the
// page as right-aligned text, amounts in currency cells, codes as text and
// twelve padding rows with only their row numbers.
void FillReport(CSpreadGrid& g)
{
    SSSetMaxCols(&g, 5);
    SSSetMaxRows(&g, 15);
    const QStringList header = {"行号", "代码", "数量", "金额", "毛利率", "品名"};
    for (int c = 0; c <= 5; ++c)
        SSSetText(&g, c, 0, header[c]);
    SpreadCellType right;
    SSSetTypeStaticText(&g, &right, SpreadArg::kTextRight);
    SSSetCellType(&g, 2, SpreadArg::kAll, &right);
    SSSetCellType(&g, 4, SpreadArg::kAll, &right);
    SpreadCellType money;
    SSSetTypeCurrencyEx(&g, &money, 0, 2, -1e15, 1e15);
    SSSetCellType(&g, 3, SpreadArg::kAll, &money);
    // Row 1 is the totals row and the rest count from 1, so row 2 shows 1 and row 15 shows 14.
    for (int r = 1; r <= 15; ++r)
        SSSetText(&g, 0, r, r == 1 ? QStringLiteral("合计") : QString::number(r - 1));
    // The 100 at the end is a product name in a column with no cell type set, so it must stay text
    // although it reads as a number.
    const QStringList rows[] = {{"", "-133.50", "98.40", "", ""},
                                {"001", "-141.50", "1234.56", "37.50%", "绿茶"},
                                {"T2", "8.00", "-1136.16", "-5.25%", "100"}};
    // Both indexes move up by one: rows[1][3], the 37.50%, goes to grid column 4, row 2, which is
    // sheet row 3, column 5, where 0.375 is expected.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            SSSetText(&g, c + 1, r + 1, rows[r][c]);
}

}  // namespace

TEST(GridExport, EveryExportKindWritesItsNumberColumnsAsNumbersAndNoPadding)
{
    TempProgramFolder folder;
    CppSQLite3DB db;
    db.open(folder.file("data.db"));
    db.execDML("create table Products (ProductCode text, Price real, CurStock real)");
    db.execDML("insert into Products values (?, ?, ?)", {QString("001"), 98.4, -141.5});
    // As a double, 0.1 + 0.2 is 0.30000000000000004, while the query's figures below ask for
    // exactly 0.3, so the export must not pass the stray digits on.
    db.execDML("insert into Products values (?, ?, ?)", {QString("T2"), 0.1 + 0.2, 8.0});
    const ExportKind kinds[] = {
        {"grid",
         [](const QString& path, RecordingExportUi& ui) {
             CSpreadGrid g;
             FillReport(g);
             ui.path = path;
             return ExportToExcel(&g, "库存统计", ui);
         },
         4,
         {{2, 3, -133.5}, {2, 4, 98.4}, {3, 1, 1}, {3, 3, -141.5}, {3, 4, 1234.56}, {3, 5, 0.375}, {4, 1, 2},
          {4, 3, 8}, {4, 4, -1136.16}, {4, 5, -0.0525}},
         {{2, 1}, {3, 2}, {3, 6}, {4, 6}}},
        {"query",
         [&db](const QString& path, RecordingExportUi& ui) {
             ui.path = path;
             // The order puts 001 in sheet row 2 and T2 in row 3, which the expected positions
             // rely on. Each of the three lists has one entry per column.
             return ExportGridToExcel("货品", db.execQuery("select * from Products order by ProductCode"),
                                      "代码,单价,库存", "ProductCode,Price,CurStock", "-1,2,2", ui);
         },
         3,
         {{2, 2, 98.4}, {2, 3, -141.5}, {3, 2, 0.3}, {3, 3, 8}},
         {{2, 1}, {3, 1}}},
        {"text rows",
         [](const QString& path, RecordingExportUi& ui) {
             ui.path = path;
             // A string is one row, its fields parted by |. In the second row '007 must stay text
             // while -3 next to it becomes a number.
             return ExportQueryToExcel("无效数据", "姓名,数量,金额", {"甲|12.5|98.40", "'007|-3|0.1"}, ui);
         },
         3,
         {{2, 2, 12.5}, {2, 3, 98.4}, {3, 2, -3}, {3, 3, 0.1}},
         {{2, 1}, {3, 1}}},
    };
    for (const ExportKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        RecordingExportUi ui;
        // The space is removed, so "text rows" is saved as textrows.xlsx.
        const QString path = folder.file(QString::fromUtf8(kind.name).remove(u' ') + QStringLiteral(".xlsx"));
        EXPECT_EQ(kind.run(path, ui), 1);
        // Where the file went is said.
        EXPECT_EQ(ui.saves, QStringList{path});
        WorkbookSheet sheet;
        QString error;
        ASSERT_TRUE(ReadWorkbook(path, &sheet, &error)) << error.toStdString();
        EXPECT_EQ(sheet.lastRow(), kind.sheetRows);
        for (const Figure& f : kind.numbers) {
            const WorkbookCell& cell = sheet.cell(f.row, f.col);
            EXPECT_EQ(cell.type, WorkbookCell::Type::Number) << f.row << "," << f.col << " " << cell.text.toStdString();
            // Compared without a tolerance: -5.25% has to arrive as the very double that -0.0525
            // gives.
            EXPECT_EQ(cell.number, f.value) << f.row << "," << f.col;
        }
        for (const auto& [row, col] : kind.texts)
            EXPECT_EQ(sheet.cell(row, col).type, WorkbookCell::Type::Text) << row << "," << col;
    }
}

TEST(StandardExportUi, TheSaveDialogOpensInTheHomeFolderAndABalloonSaysWhereTheFileWent)
{
    TempProgramFolder folder;
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("导出"), &window);
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The balloon is expected to point at this button, so it takes the focus before the export's
    // dialog and message.
    button->setFocus();
    QString shownIn;
    // askSavePath does not return until its dialog closes, so the timer is set beforehand and
    // fires in the dialog's event loop, where it notes the folder and rejects the dialog. Without
    // it the test would hang.
    QTimer::singleShot(0, [&shownIn] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                shownIn = dialog->directory().absolutePath();
                dialog->reject();
            }
    });
    EXPECT_TRUE(StandardExportUi().askSavePath("t", "库存统计.xlsx", ExcelExport::Filter(), false).isEmpty());
    EXPECT_EQ(shownIn, QDir::homePath());
    const QString saved = folder.file("库存统计.xlsx");
    StandardExportUi().saved(saved);
    const auto tips = window.findChildren<CBalloonTip*>();
    ASSERT_EQ(tips.size(), 1);
    EXPECT_TRUE(tips[0]->IsShown());
    EXPECT_EQ(tips[0]->Text(), ExportSavedText(saved));
    EXPECT_TRUE(tips[0]->Text().contains(saved));
    // It points at the button the export started from.
    EXPECT_TRUE(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).contains(tips[0]->TipPoint()));
}
