/*
 * Checks ReadWorkbook and GetExcelCellText against stored sample workbooks and against files made
 * while the tests run. Read loads a sample by name, and ExpectCells then compares chosen cells
 * with tables of expected strings, as text or as numbers. Rows and columns in those tables count
 * from 1 while WorkbookWriter counts from 0, so a cell written at (1, 0) is looked up at (2, 1).
 * Other cases cover files that are refused, a writer dropped before close(), and the conversion
 * between serial days and date texts.
 */
#include "ExcelCellText.h"
#include "TempProgramFolder.h"
#include "WorkbookReader.h"
#include "WorkbookWriter.h"
#include "WorkbookDates.h"
#include "XlsReader.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Three characters repeated 20 times give 60, more than the 50 at which the cut is tested.
const QString kLong = QStringLiteral("长文本").repeated(20);

WorkbookSheet Read(const QString& name)
{
    WorkbookSheet sheet;
    QString error;
    // EXPECT rather than ASSERT, since ASSERT macros do not compile in a function that returns a
    // value. After a failed read the caller still gets the sheet and its own checks run.
    EXPECT_TRUE(ReadWorkbook(QStringLiteral(QV_WORKBOOK_DATA "/") + name, &sheet, &error)) << error.toStdString();
    return sheet;
}

struct CellCase {
    int row;
    int col;
    bool asText;
    // 0 means no cut: kLong comes back with all its 60 characters.
    int maxLength;
    QString expected;
};

void ExpectCells(const WorkbookSheet& sheet, const std::vector<CellCase>& cases)
{
    // The row and column go into the message because a failure is reported at this shared line,
    // not at the table entry.
    for (const CellCase& c : cases)
        EXPECT_EQ(GetExcelCellText(sheet, c.row, c.col, c.maxLength, c.asText), c.expected)
            << "row " << c.row << " col " << c.col << (c.asText ? " text" : " number");
}

}  // namespace

TEST(WorkbookReader, XlsxReadsTheActiveSheetWithItsUsedRange)
{
    const WorkbookSheet s = Read("sample.xlsx");
    // The range begins at the first used cell, not at A1.
    EXPECT_EQ(s.firstRow(), 3);
    EXPECT_EQ(s.firstColumn(), 2);
    EXPECT_EQ(s.rowCount(), 5);     // rows 3 to 7
    EXPECT_EQ(s.columnCount(), 5);  // B to F; a styled empty cell is no value
    ExpectCells(s, {
                       {3, 2, true, 0, "货品代码"},
                       {3, 4, true, 0, "单价"},  // rich runs, no phonetic hint
                       {4, 2, true, 0, "001"},
                       {4, 3, true, 0, "  衬衫 "},
                       {4, 4, false, 0, "12.50000000"},
                       {4, 4, true, 0, "12.5"},
                       {4, 5, true, 0, "2013-04-05"},  // a custom date format
                       {4, 5, false, 0, "41369.00000000"},
                       {4, 6, true, 0, kLong},
                       {5, 2, true, 0, "1002"},
                       {5, 3, true, 0, "1002号"},  // a formula's cached text
                       {5, 4, false, 0, "25.00000000"},
                       {5, 5, true, 0, "2013-04-05 12:00:00"},
                       {5, 6, true, 0, "TRUE"},
                       {6, 2, true, 0, "无引用"},
                       {6, 3, true, 0, "7"},  // cells without a reference follow on
                       {6, 4, true, 0, ""},   // #N/A
                       {6, 4, false, 0, ""},
                       {6, 5, false, 0, ""},  // a formula saved without its result
                       {7, 6, true, 0, "末"},
                   });
    // Neither is a value to import: no empty cell, no 0.
    EXPECT_EQ(s.cell(6, 4).type, WorkbookCell::Type::Error);
    // An error cell gives an empty string even when read as a number, where an empty cell gives
    // 0.00000000.
    EXPECT_EQ(s.cell(6, 5).type, WorkbookCell::Type::Error);
}

TEST(WorkbookReader, XlsReadsTheFirstSheet)
{
    const WorkbookSheet s = Read("sample.xls");
    EXPECT_EQ(s.firstRow(), 1);
    EXPECT_EQ(s.firstColumn(), 1);
    EXPECT_EQ(s.rowCount(), 4);
    EXPECT_EQ(s.columnCount(), 4);
    ExpectCells(s, {
                       {1, 1, true, 0, "客户名称"},
                       {2, 1, true, 0, "张三商行"},
                       {2, 3, false, 0, "1234.50000000"},
                       {2, 4, true, 0, "2013-04-05"},
                       {3, 3, true, 0, "7"},
                       {4, 2, true, 0, "13800138000"},
                   });
}

TEST(WorkbookReader, CellReadsFollowTheImportRules)
{
    const WorkbookSheet s = Read("sample.xls");
    ExpectCells(s, {
                       {4, 1, true, 50, kLong.left(50)},  // the short form's length
                       {4, 1, true, 0, kLong},
                       {3, 2, true, 0, ""},           // empty as text
                       {3, 2, false, 0, "0.00000000"}, // empty as a number
                       {2, 1, false, 0, ""},           // a name is no number
                       {4, 2, false, 0, "13800138000.00000000"},
                   });
    // Without a length argument the cut is at 50 characters, so this must equal the first entry
    // above.
    EXPECT_EQ(GetExcelCellText(s, 4, 1, true), kLong.left(50));
}

TEST(WorkbookReader, NonWorkbooksAndMissingFilesAreRefusedWithAMessage)
{
    TempProgramFolder folder;
    const QString text = folder.file("a.xlsx");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    const QString zip = folder.file("b.xlsx");
    QFile z(zip);
    ASSERT_TRUE(z.open(QIODevice::WriteOnly));
    // The hex escape ends at the g, which is no hex digit; a word starting with a to f would be
    // swallowed by it.
    z.write("PK\x03\x04garbage");
    z.close();
    for (const QString& path : {text, zip, folder.file("missing.xls")}) {
        // Declared inside the loop so that no message or cells of one path can satisfy the checks
        // of the next.
        WorkbookSheet sheet;
        QString error;
        EXPECT_FALSE(ReadWorkbook(path, &sheet, &error)) << path.toStdString();
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_EQ(sheet.rowCount(), 0);
    }
}

TEST(WorkbookReader, WhatTheWriterWritesReadsBack)
{
    TempProgramFolder folder;
    const QString path = folder.file("round.xlsx");
    {
        WorkbookWriter w(path);
        ASSERT_TRUE(w.isOpen());
        w.writeText(0, 0, "001");
        w.writeText(0, 1, "中文 text");
        w.writeNumber(1, 0, 3.14159, 2);
        // The fifth argument must leave the stored value alone: the number reads back as
        // -1234567.5.
        w.writeNumber(1, 1, -1234567.5, 2, true);
        // The merged text is expected in the top-left cell of the range, (3, 1) when counted from
        // 1.
        w.mergeRange(2, 0, 2, 1, "合并");
        ASSERT_TRUE(w.close());
    }
    WorkbookSheet s;
    ASSERT_TRUE(ReadWorkbook(path, &s, nullptr));
    ExpectCells(s, {
                       {1, 1, true, 0, "001"},
                       {1, 2, true, 0, "中文 text"},
                       {2, 1, false, 0, "3.14000000"},  // rounded to the decimals it shows
                       {2, 2, false, 0, "-1234567.50000000"},
                       {3, 1, true, 0, "合并"},
                   });
    // A writer dropped before close() leaves no file behind.
    {
        WorkbookWriter dropped(folder.file("dropped.xlsx"));
        dropped.writeText(0, 0, "x");
    }
    EXPECT_FALSE(QFile::exists(folder.file("dropped.xlsx")));
    // A leftover working file would have ".~" in its name; Hidden is needed because names with a
    // leading dot are otherwise not listed on Unix.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(".~").size(), 0);
}

TEST(WorkbookReader, SerialDaysAndDateTextsConvertBothWays)
{
    struct Case {
        double serial;
        const char* text;
    };
    // The step from 59 to 61 matters: the 1900 date system counts a 29 February 1900 that never
    // existed, so serial 60 has no real date. A fraction is the time of day, 0.75 being 18:00:00,
    // and a serial below 1 gives the time alone.
    const Case cases[] = {{1, "1900-01-01"}, {59, "1900-02-28"}, {61, "1900-03-01"}, {41369, "2013-04-05"},
                          {41369.75, "2013-04-05 18:00:00"}, {0.5, "12:00:00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(DateTextFromSerial(c.serial, false), c.text);
        EXPECT_DOUBLE_EQ(SerialFromDateText(c.text), c.serial) << c.text;
    }
    // With true the days count from 1904, where serial 0 is already a date.
    EXPECT_EQ(DateTextFromSerial(0, true), "1904-01-01");
}
