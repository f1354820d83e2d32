// The entry page's lookups and row work: a line filled from the catalogue by
// code or name, lines of products not stored yet, the stock line, the
// partner and product drop-downs, row operations, the bill date, discount
// and paid amount, and the bill-kind radio buttons.
#include "CBillDlg.h"
#include <DiscountRate.h>

#include "BillKinds.h"
#include "CCompanyPickerDlg.h"
#include "CGrapRadioBox.h"
#include "CNumEdit.h"
#include "CProductMultiSelDlg.h"
#include "CProductsBLL.h"
#include "CQVMainServices.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "CSpreadGrid.h"
#include "CppSQLite3Exception.h"
#include "GridHelpers.h"
#include "NumberText.h"
#include "QueryFirstRow.h"
#include "SpreadApi.h"

#include <QDateEdit>

#include <cmath>

// ---- catalogue lookups ---------------------------------------------------------

bool CBillDlg::FillRowByName(bool recalc)
{
    // Fills the active row. True means that a catalogue product the row did not hold before was
    // written in; an empty or unknown name, the same product again and a failed price query all
    // give false.
    int col = 0;
    int row = 0;
    ActiveCell(&col, &row);
    if (row <= 0)
        return false;
    QString name = Cell(kColName, row);
    CSysBLL::GetSafeString(name);
    if (name.isEmpty()) {
        // Without a name the row no longer stands for a stored product. Its other cells are left
        // alone.
        SetCell(kColId, row, QString());
        return false;
    }
    m_modified = true;
    CProductsBLL products;
    CppSQLite3Query q;
    QString id;
    if (QueryFirstRow(q, [&] { return products.GetProductByName(m_main.m_db, name); })) {
        SetCell(kColCode, row, q.getStringField(QStringLiteral("ProductCode")));
        SetCell(kColLastCode, row, q.getStringField(QStringLiteral("ProductCode")));
        id = q.getStringField(QStringLiteral("ProductID"));
    }
    if (!id.isEmpty()) {
        // The same product again: the quantity, price and amount already typed in the row must
        // survive a second Enter on its name.
        if (id == Cell(kColId, row))
            return false;
        const QString partner = PartnerText();
        const QString customer = BillKinds::PriceCustomer(partner, m_prompt);
        CppSQLite3Query p;
        // A second query, since the first one gives just the id and code. This one is made for the
        // customer and supplies the unit, the stock and the price field that suits the bill and
        // partner.
        if (!QueryFirstRow(p, [&] { return products.GetCustProductByProdName(m_main.m_db, name, customer, true); }))
            return false;
        const double price = RoundPrice(p.getFloatField(BillKinds::PriceField(IsPurchase(), partner, m_prompt)));
        SetCell(kColUnit, row, p.getStringField(QStringLiteral("UnitName")));
        SetCell(kColLastName, row, name);
        SetCell(kColQty, row, StartQuantity());
        SetCell(kColPrice, row, FormatDecimal(price, m_main.m_nPriceDecimals));
        // The amount is the price of one unit, negative on a return, and is written without
        // reading the quantity cell: a price of 12.5 gives 12.5 or -12.5. A change to
        // StartQuantity has to be matched here and in CopyNewProductLine.
        SetCell(kColAmount, row, FormatDecimal(IsReturn() ? -price : price, m_main.m_nMoneyDecimals));
        SetCell(kColId, row, p.getStringField(QStringLiteral("ProductID")));
        SetCell(kColStock, row, p.getStringField(QStringLiteral("CurStock")));
        // Must follow the writing of kColId and kColStock, as it reads both.
        ShowCurStock(col, row);
        if (recalc)
            RecalcTotals();
        return true;
    }
    if (HasProduct(row)) {
        // The row now stands for a product the save creates.
        SetCell(kColLastName, row, name);
        for (int c : {int(kColCode), int(kColLastCode), int(kColUnit), int(kColPrice), int(kColAmount)})
            SetCell(c, row, QString());
        SetCell(kColQty, row, StartQuantity());
        if (recalc)
            RecalcTotals();
    }
    SetCell(kColId, row, QString());
    return false;
}

bool CBillDlg::FillRowByCode()
{
    // Turns the code of the active row into a name and lets FillRowByName do the rest. True has
    // the same meaning as there.
    int col = 0;
    int row = 0;
    ActiveCell(&col, &row);
    if (row <= 0)
        return false;
    QString code = Cell(kColCode, row).trimmed();
    CSysBLL::GetSafeString(code);
    if (code.isEmpty())
        return false;
    CppSQLite3Query q;
    QString id;
    if (QueryFirstRow(q, [&] { return CProductsBLL().GetProductByCode(m_main.m_db, code); })) {
        id = q.getStringField(QStringLiteral("ProductID"));
        if (!id.isEmpty())
            SetCell(kColName, row, q.getStringField(QStringLiteral("ProductName")));
    }
    if (!id.isEmpty()) {
        if (id == Cell(kColId, row))
            return false;
        // FillRowByName looks the product up again by name and stops if the row already has the id
        // it finds. With the id cleared, that test cannot cut the fill short.
        SetCell(kColId, row, QString());
        const bool filled = FillRowByName(true);
        // Repeated here because FillRowByName can return early without working out the totals.
        RecalcTotals();
        return filled;
    }
    // An unknown code in a row that held a product: what belonged to that product is cleared, the
    // typed code stays, and the tip asks for another code or a name. A row without a product is
    // left as typed, since its code may be that of a product still to be created.
    if (HasProduct(row)) {
        for (int c : {int(kColName), int(kColLastName), int(kColUnit), int(kColId), int(kColPrice), int(kColAmount)})
            SetCell(c, row, QString());
        SetCell(kColQty, row, StartQuantity());
        ShowTip(kColCode, row,
                QStringLiteral("该货品代码没有对应的货品，请修改货品代码或在品名规格字段直接录入以新增该货品！  \r\n"));
        RecalcTotals();
        m_modified = true;
    }
    return false;
}

// Takes over the unit and price of another line for the same new product. The quantity starts
// afresh instead of being copied, the amount is again that of one unit, and the empty id marks the
// product as not stored yet.
void CBillDlg::CopyNewProductLine(int from, int row)
{
    SetCell(kColUnit, row, Cell(kColUnit, from));
    SetCell(kColPrice, row, Cell(kColPrice, from));
    SetCell(kColQty, row, StartQuantity());
    const double price = CellNumber(kColPrice, from);
    SetCell(kColAmount, row, FormatDecimal(IsReturn() ? -price : price, m_main.m_nMoneyDecimals));
    SetCell(kColId, row, QString());
    RecalcTotals();
}

bool CBillDlg::CopyFromSameNameRow(int row)
{
    const QString name = Cell(kColName, row);
    const QString code = Cell(kColCode, row);
    const int rows = Rows();
    // This pass can change the row even when the method then returns false. If row 2 holds "A1" as
    // Bolt and row 4 has "A1" typed for Nut, row 4 loses the code, unit, price and amount but
    // keeps its name, which the search below and the caller's FillRowByName go on to use.
    if (!code.isEmpty()) {
        for (int r = 1; r <= rows; ++r) {
            if (r == row || Cell(kColCode, r) != code || Cell(kColName, r) == name || HasProduct(r))
                continue;
            // One new code cannot stand for two different names.
            for (int c : {int(kColCode), int(kColLastCode), int(kColUnit), int(kColPrice), int(kColAmount),
                          int(kColId), int(kColLastName)})
                SetCell(c, row, QString());
            SetCell(kColQty, row, StartQuantity());
            break;
        }
    }
    if (name.isEmpty())
        return false;
    for (int r = 1; r <= rows; ++r) {
        if (r == row || Cell(kColName, r) != name || HasProduct(r))
            continue;
        // Both lines then carry one code, as they stand for the same new product. It replaces any
        // code typed in this row.
        SetCell(kColCode, row, Cell(kColCode, r));
        SetCell(kColLastCode, row, Cell(kColCode, r));
        CopyNewProductLine(r, row);
        return true;
    }
    return false;
}

bool CBillDlg::CopyFromSameCodeRow(int row)
{
    const QString code = Cell(kColCode, row);
    if (code.isEmpty())
        return false;
    for (int r = 1; r <= Rows(); ++r) {
        // Lines of stored products are passed over: for those OnGridEnter goes on to the catalogue
        // with FillRowByCode.
        if (r == row || Cell(kColCode, r) != code || HasProduct(r) || IsBlank(r))
            continue;
        SetCell(kColName, row, Cell(kColName, r));
        CopyNewProductLine(r, row);
        return true;
    }
    return false;
}

// ---- stock line and drop-downs ---------------------------------------------------

void CBillDlg::ShowCurStock(int /*col*/, int row)
{
    if (row <= 0 || !HasProduct(row)) {
        SSSetText(m_totals, 1, 1, QString());
        return;
    }
    QString stock = Cell(kColStock, row);
    // kColStock keeps the figure once it has been read, so moving back to the row needs no query.
    // After a failed query the cell stays empty and the next call asks again.
    if (stock.isEmpty()) {
        try {
            stock = CProductsBLL().GetCurStockByID(m_main.m_db, Cell(kColId, row).toInt());
        } catch (const CppSQLite3Exception&) {
            stock.clear();
        }
        SetCell(kColStock, row, stock);
    }
    const double value = StringToDouble(stock);
    const QString text = FormatDecimal(RoundQty(value), m_main.m_nCountDecimals);
    // Both values go into one arg call, so a "%2" within a product name is not taken for the
    // second place.
    SSSetText(m_totals, 1, 1, QStringLiteral("[%1] 的当前库存: [ %2 ] ").arg(Cell(kColName, row), text));
    // Zero and negative stock are shown in red. The 1e-9 keeps a tiny remainder of floating-point
    // arithmetic from passing as stock.
    const COLORREF ink = value > 1e-9 ? 0 : SkinColor::Rgb(255, 0, 0);
    SSSetColorRange(m_totals, -1, 1, -1, 1, SkinColor::Rgb(225, 235, 255), ink);
}

void CBillDlg::ShowPartnerList(const QString& filter)
{
    // Made on first use and kept, so its handler is set once. Other methods have to test the
    // pointer before they use it.
    if (!m_partnerList) {
        m_partnerList = new CCompanyPickerDlg(this, 0, &m_main, false);
        m_partnerList->setObjectName(QStringLiteral("partnerList"));
        // The partner is named: the typing goes on in the grid.
        m_partnerList->SetAfterEnter([this](QWidget*) { EnterGrid(); });
    }
    // Chosen on each call and handed to Fill, not fixed when the list is made.
    const int type = IsPurchase() ? CCompanyPickerDlg::kSuppliers : CCompanyPickerDlg::kCustomers;
    m_partnerList->Fill(filter, type, m_partner, &m_main, false, true);
}

void CBillDlg::ShowProductList(const QString& filter)
{
    if (!m_productList) {
        m_productList = new CProductMultiSelDlg(this);
        m_productList->setObjectName(QStringLiteral("productList"));
        // Connected inside the creation branch; connecting on each showing would enter the picked
        // products several times over.
        connect(m_productList, &CProductMultiSelDlg::ProductsChosen, this,
                [this](QWidget*, const QString& records) { OnProductsPicked(records); });
    }
    m_productList->ShowFiltered(filter, m_grid, kColName, &m_main, false);
}

void CBillDlg::HidePopups()
{
    if (m_productList)
        m_productList->HidePopup();
    if (m_partnerList)
        m_partnerList->HidePopup();
}

// Does not look at the column: wherever the cursor is in a row with a product, it goes to the
// quantity.
void CBillDlg::SkipKnownUnit()
{
    int col = 0;
    int row = 0;
    ActiveCell(&col, &row);
    if (row > 0 && HasProduct(row))
        SSSetActiveCell(m_grid, kColQty, row);
}

// ---- row operations -----------------------------------------------------------------

bool CBillDlg::RowOperation(int a, int kind)
{
    if (a <= 0 || a > Rows())
        return false;
    switch (kind) {
    case kRowInsert: {
        // Makes room first, then shifts from the bottom up so that no row is overwritten before it
        // has moved. With 10 rows and row 9 filled the grid grows to 11, then 9 goes to 10, 8 to
        // 9, and so on down to row a.
        if (!IsBlank(Rows() - 1))
            SetRows(Rows() + 1);
        for (int r = Rows() - 2; r >= a; --r)
            MoveRow(r, r + 1);
        EmptyRow(a);
        MarkActiveRow();
        return true;
    }
    case kRowCopy: {
        if (IsBlank(a))
            return false;
        if (!IsBlank(Rows() - 1))
            SetRows(Rows() + 1);
        // The copy goes below the lowest filled row, not below the row copied: with rows 1 to 5
        // filled, a copy of row 2 lands in row 6. The search ends at a at the latest, which is
        // known not to be blank.
        int lowest = Rows();
        while (lowest > a && IsBlank(lowest))
            --lowest;
        const int target = lowest + 1;
        for (int c = 1; c < kColStock; ++c)
            SetCell(c, target, SSGetText(m_grid, c, a));
        // The stock is left empty so that ShowCurStock reads it anew for the copy.
        SetCell(kColStock, target, QString());
        MarkActiveRow();
        return true;
    }
    case kRowDelete: {
        int last = Rows();
        while (last > 0 && IsBlank(last))
            --last;
        if (last == 0)
            last = a;
        // Nothing filled lies below the row, so there is nothing to pull up.
        if (a >= last) {
            EmptyRow(a);
            if (Rows() > kMinRows && a < Rows())
                SetRows(Rows() - 1);
            return false;
        }
        // Goes from the top down, the reverse of the insert, since each row moves into the one
        // just freed.
        for (int r = a; r < Rows(); ++r)
            MoveRow(r + 1, r);
        if (last > kMinRows)
            SetRows(Rows() - 1);
        else
            SetRows(std::max(kMinRows, m_visibleRows));
        // With rows 1 to 5 filled and row 2 deleted, the old rows 3 to 5 now stand in 2 to 4.
        // Everything from row 5 on is emptied, including rows that SetRows may have added.
        for (int r = last; r <= Rows(); ++r)
            EmptyRow(r);
        MarkActiveRow();
        return true;
    }
    case kRowClear:
        EmptyRow(a);
        MarkActiveRow();
        return true;
    default:
        return false;
    }
}

int CBillDlg::RowFromCursor(const QPoint& globalPos) const
{
    int col = 0;
    int row = 0;
    const QPoint local = m_grid->mapFromGlobal(globalPos);
    const int y = local.y() - kHeaderHeight;
    // A point on the header or above it counts as row 1. One that hits no cell further down gives
    // the bottom visible row.
    if (y < 1)
        return 1;
    int topCol = 0;
    int top = 1;
    int bottomCol = 0;
    int bottom = 1;
    SSGetTopLeftCell(m_grid, &topCol, &top);
    SSGetBottomRightCell(m_grid, &bottomCol, &bottom);
    if (SSGetCellFromPixel(m_grid, local, &col, &row) && row >= 1)
        return std::min(row, bottom);
    return std::max(1, bottom);
}

// ---- date, discount and paid amount ------------------------------------------------------

void CBillDlg::OnDateChanged()
{
    bool moved = false;
    const QDate date = BillKinds::ClampBillDate(m_date->date(), &moved);
    if (moved) {
        // setDate makes the date field report a change again; the flag marks that one as the
        // page's own.
        m_settingDate = true;
        m_date->setDate(date);
        m_settingDate = false;
    }
    m_dateValue = date.startOfDay();
    const auto change = BillKinds::CodeForDate(CSysBLL::CTime2CString(m_dateValue), m_curDate, m_preparedDate);
    // Besides restoring the prepared code or making a new one, CodeForDate can leave the code as
    // it is, and then nothing is done here.
    if (change == BillKinds::CodeOnDate::Restore) {
        m_billCode = m_preparedCode;
        m_code->setText(m_billCode);
        m_code->RedrawInParent();
    } else if (change == BillKinds::CodeOnDate::New) {
        NewBillCode(m_dateValue);
    }
}

void CBillDlg::OnDueEdited()
{
    // A changed due amount drops whatever was entered as paid. In a sale to the default partner
    // the paid amount then follows the due in full. The rate is worked back from the due amount
    // and the grid's total.
    m_paid->setText(m_main.FormatMoney(0));
    if (IsSale() && IsDefaultPartner(m_partner->text()))
        m_paid->setText(m_due->text());
    const double total = StringToDouble(GetGridCellText(m_totals, kColAmount, 1));
    const double amount = StringToDouble(m_due->text());
    m_rate->setText(DiscountRate::PercentText(DiscountRate::OfAmounts(amount, total)));
}

// The other direction: the due amount is worked out from the total and the rate. Here a paid
// amount already entered stays, except in a sale to the default partner.
void CBillDlg::OnRateEdited()
{
    const double total = StringToDouble(GetGridCellText(m_totals, kColAmount, 1));
    m_due->setText(m_main.FormatMoney(total * DiscountRate::FractionForDue(m_rate->text())));
    if (IsSale() && IsDefaultPartner(m_partner->text()))
        m_paid->setText(m_due->text());
}

void CBillDlg::OnPaidButton()
{
    m_paid->setText(m_due->text());
}

// Sets just the two buttons; the signs of the lines are not touched.
void CBillDlg::OnOutRadio()
{
    m_out->SetCheck(1);
    m_return->SetCheck(0);
}

void CBillDlg::OnReturnRadio()
{
    m_out->SetCheck(0);
    m_return->SetCheck(1);
    bool changed = false;
    for (int r = 1; r < Rows(); ++r) {
        if (IsBlank(r))
            continue;
        const double q = RoundQty(CellNumber(kColQty, r));
        // Lines already negative are skipped, so choosing the return again does not turn them
        // back. A quantity of 3 at 12.5 becomes -3 with an amount of -37.5, and the next call
        // passes it by.
        if (q <= 0)
            continue;
        const double p = RoundPrice(CellNumber(kColPrice, r));
        SetCell(kColQty, r, FormatDecimal(-q, m_main.m_nCountDecimals));
        SetCell(kColAmount, r, FormatDecimal(-q * p, m_main.m_nMoneyDecimals));
        changed = true;
    }
    if (changed)
        RecalcTotals();
}
