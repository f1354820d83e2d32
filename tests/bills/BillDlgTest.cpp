/*
 * Tests a bill page in sale and purchase mode: its captions and code, price proposals, line and
 * total arithmetic, row operations, keyboard moves, loading and grid marks. OpenPage sets up the
 * page, and cells are filled directly with SSSetText or typed with TypeInCell. Leave then moves on
 * from the typed cell, which is the moment the lookup runs and the line is settled, so a test that
 * needs those results must call it after typing. Results are read back as displayed text, decimals
 * included, from the grid, the totals grid and the edits.
 */
#include "BillFixture.h"
#include "CBalloonTip.h"
#include "CGrapRadioBox.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "CSpreadGrid.h"
#include "ShopFixture.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QDateEdit>
#include <QRegularExpression>
#include <QTest>

namespace {

using C = CBillDlg;

class BillDlgTest : public BillFixture {
protected:
    // A name typed into row and the cell left, as the lookup runs then.
    void Line(int row, const QString& name)
    {
        TypeInCell(C::kColName, row, name);
        Leave(C::kColName, row, C::kColQty, row);
    }
};

TEST_F(BillDlgTest, CaptionsAndCodePerMode)
{
    struct Case {
        const char* mode;
        const char* title;
        const char* prompt;
        const char* due;
        const char* out;
        const char* ret;
        const char* prefix;
    };
    const Case cases[] = {
        {"销售", "销售单", "请输入客户名称", "折后应收金额", "销售出货", "销售退货", "XSD"},
        {"进货", "进货单", "请输入供应商名称", "折后应付金额", "采购进货", "采购退货", "JHD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        OpenPage(QString::fromUtf8(c.mode));
        EXPECT_EQ(Ctl<CSkinBtn>(C::kIdTitle)->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(Ctl<CSkinEdit>(C::kIdPartner)->GetPromptText(), QString::fromUtf8(c.prompt));
        EXPECT_EQ(Ctl<CSkinLabel>(C::kIdDueLabel)->text(), QString::fromUtf8(c.due));
        EXPECT_EQ(Ctl<CGrapRadioBox>(C::kIdOut)->text(), QString::fromUtf8(c.out));
        EXPECT_EQ(Ctl<CGrapRadioBox>(C::kIdReturn)->text(), QString::fromUtf8(c.ret));
        const QString prefix = QString::fromUtf8(c.prefix);
        const QString code = page->BillCode();
        // For a sale in January 2024 the form is XSD, 202401 and four digits. The month is that of
        // the day the test runs.
        const QRegularExpression form(QStringLiteral("^%1%2\\d{4}$").arg(prefix, QDate::currentDate().toString(QStringLiteral("yyyyMM"))));
        EXPECT_TRUE(form.match(code).hasMatch()) << code.toStdString();
        EXPECT_EQ(Ctl<CSkinLabel>(C::kIdCode)->text(), code);
        // Preparing the bill again must show the same code, and the stored counter stays at 0: a
        // code on display has not used up a number.
        page->PrepareBill();
        page->PrepareBill();
        EXPECT_EQ(page->BillCode(), code);
        EXPECT_EQ(Counter(prefix), 0);
    }
}

TEST_F(BillDlgTest, PriceProposals)
{
    struct Case {
        const char* mode;
        const char* partner;
        bool ret;
        const char* price;
        const char* qty;
        const char* amount;
    };
    // The proposal for one product depends on mode and partner: 3.00 without a partner, 2.80 for
    // 老王, 2.50 for the wholesale customer, 2.00 when purchasing. A return changes the sign of
    // quantity and amount but not of the price.
    const Case cases[] = {
        {"销售", "", false, "3.00", "1.00", "3.00"},
        {"销售", "零售客户", false, "3.00", "1.00", "3.00"},
        {"销售", "批发客户", false, "2.50", "1.00", "2.50"},
        {"销售", "老王", false, "2.80", "1.00", "2.80"},
        {"销售", "老李", false, "2.50", "1.00", "2.50"},
        {"进货", "供货商甲", false, "2.00", "1.00", "2.00"},
        {"销售", "", true, "3.00", "-1.00", "-3.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + "/" + c.partner);
        OpenPage(QString::fromUtf8(c.mode));
        SetPartner(QString::fromUtf8(c.partner));
        // The return is chosen before the line is entered, so the lookup itself has to propose
        // -1.00 as the quantity.
        if (c.ret)
            Ctl<CGrapRadioBox>(C::kIdReturn)->click();
        Line(1, QStringLiteral("可乐"));
        EXPECT_EQ(Cell(C::kColPrice, 1), QString::fromUtf8(c.price));
        EXPECT_EQ(Cell(C::kColQty, 1), QString::fromUtf8(c.qty));
        EXPECT_EQ(Cell(C::kColAmount, 1), QString::fromUtf8(c.amount));
        EXPECT_EQ(Cell(C::kColCode, 1), QStringLiteral("C1"));
        EXPECT_EQ(Cell(C::kColUnit, 1), QStringLiteral("瓶"));
        // The row also keeps the product's database id, which must match the product found by its
        // name.
        EXPECT_EQ(Cell(C::kColId, 1), QString::number(cola));
    }
}

TEST_F(BillDlgTest, ArithmeticOfALine)
{
    struct Case {
        const char* name;
        bool ret;
        int col;  // the column typed into
        const char* qty;
        const char* price;
        const char* amount;  // typed when col is the amount
        const char* wantQty;
        const char* wantPrice;
        const char* wantAmount;
    };
    // A typed quantity gives the amount, 3 x 2.50 = 7.50, and a typed amount gives the price, 10 /
    // 4 = 2.50. On a return, quantity and amount end up negative and the price stays positive. A
    // quantity of 0 gives the price 0.00 and keeps the typed amount. A quantity already negative
    // is not turned round again.
    const Case cases[] = {
        {"qty x price", false, C::kColQty, "3", "2.50", "", "3.00", "2.50", "7.50"},
        {"return qty", true, C::kColQty, "3", "2.50", "", "-3.00", "2.50", "-7.50"},
        {"return amount", true, C::kColAmount, "4", "", "10", "-4.00", "2.50", "-10.00"},
        {"zero qty", false, C::kColAmount, "0", "", "10", "0.00", "0.00", "10.00"},
        {"zero amount", false, C::kColAmount, "4", "", "0", "4.00", "0.00", "0.00"},
        {"zero amount, return", true, C::kColAmount, "-4", "", "0", "-4.00", "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPage(QStringLiteral("销售"));
        if (c.ret)
            Ctl<CGrapRadioBox>(C::kIdReturn)->click();
        SSSetText(page->Grid(), C::kColName, 1, QStringLiteral("新货"));
        SSSetText(page->Grid(), C::kColQty, 1, QString::fromUtf8(c.qty));
        // The amount cases leave the price cell alone, so the expected price has to come out of
        // the division.
        if (*c.price)
            SSSetText(page->Grid(), C::kColPrice, 1, QString::fromUtf8(c.price));
        // The cell under test is typed last, because the column being left decides whether the
        // amount or the price is worked out.
        if (c.col == C::kColQty)
            TypeInCell(C::kColQty, 1, QString::fromUtf8(c.qty));
        else
            TypeInCell(C::kColAmount, 1, QString::fromUtf8(c.amount));
        Leave(c.col, 1, C::kColRemark, 1);
        EXPECT_EQ(Cell(C::kColQty, 1), QString::fromUtf8(c.wantQty));
        EXPECT_EQ(Cell(C::kColPrice, 1), QString::fromUtf8(c.wantPrice));
        EXPECT_EQ(Cell(C::kColAmount, 1), QString::fromUtf8(c.wantAmount));
    }
}

TEST_F(BillDlgTest, PriceFromAmountWhileTypingIsNeverNegative)
{
    OpenPage(QStringLiteral("销售"));
    SSSetText(page->Grid(), C::kColName, 1, QStringLiteral("新货"));
    // A negative quantity with a positive amount would divide to -2.50; the price cell must show
    // 2.50. There is no Leave in this test, so the price has to follow while the amount is being
    // typed.
    SSSetText(page->Grid(), C::kColQty, 1, QStringLiteral("-4"));
    TypeInCell(C::kColAmount, 1, QStringLiteral("10"));
    EXPECT_EQ(Cell(C::kColPrice, 1), QStringLiteral("2.50"));
    TypeInCell(C::kColAmount, 1, QStringLiteral("0"));
    EXPECT_EQ(Cell(C::kColPrice, 1), QStringLiteral("0.00"));
}

TEST_F(BillDlgTest, TotalsAndDefaultsByPartner)
{
    struct Case {
        const char* mode;
        const char* partner;
        const char* paid;
    };
    // A sale without a partner or to one of the two general customers counts as paid in full,
    // 7.50. For 老王, and for a purchase without a partner, the paid amount starts at 0.00.
    const Case cases[] = {{"销售", "", "7.50"},      {"销售", "零售客户", "7.50"}, {"销售", "批发客户", "7.50"},
                          {"销售", "老王", "0.00"},  {"进货", "", "0.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + "/" + c.partner);
        OpenPage(QString::fromUtf8(c.mode));
        // The partner is set before the line is typed, so the paid amount is already worked out
        // for that partner when the totals change.
        SetPartner(QString::fromUtf8(c.partner));
        SSSetText(page->Grid(), C::kColName, 1, QStringLiteral("新货"));
        SSSetText(page->Grid(), C::kColPrice, 1, QStringLiteral("2.50"));
        TypeInCell(C::kColQty, 1, QStringLiteral("3"));
        Leave(C::kColQty, 1, C::kColPrice, 1);
        EXPECT_EQ(Total(C::kColQty), QStringLiteral("3.00"));
        EXPECT_EQ(Total(C::kColAmount), QStringLiteral("7.50"));
        EXPECT_EQ(Edit(C::kIdDue), QStringLiteral("7.50"));
        // A rate that nobody touched reads 100 without decimals; one worked out from a typed
        // amount reads like 90.00.
        EXPECT_EQ(Edit(C::kIdRate), QStringLiteral("100"));
        EXPECT_EQ(Edit(C::kIdPaid), QString::fromUtf8(c.paid));
    }
}

TEST_F(BillDlgTest, UnchangedTotalsKeepATypedDiscountAndTheTwoEditsFollowEachOther)
{
    OpenPage(QStringLiteral("销售"));
    SSSetText(page->Grid(), C::kColName, 1, QStringLiteral("新货"));
    SSSetText(page->Grid(), C::kColPrice, 1, QStringLiteral("2.50"));
    TypeInCell(C::kColQty, 1, QStringLiteral("4"));
    Leave(C::kColQty, 1, C::kColPrice, 1);
    auto* due = Ctl<QLineEdit>(C::kIdDue);
    due->setFocus();
    due->selectAll();
    // The line comes to 4 x 2.50 = 10.00, so a due amount of 9 is a rate of 90.00. The paid edit
    // takes over the typed text as it is, without decimals.
    QTest::keyClicks(due, QStringLiteral("9"));
    EXPECT_EQ(Edit(C::kIdRate), QStringLiteral("90.00"));
    EXPECT_EQ(Edit(C::kIdPaid), QStringLiteral("9"));
    // The same quantity again: the discount stays.
    TypeInCell(C::kColQty, 1, QStringLiteral("4"));
    Leave(C::kColQty, 1, C::kColPrice, 1);
    // The line total is still 10.00. Resetting the due amount whenever a cell is left would wipe
    // out the discount the user typed.
    EXPECT_EQ(Edit(C::kIdDue), QStringLiteral("9"));
    auto* rate = Ctl<QLineEdit>(C::kIdRate);
    rate->setFocus();
    rate->selectAll();
    QTest::keyClicks(rate, QStringLiteral("50"));
    // The rate applies to the line total, not to the discounted amount: 50 percent of 10.00 is
    // 5.00, where 50 percent of 9 would be 4.50.
    EXPECT_EQ(Edit(C::kIdDue), QStringLiteral("5.00"));
    EXPECT_EQ(Edit(C::kIdPaid), QStringLiteral("5.00"));
}

TEST_F(BillDlgTest, UnknownCodeEmptiesTheRowWithABalloon)
{
    OpenPage(QStringLiteral("销售"));
    // A known product fills the row first, so that there are a name, an id and a price for the
    // unknown code to remove.
    Line(1, QStringLiteral("可乐"));
    TypeInCell(C::kColCode, 1, QStringLiteral("NOPE"));
    Leave(C::kColCode, 1, C::kColName, 1);
    EXPECT_TRUE(page->Tip()->IsShown());
    EXPECT_EQ(page->Tip()->Text(),
              QStringLiteral("该货品代码没有对应的货品，请修改货品代码或在品名规格字段直接录入以新增该货品！  \r\n"));
    EXPECT_EQ(Cell(C::kColName, 1), QString());
    EXPECT_EQ(Cell(C::kColId, 1), QString());
    EXPECT_EQ(Cell(C::kColPrice, 1), QString());
    // The totals must follow when the row is emptied, or the bill would still charge for the
    // product.
    EXPECT_EQ(Total(C::kColAmount), QStringLiteral("0.00"));
}

TEST_F(BillDlgTest, OneCodeWithTwoNamesIsRefusedOnTheFirstRow)
{
    OpenPage(QStringLiteral("销售"));
    // Two rows share the code X9 under different names. Both are set directly, so the conflict is
    // found by the check called below.
    SSSetText(page->Grid(), C::kColName, 1, QStringLiteral("新货甲"));
    SSSetText(page->Grid(), C::kColCode, 1, QStringLiteral("X9"));
    SSSetText(page->Grid(), C::kColName, 2, QStringLiteral("新货乙"));
    SSSetText(page->Grid(), C::kColCode, 2, QStringLiteral("X9"));
    EXPECT_FALSE(page->CheckDuplicateCodes());
    EXPECT_EQ(page->Tip()->Text(),
              QStringLiteral("该货品代码和名称不匹配，请修改货品代码 \r\n 或在品名规格字段直接录入以新增该货品\r\n"));
    QRect first;
    SSGetCellRect(page->Grid(), C::kColCode, 1, &first);
    // The balloon points at the upper left corner of the code cell in row 1, the first of the two
    // rows, in screen coordinates.
    EXPECT_EQ(page->Tip()->TipPoint(), page->Grid()->mapToGlobal(first.topLeft()));
    // The same code twice is allowed as long as the names agree.
    SSSetText(page->Grid(), C::kColName, 2, QStringLiteral("新货甲"));
    EXPECT_TRUE(page->CheckDuplicateCodes());
}

TEST_F(BillDlgTest, StockLineTurnsRedAtZeroAndBelow)
{
    struct Case {
        const char* name;
        const char* stock;
        bool red;
    };
    // The three stocks lie on both sides of the limit and on it: 5.00 stays black, while 0.00 is
    // already red.
    const Case cases[] = {{"可乐", "5.00", false}, {"雪碧", "0.00", true}, {"芬达", "-2.00", true}};
    OpenPage(QStringLiteral("销售"));
    // The products go into successive rows of one page, so the stock line is rewritten in place
    // from case to case.
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line(row, QString::fromUtf8(c.name));
        page->ShowCurStock(C::kColName, row);
        EXPECT_EQ(SSGetText(page->Totals(), 1, 1), QStringLiteral("[%1] 的当前库存: [ %2 ] ").arg(QString::fromUtf8(c.name), QString::fromUtf8(c.stock)));
        COLORREF back = 0;
        COLORREF fore = 0;
        // The call delivers both colours; the background is not checked.
        SSGetColor(page->Totals(), 1, 1, &back, &fore);
        EXPECT_EQ(fore, c.red ? SkinColor::Rgb(255, 0, 0) : 0u);
        ++row;
    }
}

TEST_F(BillDlgTest, ThreePickedProductsFillRowsFromTheActiveOneAndPushTheRestDown)
{
    OpenPage(QStringLiteral("销售"));
    for (int r = 1; r <= 5; ++r)
        SSSetText(page->Grid(), C::kColName, r, QStringLiteral("行%1").arg(r));
    // Row 4 is blank and active while row 5 is filled, so the picked products meet a free row
    // first and then an occupied one.
    SSSetText(page->Grid(), C::kColName, 4, QString());
    SSSetActiveCell(page->Grid(), C::kColName, 4);
    // Each product ends with a tilde and has four parts separated by commas. The first product
    // takes the blank row 4 and the other two need rows 5 and 6, so 行5 moves from row 5 to row 7.
    page->OnProductsPicked(QStringLiteral("可乐,可乐,,0~雪碧,雪碧,,0~芬达,芬达,,0~"));
    EXPECT_EQ(Cell(C::kColName, 4), QStringLiteral("可乐"));
    EXPECT_EQ(Cell(C::kColName, 5), QStringLiteral("雪碧"));
    EXPECT_EQ(Cell(C::kColName, 6), QStringLiteral("芬达"));
    EXPECT_EQ(Cell(C::kColName, 7), QStringLiteral("行5"));
    EXPECT_EQ(Cell(C::kColName, 3), QStringLiteral("行3"));
    EXPECT_EQ(Cell(C::kColPrice, 6), QStringLiteral("5.00"));
    int col = 0;
    int row = 0;
    SSGetActiveCell(page->Grid(), &col, &row);
    // The cursor ends on the quantity of the last product filled in, ready for typing.
    EXPECT_EQ(col, int(C::kColQty));
    EXPECT_EQ(row, 6);
    // One piece of each product makes 3.00 + 4.00 + 5.00; the rows that hold just a name add
    // nothing.
    EXPECT_EQ(Total(C::kColAmount), QStringLiteral("12.00"));
}

TEST_F(BillDlgTest, RowOperations)
{
    struct Case {
        const char* name;
        int kind;
        int row;
        bool result;
        const char* names;  // rows 1..4 after it
        int rows;
    };
    // Insert puts a blank row before the given one, and copy appends to the first free row after
    // the filled ones. Copying a blank row does nothing and returns false. Deleting the last
    // filled row empties it but also returns false, so false does not mean that nothing changed.
    // Clear leaves a gap where delete closes it.
    const Case cases[] = {
        {"insert", C::kRowInsert, 2, true, "A,,B,C", 0},
        {"copy", C::kRowCopy, 1, true, "A,B,C,A", 0},
        {"copy blank", C::kRowCopy, 5, false, "A,B,C,", 0},
        {"delete middle", C::kRowDelete, 2, true, "A,C,,", 0},
        {"delete last", C::kRowDelete, 3, false, "A,B,,", 0},
        {"clear", C::kRowClear, 2, true, "A,,C,", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPage(QStringLiteral("销售"));
        const int rowsBefore = SSGetMaxRows(page->Grid());
        for (int r = 1; r <= 3; ++r)
            SSSetText(page->Grid(), C::kColName, r, QString(QChar(u'A' + r - 1)));
        EXPECT_EQ(page->RowOperation(c.row, c.kind), c.result);
        QStringList names;
        for (int r = 1; r <= 4; ++r)
            names << Cell(C::kColName, r);
        EXPECT_EQ(names.join(QLatin1Char(',')), QString::fromUtf8(c.names));
        EXPECT_GE(SSGetMaxRows(page->Grid()), C::kMinRows);
        // A deletion may lower the number of rows, though not below kMinRows. The other operations
        // must not lose rows.
        if (c.kind != C::kRowDelete) {
            EXPECT_GE(SSGetMaxRows(page->Grid()), rowsBefore);
        }
    }
    OpenPage(QStringLiteral("销售"));
    SSSetText(page->Grid(), C::kColName, 1, QStringLiteral("A"));
    // Deleting the sole filled row leaves an empty grid that still has its minimum of rows.
    page->RowOperation(1, C::kRowDelete);
    EXPECT_EQ(Cell(C::kColName, 1), QString());
    EXPECT_GE(SSGetMaxRows(page->Grid()), C::kMinRows);
}

TEST_F(BillDlgTest, EnterAndArrowsInTheGrid)
{
    OpenPage(QStringLiteral("销售"));
    CSpreadGrid* grid = page->Grid();
    // Read once for the table below, whose wrap cases depend on the row count of this page.
    const int rows = SSGetMaxRows(grid);
    struct Case {
        const char* name;
        Qt::Key key;
        int col;
        int row;
        int wantCol;
        int wantRow;
    };
    // Up from row 1 goes to the last row, while Down already wraps from the row before the last.
    // Left from the code column goes to the remark of the row above, and on row 1 it has nowhere
    // to go. Enter runs from unit through quantity, price and amount to the remark, then to the
    // code of the next row.
    const Case cases[] = {
        {"left on row 1 stays", Qt::Key_Left, C::kColCode, 1, C::kColCode, 1},
        {"up wraps to the last", Qt::Key_Up, C::kColQty, 1, C::kColQty, rows},
        {"down wraps to row 1", Qt::Key_Down, C::kColQty, rows - 1, C::kColQty, 1},
        {"right skips the browse column", Qt::Key_Right, C::kColName, 2, C::kColUnit, 2},
        {"left from code wraps to remark", Qt::Key_Left, C::kColCode, 2, C::kColRemark, 1},
        {"right from remark to next row", Qt::Key_Right, C::kColRemark, 1, C::kColCode, 2},
        {"enter on unit", Qt::Key_Return, C::kColUnit, 1, C::kColQty, 1},
        {"enter on qty", Qt::Key_Return, C::kColQty, 1, C::kColPrice, 1},
        {"enter on price", Qt::Key_Return, C::kColPrice, 1, C::kColAmount, 1},
        {"enter on amount", Qt::Key_Return, C::kColAmount, 1, C::kColRemark, 1},
        {"enter on remark", Qt::Key_Return, C::kColRemark, 1, C::kColCode, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SSSetActiveCell(grid, c.col, c.row);
        // The key goes to whichever widget has the focus, so the grid's view must get it after the
        // active cell is set.
        grid->view().setFocus();
        QApplication::processEvents();
        Key(QApplication::focusWidget(), c.key);
        int col = 0;
        int row = 0;
        SSGetActiveCell(grid, &col, &row);
        EXPECT_EQ(col, c.wantCol);
        EXPECT_EQ(row, c.wantRow);
    }
    // Enter on a name looks it up and goes on to the quantity.
    TypeInCell(C::kColName, 3, QStringLiteral("雪碧"));
    // Escape is pressed before the cell is made active again. The typed name survives it, since
    // the lookup below still finds the price.
    Key(QApplication::focusWidget(), Qt::Key_Escape);
    SSSetActiveCell(grid, C::kColName, 3);
    grid->view().setFocus();
    Key(QApplication::focusWidget(), Qt::Key_Return);
    int col = 0;
    int row = 0;
    SSGetActiveCell(grid, &col, &row);
    EXPECT_EQ(Cell(C::kColPrice, 3), QStringLiteral("4.00"));
    EXPECT_EQ(col, int(C::kColQty));
    EXPECT_EQ(row, 3);
}

TEST_F(BillDlgTest, MonthChangeDrawsACodeAndGoingBackRestoresThePreparedOne)
{
    OpenPage(QStringLiteral("销售"));
    const QString prepared = page->BillCode();
    const QDate today = QDate::currentDate();
    // addMonths shortens the day where needed, 31 January becoming the last day of February, so
    // this is the following month on whatever day the test runs.
    page->DatePicker()->setDate(today.addMonths(1));
    const QString next = page->BillCode();
    EXPECT_TRUE(next.startsWith(QStringLiteral("XSD") + today.addMonths(1).toString(QStringLiteral("yyyyMM"))))
        << next.toStdString();
    page->DatePicker()->setDate(today);
    // Returning to the first month must bring back the code prepared at the start, not draw
    // another one.
    EXPECT_EQ(page->BillCode(), prepared);
    // Years outside the bills' range are pulled in.
    page->DatePicker()->setDate(QDate(1999, 6, 1));
    // A year before 2000 becomes the first day of 2000, not the same day in that year.
    EXPECT_EQ(page->DatePicker()->date(), QDate(2000, 1, 1));
    page->DatePicker()->setDate(QDate(2101, 6, 1));
    // Dates from 2101 fall back to the last day of 2099, yet the year 2100 is accepted as it
    // stands, as the next step shows.
    EXPECT_EQ(page->DatePicker()->date(), QDate(2099, 12, 31));
    page->DatePicker()->setDate(QDate(2100, 6, 1));
    EXPECT_EQ(page->DatePicker()->date(), QDate(2100, 6, 1));
}

TEST_F(BillDlgTest, SavedReturnBillLoads)
{
    // The bill is written to the database of the main window, from which the page then loads it.
    ShopFixture shop(main->m_db);
    ShopFixture::Bill bill;
    bill.partner = QStringLiteral("老王");
    bill.date = QStringLiteral("2099-12-31");
    // The lines of a return are stored with negative quantities, and they add up to -1 - 2 - 1 =
    // -4, the total expected below.
    bill.lines = {{QStringLiteral("可乐"), -1, 3}, {QStringLiteral("雪碧"), -2, 4}, {QStringLiteral("芬达"), -1, 5}};
    bill.discountPercent = 90;
    bill.paid = 0;
    // A sale stored with this kind loads with the return button checked and the delivery button
    // unchecked.
    bill.kind = QStringLiteral("4");
    const int id = shop.Sale(bill);
    ASSERT_GT(id, 0) << shop.lastError().toStdString();
    OpenPage(QStringLiteral("销售"));
    page->resize(900, 300);  // fewer visible rows than lines
    // SetBillID names the bill and PrepareBill follows to load it, so the order matters.
    page->SetBillID(QString::number(id));
    page->PrepareBill();
    EXPECT_EQ(Ctl<CGrapRadioBox>(C::kIdReturn)->GetCheck(), 1);
    EXPECT_EQ(Ctl<CGrapRadioBox>(C::kIdOut)->GetCheck(), 0);
    EXPECT_EQ(Edit(C::kIdRate), QStringLiteral("90.00"));
    EXPECT_EQ(Edit(C::kIdPartner), QStringLiteral("老王"));
    EXPECT_EQ(page->DatePicker()->date(), QDate(2099, 12, 31));
    EXPECT_EQ(Cell(C::kColName, 3), QStringLiteral("芬达"));
    // Three lines need a fourth, empty row after them, even where the page is too low to show them
    // all.
    EXPECT_GE(SSGetMaxRows(page->Grid()), 4);
    EXPECT_EQ(Cell(C::kColName, 4), QString());
    EXPECT_EQ(Total(C::kColQty), QStringLiteral("-4.00"));
    // With a saved bill loaded, the clear button reads as a cancel button.
    EXPECT_EQ(Ctl<CSkinBtn>(C::kIdClear)->text(), QStringLiteral("取消(&C)"));
}

TEST_F(BillDlgTest, DropDownsNeverTakeTheFocus)
{
    OpenPage(QStringLiteral("销售"));
    auto* partner = Ctl<CSkinEdit>(C::kIdPartner);
    partner->setFocus();
    QApplication::processEvents();
    // One typed character is enough to open the partner list. The focus has to stay in the edit,
    // or the next characters would not reach it.
    TypeText(partner, QStringLiteral("老"));
    QApplication::processEvents();
    ASSERT_TRUE(page->PartnerList());
    EXPECT_TRUE(page->PartnerList()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), partner);
    Key(partner, Qt::Key_Escape);

    TypeInCell(C::kColName, 1, QStringLiteral("可"));
    ASSERT_TRUE(page->ProductList());
    // While a name is typed the focus lies in an editor inside the grid, not in the grid itself,
    // so the test checks ancestry.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(page->Grid()->isAncestorOf(editor));
    EXPECT_TRUE(page->ProductList()->isVisible());
}

}  // namespace

namespace {

TEST_F(BillDlgTest, TheRowButtonIsBoxedOnlyWhereTheRowHoldsAProductOrIsActive)
{
    OpenPage(QStringLiteral("进货"));
    page->resize(1600, 1000);
    QApplication::processEvents();
    CSpreadGrid* grid = page->Grid();
    // The page must have rows beyond the minimum, otherwise the loop below would not cover the
    // ones added for its height.
    ASSERT_GT(SSGetMaxRows(grid), C::kMinRows) << "a tall page adds rows";
    Line(1, QStringLiteral("可乐"));
    Line(2, QStringLiteral("雪碧"));
    // Row 3 is active but holds no product, so the test can tell the two reasons for a box apart:
    // rows 1 and 2 have a product, row 3 is active.
    SSSetActiveCell(grid, C::kColCode, 3);
    page->MarkActiveRow();
    const GridModel& m = grid->model();
    // These are positions in the side array of GridBorders.
    constexpr int kTop = 2;
    constexpr int kRight = 1;
    for (int row = 1; row <= SSGetMaxRows(grid); ++row) {
        // The model has its own row numbering, so the sheet row goes through modelRow first; the
        // column is used as it is.
        const GridBorders browse = m.borders(grid->modelRow(row), C::kColBrowse);
        EXPECT_EQ(browse.side[kTop].style != 0, row <= 3) << row;
        // The name runs into the browse column in every row.
        const GridBorders name = m.borders(grid->modelRow(row), C::kColName);
        // The right border of the name takes the mark colour in the active row and white in the
        // others, so no line shows between name and button.
        EXPECT_EQ(name.side[kRight].color, row == 3 ? C::kMarkBack : 0xFFFFFFu) << row;
    }
}

}  // namespace
