/*
 * Writes the same rows to a workbook in two ways, from a grid that holds them and from a feed that
 * hands them over one by one under an empty grid, and expects equal cells from both. For the feed,
 * GridFeedRows joins the layout taken from the empty grid's model with a VectorFeed, and
 * WriteExport draws the rows from it while a TaskProgress counts them. The last test cancels that
 * progress at chosen counts and checks which files remain.
 */
#include "CSpreadGrid.h"
#include "ExportWrite.h"
#include "GridFeedRows.h"
#include "GridModelRows.h"
#include "SpreadApi.h"
#include "TempProgramFolder.h"
#include "XlsxCells.h"

#include <TaskProgress.h>

#include <QFile>

#include <gtest/gtest.h>
#include <vector>

namespace {

// A list page's grid: a header with two titles shown as one, row numbers,
// a code column, a money and a count column, a hidden id.
void SetUpList(CSpreadGrid& g, int rows)
{
    SSSetMaxCols(&g, 6);
    SSSetMaxRows(&g, rows);
    const QStringList header = {"行号", "代码", "金额", "ID", "数量", "操作", "操作"};
    for (int c = 0; c <= 6; ++c)
        SSSetText(&g, c, 0, header[c]);
    // Joins the two 操作 titles. With column 3 hidden, grid columns 5 and 6 are sheet columns E and
    // F, hence the merge E1:F1 expected below.
    SSAddCellSpan(&g, 5, 0, 2, 1);
    SpreadCellType money;
    SSSetTypeCurrencyEx(&g, &money, 0, 2, -1e12, 1e12, u'.', u',', true, QStringLiteral("¥"));
    SSSetCellType(&g, 2, SpreadArg::kAll, &money);
    SpreadCellType count;
    SSSetTypeNumberEx(&g, &count, 0, 3, -1e6, 1e6);
    SSSetCellType(&g, 4, SpreadArg::kAll, &count);
    for (int c = 0; c <= 6; ++c)
        SSSetColWidthInPixels(&g, c, 40 + 10 * c);
    // Has to follow the loop, which has just given this column 70 pixels.
    SSSetColWidthInPixels(&g, 3, 0);
}

// The index in a row is the grid column. The empty first text leaves the row number to the export;
// abc in the number column and the blank amounts check that both ways treat such cells alike.
const std::vector<QStringList> kRows = {
    {"", "001", "1234.5", "7", "2.5", "", ""},
    {"", "A-2", "", "8", "-0.125", "", ""},
    {"", "", "0", "9", "abc", "", ""},
    {"", "0100", "-99999.999", "10", "", "", ""},
};

// The list's grid holding the rows.
void FillList(CSpreadGrid& g)
{
    SetUpList(g, int(kRows.size()));
    for (int r = 0; r < int(kRows.size()); ++r)
        for (int c = 0; c < kRows[std::size_t(r)].size(); ++c)
            SSSetText(&g, c, r + 1, kRows[std::size_t(r)][c]);
}

// The rows with cells merged across: a figure, a code over a figure, and
// one from the hidden column.
const std::vector<std::vector<GridRowFeed::Merge>> kMerges = {{{2, 3}}, {}, {{1, 2}}, {{3, 2}}};

// The rows, and their merges when asked to.
class VectorFeed final : public GridRowFeed {
public:
    explicit VectorFeed(bool merged = false) : m_merged(merged) {}
    [[nodiscard]] qint64 Count() const override { return qint64(kRows.size()); }
    // Hands over the next row and moves on; at the end it returns false and leaves texts as it
    // was. There is no way back, so each export needs a new feed.
    bool Next(QStringList& texts) override
    {
        if (m_next >= kRows.size())
            return false;
        texts = kRows[m_next++];
        return true;
    }
    // Belongs to the row that Next delivered last, which is m_next - 1; before the first Next
    // there is none and the list is empty.
    [[nodiscard]] std::vector<Merge> Merges() const override
    {
        return m_merged && m_next > 0 ? kMerges[m_next - 1] : std::vector<Merge>{};
    }

private:
    bool m_merged;
    std::size_t m_next = 0;
};

}  // namespace

TEST(GridFeedExport, MergedCellsOfFedRowsAreMergedAsTheFilledGridsSpans)
{
    TempProgramFolder folder;
    CSpreadGrid filled;
    FillList(filled);
    for (int r = 0; r < int(kMerges.size()); ++r)
        for (const GridRowFeed::Merge& g : kMerges[std::size_t(r)])
            SSAddCellSpan(&filled, g.col, r + 1, g.cols, 1);
    const QString today = folder.file("filled.xlsx");
    ASSERT_TRUE(SSExportToExcel(&filled, today));

    CSpreadGrid layout;
    // The layout has 12 empty rows but the feed has four; the workbook must follow the feed.
    SetUpList(layout, 12);
    VectorFeed feed(true);
    GridFeedRows rows(GridFeedRows::LayoutOf(layout.model()), feed);
    TaskProgress progress;
    const QString fed = folder.file("fed.xlsx");
    ASSERT_EQ(WriteExport(fed, rows, progress), ExportEnd::Written);
    const QStringList cells = XlsxCells(fed);
    EXPECT_EQ(cells, XlsxCells(today)) << cells.join(u'\n').toStdString();
    // The first row merges grid columns 2 to 4. Hidden column 3 drops out, which leaves sheet
    // columns C and D.
    EXPECT_TRUE(cells.contains(QStringLiteral("merge C2:D2")));
    EXPECT_TRUE(cells.contains(QStringLiteral("merge B4:C4")));
}

TEST(GridFeedExport, RowsFedUnderAnEmptyGridWriteTheWorkbookOfTheGridFilledWithThem)
{
    TempProgramFolder folder;
    CSpreadGrid filled;
    FillList(filled);
    const QString today = folder.file("filled.xlsx");
    ASSERT_TRUE(SSExportToExcel(&filled, today));

    CSpreadGrid layout;
    SetUpList(layout, 12);
    VectorFeed feed;
    GridFeedRows rows(GridFeedRows::LayoutOf(layout.model()), feed);
    TaskProgress progress;
    const QString fed = folder.file("fed.xlsx");
    ASSERT_EQ(WriteExport(fed, rows, progress), ExportEnd::Written);
    // Only the fed rows count here, whereas the export of a grid's own rows below counts the
    // header as well and reaches 5.
    EXPECT_EQ(progress.Look().total, 4);
    EXPECT_EQ(progress.Look().done, 4);

    const QStringList cells = XlsxCells(fed);
    EXPECT_EQ(cells, XlsxCells(today));
    EXPECT_TRUE(cells.contains(QStringLiteral("B2 text 001 "))) << cells.join(u'\n').toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("A5 number 4 0")));
    EXPECT_TRUE(cells.contains(QStringLiteral("merge E1:F1")));
    // The fed rows went to the file without being put into the layout grid.
    EXPECT_EQ(SSGetText(&layout, 1, 1), QString());
}

TEST(GridFeedExport, AGridsOwnRowsCountTheProgressAndACancelLeavesNoFile)
{
    TempProgramFolder folder;
    CSpreadGrid filled;
    FillList(filled);
    const QString path = folder.file("grid.xlsx");
    {
        GridModelRows rows(filled.model());
        TaskProgress progress;
        ASSERT_EQ(WriteExport(path, rows, progress), ExportEnd::Written);
        // The header row and the four list rows.
        EXPECT_EQ(progress.Look().total, 5);
        EXPECT_EQ(progress.Look().done, 5);
    }
    const QStringList whole = XlsxCells(path);
    // Cancels at the first row and at the fifth, which is the full count, so even a cancel at the
    // very end must win over the finished file.
    for (const qint64 at : {qint64(1), qint64(5)}) {
        SCOPED_TRACE(at);
        GridModelRows rows(filled.model());
        TaskProgress cancelled;
        cancelled.CancelAt(at);
        EXPECT_EQ(WriteExport(path, rows, cancelled), ExportEnd::Cancelled);
        // A cancelled export leaves the earlier workbook at this path as it was.
        EXPECT_EQ(XlsxCells(path), whole);
        GridModelRows again(filled.model());
        TaskProgress fresh;
        fresh.CancelAt(at);
        EXPECT_EQ(WriteExport(folder.file("fresh.xlsx"), again, fresh), ExportEnd::Cancelled);
        EXPECT_FALSE(QFile::exists(folder.file("fresh.xlsx")));
    }
}
