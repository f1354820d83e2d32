// The quick entry's line grid: products by code and by name, lines of
// products not stored yet, and the product list.
#include "CQuickBillGrid.h"

#include "QuickBillHost.h"

#include <CBalloonTip.h>
#include <CProductMultiSelDlg.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <CppSQLite3Exception.h>
#include <NumberText.h>
#include <QueryFirstRow.h>
#include <SplitString.h>
#include <SpreadApi.h>

namespace {

const QString kUnknownCode =
    QStringLiteral("该货品代码没有对应的货品，请修改货品代码或在品名规格字段直接录入以新增该货品！  \r\n");
// In milliseconds: the tip stays for three seconds.
constexpr int kUnknownCodeMs = 3000;

}  // namespace

QString CQuickBillGrid::SearchKeyOf(const QString& name, int line)
{
    return QStringLiteral("%1_%2").arg(name).arg(line);
}

// Finds the name that belongs to the code and lets LookupByName fill the rest of the line. True
// means the line was newly filled; an empty code, an unknown one or the product already on the
// line gives false, and OnEnter then goes to the name cell.
bool CQuickBillGrid::LookupByCode()
{
    int col = 0;
    int line = 0;
    ActiveCell(&col, &line);
    if (line <= 0)
        return false;
    QString code = Cell(kColCode, line);
    CSysBLL::GetSafeString(code);
    if (code.isEmpty())
        return false;
    CppSQLite3Query q;
    if (QueryFirstRow(q, [&] { return CProductsBLL().GetProductByCode(m_main.m_db, code); })) {
        SetCell(kColName, line, q.getStringField(QStringLiteral("ProductName")));
        const QString id = q.getStringField(QStringLiteral("ProductID"));
        // The line already holds this product, so only its name is written again and the typed
        // quantity and price survive.
        if (id == Cell(kColId, line))
            return false;
        // LookupByName stops early when the ID cell already holds the product it finds. Emptying
        // the cell first makes it fill the line.
        SetCell(kColId, line, QString());
        const bool filled = LookupByName(true);
        RecalcTotals();
        return filled;
    }
    // A line without a stored product keeps its cells: the operator may be entering a new product
    // under a new code.
    if (!HasProduct(line))
        return false;
    // These cells described the product of the former code and would be wrong beside the unknown
    // one.
    for (int c : {int(kColName), int(kColUnit), int(kColId), int(kColPrice), int(kColAmount)})
        SetCell(c, line, QString());
    SetCell(kColQty, line, QStringLiteral("1"));
    TipUnknownCode(line);
    RecalcTotals();
    return false;
}

void CQuickBillGrid::TipUnknownCode(int line)
{
    if (!m_tip)
        return;
    QRect cell;
    SSGetCellRect(m_grid, kColCode, line, &cell);
    // The tip points inside the code cell near its lower right corner: a cell ending at 120, 50
    // gives 95, 40 before the change to screen coordinates.
    const QPoint at = m_grid->mapToGlobal(QPoint(cell.right() - 25, cell.bottom() - 10));
    m_tip->SetAutoPopDelay(kUnknownCodeMs);
    m_tip->ShowHelpTooltip(at, kUnknownCode);
}

// Works on the active line, so a caller must activate the line it means. True is returned only
// when a stored product was filled in. Passing false for recalc lets InsertSelectedProducts fill
// several lines and total them once at the end.
bool CQuickBillGrid::LookupByName(bool recalc)
{
    int col = 0;
    int line = 0;
    ActiveCell(&col, &line);
    if (line <= 0)
        return false;
    QString name = Cell(kColName, line);
    CSysBLL::GetSafeString(name);
    if (name.isEmpty()) {
        SetCell(kColId, line, QString());
        return false;
    }
    CProductsBLL products;
    CppSQLite3Query q;
    if (QueryFirstRow(q, [&] { return products.GetProductByName(m_main.m_db, name); })) {
        SetCell(kColCode, line, q.getStringField(QStringLiteral("ProductCode")));
        const QString id = q.getStringField(QStringLiteral("ProductID"));
        // Same product as before: the quantity, price and unit on the line are left as the
        // operator has them.
        if (id == Cell(kColId, line))
            return false;
        CppSQLite3Query p;
        if (!QueryFirstRow(p, [&] { return products.GetCustProductByProdName(m_main.m_db, name, QString(), true); }))
            return false;
        // A purchase bill starts from the buying price, other bills from the selling price.
        const double price =
            p.getFloatField(m_host.IsPurchase() ? QStringLiteral("InPrice") : QStringLiteral("OutPrice"));
        const QString priceText = FormatDecimal(price, m_main.m_nPriceDecimals);
        SetCell(kColUnit, line, p.getStringField(QStringLiteral("UnitName")));
        // The quantity starts at one, which is why the same text serves as price and amount.
        SetCell(kColQty, line, QStringLiteral("1"));
        SetCell(kColPrice, line, priceText);
        SetCell(kColAmount, line, priceText);
        SetCell(kColId, line, p.getStringField(QStringLiteral("ProductID")));
        SetCell(kColStock, line, p.getStringField(QStringLiteral("CurStock")));
        ShowStockHint(line);
        if (recalc)
            RecalcTotals();
        return true;
    }
    // Only a line that held a stored product is reset, because its code, unit and price belonged
    // to that product. A line already without one keeps what was typed.
    if (HasProduct(line)) {
        // The line now names a product the save creates.
        SetCell(kColCode, line, QString());
        SetCell(kColUnit, line, QString());
        SetCell(kColQty, line, QStringLiteral("1"));
        SetCell(kColPrice, line, QStringLiteral("0"));
        SetCell(kColAmount, line, QStringLiteral("0"));
        SetCell(kColId, line, QString());
        if (recalc)
            RecalcTotals();
    }
    SetCell(kColId, line, QString());
    return false;
}

// Copies all but the code and name. Each caller has matched on one of those two and copies the
// other itself.
void CQuickBillGrid::TakeNewProduct(int from, int line)
{
    SetCell(kColUnit, line, Cell(kColUnit, from));
    SetCell(kColPrice, line, Cell(kColPrice, from));
    SetCell(kColQty, line, QStringLiteral("1"));
    // One of the product at its price: the amount agrees with the line.
    SetCell(kColAmount, line, FormatDecimal(RoundPrice(Number(kColPrice, from)), m_main.m_nMoneyDecimals));
    SetCell(kColId, line, Cell(kColId, from));
}

bool CQuickBillGrid::CopyFromSameCode(int line)
{
    const QString code = Cell(kColCode, line);
    if (code.isEmpty())
        return false;
    bool matched = false;
    for (int r = 1; r <= Lines(); ++r) {
        if (r == line || Cell(kColCode, r) != code || HasProduct(r))
            continue;
        SetCell(kColName, line, Cell(kColName, r));
        TakeNewProduct(r, line);
        matched = true;
    }
    if (matched)
        RecalcTotals();
    return matched;
}

bool CQuickBillGrid::CopyFromSameName(int line)
{
    const QString code = Cell(kColCode, line);
    const QString name = Cell(kColName, line);
    if (!code.isEmpty()) {
        for (int r = 1; r <= Lines(); ++r) {
            if (r == line || HasProduct(r) || Cell(kColCode, r) != code || Cell(kColName, r) == name)
                continue;
            // One new code cannot stand for two new products.
            for (int c : {int(kColCode), int(kColUnit), int(kColPrice), int(kColId)})
                SetCell(c, line, QString());
            SetCell(kColQty, line, QStringLiteral("1"));
            SetCell(kColAmount, line, QStringLiteral("0"));
            break;
        }
    }
    if (name.isEmpty())
        return false;
    bool matched = false;
    for (int r = 1; r <= Lines(); ++r) {
        if (r == line || HasProduct(r) || Cell(kColName, r) != name)
            continue;
        SetCell(kColCode, line, Cell(kColCode, r));
        TakeNewProduct(r, line);
        matched = true;
    }
    if (matched)
        RecalcTotals();
    return matched;
}

// ---- product list ------------------------------------------------------------------

void CQuickBillGrid::ShowProductList(const QString& text)
{
    // The list is made on first use and then reused; m_dialog is its parent and deletes it.
    if (!m_productList) {
        m_productList = new CProductMultiSelDlg(m_dialog);
        m_productList->setObjectName(QStringLiteral("productList"));
        connect(m_productList, &CProductMultiSelDlg::ProductsChosen, this,
                [this](QWidget*, const QString& records) { OnProductsChosen(records); });
    }
    (void)m_productList->ShowFiltered(text, m_grid, kColName, &m_main, false);
}

void CQuickBillGrid::HideProductList()
{
    if (m_productList)
        m_productList->HidePopup();
}

void CQuickBillGrid::OnProductsChosen(const QString& records)
{
    m_chosenText = records;
    InsertSelectedProducts();
}

void CQuickBillGrid::InsertSelectedProducts()
{
    QStringList pieces;
    // Products are separated by a tilde and their fields by commas, code first and name second:
    // "A1,Bolt~A2,Nut" is two products.
    const int n = m_chosenText.isEmpty() ? 0 : SplitString(m_chosenText, QLatin1Char('~'), pieces);
    if (n == 0)
        return;
    // What the operator typed is in its cell before lines move.
    if (SSGetEditMode(m_grid))
        SSSetEditMode(m_grid, false);
    int col = 0;
    int a = 0;
    ActiveCell(&col, &a);
    if (a <= 0)
        a = 1;
    if (n > 1) {
        bool namedBelow = false;
        for (int r = a; r <= Lines() && !namedBelow; ++r)
            namedBelow = IsNamed(r);
        if (namedBelow)
            for (int i = 0; i < n - 2; ++i)
                (void)RowCommand(a, kInsert);
    }
    if (a + n - 1 >= Lines())
        SetLines(a + n);
    int line = a;
    int lastFilled = a;
    for (int i = 0; i < n; ++i) {
        const QStringList fields = pieces[i].split(QLatin1Char(','));
        // A piece without both code and name is passed over and uses up no line, so no gap appears
        // between the products.
        if (!pieces[i].isEmpty() && fields.size() >= 2) {
            // LookupByName reads the active cell, so the line has to be activated before it is
            // called.
            SSSetActiveCell(m_grid, kColName, line);
            SetCell(kColCode, line, fields[0]);
            SetCell(kColName, line, fields[1]);
            // Marks the name as already searched, so that the next key on this cell does not open
            // the list again for it.
            m_searchKey = SearchKeyOf(fields[1], line);
            (void)LookupByName(false);
            lastFilled = line;
            ++line;
            if (i + 1 < n)
                SSSetActiveCell(m_grid, kColName, line);
        }
    }
    // The quantity is what is left to type. If no piece was usable, lastFilled is still the
    // starting line.
    SSSetActiveCell(m_grid, kColQty, lastFilled);
    RecalcTotals();
    HighlightLine();
    StartSelect();
}
