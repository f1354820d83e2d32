/*
 * Rebuilds a two-column list from a stored copy of the caller's items at each ShowBelow, sizes it
 * to its rows and puts it under the anchor. SetItems only stores, so new items appear at the next
 * ShowBelow. The anchor kept there is what a later choice writes to: clicks and, on request, arrow
 * steps both end in Commit, which sets the anchor's text and then emits NameChosen.
 */
#include "CNameListDlg.h"

#include "CQVMainServices.h"

#include <QTableView>

namespace {

constexpr int kIdCol = 0;
constexpr int kNameCol = 1;

}  // namespace

CNameListDlg::CNameListDlg(QWidget* parent, CQVMainServices* main)
    : CPickListBase(parent, kRowHeight, false)
{
    SetColumns({QStringLiteral("ID"), QStringLiteral("名称")});
    HideColumn(kIdCol);
    SetColumnWidth(kNameCol, 132);
    ApplyFont(main);
}

CNameListDlg::~CNameListDlg() = default;

void CNameListDlg::SetItems(const QList<CIdNameData>& items, int currentRow)
{
    m_items = items;
    m_currentRow = currentRow;
}

void CNameListDlg::FillList()
{
    ClearRows();
    for (const CIdNameData& item : m_items)
        AddRow({QString::number(item.m_nID), item.m_strName});
    SelectOnly(m_currentRow);
}

void CNameListDlg::Place(QWidget* anchor)
{
    const int width = anchor->width();
    // Six rows need 6 * 24 + 10 = 154 pixels and fit; seven need 178, are cut to 160 and scroll,
    // so the name column gives up 17 pixels for the scroll bar.
    int height = Rows() * kRowHeight + 10;
    if (height >= kMaxListHeight) {
        height = kMaxListHeight;
        SetColumnWidth(kNameCol, width - 7);
    } else {
        SetColumnWidth(kNameCol, width + 10);
    }
    CAnchoredPopup::ShowBelow(anchor, QSize(width + 18, height));
}

void CNameListDlg::ShowBelow(QWidget* anchor, bool show)
{
    if (!anchor)
        return;
    m_anchor = anchor;
    FillList();
    Place(anchor);
    if (!show)
        HidePopup();
}

void CNameListDlg::MoveSelection(bool down, bool chooseNow)
{
    if (!CAnchoredPopup::MoveSelection(down ? 1 : -1))
        return;
    if (chooseNow)
        Commit(CurrentRow());
}

void CNameListDlg::Commit(int row)
{
    QWidget* anchor = m_anchor;
    if (!anchor || row < 0 || row >= Rows())
        return;
    WriteAnchorText(anchor, CellText(row, kNameCol));
    emit NameChosen(anchor);
}

void CNameListDlg::RowClicked(int row, bool /*doubleClick*/)
{
    SelectOnly(row);
    Commit(row);
}
