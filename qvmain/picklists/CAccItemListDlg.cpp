/*
 * Offers the income and expense items under an edit and writes the picked name back into it.
 * ShowBelow remembers the edit, queries the items, fills and preselects the rows, then places the
 * popup; a click goes through RowClicked to Commit, which uses the remembered edit.
 */
#include "CAccItemListDlg.h"

#include "CBaseBLL.h"
#include "CQVMainServices.h"

#include <QLineEdit>

#include <algorithm>

namespace {

constexpr int kIdCol = 0;
constexpr int kNameCol = 1;
const QString kAllItems = QStringLiteral("全部项目");

}  // namespace

CAccItemListDlg::CAccItemListDlg(QWidget* parent, CQVMainServices* main, bool closeOnFocusLoss)
    : CPickListBase(parent, kRowHeight, false)
    , m_main(main)
    , m_closeOnFocusLoss(closeOnFocusLoss)
{
    SetColumns({QStringLiteral("项目ID"), QStringLiteral("项目名称")});
    HideColumn(kIdCol);
    SetColumnWidth(kNameCol, 0);
    ApplyFont(main);
}

CAccItemListDlg::~CAccItemListDlg() = default;

void CAccItemListDlg::ShowBelow(QLineEdit* anchor, const QString& key, const QString& accountType, int projectType,
                                bool allRow, bool includeType2)
{
    if (!anchor || !m_main)
        return;
    m_anchor = anchor;
    m_includeType2 = includeType2;
    QString err;
    // The old rows are cleared only after this query has succeeded.
    CppSQLite3Query q = CBaseBLL().GetProjectByKey(m_main->m_db, key, accountType, projectType, 0, err);
    if (q.isNull()) {
        HidePopup();
        return;
    }
    ClearRows();
    if (allRow)
        AddRow({kAllItems, kAllItems});
    for (; !q.eof(); q.nextRow()) {
        // This filter comes on top of projectType: asking for type 2 with includeType2 false
        // leaves at most the "all" row.
        if (!m_includeType2 && q.getIntField(QStringLiteral("ProjectType")) == kDepositItems)
            continue;
        AddRow({q.fieldValue(QStringLiteral("ProjectID")), q.fieldValue(QStringLiteral("ProjectName"))});
    }
    // A half-typed key that names no row falls back to row 0.
    SelectOnly(std::max(0, RowNamed(key, kNameCol)));
    const int width = anchor->width();
    // An edit 200 wide gives a name column of 192 and a popup 218 wide and 200 high.
    SetColumnWidth(kNameCol, width - 8);
    if (Rows() == 0) {
        HidePopup();
        return;
    }
    CAnchoredPopup::ShowBelow(anchor, QSize(width + 18, width));
}

void CAccItemListDlg::Commit(int row)
{
    // The QPointer reads null once the edit is destroyed, and the choice is then dropped.
    QLineEdit* anchor = m_anchor;
    if (!anchor || row < 0 || row >= Rows())
        return;
    const QString name = CellText(row, kNameCol);
    // The text is written before ItemChosen goes out, so a receiver can read the new value from
    // the edit.
    WriteAnchorText(anchor, name == kAllItems ? QString() : name);
    emit ItemChosen(anchor);
    FocusAndSelectAll(anchor);
    HidePopup();
}

void CAccItemListDlg::RowClicked(int row, bool /*doubleClick*/)
{
    SelectOnly(row);
    Commit(row);
}
