#include "ExcelCellText.h"
#include "GridExport.h"
#include "RecordingExportUi.h"
#include "SpreadApi.h"
#include "TempProgramFolder.h"
#include "WorkbookReader.h"

#include <QFile>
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
    SSSetCellType(&g, 2, SpreadArg::kAll, &money);
    SpreadCellType button;
    SSSetTypeButton(&g, &button, 0x4000, "删除");
    SSSetCellType(&g, 4, SpreadArg::kAll, &button);
    SSSetColWidthInPixels(&g, 3, 0);
    SSSetText(&g, 0, 1, "合计");
    SSSetText(&g, 2, 1, "1234.5");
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
    ui.path = folder.file("journal.xls");
    ASSERT_EQ(ExportToExcel(&g, "资金流水:2013/04", ui), 1);
    const QString saved = folder.file("journal.xlsx");
    ASSERT_EQ(ui.opened, QStringList{saved});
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
    EXPECT_EQ(GetExcelCellText(sheet, 2, 3, 0, false), "1234.50000000");
    EXPECT_EQ(GetExcelCellText(sheet, 3, 1, 0, true), "2");  // the row number shown
    EXPECT_EQ(GetExcelCellText(sheet, 4, 2, 0, true), "销售收入");
    EXPECT_EQ(GetExcelCellText(sheet, 4, 4, 0, true), "001");
    EXPECT_EQ(GetExcelCellText(sheet, 5, 2, 0, true), "小计");
}

TEST(GridExport, AnExistingFileIsReplacedOnlyWhenConfirmed)
{
    TempProgramFolder folder;
    CSpreadGrid g;
    FillJournal(g);
    const QString path = folder.file("old.xlsx");
    {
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
    EXPECT_TRUE(ReadWorkbook(path, &sheet, nullptr));
    ui.path.clear();  // cancelled
    EXPECT_EQ(ExportToExcel(&g, "t", ui), 0);
    ui.path = folder.file("no/such/folder/x");
    EXPECT_EQ(ExportToExcel(&g, "t", ui), 0);
    EXPECT_TRUE(ui.messages.last().startsWith(QStringLiteral("系统提示|导出失败")));
}
