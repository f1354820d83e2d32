/*
 * Checks exports whose query runs on a connection of the worker's own, and the writer beneath
 * them. Such an export is given the database's path and a function that counts the rows and runs
 * the query; its file must hold the same cells as one made from a query already open. WriteExport
 * asks a maker for the rows, writes them and keeps a TaskProgress up to date, through which it can
 * also be cancelled. Failed and cancelled runs must leave no new file and must not touch an old
 * one. The last two tests drive the writer alone, with many rows and with rows out of order.
 */
#include "CppSQLite3DB.h"
#include "ExcelExport.h"
#include "ExportWrite.h"
#include "QueryExportRows.h"
#include "RecordingExportUi.h"
#include "TempProgramFolder.h"
#include "WorkbookWriter.h"
#include "XlsxCells.h"

#include <TaskProgress.h>

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Three products chosen for their edges: a null price, a name with blanks around it and a negative
// stock. The folder stands before the database so that the connection is closed before the folder
// goes.
struct Shop {
    TempProgramFolder folder;
    CppSQLite3DB db;
    Shop()
    {
        db.open(folder.file("data.db"));
        db.execDML("create table Products (ProductCode text, ProductName text, Price real, CurStock real)");
        db.execDML("insert into Products values (?, ?, ?, ?)", {QString("001"), QString("衬衫"), 3.14159, 12.0});
        db.execDML("insert into Products values (?, ?, ?, ?)", {QString("0020"), QString("长裤"), SqlValue(), 2.5});
        db.execDML("insert into Products values (?, ?, ?, ?)", {QString("3"), QString(" 帽 "), 98.4, -1.0});
    }
    // Static and handed its connection, so the same function serves the shop's own connection and
    // the one a worker opens. The count is set before the query and becomes the total of the
    // progress.
    static CppSQLite3Query List(CppSQLite3DB& db, long& count)
    {
        count = long(db.execScalar("select count(*) from Products"));
        return db.execQuery("select * from Products order by ProductCode");
    }
};

const QString kTitles = QStringLiteral("代码,品名,单价,库存,缺");
// The table has no column Missing: a field the query does not give must be dealt with alike by
// both ways of exporting.
const QString kFields = QStringLiteral("ProductCode,ProductName,Price,CurStock,Missing");
// One entry for each field: -1 for text, otherwise the count of decimals, so the stock gets the
// format 0.000.
const QString kFormats = QStringLiteral("-1,-1,2,3,-1");

}  // namespace

TEST(ExportWrite, AQueryReadOnTheWorkersOwnConnectionWritesWhatItWalkedInPlaceWrote)
{
    Shop shop;
    RecordingExportUi inPlace;
    inPlace.path = shop.folder.file("in-place.xlsx");
    long count = 0;
    // This file, made from a query already open on the test's connection, is the standard for the
    // one below.
    ASSERT_EQ(ExportGridToExcel("货品", Shop::List(shop.db, count), kTitles, kFields, kFormats, inPlace), 1);
    RecordingExportUi worker;
    worker.path = shop.folder.file("worker.xlsx");
    ASSERT_EQ(ExportGridToExcel(nullptr, "货品", shop.db.path(), &Shop::List, kTitles, kFields, kFormats, worker), 1);
    // The target is reported as saved once, under the path that was chosen.
    EXPECT_EQ(worker.saves, QStringList{worker.path});
    EXPECT_EQ(worker.busyNow, 0);
    const QStringList cells = XlsxCells(worker.path);
    EXPECT_EQ(cells, XlsxCells(inPlace.path));
    // Each entry reads address, kind, value and number format. Sorted as text the codes are 001,
    // 0020 and 3, so the null price is in row 3, where it becomes 0, and the name in row 4 keeps
    // its blanks.
    for (const char* cell : {"A2 text 001 ", "C2 number 3.14 0.00", "C3 number 0 0.00", "B4 text  帽  ", "D4 number -1 0.000"})
        EXPECT_TRUE(cells.contains(QString::fromUtf8(cell))) << cell << "\n" << cells.join(u'\n').toStdString();

    // A query that cannot run: its words, no file.
    RecordingExportUi failing;
    failing.path = shop.folder.file("failing.xlsx");
    // The query fails when the worker runs it, after the path was chosen. The database's own
    // words, with the table's name in them, must reach the user.
    EXPECT_EQ(ExportGridToExcel(
                  nullptr, "货品", shop.db.path(),
                  [](CppSQLite3DB& db, long&) { return db.execQuery("select * from NoSuchTable"); }, kTitles,
                  kFields, kFormats, failing),
              -1);
    ASSERT_EQ(failing.messages.size(), 1);
    EXPECT_TRUE(failing.messages[0].contains("NoSuchTable")) << failing.messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(failing.path));
}

TEST(ExportWrite, ProgressCountsTheRowsAndACancelKeepsNeitherThePartNorAChangedOldFile)
{
    Shop shop;
    const QString path = shop.folder.file("out.xlsx");
    const QString dbPath = shop.db.path();
    // A maker and not the rows themselves, because rows can be walked once and WriteExport runs
    // seven times here. It refers to local variables and must not outlive this test.
    const ExportRowsMaker rows = [&] {
        return std::make_unique<QueryExportRows>(dbPath, &Shop::List, kTitles, kFields, kFormats);
    };
    TaskProgress progress;
    ASSERT_EQ(WriteExport(path, rows, progress), ExportEnd::Written);
    EXPECT_EQ(progress.Look().step, ExportWords::kStep);
    // The total is the count that List gave, and the rows done must have reached it.
    EXPECT_EQ(progress.Look().total, 3);
    EXPECT_EQ(progress.Look().done, 3);
    // The cells of the finished file, kept to show that cancelled runs leave it as it was.
    const QStringList whole = XlsxCells(path);
    // Cancels at the first, the middle and the last row. At 3 the rows have been walked to the
    // end, and still the old file must not be replaced.
    for (const qint64 at : {qint64(1), qint64(2), qint64(3)}) {
        SCOPED_TRACE(at);
        TaskProgress cancelled;
        cancelled.CancelAt(at);
        EXPECT_EQ(WriteExport(path, rows, cancelled), ExportEnd::Cancelled);
        EXPECT_EQ(XlsxCells(path), whole);
        // The same cancel without an old file in place: nothing may be left under the target's
        // name.
        TaskProgress fresh;
        fresh.CancelAt(at);
        EXPECT_EQ(WriteExport(shop.folder.file("fresh.xlsx"), rows, fresh), ExportEnd::Cancelled);
        EXPECT_FALSE(QFile::exists(shop.folder.file("fresh.xlsx")));
    }
}

TEST(ExportWrite, ASheetOfManyRowsKeepsItsNumbersShortAcrossThePiecesItIsRewrittenIn)
{
    TempProgramFolder folder;
    const QString path = folder.file("many.xlsx");
    // Enough rows that the sheet is too long to be rewritten in one piece, so a number may fall on
    // the border between two.
    constexpr int kRows = 40000;
    {
        WorkbookWriter w(path);
        for (int r = 0; r < kRows; ++r) {
            w.writeText(r, 0, QStringLiteral("行%1").arg(r));
            // Sums such as 98.4 + 997 are not exact in binary; they must still be stored as
            // 1095.4.
            w.writeNumber(r, 1, 98.4 + r, 2);
        }
        ASSERT_TRUE(w.close());
    }
    const QStringList cells = XlsxCells(path);
    ASSERT_EQ(cells.size(), 2 * kRows);
    // The list holds two cells for each row, so column B of row r is at 2 * r + 1. The step of 997
    // spreads 41 samples over the sheet.
    for (int r = 0; r < kRows; r += 997)
        EXPECT_EQ(cells[2 * r + 1], QStringLiteral("B%1 number %2.4 0.00").arg(r + 1).arg(98 + r)) << r;
    // The last row is checked by itself, as the samples miss it: B40000 holds 98 + 39999 = 40097
    // and the .4.
    EXPECT_EQ(cells.last(), QStringLiteral("B%1 number %2.4 0.00").arg(kRows).arg(98 + kRows - 1));
}

TEST(ExportWrite, ACellWrittenAboveTheRowsAlreadyWrittenFailsTheWorkbookInsteadOfVanishing)
{
    TempProgramFolder folder;
    const QString path = folder.file("order.xlsx");
    WorkbookWriter w(path);
    // Rows must be written from top to bottom. Row 2 after row 5 comes too late, and the writer
    // has to remember this until close(), which reports it and leaves no file.
    w.writeText(5, 0, "后");
    w.writeText(2, 0, "前");
    QString error;
    EXPECT_FALSE(w.close(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}
