/*
 * Lays out, fills and totals a grid of quantities by colour and size. A load needs the style type
 * and product id set beforehand; LoadStyleGrid then empties the cells, writes the size headers and
 * places each stock figure in the column whose header carries its size. Column widths come from
 * the shared m_shares array, which LayoutGrid applies. RecalcTotals rewrites the totals, signals
 * the grand total and asks for a delayed repaint. The last row holds the totals and moves down as
 * rows are inserted above it.
 */
#include "CProdSkuGrid.h"

#include "ProductNames.h"
#include "SkuGridNames.h"

#include <CBalloonTip.h>
#include <CClothingBLL.h>
#include <CProjectPickerDlg.h>
#include <CQVMainServices.h>
#include <CSysBLL.h>
#include <C_Grid.h>
#include <CppSQLite3Exception.h>
#include <GridHelpers.h>
#include <GridNotify.h>
#include <SkinMsgBox.h>

#include <QResizeEvent>
#include <cmath>

using namespace SkuGridNames;

CProdSkuGrid::CProdSkuGrid(CQVMainServices& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_grid(new C_Grid(this))
    , m_colours(new CProjectPickerDlg(this))
{
    m_grid->setObjectName(QStringLiteral("ctl_1563"));
    // Calling start() on a running timer begins the wait anew, so the many RecalcTotals calls of a
    // load end in one refresh, 10 ms after the last.
    m_repaint.setSingleShot(true);
    m_repaint.setInterval(kRepaintMs);
    connect(&m_repaint, &QTimer::timeout, m_grid, &C_Grid::Refresh);
    ConnectGrid();
    InitSkuGrid();
}

CProdSkuGrid::~CProdSkuGrid() = default;

void CProdSkuGrid::SetTip(CBalloonTip* tip) { m_tip = tip; }

void CProdSkuGrid::SetAnchors(QWidget* styleEdit, QWidget* addSizeButton, QWidget* deleteSizeButton)
{
    m_styleEdit = styleEdit;
    m_addSizeButton = addSizeButton;
    m_deleteSizeButton = deleteSizeButton;
}

// The read-only state is not updated here; it follows with the next RefreshReadOnly, such as the
// one reached at the end of LoadSkuStock.
void CProdSkuGrid::SetStyleType(const QString& styleType)
{
    m_styleType = styleType;
    CSysBLL::GetSafeString(m_styleType);
}

void CProdSkuGrid::SetEditAllowed(bool allowed)
{
    m_editAllowed = allowed;
    RefreshReadOnly();
}

void CProdSkuGrid::RefreshReadOnly() { m_grid->SetReadOnly(m_styleType.isEmpty() || !m_editAllowed); }

int CProdSkuGrid::TotalsRow() const { return m_grid->GetRows() - 1; }

QString CProdSkuGrid::FormatCount(double value) const { return m_main.FormatCount(value); }

void CProdSkuGrid::InitSkuGrid()
{
    m_loading = true;
    m_grid->SetRedraw(false);
    m_grid->SetCols(kCols);
    m_grid->SetRows(kMinRows);
    m_grid->SetFixedRows(1);
    m_grid->SetFixedCols(1);
    m_shares.fill(0.0);
    m_grid->Cell(0, kColRowNo).SetText(kHeadRowNo);
    m_shares[kColRowNo] = 0.05;
    m_grid->Cell(0, kColSubtotal).SetText(kHeadSubtotal);
    m_shares[kColSubtotal] = 0.08;
    m_grid->Cell(0, kColColour).SetText(kTagColour);
    m_grid->Cell(0, kColColour).SetTag(kTagColour);
    m_shares[kColColour] = -1.0;
    for (int col = kColSubtotal; col < kCols; ++col) {
        if (col == kColColour)
            continue;
        m_grid->Column(col).SetCellType(CGridArg::kKindNumber);
        m_grid->Column(col).SetDecimalLength(m_main.m_nCountDecimals);
        m_grid->Column(col).SetAlignment(CGridArg::kAlignRight);
        if (col >= kFirstSizeCol)
            m_grid->Column(col).SetWidth(0);
    }
    m_grid->Cell(TotalsRow(), kColRowNo).SetText(kHeadSubtotal);
    InitGridStyle(m_grid, true);
    m_grid->SetRedraw(false);
    m_grid->SetDefaultRowHeight(kRowHeight);
    m_grid->SetRowHeight(0, kRowHeight);
    m_grid->Range(1, 1, TotalsRow(), kCols - 1).SetBackColor(kWhite);
    m_grid->SetRedraw(true);
    RefreshReadOnly();
}

// Empties text, tag and lock from row 1 down, totals included, but keeps the headers and row
// numbers. m_loading stays on afterwards until SetLoading, an edit start or a key event in the
// colour column ends it.
void CProdSkuGrid::ClearSkuGrid()
{
    m_loading = true;
    for (int row = 1; row < m_grid->GetRows(); ++row)
        for (int col = kColSubtotal; col < kCols; ++col) {
            C_GridCell cell = m_grid->Cell(row, col);
            cell.SetLocked(false);
            cell.SetText(QString());
            cell.SetTag(QString());
        }
}

void CProdSkuGrid::ResetSizeColumns()
{
    for (int col = kFirstSizeCol; col < kCols; ++col) {
        m_grid->Cell(0, col).SetText(QString());
        m_shares[std::size_t(col)] = 0.0;
    }
    LayoutGrid();
}

void CProdSkuGrid::LayoutGrid()
{
    m_grid->setGeometry(rect());
    SetCGridColWidths(m_grid, width(), kCols, m_shares.data());
    m_grid->Refresh();
}

void CProdSkuGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    HideColourList();
    LayoutGrid();
}

int CProdSkuGrid::FindColourColumn() const
{
    for (int col = 1; col < kCols; ++col)
        if (m_grid->Cell(0, col).Tag() == kTagColour)
            return col;
    return -1;
}

int CProdSkuGrid::FindSizeColumn(const QString& size) const
{
    for (int col = kColColour; col < kCols; ++col) {
        const C_GridCell head = m_grid->Cell(0, col);
        if (head.Text() == size && head.Tag() == kTagSize)
            return col;
    }
    return -1;
}

// Both tests are needed: ResetSizeColumns empties the header texts but leaves the size tags
// behind.
bool CProdSkuGrid::HasSizeInUse() const
{
    for (int col = kColColour; col < kCols; ++col)
        if (m_grid->Cell(0, col).Tag() == kTagSize && !m_grid->Cell(0, col).Text().isEmpty())
            return true;
    return false;
}

void CProdSkuGrid::LoadStyleGrid()
{
    ClearSkuGrid();
    m_grid->SetRedraw(false);
    m_sizeCount = 0;
    try {
        // Sizes come before stock, because LoadSkuStock finds its columns by the header texts
        // written here. After a database error the redraw and the layout below still run.
        LoadSizeColumns();
        LoadSkuStock();
    } catch (const CppSQLite3Exception& e) {
        SkinMsgBox(ProductNames::kMsgCaption, e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
    }
    m_grid->SetRedraw(true);
    LayoutGrid();
}

void CProdSkuGrid::LoadSizeColumns()
{
    const int colourCol = FindColourColumn();
    for (int col = kFirstSizeCol; col < kCols; ++col) {
        m_grid->Cell(0, col).SetText(QString());
        m_shares[std::size_t(col)] = 0.0;
    }
    QString error;
    CppSQLite3Query q =
        CClothingBLL().QueryStyleTypeSizeRelListByStyleTypeName(m_main.m_db, m_styleType, 0, error);
    int col = kColColour;
    // With the colour in column 2 the first pass writes its header and moves on, so the sizes run
    // from column 3 to 52.
    for (; !q.eof() && col < kCols; q.nextRow()) {
        if (col == colourCol) {
            m_grid->Cell(0, col).SetText(kTagColour);
            m_grid->Cell(0, col).SetTag(kTagColour);
            m_shares[std::size_t(col)] = -1.0;
            ++col;
        }
        // The grid has room for 50 sizes; a longer style type shows its first.
        if (col >= kCols)
            break;
        m_grid->Cell(0, col).SetTag(kTagSize);
        m_grid->Cell(0, col).SetText(q.getStringField(QStringLiteral("SizeName")));
        m_shares[std::size_t(col)] = kSizeShare;
        ++m_sizeCount;
        ++col;
    }
}

// Relies on the query returning the rows of one colour together: a new grid row starts whenever
// the colour differs from the one before.
void CProdSkuGrid::LoadSkuStock()
{
    int colours = 0;
    CppSQLite3Query q = CClothingBLL().GetProdStyleData(m_main.m_db, m_styleType, m_productId, colours);
    m_colourCount = colours;
    // Room for the header, the colours, one blank row and the totals: 5 colours fit the minimum of
    // 8 rows, 6 colours need 9.
    const int rows = colours > kMinRows - 3 ? colours + 3 : kMinRows;
    m_grid->SetRows(rows);
    m_grid->Range(1, 1, rows - 1, kCols - 1).SetBackColor(kWhite);
    // 0 means that no row is highlighted, so OnGridRowChange(1) below colours row 1 even if it was
    // highlighted before.
    m_highlightRow = 0;
    NumberGridRows();
    int row = 0;
    QString previous;
    // Needed for a first colour with an empty name, which equals the empty previous and would
    // otherwise stay in row 0, the header.
    bool first = true;
    for (; !q.eof(); q.nextRow()) {
        const QString colour = q.getStringField(QStringLiteral("ColorName"));
        if (first || colour != previous)
            ++row;
        first = false;
        previous = colour;
        if (row >= TotalsRow())
            break;
        m_grid->Cell(row, kColColour).SetText(colour);
        m_grid->Cell(row, kColColour).SetTag(colour);
        const int col = FindSizeColumn(q.getStringField(QStringLiteral("SizeName")));
        if (col < 0 || col == kColColour)
            continue;
        m_grid->Cell(row, col).SetTag(q.getStringField(QStringLiteral("SKUID")));
        const double stock = q.getFloatField(QStringLiteral("CurStocks"));
        if (stock != 0.0) {
            m_grid->Cell(row, col).SetText(FormatCount(stock));
            RecalcTotals(row, col);
        } else {
            m_grid->Cell(row, col).SetText(QString());
        }
    }
    OnGridRowChange(1);
}

void CProdSkuGrid::NumberGridRows()
{
    const int last = TotalsRow();
    for (int row = 1; row < last; ++row)
        m_grid->Cell(row, kColRowNo).SetText(QString::number(row));
    m_grid->Cell(last, kColRowNo).SetText(kTotals);
    m_grid->Range(last, 0, last, kCols - 1).SetBackColor(kGrey);
}

void CProdSkuGrid::InsertRowBeforeTotals()
{
    // The new row takes the index of the totals, which move down by one: with 8 rows it becomes
    // row 7 and the totals row 8. Numbering must follow, as it writes the totals caption into the
    // last row.
    const int at = TotalsRow();
    m_grid->InsertRows(at, 1);
    m_grid->Range(at, 1, at, kCols - 1).SetBackColor(kWhite);
    m_grid->Range(at, 0, at, kCols - 1).SetLocked(false);
    NumberGridRows();
}

// Sums the whole grid afresh but writes only this row's subtotal, this column's total and the
// grand total. With 3 and 4 in row 1 and 5 in row 2 under the 3, a call for the first cell writes
// 7, 8 and 12. Positions outside the quantity cells are ignored, so callers need not check.
void CProdSkuGrid::RecalcTotals(int row, int col)
{
    const int last = TotalsRow();
    const int colourCol = FindColourColumn();
    if (row <= 0 || row >= last || col <= kColColour || col >= kCols || col == colourCol)
        return;
    double colTotal = 0.0;
    double rowTotal = 0.0;
    double grand = 0.0;
    // Stopping before the last row and starting right of the subtotals keeps earlier totals out of
    // the sums.
    for (int r = 1; r < last; ++r)
        for (int c = kColColour; c < kCols; ++c) {
            if (c == colourCol)
                continue;
            const double v = m_grid->Cell(r, c).DoubleValue();
            grand += v;
            if (c == col)
                colTotal += v;
            if (r == row)
                rowTotal += v;
        }
    m_grid->Cell(row, kColSubtotal).SetText(FormatCount(rowTotal));
    m_grid->Cell(last, col).SetText(FormatCount(colTotal));
    m_grid->Cell(last, kColSubtotal).SetText(FormatCount(grand));
    m_grid->Cell(last, col).SetLocked(true);
    if (colourCol >= 0)
        m_grid->Cell(last, colourCol).SetLocked(true);
    emit TotalChanged(FormatCount(grand));
    ScheduleRepaint();
}

void CProdSkuGrid::ScheduleRepaint() { m_repaint.start(); }

void CProdSkuGrid::OnGridRowChange(int row)
{
    RefreshReadOnly();
    m_grid->Range(0, 0, 0, kCols - 1).SetBackColor(kGrey);
    // Entering the last row above the totals adds another below it: of 8 rows, entering row 6
    // inserts row 7 and moves the totals to 8. A second call for row 6 then inserts nothing.
    if (row == TotalsRow() - 1) {
        InsertRowBeforeTotals();
        LayoutGrid();
    }
    const int last = TotalsRow();
    m_grid->Range(row, 0, row, kCols - 1).SetLocked(row == last);
    if (row != m_highlightRow && row != last) {
        if (m_highlightRow > 0 && m_highlightRow < last)
            m_grid->Range(m_highlightRow, 1, m_highlightRow, kCols - 1).SetBackColor(kWhite);
        m_highlightRow = row;
        m_grid->Range(row, 1, row, kCols - 1).SetBackColor(kHighlight);
    }
}

void CProdSkuGrid::PutQuantity(int row, int col, const QString& text)
{
    m_grid->Cell(row, col).SetText(text);
    RecalcTotals(row, col);
}
