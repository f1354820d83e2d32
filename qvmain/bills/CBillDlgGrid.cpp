/*
 * Fills, draws and recalculates the item grid of a bill and its totals bar, and answers the grid's
 * notifications. A typed cell takes effect when it is left: OnGridLeaveCell looks up a code or
 * name, or works out quantity, price and amount, and RecalcTotals then carries the sums into the
 * totals bar and the amount fields of the foot. The lookups work on the grid's active row, so
 * callers put the active cell on the row they mean first. The name cell decides whether a row
 * counts as a line, and a return is kept as negative quantities and amounts with a price that
 * carries no sign.
 */
#include "CBillDlg.h"

#include "BillKinds.h"
#include "BillSaveRules.h"
#include "CBalloonTip.h"
#include "CGrapRadioBox.h"
#include "CNumEdit.h"
#include "CProductMultiSelDlg.h"
#include "CQVMainServices.h"
#include "CSkinEdit.h"
#include "CSkinMenu.h"
#include "CSpreadGrid.h"
#include "GridHelpers.h"
#include "NumberText.h"
#include "SpreadApi.h"

#include <QCursor>
#include <QStringList>

#include <cmath>

namespace {

constexpr unsigned kWhite = 0xFFFFFF;
constexpr unsigned kLineGrey = 0xB2B2B2;
constexpr unsigned kBrowseInk = 0x878A80;
constexpr unsigned kBrowseLine = 0xBEBEBE;

// Indexed by column number, so the table needs kColCount + 1 entries, row header included. Columns
// 2 and 3 repeat one text because their header cells are joined in InitGrid.
const char* const kHeaders[] = {"行号", "货品代码", "品名规格", "品名规格", "单位", "自定义1", "自定义2", "自定义3",
                                "自定义4", "自定义5", "数量", "单价", "金额", "备注", "ID", "CurStock"};

// A value that rounds to zero shows as zero, never as "-0.00".
QString UnsignedZero(QString text)
{
    // Testing the parsed value works for any number of decimals: "-0.00" becomes "0.00", while
    // "-0.01" keeps its sign.
    if (text.startsWith(QLatin1Char('-')) && StringToDouble(text) == 0.0)
        text.remove(0, 1);
    return text;
}

}  // namespace

// ---- cell access ----------------------------------------------------------

QString CBillDlg::Cell(int col, int row) const
{
    return GetGridCellText(m_grid, col, row);
}

void CBillDlg::SetCell(int col, int row, const QString& text)
{
    SSSetText(m_grid, col, row, text);
}

double CBillDlg::CellNumber(int col, int row) const
{
    return StringToDouble(Cell(col, row));
}

// Counts the grid's rows, blank ones included but not the header, which is row 0. Loops over the
// lines therefore run from 1 to Rows() inclusive.
int CBillDlg::Rows() const
{
    return SSGetMaxRows(m_grid);
}

void CBillDlg::SetRows(int rows)
{
    SSSetMaxRows(m_grid, rows);
}

void CBillDlg::ActiveCell(int* col, int* row) const
{
    SSGetActiveCell(m_grid, col, row);
}

// Has to agree with SetColumnWidths, which gives the code column no width when product codes are
// switched off.
int CBillDlg::FirstEditColumn() const
{
    return m_main.m_bIsProdCode ? kColCode : kColName;
}

// The name alone decides: a row with a code or a quantity but no name is blank, is not counted as
// a line, and loses its figures in the next RecalcTotals.
bool CBillDlg::IsBlank(int row) const
{
    return Cell(kColName, row).isEmpty();
}

bool CBillDlg::HasProduct(int row) const
{
    return !Cell(kColId, row).isEmpty();
}

// Starts at column 1 to leave the row header alone, and runs through the ID and stock columns so
// that no identifier of the old product stays behind in an emptied row.
void CBillDlg::EmptyRow(int row)
{
    SSClearDataRange(m_grid, 1, row, kColCount, row);
}

// Copies the text of every column but the row header, the ID and the remembered code and name
// included. The source row keeps its content, so a caller that wants a true move has to empty or
// overwrite it.
void CBillDlg::MoveRow(int from, int to)
{
    for (int c = 1; c <= kColCount; ++c)
        SetCell(c, to, SSGetText(m_grid, c, from));
}

double CBillDlg::RoundQty(double v) const
{
    return FormatDecimal(v, m_main.m_nCountDecimals).toDouble();
}

double CBillDlg::RoundPrice(double v) const
{
    return FormatDecimal(v, m_main.m_nPriceDecimals).toDouble();
}

double CBillDlg::RoundMoney(double v) const
{
    return FormatDecimal(v, m_main.m_nMoneyDecimals).toDouble();
}

// A return starts at minus one, the same sign that OnQtyPriceChanged gives to a positive quantity
// typed in a return.
QString CBillDlg::StartQuantity() const
{
    return IsReturn() ? QStringLiteral("-1") : QStringLiteral("1");
}

// The radio box is the only place that holds this state. The sign rules read it at the moment a
// cell is handled; switching it does not by itself go through the lines here.
bool CBillDlg::IsReturn() const
{
    return m_return->GetCheck() != 0;
}

QString CBillDlg::PartnerText() const
{
    QString partner = m_partner->text();
    // Works on the local copy, so the edit keeps the text as the user typed it.
    CSysBLL::GetSafeString(partner);
    return partner;
}

bool CBillDlg::IsDefaultPartner(const QString& partner) const
{
    return BillKinds::IsDefaultPartner(partner, m_prompt);
}

void CBillDlg::MoveTo(int col, int row)
{
    int oldCol = 0;
    int oldRow = 0;
    ActiveCell(&oldCol, &oldRow);
    // Edit mode ends before the leave handling, because that handling reads the cell's text from
    // the grid.
    if (SSGetEditMode(m_grid))
        SSSetEditMode(m_grid, false);
    // Runs while the old cell is still the active one. A move to the same cell does no leave
    // handling, so nothing is looked up again.
    if (oldCol != col || oldRow != row)
        OnGridLeaveCell(oldCol, oldRow, col, row);
    SSSetActiveCell(m_grid, col, row);
}

void CBillDlg::ShowTip(int col, int row, const QString& text)
{
    QRect cell;
    SSGetCellRect(m_grid, col, row, &cell);
    // Only the cell's top left corner is passed, as a one-pixel rectangle, so the balloon points
    // at that corner and not at the whole cell.
    m_tip->ShowAtRect(m_grid, QRect(cell.topLeft(), QSize(1, 1)), text);
    m_grid->setFocus();
}

// ---- set-up -----------------------------------------------------------------

void CBillDlg::InitGrid()
{
    // The helper calls below need the leading ::, as a plain InitGrid would find this member
    // function, which takes no arguments.
    const QFont& font = m_main.PageFont();
    ::InitGrid(m_grid, true, false, &font);
    ::InitGrid(m_totals, true, false, &font);
    SSSetMaxCols(m_grid, kColCount);
    SSSetMaxRows(m_grid, kMinRows);
    SSSetUserResize(m_grid, 0);
    SSSetRowHeightInPixels(m_grid, 0, kHeaderHeight);
    SSSetRowHeightInPixels(m_grid, -1, kRowHeight);
    for (int c = 0; c <= kColCount; ++c)
        SSSetText(m_grid, c, 0, QString::fromUtf8(kHeaders[c]));
    SSAddCellSpan(m_grid, kColName, 0, 2, 1);

    // One type variable serves all columns: it is filled, applied and then filled anew, so each
    // SSSetCellType has to follow the set-up it belongs to.
    SpreadCellType type;
    SSSetTypeEdit(m_grid, &type, 0, 100);
    for (int c : {int(kColCode), int(kColName), int(kColBrowse), int(kColRemark)})
        SSSetCellType(m_grid, c, -1, &type);
    SSSetTypeEdit(m_grid, &type, 0, 5);
    SSSetCellType(m_grid, kColUnit, -1, &type);
    SSSetTypeEdit(m_grid, &type, 0, 0);
    for (int c : {5, 6, 7, 8, 9, int(kColId), int(kColStock)})
        SSSetCellType(m_grid, c, -1, &type);
    // The number ranges carry the sign rule: quantity and amount may go below zero for returns,
    // while the price starts at 0.
    SSSetTypeNumberEx(m_grid, &type, 0, m_main.m_nCountDecimals, -999999.999999, 999999.999999, u'.', u',');
    SSSetCellType(m_grid, kColQty, -1, &type);
    SSSetTypeCurrencyEx(m_grid, &type, 0, m_main.m_nPriceDecimals, 0, 999999.999999, u'.', u',');
    SSSetCellType(m_grid, kColPrice, -1, &type);
    SSSetTypeCurrencyEx(m_grid, &type, 0, m_main.m_nMoneyDecimals, -1e15, 1e15, u'.', u',');
    SSSetCellType(m_grid, kColAmount, -1, &type);

    // The totals bar: one static row without its header.
    SSSetMaxCols(m_totals, kColCount);
    SSSetMaxRows(m_totals, 1);
    SSSetUserResize(m_totals, 0);
    SSSetColHeaderRows(m_totals, 0);
    SSSetRowHeightInPixels(m_totals, 1, kRowHeight);
    // Static text goes to the whole row first; the number types for quantity and amount further
    // down replace it in their own cells and so have to come later.
    SSSetTypeStaticText(m_totals, &type, 0x4A);
    SSSetCellType(m_totals, -1, 1, &type);
    SSSetTypeStaticText(m_totals, &type, 0x4C);
    SSSetCellType(m_totals, 1, 1, &type);
    SSSetText(m_totals, 0, 1, QStringLiteral("合计"));
    // Joins columns 1 to 9, which end just before the quantity column, 10.
    SSAddCellSpan(m_totals, 1, 1, 9, 1);
    SSSetTypeNumberEx(m_totals, &type, 0, m_main.m_nCountDecimals, -1e15, 1e15, u'.', u',');
    SSSetCellType(m_totals, kColQty, 1, &type);
    SSSetTypeCurrencyEx(m_totals, &type, 0, m_main.m_nMoneyDecimals, -1e15, 1e15, u'.', u',');
    SSSetCellType(m_totals, kColAmount, 1, &type);
    SSSetColorRange(m_totals, -1, 1, -1, 1, kMarkBack, 0);

    connect(m_grid, &CSpreadGrid::LeaveCell, this,
            [this](int c, int r, int nc, int nr, bool*) { OnGridLeaveCell(c, r, nc, nr); });
    connect(m_grid, &CSpreadGrid::KeyUp, this, &CBillDlg::OnGridKeyUp);
    connect(m_grid, &CSpreadGrid::Click, this, &CBillDlg::OnGridClick);
    connect(m_grid, &CSpreadGrid::DblClick, this, &CBillDlg::OnGridDblClick);
    connect(m_grid, &CSpreadGrid::RightClick, this, &CBillDlg::OnRowMenu);
    connect(m_grid, &CSpreadGrid::Scrolled, this, &CBillDlg::OnGridScrolled);
    connect(m_grid, &CSpreadGrid::KeyPreview, this, &CBillDlg::OnGridKeyPreview);
    // A click or double click puts the totals bar's active cell back into the joined first cell,
    // so it does not rest on a sum.
    connect(m_totals, &CSpreadGrid::Click, this, [this](int, int) { SSSetActiveCell(m_totals, 1, 1); });
    connect(m_totals, &CSpreadGrid::DblClick, this, [this](int, int) { SSSetActiveCell(m_totals, 1, 1); });
    connect(m_totals, &CSpreadGrid::KeyUp, this, [this](int) {
        if (m_productList)
            m_productList->HidePopup();
    });
}

void CBillDlg::SetColumnWidths()
{
    // One share of the grid's width for each column from 0 to 15. The columns 5 to 9, the ID and
    // the stock get 0: they hold working data for the row that the user does not see.
    const double shares[kColCount + 1] = {0.05, m_main.m_bIsProdCode ? 0.12 : 0.0, -1, 0.03, 0.06, 0, 0, 0, 0, 0,
                                          0.11, 0.13, 0.12, 0.13, 0, 0};
    SetGridColWidths(m_grid, m_gridWidth, kColCount + 1, shares);
    // Has to follow the sizing of the item grid, so that each sum stands under its own column.
    CopyGridColWidths(m_totals, m_grid, kColCount + 1);
    // Every call moves the active cell to the first line, wherever it was before.
    SSSetActiveCell(m_grid, FirstEditColumn(), 1);
}

void CBillDlg::MarkActiveRow()
{
    int col = 0;
    int row = 0;
    ActiveCell(&col, &row);
    if (row <= 0)
        return;
    // The marked row may have been deleted meanwhile, hence the check against Rows(). Whitening
    // comes before marking: when both are the same row, the other order would wipe the mark.
    if (m_lastMarkedRow <= Rows())
        SSSetColorRange(m_grid, 1, m_lastMarkedRow, kColCount - 1, m_lastMarkedRow, kWhite, kSpreadColorIgnore);
    SSSetColorRange(m_grid, 1, row, kColCount - 1, row, kMarkBack, kSpreadColorIgnore);
    SpreadCellType type;
    SSSetTypeStaticText(m_grid, &type, 0x4C);
    SSSetCellType(m_grid, kColBrowse, -1, &type);
    QFont kai(QStringLiteral("楷体_GB2312"));
    kai.setPixelSize(16);
    kai.setWeight(QFont::Light);
    SSSetFont(m_grid, kColBrowse, -1, kai);
    // Clears the whole column first, so that only the active row shows the "…" set next.
    SSClearDataRange(m_grid, kColBrowse, 1, kColBrowse, -1);
    SetCell(kColBrowse, row, QStringLiteral("…"));
    SSSetColor(m_grid, kColBrowse, row, kMarkBack, kBrowseInk);
    // Has to come before the borders below, since it resets the right border of the name column to
    // white in all rows, the active one included.
    DressBrowseColumn(row);
    SSSetBorder(m_grid, kColName, row, SpreadArg::kBorderRight, 6, kMarkBack);
    SSSetBorder(m_grid, kColName, row, SpreadArg::kBorderBottom, 1, kLineGrey);
    SSSetBorder(m_grid, kColBrowse, row, SpreadArg::kBorderBottom, 1, kLineGrey);
    m_lastMarkedRow = row;
}

void CBillDlg::DressBrowseColumn(int activeRow)
{
    // The name runs into the browse column beside it, in the rows added
    // since the set-up too; the column is boxed as the row's button only
    // where the row holds a product or is the active one.
    SSSetBorder(m_grid, kColName, -1, SpreadArg::kBorderRight, 6, kWhite);
    for (int r = 1; r <= Rows(); ++r) {
        const bool boxed = r == activeRow || HasProduct(r);
        SSSetBorder(m_grid, kColBrowse, r, SpreadArg::kBorderTop | SpreadArg::kBorderBottom, boxed ? 1 : 0,
                    boxed ? kBrowseLine : kWhite);
    }
}

// ---- the grid's notifications -------------------------------------------------

void CBillDlg::OnGridLeaveCell(int col, int row, int newCol, int newRow)
{
    // The product list closes only when the move goes to a real cell; with a target column or row
    // of 0 or less it stays open.
    if (m_productList && newCol > 0 && newRow > 0) {
        m_productList->HidePopup();
        update();
    }
    if (row <= 0)
        return;
    if (col == kColCode) {
        const QString code = Cell(kColCode, row);
        const QString remembered = Cell(kColLastCode, row);
        // A line entered by name may have no code at all; passing through its empty code cell must
        // not wipe it.
        if (code.isEmpty() && remembered.isEmpty())
            return;
        if (code != remembered)
            SetCell(kColLastCode, row, QString());
        // A code that was there and has been deleted takes the product, its figures and its name
        // with it.
        if (code.isEmpty()) {
            for (int c : {int(kColPrice), int(kColQty), int(kColAmount), int(kColUnit), int(kColId), int(kColName)})
                SetCell(c, row, QString());
            RecalcTotals();
            return;
        }
        int ac = 0;
        int ar = 0;
        ActiveCell(&ac, &ar);
        // The lookups work on the active row: the row left.
        SSSetActiveCell(m_grid, col, row);
        // A row of this bill with the same code is tried first; the catalogue is asked only when
        // there is none to copy from.
        if (!CopyFromSameCodeRow(row))
            FillRowByCode();
        // Gives the active cell back, as the user's move is under way and the lookup only borrowed
        // it.
        SSSetActiveCell(m_grid, ac, ar);
    } else if (col == kColName) {
        const QString name = Cell(kColName, row);
        if (name.isEmpty()) {
            for (int c : {int(kColCode), int(kColLastCode), int(kColPrice), int(kColQty), int(kColAmount),
                          int(kColUnit), int(kColLastName)})
                SetCell(c, row, QString());
            if (HasProduct(row)) {
                SetCell(kColId, row, QString());
                RecalcTotals();
            }
            return;
        }
        // An unchanged name is not looked up again, so passing through the cell does not fill the
        // row a second time.
        if (name == Cell(kColLastName, row))
            return;
        int ac = 0;
        int ar = 0;
        ActiveCell(&ac, &ar);
        SSSetActiveCell(m_grid, col, row);
        if (!CopyFromSameNameRow(row))
            FillRowByName(true);
        // Keeps a free row under the last line: a new name in row 9 of 9 makes the grid 10 rows
        // long.
        if (row == Rows())
            SetRows(Rows() + 1);
        SSSetActiveCell(m_grid, ac, ar);
    } else if (col == kColQty || col == kColPrice) {
        OnQtyPriceChanged(col, row, true);
    } else if (col == kColAmount) {
        OnAmountChanged(row, true);
    }
}

// Works out the amount from quantity and price. In a return, a typed quantity of 3 at a price of
// 2.50 becomes -3 and the amount -7.50. On a blank row nothing is calculated; the stray figures
// are cleared at once only when leaving is false.
void CBillDlg::OnQtyPriceChanged(int col, int row, bool leaving)
{
    if (IsBlank(row)) {
        if (!leaving) {
            for (int c : {int(kColPrice), int(kColQty), int(kColAmount), int(kColUnit), int(kColId), int(kColName),
                          int(kColCode), int(kColLastCode)})
                SetCell(c, row, QString());
        }
        return;
    }
    double q = RoundQty(CellNumber(kColQty, row));
    // Only the quantity column turns the sign; leaving the price cell takes the quantity as it
    // stands.
    if (col == kColQty && q > 0 && IsReturn()) {
        q = -q;
        SetCell(kColQty, row, FormatDecimal(q, m_main.m_nCountDecimals));
    }
    const double p = RoundPrice(CellNumber(kColPrice, row));
    // In a return with price 0 the product is a negative zero, which UnsignedZero shows without
    // its sign.
    SetCell(kColAmount, row, UnsignedZero(FormatDecimal(q * p, m_main.m_nMoneyDecimals)));
    RecalcTotals();
}

// Works backwards from the amount to the price and keeps the amount. In a return, leaving an
// amount of 10 with quantity 4 gives amount -10, quantity -4 and price 2.50. Amount 10 with
// quantity 3 shows the price 3.33 at two decimals, and the amount stays 10.
void CBillDlg::OnAmountChanged(int row, bool leaving)
{
    if (IsBlank(row)) {
        if (!leaving)
            SetCell(kColAmount, row, QString());
        return;
    }
    double a = CellNumber(kColAmount, row);
    double q = CellNumber(kColQty, row);
    if (leaving) {
        if (IsReturn() && a > 0) {
            a = -a;
            SetCell(kColAmount, row, FormatDecimal(a, m_main.m_nMoneyDecimals));
        }
        q = RoundQty(q);
        if (a < 0 && q > 0) {
            q = -q;
            SetCell(kColQty, row, FormatDecimal(q, m_main.m_nCountDecimals));
        }
    } else {
        q = RoundQty(q);
    }
    a = RoundMoney(a);
    // A quantity of zero has no unit price; the check avoids the division and the price shows as
    // zero.
    double p = std::fabs(q) >= 1e-9 ? a / q : 0.0;
    // Typed without leaving the cell the price is taken as its size: a
    // price carries no sign (the line's sign lies in quantity and amount).
    if (!leaving)
        p = std::fabs(p);
    if (!leaving)
        SetCell(kColQty, row, FormatDecimal(q, m_main.m_nCountDecimals));
    SetCell(kColPrice, row, UnsignedZero(FormatDecimal(p, m_main.m_nPriceDecimals)));
    RecalcTotals();
}

void CBillDlg::OnGridClick(int col, int row)
{
    if (row <= 0)
        return;
    if (col == kColBrowse) {
        ShowProductList(QString());
    } else if (col == kColUnit) {
        SkipKnownUnit();
    } else if (col == kColQty || col == kColPrice || col == kColRemark || col == kColAmount) {
        StartSelectTimer();
    }
    ShowCurStock(col, row);
    MarkActiveRow();
}

void CBillDlg::OnGridDblClick(int /*col*/, int row)
{
    if (row > 0)
        SSSetActiveCell(m_grid, 0, row);
}

void CBillDlg::OnGridScrolled()
{
    if (m_productList && m_productList->isVisible())
        m_productList->HidePopup();
}

// Ignores the cell it is given and takes the row from the pointer, keeping the active column. The
// row has to be active before the menu opens, because OnRowCommand acts on the active row.
void CBillDlg::OnRowMenu(int /*col*/, int /*row*/)
{
    int col = 0;
    int row = 0;
    ActiveCell(&col, &row);
    SSSetActiveCell(m_grid, col, RowFromCursor(QCursor::pos()));
    ActiveCell(&col, &row);
    ShowCurStock(col, row);
    MarkActiveRow();
    CSkinMenu menu(this);
    menu.CreatePopupMenu();
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, kRowInsert, QStringLiteral(" 插入空白行   "));
    menu.AppendMenu(CSkinMenu::MfSeparator, 0, QString());
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, kRowCopy, QStringLiteral(" 复制当前行   "));
    menu.AppendMenu(CSkinMenu::MfSeparator, 0, QString());
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, kRowDelete, QStringLiteral(" 删除当前行   "));
    menu.AppendMenu(CSkinMenu::MfSeparator, 0, QString());
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, kRowClear, QStringLiteral(" 清空当前行   "));
    const int chosen = menu.TrackPopupMenu(QCursor::pos());
    menu.DestroyMenu();
    // Relies on the RowOp values running from 1 to 4 without a gap; any other result, such as a
    // menu closed without a choice, does nothing.
    if (chosen >= kRowInsert && chosen <= kRowClear)
        OnRowCommand(chosen);
}

void CBillDlg::OnRowCommand(int kind)
{
    int col = 0;
    int row = 0;
    ActiveCell(&col, &row);
    if (row <= 0)
        return;
    RowOperation(row, kind);
    RecalcTotals();
    m_modified = true;
}

void CBillDlg::OnProductsPicked(const QString& records)
{
    m_pickedText = records;
    if (records.isEmpty())
        return;
    QStringList parts = records.split(QLatin1Char('~'));
    // Each record ends with "~", so two records split into three parts, the last one empty;
    // without this step it would count as a product and take a row.
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    const int n = int(parts.size());
    if (n == 0)
        return;
    int col = 0;
    int r = 0;
    ActiveCell(&col, &r);
    if (r <= 0)
        r = 1;
    // The first product goes into the active row, the others into rows
    // inserted under it, so the lines below move down and none is written
    // over.
    for (int i = 0; i < n - 1; ++i)
        RowOperation(r + 1, kRowInsert);
    // Leaves a free row below the last product: with two products from row 8 in a grid of 9 rows,
    // it grows to 10. The condition also means that this never shortens the grid.
    if (r + n - 1 >= Rows())
        SetRows(r + n);
    for (int i = 0; i < n; ++i) {
        const int row = r + i;
        const QStringList fields = parts[i].split(QLatin1Char(','));
        if (fields.size() >= 2) {
            const QString name = fields[1];
            // FillRowByName works on the active row, so the cursor goes along with the products.
            // It is told not to recalculate; the totals follow once, after the loop.
            SSSetActiveCell(m_grid, kColName, row);
            SetCell(kColName, row, name);
            m_lastNameLookup = QStringLiteral("%1_%2").arg(name).arg(row);
            FillRowByName(false);
        }
        // The cursor ends on the quantity of the last product, usually the next thing to type.
        if (i + 1 < n)
            SSSetActiveCell(m_grid, kColName, row + 1);
        else
            SSSetActiveCell(m_grid, kColQty, row);
    }
    RecalcTotals();
    MarkActiveRow();
    StartSelectTimer();
}

// ---- totals ---------------------------------------------------------------------

void CBillDlg::RecalcTotals()
{
    const int cd = m_main.m_nCountDecimals;
    const int md = m_main.m_nMoneyDecimals;
    // The old figures have to be read before the new sums overwrite them. An empty amount counts
    // as zero.
    QString oldAmount = FormatDecimal(StringToDouble(GetGridCellText(m_totals, kColAmount, 1)), md);
    if (GetGridCellText(m_totals, kColAmount, 1).isEmpty())
        oldAmount = FormatDecimal(0, md);
    // An empty quantity stays an empty text, which differs from any formatted number, so the first
    // count on a cleared bar passes as a change even when the sum is zero.
    const QString oldQty = GetGridCellText(m_totals, kColQty, 1).isEmpty()
                               ? QString()
                               : FormatDecimal(StringToDouble(GetGridCellText(m_totals, kColQty, 1)), cd);
    double qtySum = 0;
    double amountSum = 0;
    for (int r = 1; r <= Rows(); ++r) {
        if (IsBlank(r)) {
            for (int c : {int(kColQty), int(kColPrice), int(kColAmount)})
                if (!Cell(c, r).isEmpty())
                    SetCell(c, r, QString());
            continue;
        }
        // Sums the values rounded to the decimals in use, so that the total agrees with the lines
        // as shown.
        qtySum += RoundQty(CellNumber(kColQty, r));
        amountSum += RoundMoney(CellNumber(kColAmount, r));
    }
    SSSetFloat(m_totals, kColQty, 1, qtySum);
    SSSetFloat(m_totals, kColAmount, 1, amountSum);
    SSSetText(m_totals, kColPrice, 1, QString());
    const QString newQty = FormatDecimal(qtySum, cd);
    const QString newAmount = FormatDecimal(StringToDouble(GetGridCellText(m_totals, kColAmount, 1)), md);
    // Compares the texts as shown. A recount that changes neither sum leaves due, rate and paid
    // alone, so what the user typed there is not replaced.
    if (newAmount != oldAmount || newQty != oldQty) {
        const bool walkIn = IsSale() && IsDefaultPartner(m_partner->text());
        const BillKinds::AmountFields next = BillKinds::AmountsOnNewTotal(
            newAmount, md, walkIn, BillKinds::IsStored(m_billId), {m_due->text(), m_rate->text(), m_paid->text()});
        m_due->setText(next.due);
        m_rate->setText(next.rate);
        m_paid->setText(next.paid);
    }
}

bool CBillDlg::HoldsTypedLines() const { return !BillKinds::IsStored(m_billId) && CountItemRows() > 0; }

// Counts the lines wherever they stand; with blank rows in between, the result is not the number
// of the last used row.
int CBillDlg::CountItemRows() const
{
    int n = 0;
    for (int r = 1; r <= Rows(); ++r)
        if (!IsBlank(r))
            ++n;
    return n;
}

// Looks for one code standing under two different names; the same code with the same name may
// repeat. With "A1 Pen" in row 1 and "A1 Ink" in row 3, the balloon points at row 1 and the check
// ends there with false.
bool CBillDlg::CheckDuplicateCodes()
{
    const int rows = Rows();
    for (int i = 1; i <= rows; ++i) {
        if (IsBlank(i))
            continue;
        const QString code = Cell(kColCode, i);
        // Lines without a code are left out, or all new products entered by name only would clash
        // with one another.
        if (code.isEmpty())
            continue;
        for (int j = 1; j <= rows; ++j) {
            if (j == i || code != Cell(kColCode, j) || Cell(kColName, i) == Cell(kColName, j))
                continue;
            ShowTip(kColCode, i, BillSaveRules::MismatchText());
            return false;
        }
    }
    return true;
}
