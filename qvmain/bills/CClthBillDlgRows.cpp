// The rows of the clothing bill page: product lookup, stock line, style
// change, what typing in a cell does, range checks and the return sign.
#include "CClthBillDlg.h"

#include "BillKinds.h"
#include "CClothingBLL.h"
#include "CGrapRadioBox.h"
#include "CProductMultiSelDlg.h"
#include "CProductsBLL.h"
#include "CQVMainServices.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "C_Grid.h"
#include "GridNotify.h"
#include "NumberText.h"
#include "SplitString.h"

#include <QLineEdit>

#include <cmath>

namespace {

// Quantities and amounts smaller than this count as zero, which keeps RecalcPriceOrAmount from
// dividing by them.
constexpr double kZero = 1e-8;
// Same form as the lists StyleSizeList builds: every size name is followed by a bar.
const QString kDefaultSizes = QStringLiteral("尺码1|尺码2|尺码3|尺码4|尺码5|");

}  // namespace

// Sizes S and M give "S|M|". A style with no sizes on record gets the default list, so the result
// is never an empty list.
QString CClthBillDlg::StyleSizeList(const QString& style)
{
    // GetSafeString changes its argument in place, so it works on a copy.
    QString safe = style;
    CSysBLL::GetSafeString(safe);
    QString list;
    for (CppSQLite3Query q = CClothingBLL().GetClthStyleSizeDataByName(m_main.m_db, safe); !q.eof(); q.nextRow())
        list += q.getStringField(QStringLiteral("SizeName")) + QLatin1Char('|');
    return list.isEmpty() ? kDefaultSizes : list;
}

// ---- lookup ---------------------------------------------------------------------

bool CClthBillDlg::LookupRowProduct(bool /*refresh*/)
{
    // The lookup works on the active row, so a caller that fills another row must move the focus
    // there first, as FillPickedProducts does. True is also returned when there was nothing to
    // look up.
    const int row = m_grid->ActiveRow();
    if (!IsBodyRow(row))
        return true;
    QString name = Cell(row, kColName);
    QString previous = Cell(row, kColLastName);
    // Both names go through the same conversion, so that the comparisons below set like against
    // like.
    CSysBLL::GetSafeString(name);
    CSysBLL::GetSafeString(previous);
    if (name.isEmpty() && !previous.isEmpty()) {
        EmptyCells(row, kColStyle, kColCount - 1);
        return true;
    }
    // An unchanged name returns before anything is emptied; otherwise just passing through the
    // cell would wipe the row's quantities and prices.
    if (name == previous)
        return true;

    // Style, sizes, prices and the rest belong to the former product and must be gone before the
    // new values go in.
    EmptyCells(row, kColStyle, kColCount - 1);
    // The name is remembered even when the catalogue does not know it, so leaving the cell again
    // starts no second lookup.
    SetCell(row, kColLastName, name);
    CProductsBLL products;
    QString id;
    if (CppSQLite3Query q = products.GetProductByName(m_main.m_db, name); !q.eof()) {
        const QString code = q.getStringField(QStringLiteral("ProductCode"));
        const QString style = q.getStringField(QStringLiteral("StyleType"));
        SetCell(row, kColCode, code);
        // The remembered code and style equal the visible ones, so OnGridLeaveCell and
        // ApplyStyleChange see no change and do not empty the row again.
        SetCell(row, kColFoundCode, code);
        SetCell(row, kColStyle, style);
        SetCell(row, kColLastStyle, style);
        id = q.getStringField(QStringLiteral("ProductID"));
        SetCell(row, kColId, id);
        // The catalogue's own spelling takes the place of the typed name as the value to compare
        // with.
        SetCell(row, kColLastName, q.getStringField(QStringLiteral("ProductName")));
        SetCell(row, kColUnit, q.getStringField(QStringLiteral("UnitName")));
        m_grid->Cell(row, kColUnit).SetAlignment(CGridArg::kAlignCenter);
        // The unit comes from the catalogue here and is not to be typed over.
        m_grid->Cell(row, kColUnit).SetLocked(true);
    }

    bool found = false;
    // The id is the sign that the catalogue holds the product; a product without a style keeps its
    // plain quantity and skips the size setup.
    if (!id.isEmpty()) {
        const QString style = Cell(row, kColStyle);
        if (!style.isEmpty()) {
            const QString list = StyleSizeList(style);
            SetCell(row, kColStyled, QStringLiteral("1"));
            SetCell(row, kColSizeList, list);
            SetSizeColumns(row, list);
        }
        const QString partner = PartnerText();
        // The price depends on the partner as well as on the product, hence a second query beside
        // the one by name.
        CppSQLite3Query q =
            products.GetCustProductByProdName(m_main.m_db, name, BillKinds::PriceCustomer(partner, m_prompt), false);
        if (!q.eof()) {
            const auto price = [&](const QString& field) { return Price(q.getFloatField(field)); };
            const QString taken = price(BillKinds::PriceField(IsPurchase(), partner, m_prompt));
            SetCell(row, kColPrice, taken);
            // RecalcPriceOrAmount compares the typed price with this column, and a price equal to
            // it counts as unchanged. On a sale to any other partner the column is left as it was
            // emptied above.
            if (IsPurchase() || IsDefaultPartner(partner))
                SetCell(row, kColDefaultPrice, taken);
            if (IsPurchase()) {
                SetCell(row, kColRetail, price(QStringLiteral("OutPrice")));
                SetCell(row, kColRetailCopy, price(QStringLiteral("OutPrice")));
                SetCell(row, kColWholesale, price(QStringLiteral("WholesalePrice")));
                SetCell(row, kColWholesaleCopy, price(QStringLiteral("WholesalePrice")));
            }
            SetCell(row, kColStock, q.getStringField(QStringLiteral("CurStock")));
            ShowStockLine(row);
            // Set only when the price query gave a record, so a product found by name but without
            // one still returns false.
            found = true;
        }
    } else {
        // A product the catalogue does not hold yet: created when saved.
        m_grid->Refresh();
        // Without a style there are no sizes: the captions in header row 1 are cleared and the
        // size cells locked, which leaves the quantity column for typing.
        for (int col = kColFirstSize; col <= kColLastSize; ++col) {
            SetCell(1, col, QString());
            m_grid->Cell(row, col).SetLocked(true);
        }
        SetCell(row, kColStyled, QString());
        SetCell(row, kColSizeList, QString());
        SetCell(row, kColStock, QStringLiteral("0"));
        ShowStockLine(row);
    }
    // Runs after both branches, when the row's style and size list have their final values.
    UpdateRowLocks(row, 3);
    return found;
}

// The text goes into the code cell of the totals row. An unnamed row clears it, so the stock of
// the row visited before does not stay on show.
void CClthBillDlg::ShowStockLine(int row)
{
    const int totals = TotalsRow();
    const QString name = Cell(row, kColName);
    if (name.isEmpty()) {
        SetCell(totals, kColCode, QString());
        return;
    }
    // The stock is queried once and then kept in the row's cell. Rows from LoadBill arrive without
    // it and are completed here on first display; a row without a product id counts as 0.
    if (Cell(row, kColStock).isEmpty()) {
        const QString id = Cell(row, kColId);
        SetCell(row, kColStock,
                id.isEmpty() ? QStringLiteral("0") : CProductsBLL().GetCurStockByID(m_main.m_db, id.toInt()));
    }
    const double stock = Number(row, kColStock);
    m_grid->Cell(totals, kColCode).SetForeColor(stock < 0 ? 0x0000FF : 0x000000);
    SetCell(totals, kColCode, QStringLiteral("货品[%1]当前总库存为：%2").arg(name, Qty(stock)));
}

// ---- picked products ---------------------------------------------------------------

void CClthBillDlg::OnProductsPicked(const QString& records)
{
    m_grid->Refresh();
    FillPickedProducts(records);
}

// Records are parted by "~" and their fields by commas, the name being the second field. The first
// record goes into the active row, the others into the rows below it.
void CClthBillDlg::FillPickedProducts(const QString& records)
{
    if (records.isEmpty())
        return;
    HidePickers();
    // The picked names replace what was typed in the cell's editor.
    m_grid->view().endEdit(false);
    QStringList parts;
    const int elements = SplitString(records, QLatin1Char('~'), parts);
    if (elements < 2)
        return;
    // One element fewer than the split gives, as the text is expected to end in "~": "a~b~" splits
    // into three elements for two records.
    const int n = elements - 1;
    // An active header row is raised to the first body row.
    int row = std::max(int(kHeaderRows), m_grid->ActiveRow());
    bool namedBelow = false;
    // A single named row further down decides where the new rows go.
    for (int r = row + 1; r < Rows() && !namedBelow; ++r)
        namedBelow = !Cell(r, kColName).isEmpty();
    // No row in use is written over: the new rows go below the active one,
    // or before the totals row when nothing follows it.
    m_grid->InsertRows(namedBelow ? row + 1 : TotalsRow(), n);
    NumberRows();
    int left = n;
    for (const QString& record : parts) {
        if (record.isEmpty())
            continue;
        QStringList fields;
        SplitString(record, QLatin1Char(','), fields);
        const QString name = fields.value(1);
        // The focus has to be on the row before LookupRowProduct runs, since that reads the active
        // row and takes no row number.
        m_grid->Cell(row, kColName).SetFocus();
        // Keeps OnGridCellChange from opening the product picker for each name written.
        m_filling = 1;
        SetCell(row, kColName, name);
        m_lastCellKey = QStringLiteral("%1_%2").arg(name).arg(row);
        LookupRowProduct(false);
        m_filling = 0;
        // After the last record the cursor waits in the colour cell, the next thing to enter.
        // Empty records neither count nor use up a row.
        if (--left == 0) {
            m_grid->Cell(row, kColColour).SetFocus();
            break;
        }
        ++row;
    }
}

// ---- style change ---------------------------------------------------------------

void CClthBillDlg::ApplyStyleChange(int row, const QString& style)
{
    // Both the combo and leaving the cell end up here. The remembered style makes the second call
    // do nothing, so quantities typed in between are kept.
    if (Cell(row, kColName).isEmpty() || style == Cell(row, kColLastStyle))
        return;
    // Without a style the size captions and the cells from colour to the last size are emptied,
    // and the locks are set anew for a plain row.
    if (style.isEmpty()) {
        for (int col = kColFirstSize; col <= kColLastSize && m_grid->Column(col).Width() > 0; ++col)
            SetCell(1, col, QString());
        EmptyCells(row, kColColour, kColLastSize);
        SetCell(row, kColLastStyle, QString());
        UpdateRowLocks(row);
        return;
    }
    SetCell(row, kColLastStyle, style);
    const QString list = StyleSizeList(style);
    // The quantities were entered for the old style's sizes and mean nothing under the new
    // captions, so the quantity and amount drop to 0 with them.
    EmptyCells(row, kColFirstSize, kColLastSize);
    SetCell(row, kColQty, QStringLiteral("0"));
    SetCell(row, kColAmount, QStringLiteral("0"));
    SetCell(row, kColAmountCopy, QStringLiteral("0"));
    SetCell(row, kColStyled, QStringLiteral("0"));
    SetCell(row, kColSizeList, list);
    SetCell(row, kColAddedSizes, QString());
    // Comes before the loop below, which takes a width of 0 as the end of the size columns in use.
    SetSizeColumns(row, list);
    // The row's quantities were just emptied, so every shown size column needs a new total.
    for (int col = kColFirstSize; col <= kColLastSize && m_grid->Column(col).Width() > 0; ++col)
        SumColumn(col);
    SumBillAmount();
    UpdateRowLocks(row);
}

void CClthBillDlg::OnGridComboChosen(int col)
{
    if (col == kColStyle)
        ApplyStyleChange(m_activeRow, Cell(m_activeRow, kColStyle));
}

// ---- leaving a cell -------------------------------------------------------------

void CClthBillDlg::CheckRange(int row, int col, double value, double low, double high, const QString& text,
                              bool* cancel)
{
    // Both limits are allowed values: with a high of 1000000, 1000000 passes and 1000001 is
    // refused. SaveBill reads m_saveContinue after ending the edit and stops at 0. The cancel
    // pointer may be null.
    if (value < low || value > high) {
        ShowCellTip(row, col, text);
        m_saveContinue = 0;
        if (cancel)
            *cancel = true;
        return;
    }
    m_saveContinue = 1;
}

void CClthBillDlg::OnGridLeaveCell(int row, int col, int /*newRow*/, int newCol, bool* cancel)
{
    if (row < kHeaderRows)
        return;
    // Moving within the name column leaves the picker open; going to any other column closes it.
    if (col == kColName && newCol != kColName && m_productPicker && m_productPicker->isVisible())
        HidePickers();
    const double v = Number(row, col);
    if (col == kColCode) {
        const QString code = Cell(row, kColCode);
        // An unchanged code needs no lookup, and the row keeps its entries.
        if (code == Cell(row, kColFoundCode))
            return;
        // The row held another product, so its name and everything after it go before the new code
        // is looked up.
        if (!Cell(row, kColId).isEmpty())
            EmptyCells(row, kColName, kColCount - 1);
        // Stored even if no product has this code, so the same unknown code is not queried at
        // every visit.
        SetCell(row, kColFoundCode, code);
        QString safe = code;
        CSysBLL::GetSafeString(safe);
        const QString name = CProductsBLL().GetProdNameByCode(m_main.m_db, safe);
        if (!name.isEmpty()) {
            SetCell(row, kColName, name);
            LookupRowProduct(false);
        }
        HidePickers();
    } else if (col == kColName) {
        if (Cell(row, kColName) != Cell(row, kColLastName)) {
            // The old product's code and id must not stay beside a new name, or the row would
            // carry two products at once.
            if (!Cell(row, kColId).isEmpty()) {
                SetCell(row, kColCode, QString());
                SetCell(row, kColId, QString());
                SetCell(row, kColFoundCode, QString());
            }
            LookupRowProduct(false);
        }
    } else if (col == kColStyle) {
        HidePickers();
        ApplyStyleChange(row, Cell(row, kColStyle));
    } else if (IsSizeColumn(col) || col == kColQty) {
        CheckRange(row, col, v, -1000000, 1000000, QStringLiteral("数量值应介于[-1000000~1000000]之间"), cancel);
        // Returns are kept as negative quantities: a typed 3 becomes -3, while -3 stays as it is.
        if (v > 0 && IsReturn())
            SetCell(row, col, FormatDecimal(-v, m_main.m_nCountDecimals));
    } else if (col == kColPrice) {
        CheckRange(row, col, v, 0, 1000000, QStringLiteral("数量值应介于[0~1000000]之间"), cancel);
    } else if (col == kColAmount) {
        CheckRange(row, col, v, -1e15, 1e15, QStringLiteral("数量值应介于[-1000000000000000~1000000000000000之间"),
                   cancel);
    } else {
        HidePickers();
    }
}

// ---- typing -------------------------------------------------------------------------

void CClthBillDlg::OnGridCellChange(int row, int col)
{
    if (row < kHeaderRows || col < 1)
        return;
    // Comes before the returns below, so totals and values filled in by the program also get the
    // colour for negative numbers.
    if (IsSizeColumn(col) || (col >= kColQty && col <= kColAmount))
        m_grid->Cell(row, col).SetForeColor(Number(row, col) < 0 ? 0x0000FF : 0x000000);
    // Only what the user types in a body row goes further. Totals and cells written under
    // m_filling start no recalculation.
    if (row == TotalsRow() || m_filling)
        return;
    if (col == kColName || col == kColStyle || col == kColColour) {
        // A style or colour written into a cell other than the active one must not open a picker
        // over the grid.
        if (m_grid->ActiveRow() != row || m_grid->ActiveCol() != col)
            return;
        const QString text = Cell(row, col);
        // Column 2, text "coat" and row 5 give "2coat_5". A repeated event with the same key does
        // not open the picker a second time.
        const QString key = QStringLiteral("%1%2_%3").arg(col).arg(text).arg(row);
        if (key == m_lastCellKey)
            return;
        m_lastCellKey = key;
        if (col == kColName)
            ShowProductPicker(text, row, kColName);
        else
            ShowStyleColorPicker(col == kColStyle ? 0 : 1, text, row);
        return;
    }
    if (IsSizeColumn(col) && !Cell(row, kColStyle).isEmpty()) {
        SizeCellChanged(row, col);
        return;
    }
    // Only rows without a style take a typed quantity; for the others SizeCellChanged derives it
    // from the sizes.
    if (col == kColQty && Cell(row, kColStyle).isEmpty()) {
        double q = Number(row, kColQty);
        // Should writing the turned value raise this event again, q is negative by then and is not
        // turned twice.
        if (q > 0 && IsReturn()) {
            q = -q;
            SetCell(row, kColQty, FormatDecimal(q, m_main.m_nCountDecimals));
        }
        SetCell(row, kColDefaultPrice, Price(Number(row, kColPrice)));
        // A quantity of -3 at 12.5 gives -37.5. The copy of the amount is what RecalcPriceOrAmount
        // compares with to notice a typed amount.
        const QString amount = Money(q * Number(row, kColPrice));
        SetCell(row, kColAmount, amount);
        SetCell(row, kColAmountCopy, amount);
        SumColumn(kColQty);
        SumBillAmount();
    }
}

// The quantity is the sum of the size cells up to and including the first locked one: sizes 2, 3
// and 1 give 6, and at a price of 10 the amount is 60.
void CClthBillDlg::SizeCellChanged(int row, int col)
{
    double sum = 0;
    for (int c = kColFirstSize; c <= kColLastSize; ++c) {
        sum += Number(row, c);
        if (m_grid->Cell(row, c).Locked())
            break;
    }
    // Taken back from its rounded text, so the amount is worked out from the quantity the user
    // sees; the price below is treated the same way.
    const double q = StringToDouble(Qty(sum));
    SetCell(row, kColQty, Qty(q));
    const QString price = Price(Number(row, kColPrice));
    SetCell(row, kColDefaultPrice, price);
    const QString amount = Money(q * StringToDouble(price));
    SetCell(row, kColAmount, amount);
    SetCell(row, kColAmountCopy, amount);
    // Only the typed column has changed, so the other size totals still hold.
    SumColumn(col);
    SumBillAmount();
}

// Typing in the price or amount column recalculates while the editor is still open, before the
// cell is left.
void CClthBillDlg::OnGridKey(int /*key*/, int /*shift*/)
{
    const int row = m_grid->ActiveRow();
    const int col = m_grid->ActiveCol();
    if (m_filling || !IsBodyRow(row) || (col != kColPrice && col != kColAmount))
        return;
    RecalcPriceOrAmount(row, col);
}

// A typed price gives a new amount, a typed amount gives a new price. The copy columns hold the
// last values worked with, so a key that leaves the text unchanged does nothing.
void CClthBillDlg::RecalcPriceOrAmount(int row, int col)
{
    // While the cell is edited its text is the editor's.
    const auto text = [&](int c) {
        QLineEdit* editor = m_grid->view().lineEditor();
        return c == col && editor ? editor->text().trimmed() : Cell(row, c);
    };
    const double q = StringToDouble(Price(Number(row, kColQty)));
    if (col == kColPrice) {
        const QString priceText = text(kColPrice);
        // With no quantity a price gives no amount to work out.
        if (priceText == Cell(row, kColDefaultPrice) || std::fabs(q) < kZero)
            return;
        const QString price = Price(StringToDouble(priceText));
        SetCell(row, kColDefaultPrice, price);
        const QString amount = Money(q * StringToDouble(price));
        SetCell(row, kColAmount, amount);
        SetCell(row, kColAmountCopy, amount);
        SumBillAmount();
        return;
    }
    const QString amountText = text(kColAmount);
    if (amountText == Cell(row, kColAmountCopy))
        return;
    // No price can yield an amount from a quantity of zero, so the amount goes back to 0 and the
    // division below is not reached.
    if (std::fabs(q) < kZero) {
        SetCell(row, kColAmount, QStringLiteral("0"));
        SetCell(row, kColAmountCopy, QStringLiteral("0"));
        SumBillAmount();
        return;
    }
    const double a = StringToDouble(amountText);
    if (std::fabs(a) < kZero) {
        SetCell(row, kColDefaultPrice, QStringLiteral("0"));
        SetCell(row, kColPrice, QStringLiteral("0"));
        SumBillAmount();
        return;
    }
    // The amount typed is kept and the price follows it: 90 for a quantity of 4 gives 22.5.
    const QString price = Price(StringToDouble(Price(a)) / q);
    SetCell(row, kColPrice, price);
    SetCell(row, kColDefaultPrice, price);
    SumBillAmount();
}

// ---- bill kind ------------------------------------------------------------------------

void CClthBillDlg::OnOutRadio()
{
    m_out->SetCheck(1);
    m_return->SetCheck(0);
}

void CClthBillDlg::OnReturnRadio()
{
    m_out->SetCheck(0);
    m_return->SetCheck(1);
    // Entered rows follow the new bill kind at once; rows without a name are passed over.
    for (int row = kHeaderRows; row < TotalsRow(); ++row) {
        if (Cell(row, kColName).isEmpty())
            continue;
        // Rows with a style have the sign turned in their size cells, the others in the quantity
        // itself. Only positive values change: sizes 2, -1 and 4 become -2, -1 and -4.
        if (!Cell(row, kColStyle).isEmpty()) {
            for (int col = kColFirstSize; col <= kColLastSize && m_grid->Column(col).Width() > 0; ++col)
                if (const double v = Number(row, col); v > 0)
                    SetCell(row, col, FormatDecimal(-v, m_main.m_nCountDecimals));
        } else if (const double q = Number(row, kColQty); q > 0) {
            SetCell(row, kColQty, FormatDecimal(-q, m_main.m_nCountDecimals));
        }
    }
}
