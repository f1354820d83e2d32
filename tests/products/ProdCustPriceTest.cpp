/*
 * Exercises the panel that sets customers' special prices for one product, by clicks and keys, and
 * checks the grid, the balloon tips and the stored CompPrice rows. SetUp seeds the shop, places
 * the panel in a host widget and loads 绿茶. The helpers build on each other: ClickCell makes a cell
 * current, EnterName and EnterPrice open its editor and type, and KeyTarget picks the widget that
 * gets the keys. Spread rows and columns count from 1, those of the customer list from 0. Checks
 * on the database follow a click on the save button, since typing alone fills just the grid.
 */
#include "ProdCustPriceHost.h"
#include "ProductsFixture.h"

#include "CBalloonTip.h"
#include "CCompanyPickerDlg.h"
#include "CProductMultiSelDlg.h"
#include "CProductsBLL.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "ShopFixture.h"
#include "SpreadApi.h"
#include "../support/TypeText.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// The panel in its host over the shop of AddCustPriceShop, showing 绿茶.
class ProdCustPriceTest : public ProductsFixture {
protected:
    void SetUp() override
    {
        ProductsFixture::SetUp();
        // An ASSERT that fails in the base returns from the base only, so the failure is asked for
        // here before main is used.
        if (HasFatalFailure())
            return;
        tea = AddCustPriceShop(main->m_db);
        // AddCustPriceShop reports through EXPECT, which is not fatal, so HasFatalFailure() would
        // miss a badly seeded shop.
        if (HasFailure())
            return;

        host = std::make_unique<ProdCustPriceHost>(main.get());
        host->resize(760, 440);
        host->show();
        // Focus exists only in an active window; without activation QApplication::focusWidget()
        // could be null and KeyTarget() would have nothing to return.
        QApplication::setActiveWindow(host.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        panel = host->panel;
        grid = panel->Grid();
        panel->SetProduct(tea);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The panel was given a pointer to the main services, so it goes before the base tears
        // them down.
        host.reset();
        ProductsFixture::TearDown();
    }

    [[nodiscard]] QString Cell(int col, int row) const { return SSGetText(grid, col, row); }

    void ClickCell(int col, int row)
    {
        QRect rect;
        // The rectangle is in the grid's coordinates. A cell without one, such as a row that does
        // not exist, ends the helper here, although the calling test goes on.
        ASSERT_TRUE(SSGetCellRect(grid, col, row, &rect));
        const QPoint p = rect.center();
        // QTest delivers a click to exactly the widget it is given, with no search for a child
        // under the point. The child is therefore found first and the point converted to its
        // coordinates.
        QWidget* target = grid->childAt(p);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(grid, p));
        QApplication::processEvents();
    }
    // The widget keys go to: the cell's editor while open, else the grid.
    [[nodiscard]] QWidget* KeyTarget() const
    {
        // An open editor takes precedence over the focus widget. Keys meant for a popup list go
        // this way too, as the editor keeps receiving them while the list is open.
        if (QLineEdit* editor = grid->view().lineEditor())
            return editor;
        return QApplication::focusWidget();
    }
    void GridKey(Qt::Key key) { Key(KeyTarget(), key); }
    // Chinese text as an input method delivers it.
    static void TypeIn(QWidget* target, const QString& text)
    {
        TypeText(target, text);
        QApplication::processEvents();
    }
    // Types a name into column 1 of the row as a user does, over what it
    // held, and leaves the cell with Tab.
    void EnterName(int row, const QString& name)
    {
        // A click on another cell first: a click on the current cell
        // starts its editor only after the double-click time.
        ClickCell(CProdCustPriceDlg::kColPrice, row);
        ClickCell(CProdCustPriceDlg::kColName, row);
        // Opens the editor explicitly instead of waiting for the click to do it. The return value
        // is not used; the check on lineEditor() below decides.
        grid->view().startEdit();
        QApplication::processEvents();
        ASSERT_NE(grid->view().lineEditor(), nullptr);
        // With everything selected, the typed name replaces the old one instead of being added to
        // it.
        grid->view().lineEditor()->selectAll();
        TypeIn(KeyTarget(), name);
        // Leaving the cell is what makes the panel look the name up and fill in the price and the
        // hidden product ID.
        GridKey(Qt::Key_Tab);
    }
    // Types a price into column 3 of the row.
    void EnterPrice(int row, const QString& price)
    {
        // Goes through another column first, for the same reason as in EnterName.
        ClickCell(CProdCustPriceDlg::kColName, row);
        ClickCell(CProdCustPriceDlg::kColPrice, row);
        ASSERT_TRUE(grid->view().startEdit());
        grid->view().lineEditor()->selectAll();
        // Typing an empty string would send no keys and leave the old price, so an empty price is
        // entered by deleting the selection. The editor stays open on return in both cases; the
        // caller's next click, on another cell or on the save button, has to commit the value.
        if (price.isEmpty())
            GridKey(Qt::Key_Delete);
        else
            TypeIn(KeyTarget(), price);
    }
    [[nodiscard]] int PriceRows(const QString& customer)
    {
        // Looks at 绿茶 only, so a result of 2 would mean that a save added a second row for the
        // same pair.
        return Field(QStringLiteral("SELECT count(*) FROM CompPrice WHERE CompanyName=? AND ProductName='绿茶';"),
                     {customer});
    }
    [[nodiscard]] QString StoredPrice(const QString& customer)
    {
        // Returned as text; callers compare it as a number, so 9.25 and 9.250 would count as
        // equal.
        return Text(QStringLiteral("SELECT Price FROM CompPrice WHERE CompanyName=? AND ProductName='绿茶';"),
                    {customer});
    }
    // The name cell and its "…" cell read as one field in the row's colour.
    void ExpectJoinedCells(int row, COLORREF back) const
    {
        SCOPED_TRACE(row);
        // modelRow() converts the spread's row number to the model's, which the borders are stored
        // under.
        const GridBorders name = grid->model().borders(grid->modelRow(row), CProdCustPriceDlg::kColName);
        const GridBorders pick = grid->model().borders(grid->modelRow(row), CProdCustPriceDlg::kColPick);
        enum { kRight = 1, kTop = 2, kBottom = 3 };
        // A right border in the row's own background colour hides the line between the two cells,
        // while the top and bottom lines keep the normal line colour. When the highlight moves,
        // this border has to be recoloured with the row, or a stripe would remain.
        EXPECT_EQ(name.side[kRight].color, back);
        EXPECT_EQ(name.side[kBottom].color, CProdCustPriceDlg::kLineColor);
        EXPECT_EQ(pick.side[kTop].color, CProdCustPriceDlg::kLineColor);
        EXPECT_EQ(pick.side[kBottom].color, CProdCustPriceDlg::kLineColor);
        EXPECT_NE(name.side[kRight].style, 0);
    }
    // The screen point of a grid cell's top-left plus an offset.
    [[nodiscard]] QPoint AtCell(int row, int dx, int dy) const
    {
        // The x offset counts from the right edge of the name cell: dx = 10 is 10 pixels past it,
        // dx = -10 is 10 pixels inside it. The y offset counts from the cell's top.
        QRect cell;
        SSGetCellRect(grid, CProdCustPriceDlg::kColName, row, &cell);
        return grid->mapToGlobal(QPoint(cell.left() + cell.width() + dx, cell.top() + dy));
    }

    int tea = 0;
    std::unique_ptr<ProdCustPriceHost> host;
    // Both pointers are borrowed: the panel is a child of the host, so neither may be used after
    // host.reset().
    CProdCustPriceDlg* panel = nullptr;
    CSpreadGrid* grid = nullptr;
};

}  // namespace

TEST_F(ProdCustPriceTest, ShowsTheProductAndItsPrices)
{
    EXPECT_EQ(panel->ProductEdit()->text(), QStringLiteral("绿茶"));
    EXPECT_EQ(panel->PriceText(), QStringLiteral("零售价：12.00，批发价：10.00"));
    EXPECT_EQ(SSGetMaxCols(grid), 4);
    EXPECT_EQ(Cell(CProdCustPriceDlg::kColPick, 1), QStringLiteral("…"));
    // The product ID column exists but has no width; the tests read it to see whether a row was
    // matched.
    EXPECT_EQ(SSGetColWidthInPixels(grid, CProdCustPriceDlg::kColProductID), 0);
    // A missing product empties both.
    panel->SetProduct(99999);
    // The panel showed 绿茶 before, so this also proves that a failed lookup clears the old name and
    // prices.
    EXPECT_TRUE(panel->ProductEdit()->text().isEmpty());
    EXPECT_TRUE(panel->PriceText().isEmpty());
}

// The price offered is the customer's special price if there is one, else the wholesale price. 老王
// has 8.5 stored and gets 8.50; 老李 has none and gets 10.00.
TEST_F(ProdCustPriceTest, ANameOffersTheCustomersPrice)
{
    struct Case {
        QString name;
        QString price;
        bool identified;
    };
    const Case cases[] = {
        {QStringLiteral("老王"), QStringLiteral("8.50"), true},      // his special price
        {QStringLiteral("老李"), QStringLiteral("10.00"), true},     // none: the wholesale price
        {QStringLiteral("零售客户"), QStringLiteral("0.00"), true},  // the default customers
        {QStringLiteral("批发客户"), QStringLiteral("0.00"), true},
    };
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EnterName(row, c.name);
        EXPECT_EQ(Cell(CProdCustPriceDlg::kColPrice, row), c.price);
        // The hidden ID is filled for a known partner, the default customers included, even though
        // their price is 0.00.
        EXPECT_EQ(Cell(CProdCustPriceDlg::kColProductID, row), c.identified ? QString::number(tea) : QString());
        ++row;
    }
    // A name that is no partner, typed over a matched row.
    EnterName(1, QStringLiteral("路人甲"));
    EXPECT_EQ(Cell(CProdCustPriceDlg::kColName, 1), QStringLiteral("路人甲"));
    // Starts at -1 so that a read which leaves the variable untouched cannot pass for a price of
    // 0.
    double price = -1;
    EXPECT_TRUE(SSGetFloat(grid, CProdCustPriceDlg::kColPrice, 1, &price));
    EXPECT_EQ(price, 0.0);
    EXPECT_TRUE(Cell(CProdCustPriceDlg::kColProductID, 1).isEmpty());
}

TEST_F(ProdCustPriceTest, TypingANameOpensTheCustomerListAndEnterTakesIt)
{
    ClickCell(CProdCustPriceDlg::kColName, 2);
    ASSERT_TRUE(grid->view().startEdit());
    TypeIn(KeyTarget(), QStringLiteral("老"));
    CCompanyPickerDlg* list = panel->CustomerList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    // Customers only, no "all" row, no default customers.
    ASSERT_EQ(list->RowCount(), 3);
    // By search code: 老李 (LL), 老王 (LW), 老张 (LZ).
    EXPECT_EQ(list->CellText(0, 1), QStringLiteral("老李"));
    // The keys go to the cell's editor, yet they have to move the list: it opens on row 0 and Down
    // brings it to row 1, 老王.
    GridKey(Qt::Key_Down);
    EXPECT_EQ(list->CurrentRow(), 1);
    GridKey(Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(Cell(CProdCustPriceDlg::kColName, 2), QStringLiteral("老王"));
    // Taking a name from the list must offer the price just as typing it and leaving the cell
    // does.
    EXPECT_EQ(Cell(CProdCustPriceDlg::kColPrice, 2), QStringLiteral("8.50"));
}

TEST_F(ProdCustPriceTest, TextFromAnInputMethodOpensTheCustomerListToo)
{
    ClickCell(CProdCustPriceDlg::kColName, 3);
    ASSERT_TRUE(grid->view().startEdit());
    // A commit string changes the editor's text without any key press, so a list that opened on
    // key events alone would stay closed here.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("老张"));
    QApplication::sendEvent(grid->view().lineEditor(), &commit);
    QApplication::processEvents();
    CCompanyPickerDlg* list = panel->CustomerList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // The full name narrows the three customers to one.
    EXPECT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->CellText(0, 1), QStringLiteral("老张"));
}

// The choice starts at the last row but one, so it cannot fit. With 15 rows, for example, the
// customers go to rows 14, 15 and 16, and the grid grows to 14 + 3 = 17, which leaves one blank
// row below them.
TEST_F(ProdCustPriceTest, ThreeCustomersFillRowsFromTheActiveOneAndGrowTheGrid)
{
    const int rows = SSGetMaxRows(grid);
    ClickCell(CProdCustPriceDlg::kColName, rows - 1);
    ClickCell(CProdCustPriceDlg::kColPick, rows - 1);
    CCompanyPickerDlg* list = panel->CustomerList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    // Three rows chosen with Ctrl, Enter takes them all.
    for (int i = 0; i < 3; ++i) {
        // visualRect() answers in viewport coordinates, so the clicks go to the viewport and not
        // to the list itself. The first click is plain and starts a new selection; the Ctrl clicks
        // add to it.
        QRect r = list->List()->visualRect(list->List()->model()->index(i, 1));
        QTest::mouseClick(list->List()->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          r.center());
    }
    QApplication::processEvents();
    ASSERT_EQ(list->SelectedRows().size(), 3);
    GridKey(Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(SSGetMaxRows(grid), rows - 1 + 3);
    EXPECT_EQ(Cell(CProdCustPriceDlg::kColName, rows - 1), QStringLiteral("老李"));
    EXPECT_EQ(Cell(CProdCustPriceDlg::kColName, rows), QStringLiteral("老王"));
    EXPECT_EQ(Cell(CProdCustPriceDlg::kColName, rows + 1), QStringLiteral("老张"));
    EXPECT_EQ(Cell(CProdCustPriceDlg::kColPrice, rows - 1), QStringLiteral("10.00"));
    EXPECT_EQ(Cell(CProdCustPriceDlg::kColPrice, rows), QStringLiteral("8.50"));
    EXPECT_EQ(Cell(CProdCustPriceDlg::kColProductID, rows + 1), QString::number(tea));
    int col = 0;
    int row = 0;
    // Afterwards the price of the last customer filled in is the current cell, and its row is the
    // highlighted one.
    SSGetActiveCell(grid, &col, &row);
    EXPECT_EQ(col, CProdCustPriceDlg::kColPrice);
    EXPECT_EQ(row, rows + 1);
    EXPECT_EQ(panel->HighlightedRow(), rows + 1);
    // The new rows look like the others.
    ExpectJoinedCells(rows + 1, CProdCustPriceDlg::kSelectedBack);
    ExpectJoinedCells(rows - 1, CProdCustPriceDlg::kNormalBack);
    ASSERT_NE(grid->view().lineEditor(), nullptr);
    // The price is open for editing with all of its text selected, so the next digits typed
    // replace it.
    EXPECT_EQ(grid->view().lineEditor()->selectedText(), grid->view().lineEditor()->text());
}

TEST_F(ProdCustPriceTest, UpAndDownMoveTheHighlightAndWrap)
{
    ClickCell(CProdCustPriceDlg::kColPrice, 1);
    EXPECT_EQ(panel->HighlightedRow(), 1);
    // Up from the first row wraps to the last, and Down from there returns to row 1.
    GridKey(Qt::Key_Up);
    const int last = SSGetMaxRows(grid);
    EXPECT_EQ(panel->HighlightedRow(), last);
    // The "…" belongs to the highlighted row alone: it has to appear in the new row and vanish
    // from the old one.
    EXPECT_EQ(Cell(CProdCustPriceDlg::kColPick, last), QStringLiteral("…"));
    EXPECT_TRUE(Cell(CProdCustPriceDlg::kColPick, 1).isEmpty());
    COLORREF back = 0;
    COLORREF fore = 0;
    SSGetColor(grid, CProdCustPriceDlg::kColPrice, last, &back, &fore);
    EXPECT_EQ(back, CProdCustPriceDlg::kSelectedBack);
    SSGetColor(grid, CProdCustPriceDlg::kColPrice, 1, &back, &fore);
    EXPECT_EQ(back, CProdCustPriceDlg::kNormalBack);
    ExpectJoinedCells(last, CProdCustPriceDlg::kSelectedBack);
    // The row that was left must get its joined border back in the normal colour, not just its
    // background.
    ExpectJoinedCells(1, CProdCustPriceDlg::kNormalBack);
    GridKey(Qt::Key_Down);
    EXPECT_EQ(panel->HighlightedRow(), 1);
    // Esc is swallowed: the panel stays.
    GridKey(Qt::Key_Escape);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(host->cancels, 0);
}

TEST_F(ProdCustPriceTest, SavingStoresThePricesWithTheCustomersCodes)
{
    EnterName(1, QStringLiteral("老李"));
    EnterPrice(1, QStringLiteral("9.25"));
    EnterName(3, QStringLiteral("老张"));  // a blank row between: skipped
    EnterPrice(3, QString());               // no price: 0
    // The editor of row 3 is still open at this point, so the save has to take its content into
    // account as well.
    QTest::mouseClick(panel->SaveButton(), Qt::LeftButton);
    QApplication::processEvents();
    // No refusal: the balloon at 保存 tells the save.
    EXPECT_EQ(panel->Tip().Text(), QStringLiteral("已保存绿茶的2个大客户批发价"));
    EXPECT_EQ(panel->Tip().TipPoint(), panel->SaveButton()->mapToGlobal(QPoint(10, 5)));
    EXPECT_EQ(StoredPrice(QStringLiteral("老李")).toDouble(), 9.25);
    EXPECT_EQ(StoredPrice(QStringLiteral("老张")).toDouble(), 0.0);
    for (const QString& name : {QStringLiteral("老李"), QStringLiteral("老张")}) {
        SCOPED_TRACE(name.toStdString());
        const QString code =
            Text(QStringLiteral("SELECT CompanyCode FROM Companies WHERE CompanyName=?;"), {name});
        // Two empty strings would be equal, so the comparison below means something only if the
        // customer has a code.
        ASSERT_FALSE(code.isEmpty());
        EXPECT_EQ(Text(QStringLiteral("SELECT CompanyCode FROM CompPrice WHERE CompanyName=?;"), {name}), code);
    }
    // A good save empties the grid and keeps the product.
    EXPECT_TRUE(Cell(CProdCustPriceDlg::kColName, 1).isEmpty());
    EXPECT_TRUE(Cell(CProdCustPriceDlg::kColPrice, 1).isEmpty());
    EXPECT_EQ(panel->ProductEdit()->text(), QStringLiteral("绿茶"));
}

// From the keyboard: Tab from the product field into the first row's name,
// and Escape in a cell puts back what it held.
TEST_F(ProdCustPriceTest, TabGoesFromTheFieldIntoTheGridAndEscapeUndoesACell)
{
    panel->ProductEdit()->setFocus();
    QApplication::processEvents();
    // No editor is open yet, so the key goes to the focused product field.
    GridKey(Qt::Key_Tab);
    // Asks for any widget inside the grid, since the focus may sit on an inner view and not on the
    // grid itself.
    EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
    int col = 0;
    int row = 0;
    SSGetActiveCell(grid, &col, &row);
    EXPECT_EQ(col, CProdCustPriceDlg::kColName);
    EXPECT_EQ(row, 1);
    EnterName(1, QStringLiteral("老李"));
    const QString price = Cell(CProdCustPriceDlg::kColPrice, 1);
    for (const int c : {int(CProdCustPriceDlg::kColName), int(CProdCustPriceDlg::kColPrice)}) {
        SCOPED_TRACE(c);
        const QString before = Cell(c, 1);
        // Makes the cell current without a click, so the typing below has to open the editor by
        // itself. "28" can be typed into a name as well as into a price.
        SSSetActiveCell(grid, c, 1);
        grid->setFocus();
        QApplication::processEvents();
        TypeIn(KeyTarget(), QStringLiteral("28"));
        ASSERT_TRUE(grid->view().isEditing());
        GridKey(Qt::Key_Escape);
        EXPECT_FALSE(grid->view().isEditing());
        EXPECT_EQ(Cell(c, 1), before);
    }
    // An unknown name sets the price to 0, so an unchanged price shows that the abandoned "28" was
    // never looked up as a customer.
    EXPECT_EQ(Cell(CProdCustPriceDlg::kColPrice, 1), price);
}

TEST_F(ProdCustPriceTest, SavingAnExistingPairAgainUpdatesItsOneRow)
{
    EnterName(2, QStringLiteral("老王"));
    ASSERT_EQ(Cell(CProdCustPriceDlg::kColPrice, 2), QStringLiteral("8.50"));
    EnterPrice(2, QStringLiteral("7.75"));
    QTest::mouseClick(panel->SaveButton(), Qt::LeftButton);
    QApplication::processEvents();
    // The pair is already in the seeded shop with 8.5. The save has to change that row to 7.75; a
    // second row would make the stored price ambiguous.
    EXPECT_EQ(PriceRows(QStringLiteral("老王")), 1);
    EXPECT_EQ(StoredPrice(QStringLiteral("老王")).toDouble(), 7.75);
}

TEST_F(ProdCustPriceTest, AnUnknownCustomerIsShownAtItsOwnRowAndNothingIsStored)
{
    EnterName(1, QStringLiteral("老李"));
    EnterName(4, QStringLiteral("老张"));
    EnterName(6, QStringLiteral("路人甲"));  // blank rows 2, 3 and 5 before it
    QTest::mouseClick(panel->SaveButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(panel->Tip().IsShown());
    EXPECT_EQ(panel->Tip().Text(), QStringLiteral("[路人甲]客户不存在！"));
    // The unknown name is the third one filled in but stands in grid row 6. The tip must point at
    // the grid row, so blank rows may not shift the position.
    EXPECT_EQ(panel->Tip().TipPoint(), AtCell(6, 10, 10));
    // The save is all or nothing: 老李 and 老张 are valid and come before the unknown name, yet
    // neither may be stored.
    EXPECT_EQ(PriceRows(QStringLiteral("老李")), 0);
    EXPECT_EQ(PriceRows(QStringLiteral("老张")), 0);
    // The grid keeps what was typed.
    EXPECT_EQ(Cell(CProdCustPriceDlg::kColName, 6), QStringLiteral("路人甲"));
}

TEST_F(ProdCustPriceTest, RefusalsAtTheProductField)
{
    struct Case {
        QString product;  // empty: the prompt shows
        QString tip;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("请输入货品名称!")},
        {QStringLiteral("红茶"), QStringLiteral("[红茶]货品不存在！")},
    };
    // A valid customer row is present, so the refusals below can only be about the product field.
    EnterName(1, QStringLiteral("老李"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip.toStdString());
        panel->ProductEdit()->SetText(c.product);
        QTest::mouseClick(panel->SaveButton(), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(panel->Tip().IsShown());
        EXPECT_EQ(panel->Tip().Text(), c.tip);
        EXPECT_EQ(panel->Tip().TipPoint(), panel->ProductEdit()->mapToGlobal(QPoint(10, 5)));
        // Besides the tip, the focus has to return to the field that needs correcting.
        EXPECT_TRUE(panel->ProductEdit()->hasFocus());
    }
    // The one row left is the special price of 老王 from the seeded shop.
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM CompPrice;")), 1);
}

TEST_F(ProdCustPriceTest, NoCustomerRowsGiveTheirTipAtTheFirstRow)
{
    QTest::mouseClick(panel->SaveButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(panel->Tip().IsShown());
    EXPECT_EQ(panel->Tip().Text(), QStringLiteral("请输入客户资料!"));
    // The offset of -10 puts the tip inside the name cell, unlike the tip for an unknown customer,
    // which points past it.
    EXPECT_EQ(panel->Tip().TipPoint(), AtCell(1, -10, 10));
    int col = 0;
    int row = 0;
    SSGetActiveCell(grid, &col, &row);
    // The column and the row are packed into a QPoint to compare both at once: column 1 is the
    // name.
    EXPECT_EQ(QPoint(col, row), QPoint(1, 1));
}

TEST_F(ProdCustPriceTest, TheProductListSetsTheProductAndItsPrices)
{
    ShopFixture(main->m_db).AddProduct(QStringLiteral("红茶"), QStringLiteral("T2"), 0, 20);
    panel->ProductEdit()->clear();
    panel->ProductEdit()->setFocus();
    TypeIn(panel->ProductEdit(), QStringLiteral("红"));
    CProductMultiSelDlg* list = panel->ProductList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    // Enter is sent to the product field, which keeps the focus while the list is open and has to
    // pass the key on.
    Key(panel->ProductEdit(), Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(panel->ProductEdit()->text(), QStringLiteral("红茶"));
    EXPECT_EQ(panel->PriceText(), QStringLiteral("零售价：20.00，批发价：20.00"));
    // The arrow button lists every product, by click or by Enter.
    QTest::mouseClick(panel->DropButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(list->isVisible());
    EXPECT_GE(list->RowCount(), 2);
    // Closed first, because a list still open from the click would make the check after Enter pass
    // without proving anything.
    list->HidePopup();
    panel->DropButton()->setFocus();
    Key(panel->DropButton(), Qt::Key_Return);
    EXPECT_TRUE(list->isVisible());
}

// The height of the grid follows the rows that fit, while its row count may be larger: at a height
// of 300 it shows 8 rows but still has 13.
TEST_F(ProdCustPriceTest, TheGridTakesTheRowsThatFitTheHeight)
{
    struct Case {
        int height;
        bool smallScreen;
        int fit;
        int rows;
    };
    // In order: each starts from the grid the one before left.
    const Case cases[] = {
        {600, false, 22, 22},
        {500, false, 18, 18},  // fewer fit than the grid has, more than 13: one more
        {300, false, 8, 13},   // fewer than 13 fit: the grid keeps 13
        {440, true, 13, 13},   // a small screen: two fewer
        {300, true, 12, 13},   // but at least 12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // Set before the resize, since the resize is what makes the panel work out its rows again.
        main->m_bSmallScreen = c.smallScreen;
        host->resize(760, c.height);
        QApplication::processEvents();
        EXPECT_EQ(panel->RowsThatFit(), c.fit);
        EXPECT_EQ(SSGetMaxRows(grid), c.rows);
        // The grid starts at y = 34, its header takes 26 and each row 23. With 8 rows the bottom
        // is 34 + 26 + 184 = 244, and both buttons stand 10 below it, at 254.
        const int gridBottom = 34 + 26 + c.fit * 23;
        EXPECT_EQ(grid->geometry(), QRect(0, 34, 760, gridBottom - 34));
        EXPECT_EQ(panel->SaveButton()->geometry(), QRect(760 - 140, gridBottom + 10, 60, 25));
        EXPECT_EQ(panel->CancelButton()->geometry(), QRect(760 - 70, gridBottom + 10, 60, 25));
    }
}

TEST_F(ProdCustPriceTest, AResizeKeepsFilledRowsBeyondThoseThatFit)
{
    host->resize(760, 600);
    QApplication::processEvents();
    const int tall = SSGetMaxRows(grid);
    ASSERT_GT(tall, 15);
    // The last two rows are filled, so cutting the grid to the rows that fit would lose customers
    // the user has entered.
    EnterName(tall, QStringLiteral("老李"));
    EnterName(tall - 1, QStringLiteral("老王"));
    host->resize(760, 360);
    QApplication::processEvents();
    EXPECT_LT(panel->RowsThatFit(), tall);
    EXPECT_EQ(SSGetMaxRows(grid), tall);
    EXPECT_EQ(Cell(CProdCustPriceDlg::kColName, tall), QStringLiteral("老李"));
    // Once the extra rows are empty the count falls back.
    SSSetText(grid, CProdCustPriceDlg::kColName, tall, QString());
    SSSetText(grid, CProdCustPriceDlg::kColName, tall - 1, QString());
    // One resize to a new height is needed for the recount; asking for 360 again would change
    // nothing and cause no resize event.
    host->resize(760, 350);
    QApplication::processEvents();
    EXPECT_EQ(SSGetMaxRows(grid), CProdCustPriceDlg::kDefaultRows);
}

TEST_F(ProdCustPriceTest, CancelEmptiesTheGridAndTellsTheHost)
{
    EnterName(1, QStringLiteral("老王"));
    QTest::mouseClick(panel->CancelButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(host->cancels, 1);
    EXPECT_FALSE(panel->isVisible());
    // The host takes the focus in its own handler, so this also shows that the signal arrived.
    EXPECT_TRUE(host->hasFocus());
    EXPECT_TRUE(Cell(CProdCustPriceDlg::kColName, 1).isEmpty());
    EXPECT_TRUE(Cell(CProdCustPriceDlg::kColPrice, 1).isEmpty());
    // The emptied grid returns to the number of rows that fit the current height.
    EXPECT_EQ(SSGetMaxRows(grid), panel->RowsThatFit());
    EXPECT_EQ(PriceRows(QStringLiteral("老王")), 1);  // as it was
}
