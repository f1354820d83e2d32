// What the grid does with the control's events, the keys and the colour
// list.
#include "CProdSkuGrid.h"

#include "SkuGridNames.h"

#include <CBalloonTip.h>
#include <CClothingBLL.h>
#include <CPickerItem.h>
#include <CProjectPickerDlg.h>
#include <CQVMainServices.h>
#include <CSysBLL.h>
#include <C_Grid.h>
#include <GridHelpers.h>
#include <GridView.h>
#include <SkinMsgBox.h>
#include <SplitString.h>
#include <VirtualKey.h>

#include <QEvent>
#include <cmath>

using namespace SkuGridNames;

void CProdSkuGrid::ConnectGrid()
{
    connect(m_grid, &C_Grid::RowEntered, this, &CProdSkuGrid::OnGridRowChange);
    connect(m_grid, &C_Grid::LeaveCell, this,
            [this](int row, int col, int, int, bool*) { OnGridCellEdited(row, col); });
    connect(m_grid, &C_Grid::KeyEvent, this, [this](int, int) { OnKeyEvent(); });
    connect(m_grid, &C_Grid::KeyPreview, this, [this](int key, int, bool* consumed) { OnKeyPreview(key, consumed); });
    connect(m_grid, &C_Grid::CellAction, this, &CProdSkuGrid::OnCellAction);
    connect(m_grid, &C_Grid::TextChanged, this, &CProdSkuGrid::OnTextChanged);
    connect(m_grid, &C_Grid::EditEnded, this, &CProdSkuGrid::OnEditEnded);
    connect(m_grid, &C_Grid::EditStarted, this, &CProdSkuGrid::OnEditStarted);
    connect(m_colours, &CProjectPickerDlg::NamesChosen, this,
            [this](QWidget*, const QString& names) { OnColourPicked(names); });
    // The filter sits on the view and on its present child widgets, because a wheel event is sent
    // to the widget under the pointer.
    m_grid->view().installEventFilter(this);
    for (QWidget* child : m_grid->view().findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool CProdSkuGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel goes to an open colour list, not to the grid under it.
    if (event->type() == QEvent::Wheel && m_colours->isVisible()) {
        m_colours->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Checks the cell being left. A changed colour is taken back if the old one is in use, a quantity
// beyond the limit is marked as pending, and other quantities go into the totals.
void CProdSkuGrid::OnGridCellEdited(int row, int col)
{
    HideColourList();
    if (row <= 0 || row >= TotalsRow() || col <= kColSubtotal || col >= kCols)
        return;
    C_GridCell cell = m_grid->Cell(row, col);
    if (col == FindColourColumn()) {
        const QString loaded = cell.Tag();
        if (cell.Text() == loaded)
            return;
        // The tag holds the colour as loaded; that is the name asked about, not the new text. A
        // non-zero answer counts as used.
        if (CClothingBLL().IsExistSKUIDInCloBillItem(m_main.m_db, m_productId, m_styleType, loaded) != 0) {
            ShowCellTip(kTipColourUsed, row, col);
            // The filter text and m_loading are set so that OnTextChanged does not take the
            // restored colour for typing and open the list.
            m_lastFilter = loaded;
            const bool wasLoading = m_loading;
            m_loading = true;
            cell.SetText(loaded);
            m_loading = wasLoading;
        }
        return;
    }
    if (std::fabs(cell.DoubleValue()) > kMaxQuantity) {
        ShowCellTip(kTipTooMuch, row, col);
        // The totals keep their old values, and the mark lets a later key or edit start bring the
        // focus back to this cell.
        m_badPending = true;
        m_badRow = row;
        m_badCol = col;
        return;
    }
    RecalcTotals(row, col);
}

void CProdSkuGrid::RestorePendingCell()
{
    if (!m_badPending)
        return;
    // Cleared before the focus moves: leaving a cell can run OnGridCellEdited, and a mark set
    // there must not be wiped.
    m_badPending = false;
    m_grid->Cell(m_badRow, m_badCol).SetFocus();
}

void CProdSkuGrid::OnKeyEvent()
{
    const int row = m_grid->ActiveRow();
    const int col = m_grid->ActiveCol();
    if (m_badPending && col == m_badCol)
        RestorePendingCell();
    if (col == FindColourColumn())
        m_loading = false;
    m_curRow = row;
    m_curCol = col;
}

void CProdSkuGrid::OnCellAction(int row, int col)
{
    if (col != FindColourColumn() || row <= 0)
        return;
    m_curRow = row;
    m_curCol = col;
    ShowColourPicker(QString(), true);
}

void CProdSkuGrid::OnTextChanged(int row, int col)
{
    // Only what the operator types filters the list, not texts set by code.
    if (col != FindColourColumn() || m_loading || !m_grid->view().isEditing())
        return;
    QString text = m_grid->Cell(m_grid->ActiveRow(), m_grid->ActiveCol()).Text();
    CSysBLL::GetSafeString(text);
    if (row == m_curRow && text == m_lastFilter)
        return;
    m_lastFilter = text;
    m_curRow = row;
    m_curCol = col;
    ShowColourPicker(text, true);
}

void CProdSkuGrid::OnEditEnded()
{
    HideColourList();
    // The signal brings no position, so the one last noted in m_curRow and m_curCol is used;
    // RecalcTotals ignores it if it is a colour cell.
    RecalcTotals(m_curRow, m_curCol);
}

void CProdSkuGrid::OnEditStarted()
{
    RefreshReadOnly();
    m_grid->Range(0, 0, 0, kCols - 1).SetBackColor(kGrey);
    m_loading = false;
    RestorePendingCell();
}

void CProdSkuGrid::ShowColourPicker(const QString& filter, bool show)
{
    QString error;
    QList<CPickerItem> items;
    CppSQLite3Query q = CClothingBLL().QueryStyleColorList(m_main.m_db, filter, 0, error);
    for (; !q.eof(); q.nextRow())
        items.push_back({q.getIntField(QStringLiteral("ID")), q.getStringField(QStringLiteral("CName")),
                         q.getStringField(QStringLiteral("SearchCode"))});
    if (items.isEmpty()) {
        HideColourList();
        return;
    }
    m_colours->ShowAt(m_grid, items, false, show, filter);
}

void CProdSkuGrid::HideColourList()
{
    if (m_colours->isVisible())
        m_colours->HidePopup();
}

void CProdSkuGrid::OnColourPicked(const QString& names)
{
    const int row = m_grid->ActiveRow();
    const int col = m_grid->ActiveCol();
    // The open editor is closed before the names are written, so that its text cannot replace a
    // picked name.
    if (m_grid->view().isEditing())
        m_grid->view().endEdit(true);
    if (names.isEmpty()) {
        m_grid->Cell(row, col).SetFocus();
        return;
    }
    QStringList list;
    SplitString(names, QLatin1Char('~'), list);
    const bool wasLoading = m_loading;
    m_loading = true;
    int r = row;
    for (const QString& name : list) {
        // A name that would land in the totals row gets a new row: of 8 rows, two names picked in
        // row 6 fill 6 and then 7, once the totals have moved to 8.
        if (r > TotalsRow() - 1)
            InsertRowBeforeTotals();
        m_grid->Cell(r, col).SetText(name);
        ++r;
    }
    m_loading = wasLoading;
    m_lastFilter.clear();
    LayoutGrid();
    MoveTo(r - 1, col + 1);
    ScheduleRepaint();
}

void CProdSkuGrid::MoveTo(int row, int col)
{
    const int oldRow = m_grid->ActiveRow();
    m_grid->Cell(row, col).SetFocus();
    m_curRow = row;
    m_curCol = col;
    // Run directly so that the lock, the highlight and the spare row match the new position; a
    // second run for the same row adds nothing.
    if (row != oldRow)
        OnGridRowChange(row);
}

void CProdSkuGrid::OnEnterKey()
{
    HideColourList();
    if (m_grid->view().isEditing())
        m_grid->view().endEdit(true);
    const int row = m_grid->ActiveRow();
    const int col = m_grid->ActiveCol();
    // The cell left is checked as when the operator moves off it.
    OnGridCellEdited(row, col);
    // The quantity was refused, so the focus must not move on.
    if (m_badPending)
        return;
    // From a colour cell this totals the first size column, which the check above leaves out; past
    // the last column RecalcTotals returns at once.
    RecalcTotals(row, col + 1);
    // The range test comes first, as column 53 does not exist. With three sizes in columns 3 to 5,
    // Enter in 5 finds column 6 with width 0 and goes to the colour of the next row.
    if (col + 1 >= kCols || m_grid->Column(col + 1).Width() == 0) {
        if (row + 1 < m_grid->GetRows())
            MoveTo(row + 1, kColColour);
    } else {
        MoveTo(row, col + 1);
    }
}

void CProdSkuGrid::OnKeyPreview(int key, bool* consumed)
{
    if (key == VirtualKey::kReturn) {
        OnEnterKey();
        *consumed = true;
        return;
    }
    // Up and Down serve the colour list only while it is open; otherwise they are left to the
    // grid.
    if ((key == VirtualKey::kDown || key == VirtualKey::kUp) && m_colours->isVisible()) {
        m_colours->setFocus();
        m_colours->MoveSelection(key == VirtualKey::kDown ? 1 : -1);
        *consumed = true;
    }
}

void CProdSkuGrid::ShowCellTip(const QString& text, int row, int col)
{
    // m_tip becomes null when the tip is destroyed; the focus is not moved then either.
    if (!m_tip)
        return;
    const C_GridCell cell = m_grid->Cell(row, col);
    const QPoint at = m_grid->mapToGlobal(QPoint(cell.Left() + 10, cell.Top() + 10));
    m_tip->ShowHelpTooltip(at, text);
    cell.SetFocus();
}

void CProdSkuGrid::ShowFieldTip(QWidget* field, const QString& text)
{
    if (!m_tip || !field)
        return;
    m_tip->ShowHelpTooltip(field->mapToGlobal(QPoint(10, field->height() - 10)), text);
}
