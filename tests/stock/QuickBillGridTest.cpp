/*
 * Drives the quick entry's line grid inside a bare host widget, so its arithmetic, lookups and
 * cursor moves are checked without the real dialog. A test opens a shown host on a shop with 可乐
 * and 芬达, types through the cell editors, and reads back cells, totals and the active cell. What
 * the grid reports outwards, the debt text and the end of the discount state, is kept by the host
 * and read from there. Some tests call a grid handler directly where no key or click leads to it
 * in the test. Nothing is saved here; the bill itself is tested with the whole entry.
 */
#include "QuickBillFixture.h"

#include <GridTyping.h>

#include <CBalloonTip.h>
#include <CSkinMenu.h>
#include <CSpreadGrid.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using G = CQuickBillGrid;

// HintInk goes through the fixture's grid pointer, which starts as null, so a test opens a host
// before using these helpers.
class QuickBillGridTest : public QuickBillFixture {
protected:
    // A line of a stored product, as a code and Enter leave it.
    void EnterCode(int line, const QString& code)
    {
        // Enter goes to whatever holds the focus, so it has to follow the typing at once, while
        // the code cell is still the one being edited.
        Type(G::kColCode, line, code);
        Press(Qt::Key_Return);
    }
    [[nodiscard]] COLORREF HintInk() const
    {
        // The stock hint is written into the code column of the totals line, so its colour is read
        // there. The call also hands back the background, which is dropped.
        COLORREF back = 0;
        COLORREF fore = 0;
        SSGetColor(grid->Totals(), G::kColCode, 1, &back, &fore);
        return fore;
    }
};

// Row 0 of the grid is its header, and the totals grid carries its label in column 0 of row 1. The
// id and stock columns exist for the code only and are kept at width 0.
TEST_F(QuickBillGridTest, SetsUpElevenColumnsAndTheTotalsLine)
{
    G& g = Open();
    EXPECT_EQ(g.Lines(), G::kStartLines);
    EXPECT_EQ(SSGetMaxCols(g.Grid()), G::kColLast);
    EXPECT_EQ(SSGetText(g.Grid(), G::kColName, 0), QStringLiteral("品名规格"));
    EXPECT_EQ(SSGetText(g.Grid(), G::kColStock, 0), QStringLiteral("CurStock"));
    EXPECT_EQ(SSGetText(g.Totals(), 0, 1), QStringLiteral("合计"));
    EXPECT_EQ(SSGetRowHeightInPixels(g.Grid(), 0), G::kHeaderHeight);
    EXPECT_EQ(SSGetRowHeightInPixels(g.Grid(), 1), G::kLineHeight);
    EXPECT_GT(SSGetColWidthInPixels(g.Grid(), G::kColCode), 0);
    EXPECT_EQ(SSGetColWidthInPixels(g.Grid(), G::kColId), 0);
    EXPECT_EQ(SSGetColWidthInPixels(g.Grid(), G::kColStock), 0);
    // Switching product codes off shows only once the widths are laid out again, hence the
    // explicit call with the host's width of 900.
    main->m_bIsProdCode = 0;
    g.SetColumnWidths(900);
    EXPECT_EQ(SSGetColWidthInPixels(g.Grid(), G::kColCode), 0);
}

// Whichever figure is typed last stands, and another one is worked out from it.
TEST_F(QuickBillGridTest, QuantityPriceAndAmountRecomputeEachOther)
{
    struct Case {
        const char* qty;
        const char* price;
        const char* amount;  // typed after quantity and price; null: none
        const char* wantAmount;
        const char* wantPrice;
    };
    // 3 x 2.50 gives 7.50. An amount of 10 typed over that sets the price to 10 / 3 = 3.33, and
    // the amount stays 10.00 instead of turning into 3 x 3.33 = 9.99. With quantity 0 there is
    // nothing to divide by, so the price becomes 0.00 and the typed amount is kept.
    const Case cases[] = {
        {"3", "2.50", nullptr, "7.50", "2.50"},
        {"3", "2.50", "10", "10.00", "3.33"},
        {"0", "2.50", "10", "10.00", "0.00"},
    };
    G& g = Open();
    int line = 0;
    for (const Case& c : cases) {
        ++line;
        SCOPED_TRACE(line);
        Type(G::kColName, line, QStringLiteral("新品%1").arg(line));
        // Typing a name can bring up the product list; it is put away so that the name stands as a
        // new product and the figures go into the cells.
        g.HideProductList();
        Type(G::kColQty, line, QString::fromLatin1(c.qty));
        Type(G::kColPrice, line, QString::fromLatin1(c.price));
        if (c.amount)
            Type(G::kColAmount, line, QString::fromLatin1(c.amount));
        Press(Qt::Key_Return);
        EXPECT_EQ(Cell(G::kColAmount, line), QString::fromLatin1(c.wantAmount));
        EXPECT_EQ(Cell(G::kColPrice, line), QString::fromLatin1(c.wantPrice));
    }
    // The three lines add up to 7.50 + 10.00 + 10.00, and the quantities to 3 + 3 + 0.
    EXPECT_EQ(Total(G::kColAmount), QStringLiteral("27.50"));
    EXPECT_EQ(Total(G::kColQty), QStringLiteral("6.00"));
}

TEST_F(QuickBillGridTest, KnownCodeAndEnterFillTheLineAndMoveOn)
{
    struct Case {
        bool purchase;
        const char* price;
    };
    for (const Case c : {Case{false, "3.00"}, Case{true, "2.00"}}) {
        SCOPED_TRACE(c.purchase);
        G& g = Open(c.purchase);
        // With a single line the filled line is also the last one, so moving on has to add a line:
        // the count goes from 1 to 2.
        g.SetLines(1);
        host->Arrange();
        EnterCode(1, QStringLiteral("C1"));
        EXPECT_EQ(Cell(G::kColName, 1), QStringLiteral("可乐"));
        EXPECT_EQ(Cell(G::kColUnit, 1), QStringLiteral("瓶"));
        EXPECT_EQ(Cell(G::kColQty, 1), QStringLiteral("1.00"));
        EXPECT_EQ(Cell(G::kColPrice, 1), QString::fromLatin1(c.price));
        EXPECT_EQ(Cell(G::kColAmount, 1), QString::fromLatin1(c.price));
        EXPECT_EQ(Cell(G::kColId, 1), QString::number(cola));
        EXPECT_EQ(Total(G::kColAmount), QString::fromLatin1(c.price));
        EXPECT_EQ(g.Lines(), 2);
        EXPECT_EQ(Active(), QPoint(G::kColCode, 2));
        EXPECT_EQ(g.MarkedLine(), 2);
    }
    // The same code again leaves the line and goes on to its name.
    Type(G::kColQty, 1, QStringLiteral("4"));
    Press(Qt::Key_Return);
    EnterCode(1, QStringLiteral("C1"));
    EXPECT_EQ(Cell(G::kColQty, 1), QStringLiteral("4.00"));
    // The last pass of the loop opened a purchase, so the price is 2.00 and 4 x 2.00 = 8.00.
    // Filling the line afresh would have put the quantity back to 1.00.
    EXPECT_EQ(Cell(G::kColAmount, 1), QStringLiteral("8.00"));
    EXPECT_EQ(Active(), QPoint(G::kColName, 1));
}

TEST_F(QuickBillGridTest, UnknownCodeOnAProductLineTipsAndResetsTheLine)
{
    G& g = Open();
    EnterCode(1, QStringLiteral("C1"));
    Type(G::kColCode, 1, QStringLiteral("ZZ9"));
    // The cursor is put back on the code cell because the lookup is called directly here and takes
    // no cell as argument.
    At(G::kColCode, 1);
    EXPECT_FALSE(g.LookupByCode());
    EXPECT_TRUE(host->tip->IsShown());
    EXPECT_EQ(host->tip->Text(),
              QStringLiteral("该货品代码没有对应的货品，请修改货品代码或在品名规格字段直接录入以新增该货品！  \r\n"));
    EXPECT_EQ(host->tip->AutoPopDelay(), 3000);
    EXPECT_EQ(Cell(G::kColName, 1), QString());
    EXPECT_EQ(Cell(G::kColId, 1), QString());
    EXPECT_EQ(Cell(G::kColUnit, 1), QString());
    // Without a name the totals keep no quantity or price on the line.
    EXPECT_EQ(Cell(G::kColQty, 1), QString());
    EXPECT_EQ(Cell(G::kColAmount, 1), QString());
    EXPECT_EQ(Total(G::kColAmount), QStringLiteral("0.00"));
    // A line without a product stays as typed.
    host->tip->HideTooltip();
    Type(G::kColCode, 2, QStringLiteral("ZZ8"));
    At(G::kColCode, 2);
    EXPECT_FALSE(g.LookupByCode());
    EXPECT_FALSE(host->tip->IsShown());
    EXPECT_EQ(Cell(G::kColCode, 2), QStringLiteral("ZZ8"));
}

TEST_F(QuickBillGridTest, NewNameIsKeptAndASecondLineTakesItsCodeUnitAndPrice)
{
    G& g = Open();
    Type(G::kColCode, 1, QStringLiteral("N1"));
    Type(G::kColName, 1, QStringLiteral("自制酸梅汤"));
    g.HideProductList();
    Press(Qt::Key_Return);
    EXPECT_EQ(Cell(G::kColId, 1), QString());
    EXPECT_EQ(Cell(G::kColName, 1), QStringLiteral("自制酸梅汤"));
    // A name the shop does not know leaves the unit open, so the cursor goes there next.
    EXPECT_EQ(Active(), QPoint(G::kColUnit, 1));
    Type(G::kColUnit, 1, QStringLiteral("杯"));
    Type(G::kColQty, 1, QStringLiteral("1"));
    Type(G::kColPrice, 1, QStringLiteral("6"));
    Press(Qt::Key_Return);

    Type(G::kColName, 2, QStringLiteral("自制酸梅汤"));
    g.HideProductList();
    Press(Qt::Key_Return);
    EXPECT_EQ(Cell(G::kColCode, 2), QStringLiteral("N1"));
    EXPECT_EQ(Cell(G::kColUnit, 2), QStringLiteral("杯"));
    EXPECT_EQ(Cell(G::kColPrice, 2), QStringLiteral("6.00"));
    EXPECT_EQ(Cell(G::kColQty, 2), QStringLiteral("1.00"));
    EXPECT_EQ(Cell(G::kColAmount, 2), QStringLiteral("6.00"));
    EXPECT_EQ(Cell(G::kColId, 2), QString());
    EXPECT_EQ(Total(G::kColAmount), QStringLiteral("12.00"));
}

// Each pick is code, name, unit and price split by commas, and ends with a tilde.
TEST_F(QuickBillGridTest, ChosenProductsFillLinesWithoutOverwritingANamedLine)
{
    G& g = Open();
    EnterCode(2, QStringLiteral("F1"));
    Type(G::kColName, 1, QStringLiteral("乐"));
    EXPECT_NE(g.ProductList(), nullptr);
    g.OnProductsChosen(QStringLiteral("C1,可乐,瓶,3~F1,芬达,罐,5~C1,可乐,瓶,3~"));
    EXPECT_EQ(Cell(G::kColName, 1), QStringLiteral("可乐"));
    EXPECT_EQ(Cell(G::kColName, 2), QStringLiteral("芬达"));
    EXPECT_EQ(Cell(G::kColName, 3), QStringLiteral("可乐"));
    EXPECT_EQ(Cell(G::kColName, 4), QStringLiteral("芬达"));
    EXPECT_EQ(Cell(G::kColId, 4), QString::number(fanta));
    EXPECT_EQ(Cell(G::kColPrice, 3), QStringLiteral("3.00"));
    EXPECT_EQ(Active(), QPoint(G::kColQty, 3));
    // The key joins the name and the line of the last pick, which is also where the cursor waits
    // for a quantity.
    EXPECT_EQ(g.SearchKey(), QStringLiteral("可乐_3"));
    EXPECT_TRUE(g.SelectPending());
    EXPECT_EQ(Total(G::kColAmount), QStringLiteral("16.00"));
    EXPECT_EQ(g.CountNamedLines(), 4);
}

TEST_F(QuickBillGridTest, DebtFollowsTheTotalWhileTheBoxIsChecked)
{
    G& g = Open();
    EnterCode(1, QStringLiteral("C1"));
    EXPECT_EQ(host->debt, QStringLiteral("0"));
    // Entering the product may already have ended the discount state, so only a rise from this
    // count is checked.
    const int ends = host->discountEnds;
    host->debtChecked = true;
    host->debt = QStringLiteral("1.00");  // a smaller debt typed before
    Type(G::kColQty, 1, QStringLiteral("5"));
    // 5 x 3.00 = 15.00 replaces the smaller debt, because the total itself changed.
    EXPECT_EQ(host->debt, QStringLiteral("15.00"));
    EXPECT_GT(host->discountEnds, ends);
    // An unchanged total leaves a typed debt alone.
    host->debt = QStringLiteral("2.00");
    g.RecalcTotals();
    EXPECT_EQ(host->debt, QStringLiteral("2.00"));
}

TEST_F(QuickBillGridTest, LineCommandsMoveAllCellsWithTheirStock)
{
    G& g = Open();
    EnterCode(1, QStringLiteral("C1"));
    EnterCode(2, QStringLiteral("F1"));
    g.ShowStockHint(2);
    // Stops the test if the stock is not in the cell yet, as the moves below would then prove
    // nothing.
    ASSERT_EQ(Cell(G::kColStock, 1), QStringLiteral("5"));

    // Insert at line 1: both products move down with their stock.
    EXPECT_TRUE(g.RowCommand(1, G::kInsert));
    EXPECT_EQ(Cell(G::kColName, 1), QString());
    EXPECT_EQ(Cell(G::kColName, 2), QStringLiteral("可乐"));
    EXPECT_EQ(Cell(G::kColStock, 2), QStringLiteral("5"));
    EXPECT_EQ(Cell(G::kColName, 3), QStringLiteral("芬达"));
    EXPECT_EQ(Cell(G::kColStock, 3), QStringLiteral("-2"));
    g.ShowStockHint(3);
    EXPECT_EQ(Total(G::kColCode), QStringLiteral("[芬达] 的当前库存: [ -2.00 ]"));

    // Copy line 2 into the first empty line after the last named one.
    EXPECT_FALSE(g.RowCommand(1, G::kCopy));
    EXPECT_TRUE(g.RowCommand(2, G::kCopy));
    EXPECT_EQ(Cell(G::kColName, 4), QStringLiteral("可乐"));
    EXPECT_EQ(Cell(G::kColId, 4), QString::number(cola));

    // Clear, then delete a line in the middle: the later ones move up.
    EXPECT_TRUE(g.RowCommand(4, G::kClear));
    EXPECT_EQ(Cell(G::kColName, 4), QString());
    EXPECT_EQ(Cell(G::kColId, 4), QString());
    EXPECT_TRUE(g.RowCommand(2, G::kDelete));
    EXPECT_EQ(Cell(G::kColName, 2), QStringLiteral("芬达"));
    EXPECT_EQ(Cell(G::kColStock, 2), QStringLiteral("-2"));
    EXPECT_EQ(Cell(G::kColName, 3), QString());
    EXPECT_EQ(g.Lines(), host->fit);
}

TEST_F(QuickBillGridTest, DeletingTheOnlyNamedLineShrinksAGrownGrid)
{
    G& g = Open();
    g.SetLines(12);
    EnterCode(1, QStringLiteral("C1"));
    // False does not mean that nothing happened: the line is emptied and the grid goes from 12
    // lines to 11, but no named line is left.
    EXPECT_FALSE(g.RowCommand(1, G::kDelete));
    EXPECT_EQ(Cell(G::kColName, 1), QString());
    EXPECT_EQ(g.Lines(), 11);
    // Never below what fits.
    g.SetLines(host->fit);
    EnterCode(1, QStringLiteral("C1"));
    EXPECT_FALSE(g.RowCommand(1, G::kDelete));
    EXPECT_EQ(g.Lines(), host->fit);
}

TEST_F(QuickBillGridTest, TheLineMenuOffersTheFourCommands)
{
    CSkinMenu menu;
    G::FillLineMenu(menu);
    QStringList entries;
    // The command number is appended to the entry's text, so one comparison checks the wording,
    // the order and the command behind each entry.
    for (const QAction* a : menu.actions())
        if (!a->isSeparator())
            entries << a->text() + QString::number(CSkinMenu::CommandOf(a));
    EXPECT_EQ(entries, (QStringList{QStringLiteral(" 插入空白行   1"), QStringLiteral(" 复制当前行   2"),
                                    QStringLiteral(" 删除当前行   3"), QStringLiteral(" 清空当前行   4")}));
}

TEST_F(QuickBillGridTest, ArrowKeysMoveAsTabled)
{
    struct Case {
        bool codes;
        int col, line;
        Qt::Key key;
        int wantCol, wantLine;
    };
    const Case cases[] = {
        {true, G::kColName, 10, Qt::Key_Down, G::kColName, 1},
        {true, G::kColQty, 1, Qt::Key_Up, G::kColQty, 10},
        {true, G::kColCode, 1, Qt::Key_Left, G::kColCode, 1},
        {true, G::kColUnit, 3, Qt::Key_Left, G::kColName, 3},
        {true, G::kColRemark, 3, Qt::Key_Right, G::kColCode, 4},
        {true, G::kColName, 3, Qt::Key_Right, G::kColUnit, 3},
        {true, G::kColRemark, 10, Qt::Key_Right, G::kColRemark, 10},
        {false, G::kColName, 2, Qt::Key_Left, G::kColRemark, 1},
        {false, G::kColName, 1, Qt::Key_Left, G::kColName, 1},
        {false, G::kColRemark, 1, Qt::Key_Right, G::kColName, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2 key %3").arg(c.col).arg(c.line).arg(c.key).toStdString());
        // Set before the host opens, so that the new grid is laid out with or without the code
        // column.
        main->m_bIsProdCode = c.codes ? 1 : 0;
        Open();
        At(c.col, c.line);
        Press(c.key);
        EXPECT_EQ(Active(), QPoint(c.wantCol, c.wantLine));
    }
}

TEST_F(QuickBillGridTest, StockHintIsRedForNoStockAndBlackOtherwise)
{
    G& g = Open();
    EnterCode(1, QStringLiteral("F1"));
    EnterCode(2, QStringLiteral("C1"));
    At(G::kColQty, 1);
    // Placing the cursor is not a click, so the click handler is called to bring up the hint.
    g.OnGridClick(G::kColQty, 1);
    EXPECT_EQ(Total(G::kColCode), QStringLiteral("[芬达] 的当前库存: [ -2.00 ]"));
    EXPECT_EQ(HintInk(), SkinColor::Rgb(255, 0, 0));
    At(G::kColQty, 1);
    Press(Qt::Key_Down);
    EXPECT_EQ(Total(G::kColCode), QStringLiteral("[可乐] 的当前库存: [ 5.00 ]"));
    EXPECT_EQ(HintInk(), SkinColor::Rgb(0, 0, 0));
    EXPECT_EQ(g.MarkedLine(), 2);
    EXPECT_EQ(Cell(G::kColMark, 2), QStringLiteral("…"));
    EXPECT_EQ(Cell(G::kColMark, 1), QString());
}

TEST_F(QuickBillGridTest, ACopiedLineReadsTheStockOfItsOwnProduct)
{
    G& g = Open();
    EnterCode(1, QStringLiteral("C1"));
    EnterCode(2, QStringLiteral("F1"));
    g.ShowStockHint(2);
    // An unknown code resets line 2; its old stock stays behind.
    Type(G::kColCode, 2, QStringLiteral("ZZ9"));
    SSSetEditMode(g.Grid(), false);
    g.OnLeaveCell(G::kColCode, 2, G::kColName, 2);
    ASSERT_EQ(Cell(G::kColName, 2), QString());
    // The leftover -2 is the condition this test needs: a copy that kept it would show the stock
    // of 芬达 under the name 可乐.
    ASSERT_EQ(Cell(G::kColStock, 2), QStringLiteral("-2"));
    EXPECT_TRUE(g.RowCommand(1, G::kCopy));
    ASSERT_EQ(Cell(G::kColName, 2), QStringLiteral("可乐"));
    g.ShowStockHint(2);
    EXPECT_EQ(Total(G::kColCode), QStringLiteral("[可乐] 的当前库存: [ 5.00 ]"));
    EXPECT_EQ(HintInk(), SkinColor::Rgb(0, 0, 0));
}

}  // namespace

namespace {

TEST_F(QuickBillGridTest, LinesTypedQuicklyKeepEveryKey)
{
    G& g = Open();
    g.SetLines(1);
    host->Arrange();
    At(G::kColCode, 1);
    QApplication::processEvents();
    // Two lines without a pause between the keys.
    TypeLineFast(QStringLiteral("C1\rF1\r"));
    QApplication::processEvents();
    EXPECT_EQ(Cell(G::kColName, 1), QStringLiteral("可乐"));
    EXPECT_EQ(Cell(G::kColName, 2), QStringLiteral("芬达"));
    EXPECT_EQ(Active(), QPoint(G::kColCode, 3));
    // The next code's first key comes before the grid selects the entered
    // cell's text; the rest after it.
    TypeLineFast(QStringLiteral("A"));
    // Waits well past the delayed selection. If that selected the A already typed, the following
    // 001 would replace it and the cell would end as 001.
    QTest::qWait(G::kSelectDelayMs * 3);
    TypeLineFast(QStringLiteral("001"));
    QApplication::processEvents();
    EXPECT_EQ(Cell(G::kColCode, 3), QStringLiteral("A001"));
}

}  // namespace
