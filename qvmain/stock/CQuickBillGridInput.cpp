// The quick entry's line grid: leaving a cell, typing, clicks, the line
// menu and the keys that move the active cell.
#include "CQuickBillGrid.h"

#include "QuickBillHost.h"

#include <CBalloonTip.h>
#include <CProductMultiSelDlg.h>
#include <CQVMainServices.h>
#include <CSkinMenu.h>
#include <CSpreadGrid.h>
#include <NumberText.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QCursor>

#include <cmath>

namespace {

constexpr int kVkEnter = 0x0D;
constexpr int kVkLeft = 0x25;
constexpr int kVkUp = 0x26;
constexpr int kVkRight = 0x27;
constexpr int kVkDown = 0x28;

}  // namespace

void CQuickBillGrid::ConnectGrids()
{
    connect(m_grid, &CSpreadGrid::LeaveCell, this,
            [this](int c, int r, int nc, int nr, bool*) { OnLeaveCell(c, r, nc, nr); });
    connect(m_grid, &CSpreadGrid::KeyUp, this, &CQuickBillGrid::OnGridKey);
    connect(m_grid, &CSpreadGrid::Click, this, &CQuickBillGrid::OnGridClick);
    connect(m_grid, &CSpreadGrid::DblClick, this, &CQuickBillGrid::OnGridDblClick);
    connect(m_grid, &CSpreadGrid::RightClick, this, [this](int, int) { OnGridRightClick(QCursor::pos()); });
    connect(m_grid, &CSpreadGrid::KeyPreview, this, [this](int vk, Qt::KeyboardModifiers, bool* consumed) {
        if (vk == kVkEnter || (vk >= kVkLeft && vk <= kVkDown))
            *consumed = OnGridNavKey(vk);
    });
    // The totals line is never edited.
    connect(m_totals, &CSpreadGrid::Click, this, [this](int, int) { SSSetActiveCell(m_totals, 0, 1); });
    connect(m_totals, &CSpreadGrid::DblClick, this, [this](int, int) { SSSetActiveCell(m_totals, 0, 1); });
    connect(m_totals, &CSpreadGrid::KeyUp, this, [this](int) { HideProductList(); });
}

// ---- arithmetic -----------------------------------------------------------------

void CQuickBillGrid::AmountFromQtyPrice(int line)
{
    const double amount = RoundQty(Number(kColQty, line)) * RoundPrice(Number(kColPrice, line));
    SetCell(kColAmount, line, FormatDecimal(amount, m_main.m_nMoneyDecimals));
}

void CQuickBillGrid::PriceFromAmount(int line)
{
    const double qty = RoundQty(Number(kColQty, line));
    const double price = std::fabs(qty) < 1e-9 ? 0.0 : RoundMoney(Number(kColAmount, line)) / qty;
    SetCell(kColPrice, line, FormatDecimal(price, m_main.m_nPriceDecimals));
}

// ---- leaving a cell and typing --------------------------------------------------------

void CQuickBillGrid::OnLeaveCell(int col, int line, int newCol, int newLine)
{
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
        if (!CopyFromSameCode(line))
            (void)LookupByCode();
        return;
    case kColName:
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

void CQuickBillGrid::OnGridKey(int vk)
{
    if (vk == kVkLeft || vk == kVkRight)
        return;
    int col = 0;
    int line = 0;
    ActiveCell(&col, &line);
    if (line <= 0)
        return;
    if (col == kColName) {
        if ((vk == kVkUp || vk == kVkDown) && m_productList && m_productList->isVisible()) {
            (void)m_productList->MoveSelection(vk == kVkDown ? 1 : -1);
            return;
        }
        const QString name = Cell(kColName, line);
        const QString key = SearchKeyOf(name, line);
        if (key == m_searchKey)
            return;
        m_searchKey = key;
        ShowProductList(name);
    } else if (col == kColQty || col == kColPrice) {
        if (!IsNamed(line)) {
            SetCell(kColQty, line, QString());
            SetCell(kColPrice, line, QString());
            return;
        }
        AmountFromQtyPrice(line);
        RecalcTotals();
    } else if (col == kColAmount) {
        if (!IsNamed(line)) {
            SetCell(kColAmount, line, QString());
            return;
        }
        PriceFromAmount(line);
        RecalcTotals();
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
    SSSetActiveCell(m_grid, col, LineAt(globalPos));
    HighlightLine();
    CSkinMenu menu(m_dialog);
    FillLineMenu(menu);
    const int chosen = menu.TrackPopupMenu(globalPos);
    if (chosen >= kInsert && chosen <= kClear)
        RunRowCommand(chosen);
}

// ---- keys that move ---------------------------------------------------------------------

void CQuickBillGrid::StartSelect() { m_selectTimer.start(); }

void CQuickBillGrid::OnSelectTimer()
{
    if (m_grid->isVisible() && m_grid->isAncestorOf(QApplication::focusWidget()))
        SSSetEditSel(m_grid, 0, -1);
}

void CQuickBillGrid::MoveTo(int col, int line)
{
    int oldCol = 0;
    int oldLine = 0;
    ActiveCell(&oldCol, &oldLine);
    if (SSGetEditMode(m_grid))
        SSSetEditMode(m_grid, false);
    if (oldCol != col || oldLine != line)
        OnLeaveCell(oldCol, oldLine, col, line);
    SSSetActiveCell(m_grid, col, line);
}

void CQuickBillGrid::OnEnter()
{
    if (m_productList) {
        if (m_tip)
            m_tip->HideTooltip();
        if (m_productList->isVisible() && m_productList->CurrentRow() >= 0) {
            (void)m_productList->CommitSelection();
            return;
        }
    }
    if (SSGetEditMode(m_grid))
        SSSetEditMode(m_grid, false);
    int col = 0;
    int line = 0;
    ActiveCell(&col, &line);
    if (line <= 0)
        return;
    switch (col) {
    case kColCode:
        if (LookupByCode()) {
            if (line == Lines())
                AddGridRow();
            MoveTo(kColCode, line + 1);
            HighlightLine();
        } else {
            MoveTo(kColName, line);
        }
        break;
    case kColName:
        (void)LookupByName(true);
        if (IsNamed(line) && line == Lines())
            AddGridRow();
        MoveTo(HasProduct(line) ? kColQty : kColUnit, line);
        break;
    case kColUnit: MoveTo(kColQty, line); break;
    case kColQty: MoveTo(kColPrice, line); break;
    case kColPrice: MoveTo(kColAmount, line); break;
    case kColAmount: MoveTo(kColRemark, line); break;
    default:
        RecalcTotals();
        if (line == Lines())
            AddGridRow();
        MoveTo(FirstColumn(), line + 1);
        HighlightLine();
        break;
    }
    StartSelect();
}

bool CQuickBillGrid::OnGridNavKey(int vk)
{
    if (vk == kVkEnter) {
        OnEnter();
        return true;
    }
    if (m_productList && m_productList->isVisible())
        return true;
    int col = 0;
    int line = 0;
    ActiveCell(&col, &line);
    if (line <= 0)
        line = 1;
    const int first = FirstColumn();
    switch (vk) {
    case kVkLeft: {
        if (line == 1 && col <= first)
            return true;
        int c = std::max(int(kColCode), col - 1);
        int r = line;
        if (c == kColMark)
            c = kColName;
        if (c == kColCode && !m_main.m_bIsProdCode) {
            c = kColRemark;
            r = line - 1;
        }
        if (c == kColUnit && HasProduct(r))
            c = kColName;
        MoveTo(c, r);
        StartSelect();
        return true;
    }
    case kVkRight: {
        if (col == kColRemark && line == Lines())
            return true;
        if (col == kColRemark) {
            MoveTo(first, line + 1);
        } else {
            int c = col + 1;
            if (c == kColMark)
                c = kColUnit;
            if (c == kColUnit && HasProduct(line))
                c = kColQty;
            MoveTo(std::min(c, int(kColRemark)), line);
        }
        StartSelect();
        return true;
    }
    case kVkUp:
    case kVkDown: {
        int r = vk == kVkUp ? line - 1 : line + 1;
        if (r < 1)
            r = Lines();
        else if (r > Lines())
            r = 1;
        MoveTo(col, r);
        if (col == kColQty || col == kColPrice)
            StartSelect();
        HighlightLine();
        ShowStockHint(r);
        return true;
    }
    default:
        return false;
    }
}
