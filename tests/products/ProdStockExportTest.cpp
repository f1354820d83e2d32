/*
 * Checks the Excel export of the product list by reading back the cells of the files it writes.
 * One test exports through the page and compares the result with the same query walked in place on
 * the shop's own connection. The other calls WriteExport() directly, checks the progress counts,
 * and cancels at chosen rows to see that no file is added and an existing one stays as it was.
 * Both rely on the three products added in SetUp.
 */
#include "CProdStockDlg.h"
#include "ProductListOutput.h"
#include "ProductsFixture.h"
#include "RecordingExportUi.h"
#include "XlsxCells.h"

#include <CProductsBLL.h>
#include <ExcelExport.h>
#include <ExportWrite.h>
#include <QueryExportRows.h>
#include <TaskProgress.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Titles and fields pair up by position, nine of each. The position also gives the sheet column:
// ProductCode lands in A and InPrice in F, as the patterns below expect.
const QString kTitles = QStringLiteral("货品代码,品名规格,货品类别,计量单位,库存数量,进货价,批发价,零售价,备注");
const QString kFields = QStringLiteral("ProductCode,ProductName,TypeName,UnitName,CurStock,InPrice,WholesalePrice,Price,Remark");

class ProdStockExportTest : public ProductsFixture {
protected:
    void SetUp() override
    {
        ProductsFixture::SetUp();
        if (HasFatalFailure())
            return;
        AddProduct(QStringLiteral("茶叶"), QStringLiteral("食品"), 2.5, QStringLiteral("007"), QStringLiteral("12.345"));
        AddProduct(QStringLiteral("果汁"), QStringLiteral("饮料"), -3, QStringLiteral("0100"), QStringLiteral("1234.5"),
                   QStringLiteral("冷藏"));
        AddProduct(QStringLiteral("饼干"), QStringLiteral("食品"), 0, QString(), QStringLiteral("0"));
    }
    void TearDown() override
    {
        // The page was built on *main, so it goes before the base class takes the shop down.
        dlg.reset();
        ProductsFixture::TearDown();
    }

    // The list of every category, on the given connection.
    static CppSQLite3Query AllProducts(CppSQLite3DB& db, long& count)
    {
        // Being static, this can be handed to QueryExportRows as a plain function and run on the
        // connection it is given.
        return CProductsBLL().GetProductsByTypeID(db, QStringLiteral("全部类别"), QString(), 0, count, 0);
    }

    std::unique_ptr<CProdStockDlg> dlg;
};

TEST_F(ProdStockExportTest, ThePagesExportOnItsWorkerWritesTheCellsTheQueryWalkedInPlaceWrites)
{
    dlg = std::make_unique<CProdStockDlg>(*main);
    dlg->resize(900, 560);
    dlg->show();
    QApplication::processEvents();
    RecordingExportUi ui;
    ui.path = folder.path() + QStringLiteral("page.xlsx");
    dlg->SetExportUi(&ui);
    dlg->OnButtonExport();
    ASSERT_EQ(ui.saves, QStringList{ui.path}) << ui.messages.join(u'\n').toStdString();

    // The in-place query lists all categories with zero stock included, so the two files can agree
    // only if the page shows the same list.
    ASSERT_TRUE(dlg->ShowsAllStock());
    ASSERT_EQ(dlg->CurrentType(), QStringLiteral("全部类别"));
    long count = 0;
    RecordingExportUi inPlace;
    inPlace.path = folder.path() + QStringLiteral("in-place.xlsx");
    ASSERT_EQ(ExportGridToExcel(QStringLiteral("货品"), AllProducts(main->m_db, count), kTitles, kFields,
                                ProductListOutput::ExportFormats(*main, 4), inPlace),
              1);
    const QStringList cells = XlsxCells(ui.path);
    EXPECT_EQ(cells, XlsxCells(inPlace.path));
    // Codes keep their zeros as text; the prices are numbers.
    EXPECT_EQ(cells.filter(QRegularExpression(QStringLiteral("^A\\d+ text 007 $"))).size(), 1)
        << cells.join(u'\n').toStdString();
    EXPECT_EQ(cells.filter(QRegularExpression(QStringLiteral("^A\\d+ text 0100 $"))).size(), 1);
    EXPECT_EQ(cells.filter(QRegularExpression(QStringLiteral("^F\\d+ number 1234.5 "))).size(), 1);
}

TEST_F(ProdStockExportTest, TheRowsCountTheProgressAndACancelLeavesNoFileNorChangesTheOldOne)
{
    const QString path = folder.path() + QStringLiteral("out.xlsx");
    const QString formats = ProductListOutput::ExportFormats(*main, 4);
    const QString dbPath = main->m_db.path();
    // A factory, so that each WriteExport() call gets a new reader that begins at the first row.
    auto rows = [&] { return std::make_unique<QueryExportRows>(dbPath, &AllProducts, kTitles, kFields, formats); };
    TaskProgress progress;
    ASSERT_EQ(WriteExport(path, rows, progress), ExportEnd::Written);
    EXPECT_EQ(progress.Look().step, ExportWords::kStep);
    EXPECT_EQ(progress.Look().total, 3);
    EXPECT_EQ(progress.Look().done, 3);
    const QStringList whole = XlsxCells(path);
    ASSERT_FALSE(whole.isEmpty());

    // The first and the last of the three rows, the two ends of the read.
    for (const qint64 at : {qint64(1), qint64(3)}) {
        SCOPED_TRACE(at);
        TaskProgress fresh;
        fresh.CancelAt(at);
        const QString other = folder.path() + QStringLiteral("other.xlsx");
        EXPECT_EQ(WriteExport(other, rows, fresh), ExportEnd::Cancelled);
        EXPECT_FALSE(QFile::exists(other));
        TaskProgress again;
        again.CancelAt(at);
        EXPECT_EQ(WriteExport(path, rows, again), ExportEnd::Cancelled);
        EXPECT_EQ(XlsxCells(path), whole);
    }
    // The pattern goes on after .xlsx and takes in hidden files, so a leftover such as
    // out.xlsx.tmp would be found too.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.xlsx*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("out.xlsx")});
}

}  // namespace
