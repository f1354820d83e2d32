// The way every importer walks a workbook: the rows and columns of the used
// range that hold data, the cells as text or number, and the number forms
// of the shop's decimals; .xls and .xlsx alike.
#include "ImportFixture.h"

#include <ImportKinds.h>
#include <ImportSheet.h>
#include <WorkbookLimits.h>
#include <WorkbookWriter.h>

#include <QFile>

namespace {

class ImportSheetTest : public ImportFixture {};

TEST_F(ImportSheetTest, DataRowsAndColumnsFollowTheUsedRange)
{
    // A used range that starts in row 1 gives that row up as the header, so A1:C4 has data from
    // row 2 and reads "a1" first. One that starts lower is data from its first row: at B3 the
    // first text is "a0".
    const QList<QVariantList> rows{{QStringLiteral("a0"), QStringLiteral("b0"), QStringLiteral("c0")},
                                   {QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("c1")},
                                   {QStringLiteral("a2"), QStringLiteral("b2"), QStringLiteral("c2")},
                                   {QStringLiteral("a3"), QStringLiteral("b3"), QStringLiteral("c3")}};
    // A1:C4 holds a header row; B3:D5 holds data only.
    struct Case {
        int row, col, count, expectFirst, expectLast;
        QString firstA, lastC;
    } cases[] = {{1, 1, 4, 2, 4, QStringLiteral("a1"), QStringLiteral("c3")},
                 {3, 2, 3, 3, 5, QStringLiteral("a0"), QStringLiteral("c2")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const QString path = Workbook(QStringLiteral("range.xlsx"), rows.mid(0, c.count), c.row, c.col);
        ImportSheet sheet;
        ASSERT_TRUE(sheet.Open(path));
        EXPECT_EQ(sheet.FirstDataRow(), c.expectFirst);
        EXPECT_EQ(sheet.LastDataRow(), c.expectLast);
        // Column 0 is the range's first column, whichever that is.
        EXPECT_EQ(sheet.Text(sheet.FirstDataRow(), 0, 30), c.firstA);
        // Column 2 is sheet column C in the first case and D in the second. The second writes only
        // three of the four rows, so its last row, 5, ends in "c2".
        EXPECT_EQ(sheet.Text(sheet.LastDataRow(), 2, 30), c.lastC);
    }
}

// Rows without a value are no records: neither walked nor counted.
TEST_F(ImportSheetTest, OnlyRowsHoldingAValueAreWalked)
{
    const QString corner = folder.file(QStringLiteral("corner.xlsx"));
    {
        // A1 and XFD1048576: a used range of a million rows, one of them
        // beyond the header holding anything.
        WorkbookWriter w(corner);
        w.writeText(0, 0, QStringLiteral("货品代码"));
        // The writer's indexes start at 0, so kMaxRow - 1 is the row that DataRows reports as
        // kMaxRow.
        w.writeText(WorkbookLimits::kMaxRow - 1, WorkbookLimits::kMaxColumn - 1, QStringLiteral("x"));
        ASSERT_TRUE(w.close());
    }
    // Rows 3 and 4 have no cells. Row 5 has a value in its second column only, and that is enough
    // for it to count, hence {2, 5}.
    const QString gaps = Workbook(QStringLiteral("gaps.xlsx"), {{QStringLiteral("h")}, {QStringLiteral("a")}, {}, {},
                                                                {QVariant(), QStringLiteral("b")}});
    struct Case {
        QString path;
        QList<int> rows;
    } cases[] = {{corner, {WorkbookLimits::kMaxRow}}, {gaps, {2, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ImportSheet sheet;
        ASSERT_TRUE(sheet.Open(c.path));
        EXPECT_EQ(sheet.DataRows(), c.rows);
    }
    // The importers walk the same rows: the one stray row is the one record.
    exportUi.path = folder.file(QStringLiteral("rejected.xlsx"));
    // The stray "x" is in the last column, so the row has nothing in the columns where this test's
    // header or a product's name would be; it is counted as one invalid record and nothing is
    // stored.
    EXPECT_EQ(Import(ImportKind::kProducts, corner), 0);
    ASSERT_EQ(boxes.shown.size(), 1);
    // Only the start is compared, which leaves the text after the counts open.
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("您共处理1条记录,其中：0条增加，0条更新,1条无效！")));
}

TEST_F(ImportSheetTest, CellsReadAsTextOrNumber)
{
    // Column 1 holds the three cases a number cell can be in: a number in row 2, no cell in row 3,
    // and text that is no number in row 4.
    const QString path =
        Workbook(QStringLiteral("cells.xlsx"), {{QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("手机")},
                                                {QStringLiteral("长名称长名称"), 12.5, 13800138000.0},
                                                {QStringLiteral("x"), QVariant(), QStringLiteral("y")},
                                                {QStringLiteral("z"), QStringLiteral("abc")}});
    ImportSheet sheet;
    ASSERT_TRUE(sheet.Open(path));
    // The shop's decimals differ on purpose, so a count formatted as a price would show: 12.5
    // becomes "12.50" as a count and "12.500" as a price.
    main->m_nCountDecimals = 2;
    main->m_nPriceDecimals = 3;
    // Number gives eight decimals and reads a missing cell as zero, but "abc" as an empty string.
    // The two stay apart after normalising: the missing cell becomes "0.00", the empty string a
    // bare "0".
    struct Case {
        int row;
        QString number, count, price;
    } cases[] = {
        {2, QStringLiteral("12.50000000"), QStringLiteral("12.50"), QStringLiteral("12.500")},
        {3, QStringLiteral("0.00000000"), QStringLiteral("0.00"), QStringLiteral("0.000")},
        {4, QString(), QStringLiteral("0"), QStringLiteral("0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(sheet.Number(c.row, 1), c.number);
        EXPECT_EQ(NormaliseCount(*main, sheet.Number(c.row, 1)), c.count);
        EXPECT_EQ(NormalisePrice(*main, sheet.Number(c.row, 1)), c.price);
    }
    // A phone number typed as a number must come back as its plain digits, without decimals or an
    // exponent.
    EXPECT_EQ(sheet.Text(2, 2, 30), QStringLiteral("13800138000"));
    // The last argument is the longest text wanted: six characters cut at 3 leave the first three.
    EXPECT_EQ(sheet.Text(2, 0, 3), QStringLiteral("长名称"));
}

TEST_F(ImportSheetTest, OldAndNewWorkbooksReadAlike)
{
    // The committed .xls sample and the same cells written as .xlsx.
    const QString xls = QStringLiteral(QV_WORKBOOK_DATA "/sample.xls");
    // 3 characters times 20 make 60, more than the limit of 50 used below, so both formats must
    // cut the text too.
    const QString longText = QStringLiteral("长文本").repeated(20);
    // These cells have to match the sample's first three columns; a change to either file needs
    // the same change in the other.
    const QString xlsx = Workbook(
        QStringLiteral("same.xlsx"),
        {{QStringLiteral("客户名称"), QStringLiteral("联系人"), QStringLiteral("应收款"), QStringLiteral("日期")},
         {QStringLiteral("张三商行"), QStringLiteral("张三"), 1234.5},
         {QStringLiteral("李四"), QVariant(), 7.0},
         {longText, QStringLiteral("13800138000")}});
    ImportSheet a;
    ImportSheet b;
    ASSERT_TRUE(a.Open(xls));
    ASSERT_TRUE(b.Open(xlsx));
    // The loop below walks fixed rows 2 to 4, so the sample's range is asserted before it.
    ASSERT_EQ(a.FirstDataRow(), 2);
    ASSERT_EQ(a.LastDataRow(), 4);
    EXPECT_EQ(b.FirstDataRow(), a.FirstDataRow());
    EXPECT_EQ(b.LastDataRow(), a.LastDataRow());
    for (int row = 2; row <= 4; ++row) {
        // The fourth column, 日期, is left out of the comparison; the rows written here have no cell
        // in it.
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(QStringLiteral("%1,%2").arg(row).arg(k).toStdString());
            EXPECT_EQ(a.Text(row, k, 50), b.Text(row, k, 50));
            EXPECT_EQ(a.Number(row, k), b.Number(row, k));
        }
    }
    // Two readers that agree could both be wrong, so a few values are also checked against
    // literals. Row 4 has no amount, which reads as zero.
    EXPECT_EQ(a.Number(2, 2), QStringLiteral("1234.50000000"));
    EXPECT_EQ(a.Number(4, 2), QStringLiteral("0.00000000"));
    EXPECT_EQ(a.Text(4, 0, 50), longText.left(50));
}

TEST_F(ImportSheetTest, AFileThatIsNoWorkbookIsRefusedWithoutWriting)
{
    const QString path = folder.file(QStringLiteral("bad.xlsx"));
    {
        // The inner block closes the file, so its text is on disk before an importer opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a workbook at all");
    }
    // Counted beforehand instead of taken as zero, since the check holds whatever companies the
    // new shop starts with.
    const int before = main->m_db.execScalar(QStringLiteral("select count(*) from Companies"));
    for (int kind : {1, 2, 5}) {
        SCOPED_TRACE(kind);
        // The recorder keeps boxes across imports; without this the second kind would find two of
        // them.
        boxes.shown.clear();
        EXPECT_EQ(Import(kind, path), 0);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("系统提示"));
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("无法读取该Excel文件，请确认文件是否完好！"));
        EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconWarning);
        // The early way out must also leave the services idle, or the next import would start on a
        // busy window.
        EXPECT_FALSE(main->IsBusy());
    }
    // Checked once after the loop, so it covers all three kinds together.
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("select count(*) from Companies")), before);
}

}  // namespace
