// The clothing bill entry page: its grid, the row lookup with prices by
// partner, the size columns and their sums, the range tips, the row check
// before saving, the return sign, the date and the discount edits.
#include "BillPageLayout.h"
#include "CBillDlg.h"
#include "CGrapRadioBox.h"
#include "CNumEdit.h"
#include "CSizeListDlg.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "CStyleColorSelDlg.h"
#include "ClothBillFixture.h"
#include "GridHelpers.h"
#include "GridView.h"

#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace {

using C = CClthBillDlg;

// The checks run on two openings, first a sale and then a purchase, because the code column, the
// bill code prefix and the caption of the amount due depend on how the page is opened.
TEST_F(ClothBill, TheGridHasItsColumnsHeaderAndLockedTotalsRow)
{
    Open(QStringLiteral("销售"));
    EXPECT_EQ(G()->GetCols(), 78);
    // The columns in this range hold row data such as ids for the page itself, so width 0 hides
    // them from the user while their cells stay readable.
    for (int col = C::kColId; col <= C::kColLastHidden; ++col)
        EXPECT_EQ(G()->Column(col).Width(), 0) << col;
    EXPECT_EQ(Cell(0, C::kColFirstSize), QStringLiteral("尺码"));
    EXPECT_EQ(page->CountSizeColumns(), 5);
    // Five size columns show at the start, from kColFirstSize on. The sixth exists in the grid
    // already but has width 0 until a style needs it.
    EXPECT_EQ(G()->Column(C::kColFirstSize + 5).Width(), 0);
    EXPECT_EQ(Cell(Totals(), 0), QStringLiteral("合计"));
    EXPECT_TRUE(G()->Cell(Totals(), C::kColQty).Locked());
    EXPECT_TRUE(G()->Cell(Totals(), C::kColName).Locked());
    for (const int col : {0, int(C::kColName), int(C::kColAmount)})
        EXPECT_EQ(G()->model().backColor(Totals(), col).value_or(0), C::kTotalsBack) << col;
    EXPECT_EQ(Cell(2, 0), QStringLiteral("1"));
    // Two header rows stand above the body, so row r shows the number r - 1. Row 2 shows 1, and
    // the last body row, Totals() - 1, shows Totals() - 2.
    EXPECT_EQ(Cell(Totals() - 1, 0), QString::number(Totals() - 2));
    EXPECT_GE(G()->GetRows(), C::kStartRows);
    EXPECT_EQ(G()->Column(C::kColCode).Width(), 0) << "product codes are off by default";
    EXPECT_EQ(Ctl<CSkinBtn>(C::kIdTitle)->text(), QStringLiteral("销售单"));
    EXPECT_TRUE(page->BillCode().startsWith(QStringLiteral("XSD")));

    // The option is set before the page is opened again, and the new page then shows the code
    // column at 90 instead of 0.
    main->m_bIsProdCode = 1;
    Open(QStringLiteral("进货"));
    EXPECT_EQ(G()->Column(C::kColCode).Width(), 90);
    EXPECT_TRUE(page->BillCode().startsWith(QStringLiteral("JHD")));
    EXPECT_EQ(Ctl<CSkinLabel>(C::kIdDueLabel)->text(), QStringLiteral("折后应付金额"));
}

// Row 2 goes through a known product, a retyped name and an emptied name, while rows 3 and 4 take
// a product without sizes and an unknown name. The caption row 1 shows the sizes of the row looked
// up last, so its cells are checked right after each lookup.
TEST_F(ClothBill, TheLookupFillsTheRowAndItsSizes)
{
    Open(QStringLiteral("销售"));
    EXPECT_TRUE(Name(2, QStringLiteral("风衣A")));
    EXPECT_EQ(Cell(2, C::kColStyle), QStringLiteral("风衣"));
    EXPECT_EQ(Cell(2, C::kColStyled), QStringLiteral("1"));
    EXPECT_EQ(Cell(2, C::kColSizeList), QStringLiteral("S|M|L|"));
    EXPECT_EQ(Cell(1, 5), QStringLiteral("S"));
    EXPECT_EQ(Cell(1, 6), QStringLiteral("M"));
    EXPECT_EQ(Cell(1, 7), QStringLiteral("L"));
    // S, M and L take columns 5 to 7, so these stay open for quantities. Columns 8 and 9 are
    // visible but have no size in this row and must be locked.
    for (int col = 5; col <= 9; ++col)
        EXPECT_EQ(G()->Cell(2, col).Locked(), col > 7) << col;
    EXPECT_EQ(Cell(2, C::kColPrice), QStringLiteral("100.00"));
    EXPECT_TRUE(G()->Cell(2, C::kColStyle).Locked()) << "the product's own style";
    // Stock line in red for a negative stock.
    EXPECT_EQ(Cell(Totals(), C::kColCode), QStringLiteral("货品[风衣A]当前总库存为：-3.00"));

    // Retyping the same name changes nothing: a price typed by hand stays.
    Set(2, C::kColPrice, QStringLiteral("95"));
    // The cell reads 95.00 and not 100.00 afterwards, which tells a skipped lookup from one that
    // filled the product's price in again.
    Name(2, QStringLiteral("风衣A"));
    EXPECT_EQ(Cell(2, C::kColPrice), QStringLiteral("95.00"));

    // A style without sizes: the five default sizes.
    Name(3, QStringLiteral("无码衫"));
    EXPECT_EQ(Cell(3, C::kColSizeList), QStringLiteral("尺码1|尺码2|尺码3|尺码4|尺码5|"));
    EXPECT_EQ(Cell(1, 9), QStringLiteral("尺码5"));

    // An unknown name: a new product with stock 0 and no sizes.
    EXPECT_TRUE(Name(4, QStringLiteral("新款")));
    EXPECT_EQ(Cell(4, C::kColStock), QStringLiteral("0"));
    EXPECT_TRUE(Cell(4, C::kColSizeList).isEmpty());
    for (int col = 5; col <= 9; ++col)
        EXPECT_TRUE(G()->Cell(4, col).Locked()) << col;
    // With no size cells to sum, the quantity is typed straight into its own cell, so that cell
    // has to stay open while the size cells are locked.
    EXPECT_FALSE(G()->Cell(4, C::kColQty).Locked());

    // Emptying the name clears from the style on and keeps the code.
    main->m_bIsProdCode = 1;
    // LookupRowProduct is not given a row, so the focus has to be in row 2 before the name is
    // emptied and the lookup is called.
    G()->Cell(2, C::kColName).SetFocus();
    Set(2, C::kColName, QString());
    EXPECT_TRUE(page->LookupRowProduct(false));
    EXPECT_EQ(Cell(2, C::kColCode), QStringLiteral("FY1"));
    EXPECT_TRUE(Cell(2, C::kColStyle).isEmpty());
    EXPECT_TRUE(Cell(2, C::kColPrice).isEmpty());
}

// The lookup chooses the price by mode and partner. A sale gives 100.00 with no partner or the
// retail customer, 80.00 for the wholesale customer and 70.00 for 老王, while a purchase gives
// 50.00.
TEST_F(ClothBill, PricesFollowThePartner)
{
    // The default price equals the price in each case but that of 老王, whose 70.00 comes with an
    // empty default price cell.
    const struct {
        const char* mode;
        const char* partner;
        const char* price;
        const char* defaultPrice;
    } cases[] = {
        {"销售", "", "100.00", "100.00"},       {"销售", "零售客户", "100.00", "100.00"},
        {"销售", "批发客户", "80.00", "80.00"}, {"销售", "老王", "70.00", ""},
        {"进货", "", "50.00", "50.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + c.partner);
        // Each case needs a newly opened page. On the old one row 2 would hold the same name
        // already, and a retyped name leaves the price as it was.
        Open(QString::fromUtf8(c.mode));
        // The partner goes in before the product name, because the price is picked when the name
        // is looked up.
        Ctl<CSkinEdit>(C::kIdPartner)->SetText(QString::fromUtf8(c.partner));
        Name(2, QStringLiteral("风衣A"));
        EXPECT_EQ(Cell(2, C::kColPrice), QString::fromUtf8(c.price));
        EXPECT_EQ(Cell(2, C::kColDefaultPrice), QString::fromUtf8(c.defaultPrice));
        // A purchase row also carries the retail and wholesale prices, each with a copy in a
        // second column. Right after the lookup both cells of a pair must agree.
        if (page->IsPurchase()) {
            EXPECT_EQ(Cell(2, C::kColRetail), QStringLiteral("100.00"));
            EXPECT_EQ(Cell(2, C::kColRetailCopy), QStringLiteral("100.00"));
            EXPECT_EQ(Cell(2, C::kColWholesale), QStringLiteral("80.00"));
            EXPECT_EQ(Cell(2, C::kColWholesaleCopy), QStringLiteral("80.00"));
        }
    }
}

// One row is followed through the whole chain: size cells into the row quantity, quantity times
// price into the amount, rows into the totals row, and the total into the amounts due and paid.
TEST_F(ClothBill, SizesSumIntoTheRowTheTotalsAndTheBill)
{
    Open(QStringLiteral("销售"));
    Name(2, QStringLiteral("风衣A"));
    Set(2, 5, QStringLiteral("2"));
    Set(2, 6, QStringLiteral("3"));
    // Sizes 2 and 3 make a quantity of 5, and 5 at the price of 100 makes 500. With a single row
    // filled, the totals row and the amount due show the same figures.
    EXPECT_EQ(Cell(2, C::kColQty), QStringLiteral("5.00"));
    EXPECT_EQ(Cell(2, C::kColAmount), QStringLiteral("500.00"));
    EXPECT_EQ(Cell(Totals(), 5), QStringLiteral("2.00"));
    EXPECT_EQ(Cell(Totals(), C::kColQty), QStringLiteral("5.00"));
    EXPECT_EQ(Cell(Totals(), C::kColAmount), QStringLiteral("500.00"));
    EXPECT_EQ(Ctl<CNumEdit>(C::kIdDue)->text(), QStringLiteral("500.00"));
    EXPECT_EQ(Ctl<CNumEdit>(C::kIdRate)->text(), QStringLiteral("100"));
    EXPECT_EQ(Ctl<CNumEdit>(C::kIdPaid)->text(), QStringLiteral("500.00")) << "a walk-in customer pays in full";

    // An unchanged total keeps a typed discount.
    Ctl<CNumEdit>(C::kIdRate)->setText(QStringLiteral("90"));
    // Writing the same 3 again and then a remark both run the cell change handling, but the bill
    // total stays 500, so the rate of 90 must not be set back to 100.
    Set(2, 6, QStringLiteral("3"));
    Set(2, C::kColRemark, QStringLiteral("急"));
    EXPECT_EQ(Ctl<CNumEdit>(C::kIdRate)->text(), QStringLiteral("90"));

    // A named customer pays nothing now.
    Ctl<CSkinEdit>(C::kIdPartner)->SetText(QStringLiteral("老王"));
    // One more piece makes 6, and 6 times 100 is 600. The row keeps its price of 100 although 老王
    // has one of 70, because no new lookup ran. The amount due is the full 600 and not 540, so a
    // changed total drops the typed rate of 90.
    Set(2, 7, QStringLiteral("1"));
    EXPECT_EQ(Ctl<CNumEdit>(C::kIdDue)->text(), QStringLiteral("600.00"));
    EXPECT_EQ(Ctl<CNumEdit>(C::kIdPaid)->text(), QStringLiteral("0.00"));

    // A style change empties the sizes and zeroes the row.
    page->ApplyStyleChange(2, QStringLiteral("无码"));
    for (int col = 5; col <= 9; ++col)
        EXPECT_TRUE(Cell(2, col).isEmpty()) << col;
    EXPECT_EQ(Cell(2, C::kColQty), QStringLiteral("0.00"));
    EXPECT_EQ(Cell(2, C::kColAmount), QStringLiteral("0.00"));
    EXPECT_EQ(Cell(Totals(), C::kColAmount), QStringLiteral("0.00"));
}

// The number of visible size columns grows with the largest style seen and does not shrink when a
// later row has fewer sizes, as rows above may still hold quantities there. Only clearing the grid
// brings it back to five.
TEST_F(ClothBill, ExtraSizeColumnsStayUntilTheGridIsCleared)
{
    Open(QStringLiteral("销售"));
    Name(2, QStringLiteral("风衣A"));
    page->ApplyStyleChange(2, QStringLiteral("八码"));
    EXPECT_EQ(page->CountSizeColumns(), 8);
    Name(3, QStringLiteral("风衣A"));
    EXPECT_EQ(page->CountSizeColumns(), 8);
    // Eight sizes fill columns 5 to 12. Row 3 uses 5 to 7 for S, M and L, so 8 to 12 stay visible
    // for row 2 but are locked and empty in row 3, and the caption row is blank there.
    for (int col = 8; col <= 12; ++col) {
        EXPECT_GT(G()->Column(col).Width(), 0) << col;
        EXPECT_TRUE(G()->Cell(3, col).Locked()) << col;
        EXPECT_TRUE(Cell(3, col).isEmpty()) << col;
        EXPECT_TRUE(Cell(1, col).isEmpty()) << col;
    }
    page->ClearGrid();
    EXPECT_EQ(page->CountSizeColumns(), 5);
    for (int col = 5; col <= 9; ++col)
        EXPECT_EQ(G()->Column(col).Width(), C::kClearedSizeWidth);
}

// The check runs when a cell is left. A value out of range sets the cancel flag, shows the tip and
// makes SaveContinue return 0, so a save cannot go on past a wrong value.
TEST_F(ClothBill, LeavingACellOutOfRangeShowsItsTipAndStays)
{
    Open(QStringLiteral("销售"));
    Name(2, QStringLiteral("袜子"));
    // The values lie just outside or well outside their limits: 1000001 is one above the largest
    // quantity, -1 is below the lowest price of 0, and the amount is twice its limit.
    const struct {
        int col;
        const char* value;
        const char* tip;
    } cases[] = {
        {C::kColQty, "1000001", "数量值应介于[-1000000~1000000]之间"},
        {C::kColPrice, "-1", "数量值应介于[0~1000000]之间"},
        {C::kColAmount, "2000000000000000", "数量值应介于[-1000000000000000~1000000000000000之间"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        Set(2, c.col, QString::fromLatin1(c.value));
        // The flag starts as false for each case, so a true value can only come from the call
        // below and not from the case before.
        bool cancel = false;
        page->OnGridLeaveCell(2, c.col, 2, c.col + 1, &cancel);
        EXPECT_TRUE(cancel);
        EXPECT_EQ(Tip(), QString::fromUtf8(c.tip));
        EXPECT_EQ(page->SaveContinue(), 0);
        EXPECT_EQ(G()->ActiveCol(), c.col);
    }
    // Amounts have a negative lower limit, unlike prices, since a return makes them negative.
    // Leaving the cell with a good value also sets SaveContinue back to 1 after the refusals
    // above.
    Set(2, C::kColAmount, QStringLiteral("-5"));
    bool cancel = false;
    page->OnGridLeaveCell(2, C::kColAmount, 2, C::kColRemark, &cancel);
    EXPECT_FALSE(cancel) << "a negative amount is accepted";
    EXPECT_EQ(page->SaveContinue(), 1);
}

// Each case builds a row that is complete but for one thing, then expects the tip and the active
// cell to lead the user to the place to correct.
TEST_F(ClothBill, TheRowCheckPointsAtTheFirstFault)
{
    const struct {
        const char* what;
        int col;
        const char* tip;
    } cases[] = {
        {"style without colour", C::kColColour, "请输入该款式的颜色！"},
        {"two styles", C::kColStyle, "货品[风衣A]不能有两个款型[风衣]和[八码]！"},
        {"no sizes", C::kColFirstSize, "货品数量不能为0！"},
        {"no quantity", C::kColQty, "货品数量不能为0！"},
        {"not the product's style", C::kColStyle, "货品[风衣A]的款码为[风衣],请修改！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(QStringLiteral("销售"));
        const std::string what = c.what;
        if (what == "no quantity") {
            Name(2, QStringLiteral("袜子"));
        } else {
            Name(2, QStringLiteral("风衣A"));
            if (what != "style without colour")
                Set(2, C::kColColour, QStringLiteral("红"));
            if (what != "no sizes")
                Set(2, 5, QStringLiteral("1"));
            if (what == "two styles") {
                // The second row of the product stands apart from the first, with empty rows 3 and
                // 4 between, so the check has to compare all rows and not just neighbours. Row 5
                // lacks a colour and quantities too, yet the clash of styles is reported first, at
                // row 2.
                Name(5, QStringLiteral("风衣A"));
                Set(5, C::kColStyle, QStringLiteral("八码"));
            }
            if (what == "not the product's style")
                Set(2, C::kColStyle, QStringLiteral("八码"));
        }
        EXPECT_FALSE(page->ValidateRows());
        EXPECT_EQ(Tip(), QString::fromUtf8(c.tip));
        EXPECT_EQ(G()->ActiveRow(), 2);
        EXPECT_EQ(G()->ActiveCol(), c.col);
        if (what == "not the product's style") {
            // The lookup locked this cell because the product has its own style. The check has to
            // unlock it, or the user could not follow the tip and change the style.
            EXPECT_FALSE(G()->Cell(2, C::kColStyle).Locked());
        }
    }
    // The passing row needs a name, a colour and a quantity in one size. The empty rows below it
    // do not count as faults.
    Open(QStringLiteral("销售"));
    Name(2, QStringLiteral("风衣A"));
    Set(2, C::kColColour, QStringLiteral("红"));
    Set(2, 6, QStringLiteral("2"));
    EXPECT_TRUE(page->ValidateRows());
}

// Switching to a return turns the sign in the size cells as well as in the quantity of a row
// without sizes, and the sums follow.
TEST_F(ClothBill, ReturnModeNegatesPositiveQuantities)
{
    Open(QStringLiteral("销售"));
    Name(2, QStringLiteral("风衣A"));
    Set(2, 5, QStringLiteral("2"));
    Name(3, QStringLiteral("袜子"));
    Set(3, C::kColQty, QStringLiteral("4"));
    page->OnReturnRadio();
    EXPECT_TRUE(page->IsReturn());
    EXPECT_EQ(Cell(2, 5).toDouble(), -2);
    EXPECT_EQ(Cell(2, C::kColQty), QStringLiteral("-2.00"));
    EXPECT_EQ(Cell(3, C::kColQty).toDouble(), -4);
    // The coats give -2 times 100 and the socks -4 times 10, together -240.
    EXPECT_EQ(Cell(Totals(), C::kColAmount), QStringLiteral("-240.00"));
    // A size typed positive turns negative when its cell is left.
    Set(2, 6, QStringLiteral("1"));
    bool cancel = false;
    // The sign is turned on leaving the cell and not while typing, so the leave handler has to be
    // called before the value is read.
    page->OnGridLeaveCell(2, 6, 2, 7, &cancel);
    EXPECT_EQ(Cell(2, 6).toDouble(), -1);
    // Back to a normal bill: the signs stay.
    page->OnOutRadio();
    EXPECT_FALSE(page->IsReturn());
    EXPECT_EQ(Cell(2, 5).toDouble(), -2);
}

// The bill code carries year and month, so a date in another month needs a new code. The first
// code is kept and comes back with the first month, so looking at another month does not use up a
// new code.
TEST_F(ClothBill, AMonthChangeDrawsACodeAndGoingBackRestoresTheFirst)
{
    Open(QStringLiteral("销售"));
    const QString first = page->BillCode();
    // The date is read once, so that going back later sets exactly the day the test started from.
    const QDate today = QDate::currentDate();
    page->DatePicker()->setDate(today.addMonths(1));
    const QString next = page->BillCode();
    EXPECT_NE(next, first);
    EXPECT_TRUE(next.contains(today.addMonths(1).toString(QStringLiteral("yyyyMM")))) << next.toStdString();
    page->DatePicker()->setDate(today);
    EXPECT_EQ(page->BillCode(), first);
    // Years outside 2000 to 2100 are kept to them.
    page->DatePicker()->setDate(QDate(1999, 5, 6));
    // The whole date is replaced and not just its year: 6 May 1999 becomes 1 January 2000, and 6
    // May 2101 becomes 31 December 2099. The bill code then follows the corrected date, hence
    // 200001.
    EXPECT_EQ(page->DatePicker()->date(), QDate(2000, 1, 1));
    EXPECT_TRUE(page->BillCode().contains(QStringLiteral("200001"))) << page->BillCode().toStdString();
    page->DatePicker()->setDate(QDate(2101, 5, 6));
    EXPECT_EQ(page->DatePicker()->date(), QDate(2099, 12, 31));
}

// Real key presses are used, since the rate and the paid amount are worked out from what the user
// types in this edit.
TEST_F(ClothBill, TheAmountAfterDiscountSetsTheRateAndThePaidAmount)
{
    Open(QStringLiteral("销售"));
    CNumEdit* due = Ctl<CNumEdit>(C::kIdDue);
    due->setFocus();
    QTest::keyClicks(due, QStringLiteral("50"));
    // The rate is the typed amount as a share of the bill total. With no rows the total is 0 and
    // there is nothing to divide by, so the rate is put at 100.00.
    EXPECT_EQ(Ctl<CNumEdit>(C::kIdRate)->text(), QStringLiteral("100.00")) << "a bill total of 0";
    EXPECT_EQ(Ctl<CNumEdit>(C::kIdPaid)->text(), due->text());
    Ctl<CSkinEdit>(C::kIdPartner)->SetText(QStringLiteral("老王"));
    // Another key press is needed to run the calculation again with the new partner. The named
    // customer owes the amount, so the paid field goes to 0.00 instead of following it.
    QTest::keyClicks(due, QStringLiteral("0"));
    EXPECT_EQ(Ctl<CNumEdit>(C::kIdPaid)->text(), QStringLiteral("0.00"));
}

// The picks arrive as one string. Each product is closed by ~ and has its fields parted by commas,
// with the code first and the name second.
TEST_F(ClothBill, PickedProductsFillRowsWithoutOverwritingAny)
{
    const QString picked = QStringLiteral("FY1,风衣A,件,0~WZ1,袜子,件,0~WM1,无码衫,件,0~");
    Open(QStringLiteral("销售"));
    const int rows = G()->GetRows();
    G()->Cell(2, C::kColName).SetFocus();
    page->OnProductsPicked(picked);
    // One row is inserted for each pick, three here, even though the first pick goes into the
    // empty active row. The totals row is pushed down and must still be the last.
    EXPECT_EQ(G()->GetRows(), rows + 3);
    EXPECT_EQ(Cell(2, C::kColName), QStringLiteral("风衣A"));
    EXPECT_EQ(Cell(3, C::kColName), QStringLiteral("袜子"));
    EXPECT_EQ(Cell(4, C::kColName), QStringLiteral("无码衫"));
    EXPECT_EQ(Cell(4, C::kColSizeList), QStringLiteral("尺码1|尺码2|尺码3|尺码4|尺码5|"));
    // The focus ends on the last product filled in, at its colour, which is the next thing to
    // enter.
    EXPECT_EQ(G()->ActiveRow(), 4);
    EXPECT_EQ(G()->ActiveCol(), C::kColColour);
    EXPECT_EQ(Cell(G()->GetRows() - 1, 0), QStringLiteral("合计"));

    // A named row below the active one: the picks go in between.
    Open(QStringLiteral("销售"));
    // Two picks insert two rows, so the socks move from row 3 to row 5. The picks fill rows 2 and
    // 3, and row 4 stays as the spare one.
    Name(3, QStringLiteral("袜子"));
    G()->Cell(2, C::kColName).SetFocus();
    page->OnProductsPicked(QStringLiteral("FY1,风衣A,件,0~WM1,无码衫,件,0~"));
    EXPECT_EQ(Cell(2, C::kColName), QStringLiteral("风衣A"));
    EXPECT_EQ(Cell(3, C::kColName), QStringLiteral("无码衫"));
    EXPECT_TRUE(Cell(4, C::kColName).isEmpty());
    EXPECT_EQ(Cell(5, C::kColName), QStringLiteral("袜子"));
    // The row numbers are written again after the insert: row 5 shows 4, where the socks stood at
    // number 2 before.
    EXPECT_EQ(Cell(5, 0), QStringLiteral("4"));
}

// Entering the last body row makes a new one below it, so the user can keep adding lines without a
// command for it. The code column is switched on because the second half finds a product by its
// code.
TEST_F(ClothBill, EnteringTheLastBodyRowAddsOneAndTheCodeFindsTheProduct)
{
    main->m_bIsProdCode = 1;
    Open(QStringLiteral("销售"));
    const int rows = G()->GetRows();
    // The totals row is the last one, at rows - 1, so rows - 2 is the last row for products.
    page->OnGridRowEntered(rows - 2);
    EXPECT_EQ(G()->GetRows(), rows + 1);
    EXPECT_EQ(page->ActiveRow(), rows - 2);
    EXPECT_EQ(G()->model().backColor(rows - 2, C::kColName).value_or(0), C::kMarkBack);
    // The mark is taken off by painting the row white. A row left without a colour would give 0
    // here and fail.
    EXPECT_EQ(G()->model().backColor(2, C::kColName).value_or(0), 0xFFFFFFu) << "the row marked before";
    page->OnGridRowEntered(G()->GetRows() - 1);
    page->OnGridRowEntered(1);
    EXPECT_EQ(G()->GetRows(), rows + 1) << "the totals and header rows change nothing";

    G()->Cell(2, C::kColCode).SetFocus();
    Set(2, C::kColCode, QStringLiteral("FY1"));
    bool cancel = false;
    // The code is looked up when its cell is left, so typing it is not enough to fill the row.
    page->OnGridLeaveCell(2, C::kColCode, 2, C::kColName, &cancel);
    EXPECT_EQ(Cell(2, C::kColName), QStringLiteral("风衣A"));
    EXPECT_EQ(Cell(2, C::kColSizeList), QStringLiteral("S|M|L|"));
    // A code of no product keeps what was typed, the rest empty.
    Set(2, C::kColCode, QStringLiteral("NONE"));
    // Row 2 still holds the coat from the step before, so this also shows that a failed lookup
    // clears the old product and does not leave its name beside the wrong code.
    page->OnGridLeaveCell(2, C::kColCode, 2, C::kColName, &cancel);
    EXPECT_EQ(Cell(2, C::kColCode), QStringLiteral("NONE"));
    EXPECT_TRUE(Cell(2, C::kColName).isEmpty());
}

// The grid adds rows to fill a taller page but does not take them away again, since rows at the
// bottom may already hold entries.
TEST_F(ClothBill, ATallerPageGetsMoreRowsAndKeepsThem)
{
    Open(QStringLiteral("销售"));
    const int rows = G()->GetRows();
    page->resize(1000, 900);
    QApplication::processEvents();
    // The 900 pixels less 187 leave 713, and the division drops the part of a row that would not
    // fit whole.
    EXPECT_EQ(G()->GetRows(), (900 - 187) / G()->GetRowHeight(1));
    EXPECT_GT(G()->GetRows(), rows);
    const int tall = G()->GetRows();
    // The added rows are numbered like the others: the last body row is tall - 2 and shows one
    // less.
    EXPECT_EQ(Cell(tall - 2, 0), QString::number(tall - 3));
    page->resize(1000, 600);
    QApplication::processEvents();
    EXPECT_EQ(G()->GetRows(), tall);
}

// The page remembers the text and the cell it last opened the list for. Without that, a list the
// user has closed would spring open again at the next change event of the same cell.
TEST_F(ClothBill, APickerOpensAgainOnlyForANewTextOrRow)
{
    Open(QStringLiteral("销售"));
    Name(2, QStringLiteral("袜子"));
    Name(3, QStringLiteral("袜子"));
    const auto typeStyle = [&](int row) {
        G()->Cell(row, C::kColStyle).SetFocus();
        Set(row, C::kColStyle, QStringLiteral("风"));
        // The handler is called directly, so the test does not depend on an open cell editor to
        // report the change.
        page->OnGridCellChange(row, C::kColStyle);
    };
    typeStyle(2);
    auto* list = page->findChild<CStyleColorSelDlg*>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    list->HidePopup();
    page->OnGridCellChange(2, C::kColStyle);
    EXPECT_FALSE(list->isVisible()) << "the same text in the same cell";
    typeStyle(3);
    EXPECT_TRUE(list->isVisible()) << "the same text in another row";
    // A choice writes the style and starts the colour cell.
    list->ChooseCurrent();
    EXPECT_EQ(Cell(3, C::kColStyle), QStringLiteral("风衣"));
    EXPECT_EQ(Cell(3, C::kColSizeList), QStringLiteral("S|M|L|"));
    EXPECT_EQ(G()->ActiveCol(), C::kColColour);
}

// Whichever of price and amount the user types, the other is worked out from the quantity: amount
// is quantity times price, and price is amount divided by quantity.
TEST_F(ClothBill, PriceAndAmountTypedFollowEachOther)
{
    Open(QStringLiteral("销售"));
    Name(2, QStringLiteral("袜子"));
    Set(2, C::kColQty, QStringLiteral("4"));
    EXPECT_EQ(Cell(2, C::kColAmount), QStringLiteral("40.00"));
    const auto typed = [&](int col, const QString& text) {
        G()->Cell(2, col).SetFocus();
        Set(2, col, text);
        // The call passes the same zeros for every column, so the page can only tell what was
        // typed from the active cell. That is why the focus is set first.
        page->OnGridKey(0, 0);
    };
    typed(C::kColPrice, QStringLiteral("12"));
    EXPECT_EQ(Cell(2, C::kColAmount), QStringLiteral("48.00"));
    EXPECT_EQ(Cell(Totals(), C::kColAmount), QStringLiteral("48.00"));
    // An amount of 60 over 4 pieces gives a price of 15.00, and an amount of 0 gives 0.00.
    typed(C::kColAmount, QStringLiteral("60"));
    EXPECT_EQ(Cell(2, C::kColPrice), QStringLiteral("15.00"));
    typed(C::kColAmount, QStringLiteral("0"));
    EXPECT_EQ(Cell(2, C::kColPrice), QStringLiteral("0.00"));
    // Without a quantity a typed amount becomes 0.
    Set(2, C::kColQty, QStringLiteral("0"));
    // With a quantity of 0 no price can give an amount of 30, so the amount goes back to 0.00 in
    // the row and in the totals.
    typed(C::kColAmount, QStringLiteral("30"));
    EXPECT_EQ(Cell(2, C::kColAmount), QStringLiteral("0.00"));
    EXPECT_EQ(Cell(Totals(), C::kColAmount), QStringLiteral("0.00"));
}

// Quantities are tied to their column and not to the name of the size. The row starts with S 1, M
// 2 and L 3, and after the change the same first two numbers stand under M and L.
TEST_F(ClothBill, ASizeListChangeMovesCaptionsNotQuantities)
{
    Open(QStringLiteral("销售"));
    Name(2, QStringLiteral("风衣A"));
    Set(2, 5, QStringLiteral("1"));
    Set(2, 6, QStringLiteral("2"));
    Set(2, 7, QStringLiteral("3"));
    page->SetSizeColumns(2, QStringLiteral("M|L|"));
    EXPECT_EQ(Cell(1, 5), QStringLiteral("M"));
    EXPECT_EQ(Cell(1, 6), QStringLiteral("L"));
    EXPECT_TRUE(Cell(1, 7).isEmpty());
    EXPECT_EQ(Cell(2, 5).toDouble(), 1);
    EXPECT_EQ(Cell(2, 6).toDouble(), 2);
    // The list has only two sizes now, so the 3 in the third column has no caption any more. It is
    // emptied and locked so that it cannot be counted unseen.
    EXPECT_TRUE(Cell(2, 7).isEmpty());
    EXPECT_TRUE(G()->Cell(2, 7).Locked());
    EXPECT_FALSE(G()->Cell(2, 6).Locked());
}

// This goes through the real cell editor instead of calling the handlers, to cover the focus
// between the editor and the list.
TEST_F(ClothBill, TypingAStyleOpensTheChooserAndEnterTakesIt)
{
    Open(QStringLiteral("销售"));
    Name(2, QStringLiteral("袜子"));
    G()->Cell(2, C::kColStyle).SetFocus();
    G()->view().setFocus();
    ASSERT_TRUE(G()->view().startEdit());
    QApplication::processEvents();
    QLineEdit* editor = G()->view().lineEditor();
    ASSERT_NE(editor, nullptr);
    // Chinese text reaches an edit as an input method commit and not as key presses, so the event
    // is built by hand.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("风"));
    QApplication::sendEvent(editor, &commit);
    QApplication::processEvents();
    auto* list = page->findChild<CStyleColorSelDlg*>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ASSERT_NE(G()->view().lineEditor(), nullptr);
    // The focus must stay in the editor while the list is open, or the user could not go on
    // typing. The editor is fetched again each time, as the earlier pointer may be out of date.
    EXPECT_EQ(QApplication::focusWidget(), G()->view().lineEditor());
    // The key goes to the editor, which has the focus, yet it must take the entry from the list,
    // close it and move on to the colour.
    QTest::keyClick(G()->view().lineEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(Cell(2, C::kColStyle), QStringLiteral("风衣"));
    EXPECT_EQ(Cell(2, C::kColSizeList), QStringLiteral("S|M|L|"));
    EXPECT_EQ(Cell(1, 5), QStringLiteral("S"));
    EXPECT_EQ(G()->ActiveCol(), C::kColColour);
}

// The editor is opened for a row, and its answer comes back as one text: the sizes, then the row
// and one more number, all parted by bars.
TEST_F(ClothBill, TheSizeEditorsAnswerRebuildsTheRowsSizes)
{
    Open(QStringLiteral("销售"));
    Name(2, QStringLiteral("袜子"));
    // Socks have no style and so no size list to edit. The tip appears and the dialog is not even
    // created.
    page->OpenSizeListEditor(2);
    EXPECT_EQ(Tip(), QStringLiteral("请先选择货品和款型"));
    EXPECT_EQ(page->findChild<CSizeListDlg*>(), nullptr);

    Name(3, QStringLiteral("风衣A"));
    Set(3, 5, QStringLiteral("1"));
    Set(3, 7, QStringLiteral("3"));
    page->OpenSizeListEditor(3);
    auto* editor = page->findChild<CSizeListDlg*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Grid()->Cell(3, CSizeListDlg::kNameCol).Text(), QStringLiteral("L"));

    // S and XL: L's quantity column is beyond the list now.
    page->OnSizesEdited(QStringLiteral("S|XL|3|5"));
    EXPECT_EQ(Cell(3, C::kColSizeList), QStringLiteral("S|XL|"));
    EXPECT_EQ(Cell(1, 6), QStringLiteral("XL"));
    EXPECT_TRUE(Cell(3, 7).isEmpty());
    EXPECT_TRUE(G()->Cell(3, 7).Locked());
    // The 3 pieces of L were in column 7. Once the cell is emptied the column total has to be
    // worked out again, or it would still show 3.
    EXPECT_EQ(Cell(Totals(), 7), QStringLiteral("0.00"));
    // Malformed answers change nothing.
    for (const char* text : {"", "S", "S|M|L|99|5", "S|M|x|5"})
        page->OnSizesEdited(QString::fromLatin1(text));
    EXPECT_EQ(Cell(3, C::kColSizeList), QStringLiteral("S|XL|"));
}

}  // namespace

TEST(BillPageLayout, TheNameGivesWayFirstThenTheColumnsThatNarrow)
{
    using F = BillPageLayout::FitColumn;
    // Number, name, style (narrows), quantity, remark (narrows), a hidden
    // code column (narrows).
    const std::vector<F> columns{{36, 36, false}, {150, 55, false}, {100, 38, true},
                                 {70, 70, false}, {50, 38, true},   {0, 0, true}};
    struct Case {
        int room;
        std::vector<int> widths;
    };
    // The widths wanted add up to 406. A room of 600 leaves 194 over, so the name grows from 150
    // to 344. At 281 the columns are 30 short: style can give 62 and remark 12, so they lose 26
    // and 4. The hidden column has nothing to give and stays at 0.
    const Case cases[] = {
        {600, {36, 344, 100, 70, 50, 0}},  // room to spare: the name takes it
        {311, {36, 55, 100, 70, 50, 0}},   // the name at its least, the rest whole
        {281, {36, 55, 74, 70, 46, 0}},    // thirty pixels from style and remark, by their spare
        {200, {36, 55, 38, 70, 38, 0}},    // all at their least: wider than the room
    };
    for (const Case& c : cases)
        EXPECT_EQ(BillPageLayout::FitColumns(columns, 1, c.room), c.widths) << c.room;
}

// The first half checks the column widths at several page sizes, and the second compares four
// buttons with those of CBillDlg, picture by picture.
TEST_F(ClothBill, AMaximisedPageIsFilledByTheGridAndItsButtonsWearTheirPictures)
{
    // Hidden columns count as 0, so the sum equals the grid's width exactly when the visible
    // columns fill it without a gap or a scroll.
    const auto columnsWidth = [this] {
        int sum = 0;
        for (int col = 0; col < G()->GetCols(); ++col)
            sum += G()->Column(col).Width();
        return sum;
    };
    Open(QStringLiteral("销售"));
    page->resize(1918, 972);
    QApplication::processEvents();
    EXPECT_EQ(columnsWidth(), G()->width());
    EXPECT_GT(G()->Column(C::kColName).Width(), C::kNameWidth);
    // A style of eight sizes shows three more size columns; the name gives
    // them the room.
    ASSERT_TRUE(Name(2, QStringLiteral("风衣A")));
    page->SetSizeColumns(2, QStringLiteral("A|B|C|D|E|F|G|H|"));
    QApplication::processEvents();
    EXPECT_EQ(page->CountSizeColumns(), 8);
    EXPECT_EQ(columnsWidth(), G()->width());
    // A narrow page: the name gives way first, down to what its title
    // needs, then style, colour, code and remark; a wide one gives them
    // their own widths back.
    page->resize(700, 600);
    QApplication::processEvents();
    // The least width of the name is measured from its title in the grid's own font, so the check
    // holds for any font the test machine uses.
    EXPECT_EQ(G()->Column(C::kColName).Width(), HeaderTextWidth(G()->model(), G()->view().font(), C::kColName));
    EXPECT_LT(G()->Column(C::kColName).Width(), C::kNameWidth);
    EXPECT_LT(G()->Column(C::kColStyle).Width(), C::kStyleWidth);
    EXPECT_LT(G()->Column(C::kColRemark).Width(), C::kRemarkWidth);
    EXPECT_GE(G()->Column(C::kColRemark).Width(), HeaderTextWidth(G()->model(), G()->view().font(), C::kColRemark));
    page->resize(1918, 972);
    QApplication::processEvents();
    EXPECT_EQ(G()->Column(C::kColStyle).Width(), C::kStyleWidth);
    EXPECT_EQ(columnsWidth(), G()->width());

    // The pay-in-full, cashier, print and preview buttons look as on the
    // ordinary bill page.
    for (const char* mode : {"销售", "进货"}) {
        Open(QString::fromUtf8(mode));
        CBillDlg ordinary(*main, QString::fromUtf8(mode));
        // Both pages get the same size, because buttons placed by the page size could otherwise
        // differ for that reason alone.
        ordinary.resize(page->size());
        ordinary.show();
        QApplication::processEvents();
        const std::pair<int, int> ids[] = {{C::kIdPaidButton, CBillDlg::kIdPaidButton},
                                           {C::kIdCashier, CBillDlg::kIdCashier},
                                           {C::kIdPrint, CBillDlg::kIdPrint},
                                           {C::kIdPreview, CBillDlg::kIdPreview}};
        for (const auto& [id, ordinaryId] : ids) {
            auto* mine = Ctl<CSkinBtn>(id);
            // The controls carry their number in the object name, which lets the test reach a
            // button of the other page without a helper.
            auto* theirs = ordinary.findChild<CSkinBtn*>(QStringLiteral("ctl_%1").arg(ordinaryId));
            ASSERT_NE(theirs, nullptr) << id;
            EXPECT_EQ(mine->isVisible(), theirs->isVisible()) << mode << " " << id;
            if (!theirs->isVisible())
                continue;
            EXPECT_EQ(mine->size(), theirs->size()) << mode << " " << id;
            // Both as they look without the pointer over them or the focus.
            for (CSkinBtn* b : {mine, theirs}) {
                // A button under the pointer or with the focus may be drawn differently, and the
                // pictures are compared pixel by pixel, so both buttons are put into the same
                // plain state first.
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(b, &leave);
                b->clearFocus();
            }
            EXPECT_EQ(mine->grab().toImage(), theirs->grab().toImage()) << mode << " " << id;
        }
    }
}
