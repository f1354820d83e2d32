/*
 * Exports rows to .xlsx files and reads the files back to compare them cell by cell. The rows come
 * from a query on a real database or from texts divided by "|", and a recorder takes the place of
 * the user: it supplies the chosen path and notes dialogs, messages and opened files. A test that
 * expects a file therefore sets the path before it exports. The result is 1 for a file saved and
 * opened, 0 for one saved but not opened, and -1 when nothing was saved. The last tests check the
 * file names and the digits that stand in the sheet's XML.
 */
#include "CppSQLite3DB.h"
#include "ExcelCellText.h"
#include "ExcelExport.h"
#include "RecordingExportUi.h"
#include "TempProgramFolder.h"
#include "WorkbookPath.h"
#include "WorkbookReader.h"
#include "WorkbookWriter.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <unzip.h>

namespace {

// A shop's product list in a real database of the test's own folder.
struct ProductDb {
    // Declared before the database so that it is destroyed after it: the connection is closed by
    // the time the folder goes.
    TempProgramFolder folder;
    CppSQLite3DB db;
    ProductDb()
    {
        db.open(folder.file("data.db"));
        db.execDML("create table Products (ProductCode text, ProductName text, Price real, CurStock real)");
        db.execDML("insert into Products values (?, ?, ?, ?)", {QString("001"), QString("衬衫"), 3.14159, 12.0});
        // SqlValue() stores a null price, and 2.5 lies halfway between two whole numbers; both
        // matter to the number columns.
        db.execDML("insert into Products values (?, ?, ?, ?)", {QString("0020"), QString("长裤"), SqlValue(), 2.5});
    }
    // The codes are text and sort as such, so "001" comes before "0020" and is the first row below
    // the titles.
    CppSQLite3Query query() { return db.execQuery("select * from Products order by ProductCode"); }
};

// A failed read is reported but does not end the test, as ASSERT cannot be used in a function that
// returns a value; the caller then compares what the sheet holds.
WorkbookSheet ReadBack(const QString& path)
{
    WorkbookSheet sheet;
    QString error;
    EXPECT_TRUE(ReadWorkbook(path, &sheet, &error)) << error.toStdString();
    return sheet;
}

}  // namespace

TEST(ExcelExport, QueryRowsKeepTextColumnsAsTextAndRoundNumberColumns)
{
    ProductDb p;
    RecordingExportUi ui;
    // The path ends in .xls on purpose: the file must be saved as list.xlsx all the same.
    ui.path = p.folder.file("list.xls");
    // The last list holds one format for each column: -1 writes text, another number is the count
    // of decimals. The title loses its space and colon when it becomes the suggested file name.
    const int result = ExportGridToExcel("货品 列表:2013", p.query(), "代码,品名,单价,库存",
                                         "ProductCode,ProductName,Price,CurStock", "-1,-1,2,0", ui);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(ui.dialogs.size(), 1);
    EXPECT_EQ(ui.dialogs[0], QStringLiteral("请选择文件保存位置|货品列表2013.xlsx|Excel 文件(*.xlsx)"));
    const QString saved = p.folder.file("list.xlsx");
    EXPECT_EQ(ui.opened, QStringList{saved});
    // The busy display must be back at 0, with each start matched by its end.
    EXPECT_EQ(ui.busyNow, 0);
    const WorkbookSheet s = ReadBack(saved);
    EXPECT_EQ(s.rowCount(), 3);
    EXPECT_EQ(s.columnCount(), 4);
    // Rows and columns count from 1 and the titles fill row 1, so the first product is in row 2.
    EXPECT_EQ(GetExcelCellText(s, 1, 3, 0, true), "单价");
    EXPECT_EQ(GetExcelCellText(s, 2, 1, 0, true), "001");
    // 3.14159 with 2 decimals is written as 3.14, while the code beside it keeps its zeros because
    // its column is text.
    EXPECT_EQ(GetExcelCellText(s, 2, 3, 0, true), "3.14");
    EXPECT_EQ(GetExcelCellText(s, 2, 4, 0, true), "12");
    EXPECT_EQ(GetExcelCellText(s, 3, 1, 0, true), "0020");
    EXPECT_EQ(GetExcelCellText(s, 3, 3, 0, false), "0.00000000");  // a null price
    EXPECT_EQ(GetExcelCellText(s, 3, 4, 0, true), "3");            // 2.5 with no decimals
}

TEST(ExcelExport, CancelledOrUnwritableExportsReturnMinusOne)
{
    ProductDb p;
    RecordingExportUi ui;
    // No path is set, which stands for a cancelled dialog: -1 and no message, since the user
    // knows.
    EXPECT_EQ(ExportGridToExcel("t", p.query(), "a", "ProductCode", "-1", ui), -1);
    EXPECT_TRUE(ui.messages.isEmpty());
    // The folder does not exist, so the path is chosen but the file cannot be written; this time
    // the user has to be told.
    ui.path = p.folder.file("missing/folder/t.xlsx");
    EXPECT_EQ(ExportGridToExcel("t", p.query(), "a", "ProductCode", "-1", ui), -1);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith(QStringLiteral("系统提示|导出失败"))) << ui.messages[0].toStdString();
    EXPECT_TRUE(ui.opened.isEmpty());
    // Saved but not shown.
    ui.path = p.folder.file("t.xlsx");
    // A file that was saved but could not be opened gives 0 and not -1, and it stays on disk.
    ui.openResult = false;
    EXPECT_EQ(ExportGridToExcel("t", p.query(), "a", "ProductCode", "-1", ui), 0);
    EXPECT_TRUE(QFile::exists(ui.path));
}

TEST(ExcelExport, TextRowsGoUnderTheirTitles)
{
    TempProgramFolder folder;
    RecordingExportUi ui;
    // An empty list is refused before the dialog, so the user is not asked for a place for
    // nothing.
    EXPECT_EQ(ExportQueryToExcel("无效数据", "姓名,手机,原因", {}, ui), -1);
    EXPECT_EQ(ui.messages,
              QStringList{QStringLiteral("导出提示|导出的数据为空，无法本次的导出操作，请确认!|96|0")});
    EXPECT_TRUE(ui.dialogs.isEmpty());
    ui.path = folder.file("bad");
    // A leading apostrophe marks a field as text and is dropped: '007 stays 007 and does not
    // become 7. Fields without it are stored as numbers when they read as such, here 13800138000,
    // 12.5 and -3.
    const QStringList rows = {"'张三|13800138000|手机号重复|多余", "李四|12.5", "'007|-3|0.5"};
    EXPECT_EQ(ExportQueryToExcel("无效数据", "姓名,手机,原因", rows, ui), 1);
    ASSERT_EQ(ui.dialogs.size(), 1);
    // The name ends in the time of the export as 14 digits, which differs from run to run, so only
    // its shape is checked.
    EXPECT_TRUE(ui.dialogs[0].contains(QRegularExpression(QStringLiteral("\\|无效数据_\\d{14}\\.xlsx\\|"))))
        << ui.dialogs[0].toStdString();
    const WorkbookSheet s = ReadBack(folder.file("bad.xlsx"));
    EXPECT_EQ(s.columnCount(), 3);  // the fourth field has no title
    EXPECT_EQ(GetExcelCellText(s, 2, 1, 0, true), "张三");
    EXPECT_EQ(GetExcelCellText(s, 2, 2, 0, true), "13800138000");  // a number, read back whole
    EXPECT_EQ(s.cell(3, 2).type, WorkbookCell::Type::Number);
    EXPECT_EQ(GetExcelCellText(s, 3, 3, 0, true), "");  // a short row
    EXPECT_EQ(GetExcelCellText(s, 4, 1, 0, true), "007");
    EXPECT_EQ(s.cell(4, 2).type, WorkbookCell::Type::Number);
}

TEST(ExcelExport, SuggestedNamesAndPaths)
{
    // The lists pair up by index. An ending of .xls only gains an x, so .XLS becomes .XLSx; a
    // character not allowed in names is dropped, and an empty path stays empty.
    const QStringList chosen = {"/d/a", "/d/a.xls", "/d/a.XLS", "/d/a.xlsx", "/d/a*b.xls", ""};
    const QStringList saved = {"/d/a.xlsx", "/d/a.xlsx", "/d/a.XLSx", "/d/a.xlsx", "/d/ab.xlsx", ""};
    for (int i = 0; i < chosen.size(); ++i)
        EXPECT_EQ(WorkbookPath::ForXlsx(chosen[i]), saved[i]) << chosen[i].toStdString();
    EXPECT_EQ(ExcelExport::SuggestedName("资金 统计:表"), "资金统计表.xlsx");
    // The time loses its separators: 2013-04-05 15:30:12 becomes 20130405153012.
    EXPECT_EQ(ExcelExport::SuggestedTimedName("收支统计_工资_明细表", "2013-04-05 15:30:12"),
              "收支统计_工资_明细表_20130405153012.xlsx");
}

TEST(ExcelExport, NumbersAreStoredAsTheyReadNotWithSixteenDigits)
{
    TempProgramFolder folder;
    const QString path = folder.file("n.xlsx");
    {
        WorkbookWriter w(path);
        // Here rows and columns count from 0, unlike in the reader. The fourth argument is the
        // count of decimals: 3.14159 is stored as 3.14, but 0.375 with the last argument true
        // keeps its three decimals.
        w.writeNumber(0, 0, 98.4, 2);
        w.writeNumber(0, 1, 99.99, 2, true);
        w.writeNumber(0, 2, 3.14159, 2);
        w.writeNumber(0, 3, 0.375, 2, false, true);
        w.writeText(0, 4, "98.40000000000001");
        ASSERT_TRUE(w.close());
    }
    // The XML is read directly, because a number that went through the reader is a double again
    // and no longer shows how many digits were written.
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    ASSERT_NE(zip, nullptr);
    ASSERT_EQ(unzLocateFile(zip, "xl/worksheets/sheet1.xml", 0), UNZ_OK);
    ASSERT_EQ(unzOpenCurrentFile(zip), UNZ_OK);
    // Sized well above a sheet of one row, then cut to the count of bytes really read.
    QByteArray xml(1 << 16, '\0');
    xml.resize(unzReadCurrentFile(zip, xml.data(), unsigned(xml.size())));
    unzCloseCurrentFile(zip);
    unzClose(zip);
    for (const char* value : {"<v>98.4</v>", "<v>99.99</v>", "<v>3.14</v>", "<v>0.375</v>"})
        EXPECT_TRUE(xml.contains(value)) << value << "\n" << xml.toStdString();
    // No number keeps sixteen digits; the text cell, written inline in the
    // sheet, keeps its own.
    EXPECT_FALSE(QRegularExpression("<v>[^<]*00000").match(QString::fromUtf8(xml)).hasMatch()) << xml.toStdString();
    const WorkbookSheet s = ReadBack(path);
    // An exact comparison is right here: the text 98.4 is parsed to the same double as the
    // literal.
    EXPECT_EQ(s.cell(1, 1).number, 98.4);
    EXPECT_EQ(s.cell(1, 5).text, QStringLiteral("98.40000000000001"));  // text stays as written
}
