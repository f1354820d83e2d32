// The product dialog's grid input: the local code and name cells, the
// product pick list of the name column and the keys. Every event is ignored
// while a read or a save runs, so no row changes under a worker.
#include "CTBProductDlg.h"

#include <CPriceEntryRows.h>
#include <CProductMultiSelDlg.h>
#include <CQVMainServices.h>
#include <CSpreadGrid.h>
#include <GridHelpers.h>
#include <GridView.h>
#include <PickGridCell.h>
#include <SpreadApi.h>
#include <SplitString.h>
#include <VirtualKey.h>

void CTBProductDlg::ConnectGridInput()
{
    connect(m_grid, &CSpreadGrid::LeaveCell, this,
            [this](int col, int row, int newCol, int newRow, bool*) { OnLeaveCell(col, row, newCol, newRow); });
    connect(&m_grid->view(), &GridView::activeCellMoved, this,
            [this](int r, int c, int, int, bool) { OnCellMoved(c, m_grid->spreadRow(r)); });
    connect(&m_grid->view(), &GridView::cellClicked, this,
            [this](int r, int c) { OnCellClicked(c, m_grid->spreadRow(r)); });
    connect(m_grid, &CSpreadGrid::KeyUp, this, &CTBProductDlg::OnGridKeyUp);
    // An input method delivers its text without key events: what it types
    // into the name cell counts as typed.
    connect(&m_grid->model(), &GridModel::cellTextChanged, this, [this](int r, int c) {
        if (c == kColName && m_grid->view().isEditing() && m_grid->view().currentRow() == r &&
            m_grid->view().currentColumn() == c)
            OnNameTyped();
    });
    connect(m_grid, &CSpreadGrid::KeyPreview, this,
            [this](int vk, Qt::KeyboardModifiers, bool* consumed) { OnGridKeyPreview(vk, consumed); });
    connect(m_grid, &CSpreadGrid::Scrolled, this, &CTBProductDlg::HidePickList);
}

int CTBProductDlg::ActiveRow() const
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    return row;
}

bool CTBProductDlg::HoldsItem(int row) const
{
    return row >= 1 && row <= m_rows && !GetGridCellText(m_grid, kColNumIid, row).isEmpty();
}

int CTBProductDlg::HighlightedRow() const { return m_marker->HighlightedRow(); }

void CTBProductDlg::Highlight(int row) { m_marker->Highlight(row); }

void CTBProductDlg::OnLeaveCell(int col, int row, int, int newRow)
{
    if (IsBusy())
        return;
    if (HoldsItem(row) && (col == kColCode || col == kColName)) {
        CTBProdLinkModel model = LinkModel();
        if (col == kColCode)
            model.LeaveCode(row - 1);
        else
            model.LeaveName(row - 1);
        ShowRows(model.Rows());
    }
    if (newRow != row && newRow >= 1)
        Highlight(newRow);
}

void CTBProductDlg::OnCellMoved(int col, int row)
{
    if (IsBusy())
        return;
    if (col < kColCode || col > kColPick)
        HidePickList();
    else if (col == kColPick && HoldsItem(row))
        ShowPickList(QString());
}

void CTBProductDlg::OnCellClicked(int col, int row)
{
    if (IsBusy() || row < 1)
        return;
    // Only the local code and name take typing; the pick button opens its
    // list on its own.
    if (col != kColCode && col != kColName && col != kColPick)
        SSSetActiveCell(m_grid, 0, row);
}

void CTBProductDlg::OnGridKeyUp(int vk)
{
    // The arrows were the list's or the grid's on the way down.
    if (vk == VirtualKey::kLeft || vk == VirtualKey::kRight || vk == VirtualKey::kUp || vk == VirtualKey::kDown)
        return;
    OnNameTyped();
}

void CTBProductDlg::OnNameTyped()
{
    const int row = ActiveRow();
    int col = 0;
    int unused = 0;
    SSGetActiveCell(m_grid, &col, &unused);
    if (IsBusy() || col != kColName || !HoldsItem(row))
        return;
    const QString text = SSGetText(m_grid, kColName, row);
    const QString key = QStringLiteral("%1_%2").arg(text).arg(row);
    if (key == m_lastSearch)
        return;
    m_lastSearch = key;
    ShowPickList(text);
}

void CTBProductDlg::OnGridKeyPreview(int vk, bool* consumed)
{
    if (IsBusy())
        return;
    if (PickGridCell::RouteKey(
            vk, m_pick, [this] { OnGridEnter(); }, [this](int step) { MoveRow(step); }))
        *consumed = true;
}

void CTBProductDlg::MoveRow(int step)
{
    const int last = SSGetMaxRows(m_grid);
    int row = ActiveRow() + step;
    if (row > last)
        row = 1;
    if (row < 1)
        row = 1;
    int col = 0;
    int unused = 0;
    SSGetActiveCell(m_grid, &col, &unused);
    SSSetEditMode(m_grid, false);
    SSSetActiveCell(m_grid, col, row);
    Highlight(row);
}

void CTBProductDlg::OnGridEnter()
{
    if (IsBusy())
        return;
    if (m_pick && m_pick->isVisible() && m_pick->CurrentRow() >= 0)
        m_pick->CommitSelection();
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (!HoldsItem(row) || (col != kColCode && col != kColName))
        return;
    // What is typed into the cell counts.
    SSSetEditMode(m_grid, false);
    CTBProdLinkModel model = LinkModel();
    int next = row < SSGetMaxRows(m_grid) ? row + 1 : 1;
    int nextCol = kColCode;
    if (col == kColCode) {
        if (!model.EnterCode(row - 1)) {
            next = row;
            nextCol = kColName;
        }
    } else {
        model.EnterName(row - 1);
    }
    ShowRows(model.Rows());
    SSSetActiveCell(m_grid, nextCol, next);
    Highlight(next);
}

void CTBProductDlg::ShowPickList(const QString& text)
{
    if (!m_pick) {
        m_pick = new CProductMultiSelDlg(this);
        connect(m_pick, &CProductMultiSelDlg::ProductsChosen, this,
                [this](QWidget*, const QString& records) { OnProductsChosen(records); });
    }
    m_pick->ShowFiltered(text, m_grid, kColName, &m_main);
}

void CTBProductDlg::HidePickList()
{
    if (m_pick && m_pick->isVisible())
        m_pick->HidePopup();
}

void CTBProductDlg::OnProductsChosen(const QString& records)
{
    const int row = ActiveRow();
    if (IsBusy() || !HoldsItem(row))
        return;
    QStringList entries;
    SplitString(records, QLatin1Char('~'), entries);
    QStringList fields;
    SplitString(entries.value(0), QLatin1Char(','), fields);
    const QString name = fields.value(1);
    if (name.isEmpty())
        return;
    // The open editor holds the typed search text: closed first, or it
    // would write that text back over the chosen name.
    SSSetEditMode(m_grid, false);
    CTBProdLinkModel model = LinkModel();
    model.ChooseName(row - 1, name);
    ShowRows(model.Rows());
    m_lastSearch = QStringLiteral("%1_%2").arg(name).arg(row);
    SSSetActiveCell(m_grid, kColName, row);
    Highlight(row);
}
