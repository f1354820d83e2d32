// The quick entry's line grid: its notifications wired, leaving a cell,
// the arithmetic of a line, clicks and the line menu.
#include "CQuickBillGrid.h"

#include "QuickBillHost.h"

#include <CProductMultiSelDlg.h>
#include <CQVMainServices.h>
#include <CSkinMenu.h>
#include <CSpreadGrid.h>
#include <NumberText.h>
#include <SpreadApi.h>

#include <QCursor>

#include <cmath>

// Turns the grids' signals into changes of the bill: leaving a cell completes its line, clicks
// mark a line or open the product list, and a right click offers the line commands. The column
// left decides the work. Code and name try a copy from another line before a lookup, quantity and
// price give the amount, and the amount gives the price. RecalcTotals follows the arithmetic,
// since it sums the amounts already written to the cells.
void CQuickBillGrid::ConnectGrids()
{
    connect(m_grid, &CSpreadGrid::LeaveCell, this,
            [this](int c, int r, int nc, int nr, bool*) { OnLeaveCell(c, r, nc, nr); });
    connect(m_grid, &CSpreadGrid::KeyUp, this, &CQuickBillGrid::OnGridKey);
    connect(m_grid, &CSpreadGrid::Click, this, &CQuickBillGrid::OnGridClick);
    connect(m_grid, &CSpreadGrid::DblClick, this, &CQuickBillGrid::OnGridDblClick);
    connect(m_grid, &CSpreadGrid::RightClick, this, [this](int, int) { OnGridRightClick(QCursor::pos()); });
    connect(m_grid, &CSpreadGrid::KeyPreview, this,
            [this](int vk, Qt::KeyboardModifiers, bool* consumed) { OnGridKeyPreview(vk, consumed); });
    // The totals line is never edited.
    connect(m_totals, &CSpreadGrid::Click, this, [this](int, int) { SSSetActiveCell(m_totals, 0, 1); });
    connect(m_totals, &CSpreadGrid::DblClick, this, [this](int, int) { SSSetActiveCell(m_totals, 0, 1); });
    connect(m_totals, &CSpreadGrid::KeyUp, this, [this](int) { HideProductList(); });
}

// ---- arithmetic -----------------------------------------------------------------

void CQuickBillGrid::AmountFromQtyPrice(int line)
{
    // Both factors are rounded first, so the amount is the product of the figures as shown: 3 at
    // 2.50 gives 7.50 at two money decimals.
    const double amount = RoundQty(Number(kColQty, line)) * RoundPrice(Number(kColPrice, line));
    SetCell(kColAmount, line, FormatDecimal(amount, m_main.m_nMoneyDecimals));
}

// The amount stays as typed and the price gives way: 10 for a quantity of 3 becomes 3.33 at two
// price decimals. A quantity of zero sets the price to 0 instead of dividing by it.
void CQuickBillGrid::PriceFromAmount(int line)
{
    const double qty = RoundQty(Number(kColQty, line));
    const double price = std::fabs(qty) < 1e-9 ? 0.0 : RoundMoney(Number(kColAmount, line)) / qty;
    SetCell(kColPrice, line, FormatDecimal(price, m_main.m_nPriceDecimals));
}

// ---- leaving a cell and typing --------------------------------------------------------

void CQuickBillGrid::OnLeaveCell(int col, int line, int newCol, int newLine)
{
    // The list is closed only on a move to a real cell. A notification without such a target
    // leaves it open.
    if (m_productList && newCol > 0 && newLine > 0) {
        m_productList->HidePopup();
        m_dialog->update();
    }
    if (line <= 0 || line > Lines())
        return;
    switch (col) {
    case kColCode:
        if (Cell(kColCode, line).isEmpty() && !HasProduct(line)) {
            for (int c : {int(kColName), int(kColUnit), int(kColQty), int(kColPrice), int(kColAmount), int(kColId)})
                SetCell(c, line, QString());
            RecalcTotals();
            return;
        }
        // The lookup runs only when no other line could supply the product.
        if (!CopyFromSameCode(line))
            (void)LookupByCode();
        return;
    case kColName:
        // An erased name on a line that still has a product ID means the product is given up, so
        // the whole line goes, its ID and stock included.
        if (!IsNamed(line) && HasProduct(line)) {
            EmptyLine(line);
            RecalcTotals();
            return;
        }
        if (!CopyFromSameName(line))
            (void)LookupByName(true);
        // One empty line always follows the last named one.
        if (line == Lines() && IsNamed(line))
            AddGridRow();
        return;
    case kColQty:
    case kColPrice:
        // Without a name the figures have no product to belong to and are dropped. Unnamed lines
        // do not enter the totals, so no recalculation follows.
        if (!IsNamed(line)) {
            for (int c : {int(kColName), int(kColUnit), int(kColQty), int(kColPrice), int(kColAmount), int(kColId),
                          int(kColCode)})
                SetCell(c, line, QString());
            return;
        }
        AmountFromQtyPrice(line);
        RecalcTotals();
        return;
    case kColAmount:
        PriceFromAmount(line);
        RecalcTotals();
        return;
    default:
        return;
    }
}

// ---- clicks and the line menu ----------------------------------------------------------

void CQuickBillGrid::OnGridClick(int col, int line)
{
    if (line <= 0)
        return;
    if (col == kColMark) {
        ShowProductList(QString());
    } else if (col == kColUnit && HasProduct(line)) {
        SSSetActiveCell(m_grid, kColQty, line);
    } else if (col == kColQty || col == kColPrice || col == kColRemark || col == kColAmount) {
        StartSelect();
    }
    // The hint follows the clicked line, while HighlightLine asks the grid for its active line.
    ShowStockHint(line);
    HighlightLine();
}

void CQuickBillGrid::OnGridDblClick(int /*col*/, int line)
{
    if (line > 0)
        SSSetActiveCell(m_grid, 0, line);
}

int CQuickBillGrid::LineAt(const QPoint& globalPos) const
{
    const int y = m_grid->mapFromGlobal(globalPos).y() - kHeaderHeight;
    if (y < 0)
        return 1;
    int topCol = 0;
    int top = 1;
    SSGetTopLeftCell(m_grid, &topCol, &top);
    return std::clamp(std::max(top, 1) + y / kLineHeight, 1, Lines());
}

void CQuickBillGrid::FillLineMenu(CSkinMenu& menu)
{
    // The entry numbers are the RowKind values, which the menu's result passes straight to
    // RunRowCommand. Separators use 0, which is no command.
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, kInsert, QStringLiteral(" 插入空白行   "));
    menu.AppendMenu(CSkinMenu::MfSeparator, 0, QString());
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, kCopy, QStringLiteral(" 复制当前行   "));
    menu.AppendMenu(CSkinMenu::MfSeparator, 0, QString());
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, kDelete, QStringLiteral(" 删除当前行   "));
    menu.AppendMenu(CSkinMenu::MfSeparator, 0, QString());
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, kClear, QStringLiteral(" 清空当前行   "));
}

void CQuickBillGrid::OnGridRightClick(const QPoint& globalPos)
{
    int col = 0;
    int line = 0;
    ActiveCell(&col, &line);
    // The line under the pointer becomes active before the menu opens, because RunRowCommand works
    // on the active line. The column is kept.
    SSSetActiveCell(m_grid, col, LineAt(globalPos));
    HighlightLine();
    CSkinMenu menu(m_dialog);
    FillLineMenu(menu);
    const int chosen = menu.TrackPopupMenu(globalPos);
    // A result outside the four commands, such as 0, changes nothing.
    if (chosen >= kInsert && chosen <= kClear)
        RunRowCommand(chosen);
}
