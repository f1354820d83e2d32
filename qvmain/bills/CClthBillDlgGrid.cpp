// The grid of the clothing bill page: set-up, rows, size columns, cell
// locks, totals, tips and the row check before saving.
#include "CClthBillDlg.h"

#include "BillKinds.h"
#include "BillPageLayout.h"
#include "CBalloonTip.h"
#include "CClothingBLL.h"
#include "CNumEdit.h"
#include "CProductsBLL.h"
#include "CQVMainServices.h"
#include "CSkinEdit.h"
#include "C_Grid.h"
#include "GridHelpers.h"
#include "GridNotify.h"
#include "GridView.h"
#include "NumberText.h"
#include "SplitString.h"

#include <QScopedValueRollback>

#include <cmath>

namespace {

// Quantities are compared by absolute value against this, so a negative quantity such as -2 counts
// as entered while rounding dust counts as zero.
constexpr double kZero = 1e-8;

}  // namespace

// ---- cells --------------------------------------------------------------------

QString CClthBillDlg::Cell(int row, int col) const { return GridCellText(m_grid, row, col); }

void CClthBillDlg::SetCell(int row, int col, const QString& text) { m_grid->Cell(row, col).SetText(text); }

double CClthBillDlg::Number(int row, int col) const { return m_grid->Cell(row, col).DoubleValue(); }

int CClthBillDlg::Rows() const { return m_grid->GetRows(); }

QString CClthBillDlg::Qty(double v) const { return QString::number(v, 'f', m_main.m_nCountDecimals); }

QString CClthBillDlg::Price(double v) const { return QString::number(v, 'f', m_main.m_nPriceDecimals); }

QString CClthBillDlg::Money(double v) const { return QString::number(v, 'f', m_main.m_nMoneyDecimals); }

void CClthBillDlg::EmptyCells(int row, int fromCol, int toCol) { m_grid->Range(row, fromCol, row, toCol).ClearText(); }

// ---- set-up -------------------------------------------------------------------

void CClthBillDlg::SetUpColumn(int col, const QString& header, int width, int maxLength, int kind, int align)
{
    // The title spans both header rows. Size columns are not set up here, because their row 1
    // holds a caption of its own under the shared title in row 0.
    m_grid->Range(0, col, 1, col).Merge();
    m_grid->Cell(0, col).SetText(header);
    C_GridColumn column = m_grid->Column(col);
    column.SetCellType(kind);
    column.SetWidth(width);
    // A length of 0 means that no limit is set, which is what the numeric columns pass.
    if (maxLength > 0)
        column.SetMaxLength(maxLength);
    if (align != CGridArg::kAlignLeft)
        column.SetAlignment(align);
}

// Giving a size column a width is also what shows it: the other size methods read a width above 0
// as "in use". A caller that wants another width, as ClearGrid does, must set it after this call.
void CClthBillDlg::SizeColumnSettings(int col)
{
    m_grid->Cell(1, col).SetAlignment(CGridArg::kAlignCenter);
    C_GridColumn column = m_grid->Column(col);
    column.SetWidth(kSizeWidth);
    column.SetCellType(CGridArg::kKindNumber);
    column.SetDecimalLength(m_main.m_nCountDecimals);
    column.SetMaxLength(20);
    column.SetAlignment(CGridArg::kAlignRight);
}

// Builds the empty grid. The width signals are connected last, so the widths set on the way do not
// each start a refit through those connections.
void CClthBillDlg::InitGrid()
{
    InitGridStyle(m_grid);
    m_grid->SetFixedRows(kHeaderRows);
    m_grid->SetFrozenBottomRows(1);
    m_grid->SetCols(kColCount);
    m_grid->SetRows(kStartRows);
    using namespace CGridArg;
    SetUpColumn(kColNo, QStringLiteral("序号"), 36, 0, kKindText, kAlignLeft);
    SetUpColumn(kColCode, QStringLiteral("货品代码"), DesignWidth(kColCode), 50, kKindText, kAlignLeft);
    SetUpColumn(kColName, QStringLiteral("品名规格"), kNameWidth, 100, kKindPickList, kAlignLeft);
    SetUpColumn(kColStyle, QStringLiteral("款型"), kStyleWidth, 30, kKindPickList, kAlignLeft);
    SetUpColumn(kColColour, QStringLiteral("颜色"), kStyleWidth, 30, kKindPickList, kAlignLeft);
    SetUpColumn(kColUnit, QStringLiteral("单位"), 50, 10, kKindText, kAlignCenter);
    const struct {
        int col;
        const char* header;
        int width;
        int decimals;
    } numbers[] = {
        {kColQty, "数量", 70, m_main.m_nCountDecimals},   {kColPrice, "单价", 70, m_main.m_nPriceDecimals},
        {kColRetail, "零售价", 0, m_main.m_nPriceDecimals}, {kColWholesale, "批发价", 0, m_main.m_nPriceDecimals},
        {kColAmount, "金额", 70, m_main.m_nMoneyDecimals},
    };
    // Retail and wholesale price get width 0: the columns exist and hold values but are not shown.
    for (const auto& n : numbers) {
        SetUpColumn(n.col, QString::fromUtf8(n.header), n.width, 0, kKindNumber, kAlignRight);
        m_grid->Column(n.col).SetDecimalLength(n.decimals);
        m_grid->Cell(0, n.col).SetAlignment(kAlignCenter);
    }
    m_grid->Column(kColAmount).SetFormatString(QStringLiteral("￥##,##0.00"));
    SetUpColumn(kColRemark, QStringLiteral("备注"), kRemarkWidth, 100, kKindText, kAlignLeft);

    m_grid->Range(0, kColFirstSize, 0, kColLastSize).Merge();
    m_grid->Cell(0, kColFirstSize).SetText(QStringLiteral("尺码"));
    m_grid->Cell(0, kColFirstSize).SetAlignment(kAlignCenter);
    // Row 0 with an empty list is the reset case of SetSizeColumns, not a request about a real
    // row.
    SetSizeColumns(0, QString());

    const int totals = TotalsRow();
    SetCell(totals, kColNo, QStringLiteral("合计"));
    m_grid->Range(totals, kColCode, totals, kColColour).Merge();
    m_grid->Range(totals, kColCode, totals, kColColour).SetAlignment(kAlignCenter);
    NumberRows();
    // The whole totals row is locked against typing; its figures are written by SumColumn and
    // SumBillAmount.
    m_grid->Range(totals, 0, totals, kColCount - 1).SetLocked(true);
    m_grid->Range(totals, 0, totals, kColCount - 1).SetBackColor(kTotalsBack);
    m_grid->SetRedraw(true);
    m_grid->Refresh();
    // Rows added and size columns shown or hidden change what is left.
    connect(&m_grid->model(), &QAbstractItemModel::rowsInserted, this, &CClthBillDlg::FitNameColumn);
    connect(&m_grid->model(), &QAbstractItemModel::rowsRemoved, this, &CClthBillDlg::FitNameColumn);
    // The name column's own change is left out, since its width is the result of the fit and not
    // an input to it.
    connect(&m_grid->model(), &GridModel::columnWidthChanged, this, [this](int col) {
        if (col != kColName)
            FitNameColumn();
    });
}

// Tells two cases apart that both look like "no width". 0 is a narrowing column that is hidden at
// present, such as the code column while m_bIsProdCode is off; -1 is a column whose current width
// is taken as it stands.
int CClthBillDlg::DesignWidth(int col) const
{
    switch (col) {
    case kColCode:
        return m_main.m_bIsProdCode ? kCodeWidth : 0;
    case kColStyle:
    case kColColour:
        return kStyleWidth;
    case kColRemark:
        return kRemarkWidth;
    default:
        return -1;  // not one that narrows: the width it has
    }
}

// Gives the name column what the others leave over. Narrowing columns enter with their design
// width, not their present one, so a column squeezed in a small window can grow back when there is
// room again.
void CClthBillDlg::FitNameColumn()
{
    // Setting a width below tells of itself again.
    if (m_fittingColumns)
        return;
    // The flag falls back by itself on leaving the method, so a later width change is not ignored.
    const QScopedValueRollback fitting(m_fittingColumns, true);
    const GridModel& m = m_grid->model();
    std::vector<BillPageLayout::FitColumn> columns;
    for (int col = 0; col < m.columnCount(); ++col) {
        const int design = DesignWidth(col);
        BillPageLayout::FitColumn c;
        c.narrows = design >= 0;
        c.wanted = c.narrows ? design : m.columnWidth(col);
        // A shown column keeps its title whole.
        c.least = c.wanted > 0 || col == kColName ? HeaderTextWidth(m, m_grid->view().font(), col) : 0;
        columns.push_back(c);
    }
    int rows = 0;
    // All rows are counted, header and totals included, because together they decide whether the
    // grid needs its vertical bar.
    for (int row = 0; row < m.rowCount(); ++row)
        rows += m.rowHeight(row);
    // Rows beyond the height bring the vertical bar, which takes its width.
    const int bar = rows > m_grid->height() ? m_grid->view().verticalBarWidth() : 0;
    const std::vector<int> widths = BillPageLayout::FitColumns(columns, kColName, m_grid->width() - bar);
    // Widths that already match are not set again, which spares needless change signals and
    // repainting.
    for (int col = 0; col < int(widths.size()); ++col)
        if (m.columnWidth(col) != widths[std::size_t(col)])
            m_grid->Column(col).SetWidth(widths[std::size_t(col)]);
}

// ---- rows ---------------------------------------------------------------------

void CClthBillDlg::NumberRows()
{
    // Numbers start at 1 in row 2, below the two header rows, and stop before the totals row: with
    // 10 rows, i runs from 1 to 7 and fills rows 2 to 8, leaving row 9 alone.
    for (int i = 1; i <= Rows() - 3; ++i)
        SetCell(i + 1, kColNo, QString::number(i));
}

// True for a bill that is not stored yet but has at least one named row, so there is typing that
// could be lost.
bool CClthBillDlg::HoldsTypedLines() const { return !BillKinds::IsStored(m_billId) && CountItemRows() > 0; }

// A row is in use when its name cell has text; the totals and the row check go by the same rule,
// so a row with figures but no name is ignored throughout.
int CClthBillDlg::CountItemRows() const
{
    int count = 0;
    for (int row = kHeaderRows; row < Rows(); ++row)
        if (!Cell(row, kColName).isEmpty())
            ++count;
    return count;
}

void CClthBillDlg::MarkActiveRow(int row)
{
    if (row == m_activeRow || row == TotalsRow() || row < kHeaderRows)
        return;
    // The old row may have gone or become the totals row since it was marked, so its index is
    // checked before it is painted white again.
    if (m_activeRow >= kHeaderRows && m_activeRow < TotalsRow())
        m_grid->Range(m_activeRow, 1, m_activeRow, kColCount - 1).SetBackColor(0xFFFFFF);
    m_activeRow = row;
    m_grid->Range(row, 1, row, kColCount - 1).SetBackColor(kMarkBack);
}

void CClthBillDlg::OnGridRowEntered(int row)
{
    if (!IsBodyRow(row))
        return;
    // Entering the last body row adds one below it: with totals in row 11, entering row 10 inserts
    // a new row 11 and moves the totals to 12. This stands before the same-row return, so it also
    // works when the row is already the active one.
    if (row == TotalsRow() - 1) {
        // An empty row always follows the rows in use.
        m_grid->InsertRows(TotalsRow(), 1);
        NumberRows();
    }
    if (row == m_activeRow)
        return;
    MarkActiveRow(row);
    // Captions have to be in place before UpdateRowLocks runs, because it opens a size cell by
    // whether row 1 has a caption in that column.
    if (!Cell(row, kColName).isEmpty()) {
        ShowRowSizeCaptions(row);
        ShowStockLine(row);
    }
    UpdateRowLocks(row);
}

// Empties the page for another bill. m_filling stays set while the cells and lists change and is
// lowered as the last step, so any new early return in between would have to lower it too.
void CClthBillDlg::ClearGrid()
{
    m_filling = 1;
    m_lockMark = 0;
    // Starting at row 1 wipes the size captions as well as the totals; row 0 with the titles and
    // column 0 are kept.
    m_grid->Range(1, 1, Rows() - 1, kColCount - 1).ClearText();
    for (int col = kColFirstSize; col <= kColLastSize; ++col) {
        const bool first = col < kColFirstSize + kShownSizes;
        if (first)
            SizeColumnSettings(col);
        // Comes after SizeColumnSettings on purpose, since that sets kSizeWidth and would undo the
        // cleared width. Size columns past the first kShownSizes are hidden.
        m_grid->Column(col).SetWidth(first ? kClearedSizeWidth : 0);
    }
    m_sizeColumns = kShownSizes;
    FillStyleColorLists();
    m_filling = 0;
}

// Refills the pick lists of the colour and style columns from the database. Both are emptied
// first, so calling it for every cleared page does not pile up duplicates.
void CClthBillDlg::FillStyleColorLists()
{
    CClothingBLL clothing;
    m_grid->Column(kColColour).ClearComboList();
    for (CppSQLite3Query q = clothing.GetClthStyleColorData(m_main.m_db); !q.eof(); q.nextRow())
        m_grid->Column(kColColour).AddComboItem(q.getStringField(QStringLiteral("CName")));
    m_grid->Column(kColStyle).ClearComboList();
    for (CppSQLite3Query q = clothing.GetClthStyleData(m_main.m_db); !q.eof(); q.nextRow())
        m_grid->Column(kColStyle).AddComboItem(q.getStringField(QStringLiteral("STName")));
}

// ---- size columns ---------------------------------------------------------------

void CClthBillDlg::SetSizeColumns(int row, const QString& sizeList)
{
    if (row == 0 && sizeList.isEmpty()) {
        for (int col = kColFirstSize; col < kColFirstSize + kShownSizes; ++col)
            SizeColumnSettings(col);
        for (int col = kColFirstSize + kShownSizes; col <= kColLastHidden; ++col)
            m_grid->Column(col).SetWidth(0);
        m_sizeColumns = kShownSizes;
        return;
    }
    // The loop ends at the first column of width 0, so the shown size columns must stay side by
    // side from kColFirstSize on. With an empty list the row is left with no size cell open.
    for (int col = kColFirstSize; col <= kColLastSize && m_grid->Column(col).Width() > 0; ++col) {
        SetCell(1, col, QString());
        m_grid->Cell(row, col).SetLocked(true);
    }
    if (sizeList.isEmpty())
        return;
    QStringList sizes;
    const int n = SplitString(sizeList, QLatin1Char('|'), sizes);
    // The last piece of the split is not a size, as lists end in a bar: n = 4 gives three sizes.
    // The count is also capped at the size columns there are.
    const int count = std::min(n - 1, kColLastSize - kColFirstSize + 1);
    // Quantities left from a longer size list are removed here, or they would stay in the row
    // under columns it no longer has.
    for (int col = kColFirstSize + count; col <= kColLastSize; ++col) {
        SetCell(row, col, QString());
        m_grid->Cell(row, col).SetLocked(true);
    }
    for (int k = 0; k < count; ++k) {
        const int col = kColFirstSize + k;
        if (m_grid->Column(col).Width() < 1)
            SizeColumnSettings(col);
        SetCell(1, col, sizes.at(k));
        m_grid->Cell(row, col).SetLocked(false);
    }
    // Counted afresh and not taken from this list, since an earlier row may have opened more
    // columns than this one needs.
    m_sizeColumns = CountSizeColumns();
}

int CClthBillDlg::CountSizeColumns() const
{
    int count = 0;
    for (int col = kColFirstSize; col <= kColLastSize && m_grid->Column(col).Width() > 0; ++col)
        ++count;
    return count;
}

// All rows share the one caption row, so it has to be rewritten for the row being entered. Shown
// columns beyond that row's own list get an empty caption.
void CClthBillDlg::ShowRowSizeCaptions(int row)
{
    QStringList sizes;
    const int n = SplitString(Cell(row, kColSizeList), QLatin1Char('|'), sizes);
    for (int col = kColFirstSize; col <= kColLastSize && m_grid->Column(col).Width() > 0; ++col)
        SetCell(1, col, n > 0 && col < n + 4 ? sizes.at(col - kColFirstSize) : QString());
}

// Sets which cells of a row take typing from what the row holds now. A flag below 1 makes the call
// do nothing.
void CClthBillDlg::UpdateRowLocks(int row, int flag)
{
    if (flag < 1 || !IsBodyRow(row))
        return;
    const bool product = !Cell(row, kColId).isEmpty();
    const QString style = Cell(row, kColStyle);
    m_grid->Cell(row, kColUnit).SetLocked(product);
    // The style is closed when the row has a product id, a style, and "1" in kColStyled;
    // ValidateRows can open it again if that style turns out wrong.
    m_grid->Cell(row, kColStyle).SetLocked(product && !style.isEmpty() && Cell(row, kColStyled) == QLatin1String("1"));
    if (!style.isEmpty()) {
        m_grid->Cell(row, kColColour).SetLocked(false);
        // Reads the shared caption row, so the captions must be those of this row at the time of
        // the call.
        for (int col = kColFirstSize; col <= kColLastSize; ++col)
            m_grid->Cell(row, col).SetLocked(Cell(1, col).isEmpty());
        // A styled row takes its quantities by size, so the quantity cell itself is closed; a row
        // without style is the reverse.
        m_grid->Cell(row, kColQty).SetLocked(true);
    } else {
        // The whole span is locked first and the quantity opened afterwards, so the range lock
        // cannot close it again.
        m_grid->Range(row, kColColour, row, kColId).SetLocked(true);
        m_grid->Cell(row, kColQty).SetLocked(false);
    }
}

// ---- totals -------------------------------------------------------------------

void CClthBillDlg::SumColumn(int col)
{
    // With no named row the total is left blank; with named rows that add up to nothing it shows a
    // formatted zero.
    const auto sum = [this](int c) {
        double total = 0;
        bool any = false;
        for (int row = kHeaderRows; row < TotalsRow(); ++row) {
            if (Cell(row, kColName).isEmpty())
                continue;
            any = true;
            total += Number(row, c);
        }
        SetCell(TotalsRow(), c, any ? Qty(total) : QString());
    };
    sum(col);
    // The quantity total is refreshed along with any other column, and the test keeps it from
    // being summed twice.
    if (col != kColQty)
        sum(kColQty);
}

void CClthBillDlg::SumBillAmount()
{
    double total = 0;
    for (int row = kHeaderRows; row < TotalsRow(); ++row)
        if (!Cell(row, kColName).isEmpty())
            total += Number(row, kColAmount);
    // The totals are compared as rounded text: with two decimals, 100.001 and 100.004 both give
    // "100.00" and count as unchanged. Returning then leaves the due, rate and paid fields as they
    // were typed.
    const QString text = Money(total);
    if (text == Cell(TotalsRow(), kColAmountCopy))
        return;
    SetCell(TotalsRow(), kColAmount, text);
    SetCell(TotalsRow(), kColAmountCopy, text);
    // All three fields are read before any is written, so the new values are worked out from one
    // consistent set.
    const BillKinds::AmountFields next =
        BillKinds::AmountsOnNewTotal(text, m_main.m_nMoneyDecimals, IsSale() && IsDefaultPartner(m_partner->text()),
                                     BillKinds::IsStored(m_billId), {m_due->text(), m_rate->text(), m_paid->text()});
    m_due->setText(next.due);
    m_rate->setText(next.rate);
    m_paid->setText(next.paid);
}

// ---- tips and checks --------------------------------------------------------------

void CClthBillDlg::ShowCellTip(int row, int col, const QString& text)
{
    const C_GridCell cell = m_grid->Cell(row, col);
    m_tip->SetAutoPopDelay(3000);
    // The cell's position is relative to the grid and is turned into screen coordinates, placing
    // the tip at the cell's lower left corner.
    m_tip->ShowHelpTooltip(m_grid->mapToGlobal(QPoint(cell.Left(), cell.Top() + cell.Height())), text);
    cell.SetFocus();
}

// Goes through the named rows from the top and stops at the first fault, with a tip at the cell to
// correct. True means every named row passed; a bill with no named rows passes too.
bool CClthBillDlg::ValidateRows()
{
    CProductsBLL products;
    for (int row = kHeaderRows; row < TotalsRow(); ++row) {
        const QString name = Cell(row, kColName);
        if (name.isEmpty())
            continue;
        const QString style = Cell(row, kColStyle);
        if (!style.isEmpty() && Cell(row, kColColour).isEmpty()) {
            ShowCellTip(row, kColColour, QStringLiteral("请输入该款式的颜色！"));
            return false;
        }
        // Comparing with later rows is enough, as earlier pairs were met when the earlier row was
        // checked. A missing style counts as a style of its own, so one product with and without
        // style is refused.
        for (int later = row + 1; later < TotalsRow(); ++later) {
            if (Cell(later, kColName) == name && Cell(later, kColStyle) != style) {
                ShowCellTip(row, kColStyle,
                            QStringLiteral("货品[%1]不能有两个款型[%2]和[%3]！").arg(name, style, Cell(later, kColStyle)));
                return false;
            }
        }
        if (!style.isEmpty()) {
            bool any = false;
            for (int col = kColFirstSize; col <= kColLastSize && !any; ++col)
                any = std::fabs(Number(row, col)) > kZero;
            if (!any) {
                ShowCellTip(row, kColFirstSize, QStringLiteral("货品数量不能为0！"));
                return false;
            }
        } else if (std::fabs(Number(row, kColQty)) <= kZero) {
            ShowCellTip(row, kColQty, QStringLiteral("货品数量不能为0！"));
            return false;
        }
        // GetSafeString changes its argument in place, so it works on a copy; the plain name is
        // still needed for the messages.
        QString safeName = name;
        CSysBLL::GetSafeString(safeName);
        CppSQLite3Query q = products.GetProductByName(m_main.m_db, safeName);
        // A name not found among the products passes here, and so does a product with no style
        // stored; only a stored style that differs is refused.
        if (!q.eof()) {
            const QString own = q.getStringField(QStringLiteral("StyleType"));
            if (!own.isEmpty() && own != style) {
                ShowCellTip(row, kColStyle, QStringLiteral("货品[%1]的款码为[%2],请修改！").arg(name, own));
                // UpdateRowLocks may have closed this cell, and the user could not follow the tip
                // without it being opened.
                m_grid->Cell(row, kColStyle).SetLocked(false);
                return false;
            }
        }
        if (!style.isEmpty() && !KnownVariant(row, safeName))
            return false;
    }
    return true;
}

bool CClthBillDlg::KnownVariant(int row, const QString& safeName)
{
    const QString style = Cell(row, kColStyle);
    // Besides its style's stored sizes a row may have the ones the page
    // offers a style without sizes and the ones its size editor added.
    QStringList own;
    // The two lists are joined without a bar between them, so the first has to end in one: "S|M|"
    // and "XL|" give S, M, XL, while "S|M" would give "MXL".
    SplitString(StyleSizeList(style) + Cell(row, kColAddedSizes), QLatin1Char('|'), own);
    const CClothingBLL::UnknownVariant unknown =
        CClothingBLL().FindUnknownVariant(m_main.m_db, safeName, VariantText(row), own);
    if (!unknown)
        return true;
    int col = kColColour;
    if (unknown.part == CClothingBLL::UnknownVariant::kSize) {
        QStringList sizes;
        SplitString(Cell(row, kColSizeList), QLatin1Char('|'), sizes);
        // Points at the size's own column: for "S|M|L|", an unknown L has index 2 and gives
        // kColFirstSize + 2. A size not in the list gives -1, which is raised to 0 for the first
        // size column.
        col = kColFirstSize + std::max(0, int(sizes.indexOf(unknown.name)));
    }
    ShowCellTip(row, col, CClothingBLL::UnknownVariantText(Cell(row, kColNo).toInt(), style, unknown));
    return false;
}
