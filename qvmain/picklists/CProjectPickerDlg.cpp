/*
 * Lists items by name and returns the chosen names to the widget that asked for them. ShowAt keeps
 * the owner and the mode, fills the rows and places the list under an edit or a grid's active
 * cell; the same mode later decides whether a choice is written into the owner or only signalled.
 * Choosing clicks and Enter both end in Commit with a name, which hides the list before it
 * delivers.
 */
#include "CProjectPickerDlg.h"

#include "CSpreadGrid.h"
#include "C_Grid.h"
#include "PickGridCell.h"
#include "SpreadApi.h"

#include <algorithm>

namespace {

constexpr int kIdCol = 0;
constexpr int kNameCol = 1;
const QString kAllItems = QStringLiteral("全部项目");

}  // namespace

CProjectPickerDlg::CProjectPickerDlg(QWidget* parent) : CPickListBase(parent, kRowHeight, true)
{
    SetColumns({QStringLiteral("项目ID"), QStringLiteral("项目名称")});
    HideColumn(kIdCol);
    SetColumnWidth(kNameCol, kNameWidth);
}

CProjectPickerDlg::~CProjectPickerDlg() = default;

void CProjectPickerDlg::Fill(const QList<CPickerItem>& items, const QString& key)
{
    if (items.isEmpty())
        return;
    QList<CPickerItem> sorted = items;
    // Both steps must be stable to keep identifiers ascending within each group. With key "B", the
    // items 3 B, 1 A, 2 B are sorted to 1 A, 2 B, 3 B and then become 2 B, 3 B, 1 A.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CPickerItem& a, const CPickerItem& b) { return a.id < b.id; });
    if (!key.isEmpty())
        std::stable_partition(sorted.begin(), sorted.end(),
                              [&key](const CPickerItem& item) { return item.name == key; });
    ClearRows();
    for (const CPickerItem& item : sorted)
        AddRow({QString::number(item.id), item.name});
    SelectOnly(0);
}

void CProjectPickerDlg::ShowAt(QWidget* owner, const QList<CPickerItem>& items, bool editMode, bool show,
                               const QString& key)
{
    m_owner = owner;
    m_editMode = editMode;
    Fill(items, key);
    if (!show || isVisible() || !owner)
        return;
    if (editMode)
        PlaceInEditMode(owner);
    else
        PlaceInGridMode(owner);
}

void CProjectPickerDlg::PlaceInEditMode(QWidget* edit)
{
    const int width = edit->width() + 18;
    const int height = edit->width();
    // Room for the scroll bar when the rows do not fit.
    SetColumnWidth(kNameCol, RowsFit(Rows(), height) ? width - 8 : width - 25);
    if (Rows() == 0) {
        HidePopup();
        return;
    }
    ShowBelow(edit, QSize(width, height));
}

void CProjectPickerDlg::PlaceInGridMode(QWidget* grid)
{
    // Eight rows need 8 * 24 = 192 pixels and fit into 200, so the column is 285 wide; nine need
    // 216, and it shrinks to 275 beside the scroll bar.
    SetColumnWidth(kNameCol, RowsFit(Rows(), kGridHeight) ? kNameWidth : kGridWidth - 25);
    if (Rows() == 0) {
        HidePopup();
        return;
    }
    QWidget* editor = grid;
    QRect cell;
    if (auto* spread = qobject_cast<CSpreadGrid*>(grid)) {
        int col = 0;
        int row = 0;
        SSGetActiveCell(spread, &col, &row);
        cell = PickGridCell::CellRect(spread, col, row);
        editor = PickGridCell::ResumeEditing(spread, col, row);
    } else if (auto* cgrid = qobject_cast<C_Grid*>(grid)) {
        const int row = cgrid->ActiveRow();
        const int col = cgrid->ActiveCol();
        cell = PickGridCell::CellRect(cgrid, row, col);
        editor = PickGridCell::ResumeEditing(cgrid, row, col);
    }
    PickGridCell::ShowUnder(this, grid, editor, cell, QSize(kGridWidth, kGridHeight));
}

void CProjectPickerDlg::CommitSelectedRows()
{
    QString names;
    for (const int row : SelectedRows())
        names += CellText(row, kNameCol) + QLatin1Char('~');
    if (names.isEmpty())
        return;
    // Each name was added with a "~" behind it, so the last one is cut: "A~B~" becomes "A~B".
    names.chop(1);
    Commit(names);
}

void CProjectPickerDlg::Commit(const QString& name)
{
    HidePopup();
    QWidget* owner = m_owner;
    if (!owner)
        return;
    if (m_editMode) {
        // Only "全部项目" on its own empties the edit; joined with other names it is written as it
        // stands.
        WriteAnchorText(owner, name == kAllItems ? QString() : name);
        emit ItemChosen(owner);
    } else {
        emit NamesChosen(owner, name);
    }
}

void CProjectPickerDlg::Commit(int /*row*/) { CommitSelectedRows(); }

void CProjectPickerDlg::RowClicked(int row, bool doubleClick)
{
    CPickListBase::RowClicked(row, false);
    if (doubleClick || (m_editMode && !LastClickExtended()))
        Commit(CellText(row, kNameCol));
}
