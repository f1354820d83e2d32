/*
 * Drives a C_Grid the way a user and a program would, and checks its cells, its signals and its
 * layout. Most tests start from a fresh BillGrid, which sets up the rows, columns and merges and
 * then shows the grid, so that cell rectangles, clicks and keys have a real widget to work on.
 * Input goes through the helpers of GridTestUtil, and results are read back from the cells, the
 * model or the recorded signals. Where a change must first reach the layout or an editor, events
 * are processed before the check.
 */
#include "C_Grid.h"
#include "GridHelpers.h"
#include "GridNotify.h"
#include "GridTestUtil.h"

#include <QComboBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace GridTestUtil;

namespace {

// The clothing bill layout in small: two header rows, body rows, one
// locked totals row kept in view at the bottom.
struct BillGrid {
    C_Grid g;
    BillGrid()
    {
        g.SetCols(8);
        // Rows 0 and 1 are the header, 2 to 6 the body and 7 the totals.
        g.SetRows(8);
        g.SetFixedRows(2);
        g.SetFrozenBottomRows(1);
        InitGridStyle(&g);
        g.Cell(0, 0).SetText("序号");
        g.Cell(1, 0).SetText("序号");
        g.Range(0, 0, 1, 0).Merge();
        g.Range(0, 2, 0, 4).Merge();
        g.Cell(0, 2).SetText("尺码");
        g.Column(5).SetCellType(CGridArg::kKindNumber);
        g.Column(5).SetDecimalLength(2);
        g.Column(6).SetCellType(CGridArg::kKindNumber);
        g.Column(6).SetFormatString("￥##,##0.00");
        g.Column(6).SetAlignment(CGridArg::kAlignRight);
        last().SetText("合计");
        g.Range(g.GetRows() - 1, 0, g.GetRows() - 1, 7).SetLocked(true);
        g.Range(g.GetRows() - 1, 0, g.GetRows() - 1, 7).SetBackColor(0xF0F0F0);
        Show(g);
    }
    // Looks the row up at each call, so it still finds the totals after rows are inserted or
    // removed.
    C_GridCell last() { return g.Cell(g.GetRows() - 1, 0); }
    // The view gives rectangles in its own coordinates; adding its position turns them into the
    // grid's, which clicks sent to the grid need.
    QRect rect(int row, int col) { return g.view().cellRect(row, col).translated(g.view().pos()); }
};

}  // namespace

TEST(CGrid, HeaderRowsMergesAndADisplayFormat)
{
    BillGrid b;
    // Asked at a covered cell, the model answers with the whole merge: first row, first column,
    // row count, column count. Cell (1, 0) thus gives 0, 0, 2, 1.
    EXPECT_EQ(b.g.model().spanAt(1, 0), (GridSpan{0, 0, 2, 1}));
    EXPECT_EQ(b.g.model().spanAt(0, 3), (GridSpan{0, 2, 1, 3}));
    b.g.Cell(3, 6).SetText("12345.6");
    // The format changes what is displayed, while the value read from the cell stays 12345.6.
    EXPECT_EQ(b.g.model().displayText(3, 6), "￥12,345.60");
    EXPECT_DOUBLE_EQ(b.g.Cell(3, 6).DoubleValue(), 12345.6);
    EXPECT_EQ(b.g.model().alignment(3, 6), Qt::AlignRight);
    // Text that is no number is accepted from code in a number column and reads as zero.
    b.g.Cell(3, 5).SetText("abc");
    EXPECT_DOUBLE_EQ(b.g.Cell(3, 5).DoubleValue(), 0.0);
}

TEST(CGrid, InsertingRowsKeepsTheTotalsRowLastAndInView)
{
    BillGrid b;
    const int rows = b.g.GetRows();
    // Inserting at the index of the totals row puts the new rows above it: with 8 rows, the new
    // ones are 7 to 9 and the totals move from 7 to 10.
    b.g.InsertRows(rows - 1, 3);
    EXPECT_EQ(b.g.GetRows(), rows + 3);
    // The fixed column's new cells keep the column's type, not the header look.
    EXPECT_EQ(b.g.model().cellType(rows - 1, 0).kind, b.g.model().cellType(1, 0).kind);
    EXPECT_EQ(b.g.model().alignment(rows - 1, 0), b.g.model().alignment(1, 0));
    EXPECT_EQ(GetCGridCellText(&b.g, b.g.GetRows() - 1, 0), "合计");
    EXPECT_TRUE(b.g.Cell(b.g.GetRows() - 1, 3).Locked());
    // The row just above the totals is a new one and must not have taken over their lock.
    EXPECT_FALSE(b.g.Cell(b.g.GetRows() - 2, 3).Locked());
    QApplication::processEvents();
    const QRect totals = b.rect(b.g.GetRows() - 1, 3);
    ASSERT_TRUE(totals.isValid());
    // The 60 pixels leave room for a scroll bar and borders below the row.
    EXPECT_GT(totals.bottom(), b.g.height() - 60);  // pinned to the bottom
    b.g.Cell(3, 1).SetText("gone");
    b.g.RemoveRow(3);
    EXPECT_EQ(b.g.GetRows(), rows + 2);
    // The empty row below has moved up into row 3.
    EXPECT_EQ(GetCGridCellText(&b.g, 3, 1), "");
}

TEST(CGrid, LockedCellsAndAReadOnlyGridTakeNoInput)
{
    BillGrid b;
    b.g.Cell(3, 1).SetFocus();
    b.g.Cell(3, 1).SetLocked(true);
    Type(b.g.view(), "xyz");
    EXPECT_EQ(b.g.Cell(3, 1).Text(), "");
    b.g.Cell(3, 1).SetLocked(false);
    Type(b.g.view(), "xyz");
    // Typed text is in the editor at first; the commit comes before the cell is read.
    b.g.CommitEdit();
    EXPECT_EQ(b.g.Cell(3, 1).Text(), "xyz");
    b.g.SetReadOnly(true);
    b.g.Cell(4, 1).SetFocus();
    Type(b.g.view(), "abc");
    EXPECT_EQ(b.g.Cell(4, 1).Text(), "");
}

TEST(CGrid, DropDownListsReportTheChosenColumn)
{
    BillGrid b;
    b.g.Column(3).SetCellType(CGridArg::kKindComboList);
    b.g.Column(3).ClearComboList();
    for (const char* style : {"长袖", "短袖", "无袖"})
        b.g.Column(3).AddComboItem(style);
    QSignalSpy chosen(&b.g, &C_Grid::ComboChosen);
    b.g.Cell(2, 3).SetFocus();
    ASSERT_TRUE(b.g.view().startEdit());
    QApplication::processEvents();
    auto* combo = b.g.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 3);
    combo->setCurrentIndex(1);
    // Qt emits activated for a user's choice and not for setCurrentIndex, so the test emits it
    // itself.
    emit combo->activated(1);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 3);
    EXPECT_EQ(b.g.Cell(2, 3).Text(), "短袖");
}

TEST(CGrid, LinkClicksMayBeCancelled)
{
    BillGrid b;
    b.g.Column(7).SetCellType(CGridArg::kKindLink);
    b.g.Cell(2, 7).SetText("删除");
    b.g.Cell(3, 7).SetText("修改");
    QList<QPoint> clicked;
    QObject::connect(&b.g, &C_Grid::LinkClicked, [&](int row, int col, QString* text, bool* cancel) {
        // Points hold the column as x and the row as y, so {7, 2} below means row 2, column 7.
        clicked.append({col, row});
        if (row == 2) {
            *cancel = true;
            // The text is cleared as well as cancelled, which shows that a cancelled click ignores
            // the handler's text: row 2 keeps "删除".
            text->clear();
        } else {
            *text = QStringLiteral("已改");
        }
    });
    ClickAt(b.g, b.rect(2, 7));
    ClickAt(b.g, b.rect(3, 7));
    EXPECT_EQ(clicked, (QList<QPoint>{{7, 2}, {7, 3}}));
    EXPECT_EQ(b.g.Cell(2, 7).Text(), "删除");
    EXPECT_EQ(b.g.Cell(3, 7).Text(), "已改");
}

TEST(CGrid, EventsOfMovingTypingAndLeaving)
{
    BillGrid b;
    // The focus is set before the handlers are connected, so this move is not recorded.
    b.g.Cell(2, 1).SetFocus();
    QList<int> rowsEntered;
    QList<QPoint> texts;
    QObject::connect(&b.g, &C_Grid::RowEntered, [&](int r) { rowsEntered.append(r); });
    QObject::connect(&b.g, &C_Grid::TextChanged, [&](int r, int c) { texts.append({c, r}); });
    bool refuse = false;
    QObject::connect(&b.g, &C_Grid::LeaveCell, [&](int, int, int, int, bool* cancel) { *cancel = refuse; });
    ClickAt(b.g, b.rect(3, 1));
    EXPECT_EQ(rowsEntered, (QList<int>{3}));
    Key(b.g.view(), Qt::Key_Right);
    EXPECT_EQ(rowsEntered, (QList<int>{3}));  // same row: no row event
    b.g.Cell(5, 2).SetText("code");             // texts set by code are told too
    Type(b.g.view(), "ab");
    // One event comes from the code's SetText in row 5, then one for each typed letter in row 3,
    // column 2, where the Right key led.
    EXPECT_EQ(texts, (QList<QPoint>{{2, 5}, {2, 3}, {2, 3}}));
    refuse = true;
    // The refused move leaves the active cell in row 3, and the typed "ab" is still its text.
    Key(b.g.view(), Qt::Key_Down);
    EXPECT_EQ(b.g.ActiveRow(), 3);
    EXPECT_EQ(b.g.Cell(3, 2).Text(), "ab");
    // The caret of the cell being edited.
    b.g.SetSelection(1, 0);
    EXPECT_EQ(b.g.SelStart(), 1);
    EXPECT_EQ(b.g.SelLength(), 0);
}

TEST(CGrid, MouseEventsCarryButtonAndPosition)
{
    BillGrid b;
    QSignalSpy down(&b.g, &C_Grid::MouseDown);
    QSignalSpy up(&b.g, &C_Grid::MouseUp);
    const QRect r = b.rect(4, 2);
    ClickAt(b.g, r, Qt::RightButton);
    ASSERT_EQ(down.count(), 1);
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(down[0][0].toInt(), CGridArg::kButtonRight);
    EXPECT_EQ(QPoint(up[0][2].toInt(), up[0][3].toInt()), r.center());
    EXPECT_EQ(b.g.Cell(4, 2).Left(), r.left());
    EXPECT_EQ(b.g.Cell(4, 2).Top(), r.top());
    EXPECT_EQ(b.g.Cell(4, 2).Height(), 25);
}

TEST(CGrid, ScrollBarsGoOnceAGridThatWasSmallGrowsToFitItsCells)
{
    C_Grid g;
    g.SetCols(5);
    g.SetRows(10);
    for (int c = 0; c < 5; ++c)
        g.Column(c).SetWidth(100);
    int height = 0;
    for (int r = 0; r < 10; ++r)
        height += g.GetRowHeight(r);
    const auto shownBars = [&g] {
        int shown = 0;
        // Direct children only, so scroll bars deeper inside the view are not counted.
        for (const QScrollBar* bar : g.view().findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
            shown += bar->isVisible() ? 1 : 0;
        return shown;
    };
    GridTestUtil::Show(g, 120, 60);
    EXPECT_EQ(shownBars(), 2);
    // Exactly as large as the cells: neither bar is needed.
    g.resize(500, height);
    QApplication::processEvents();
    EXPECT_EQ(shownBars(), 0);
    // Five columns of 100 need 500 pixels, so 499 is one short. The horizontal bar then takes
    // height from the rows and may bring the vertical one along, hence no exact count.
    g.resize(499, height);
    QApplication::processEvents();
    EXPECT_GT(shownBars(), 0);
}
