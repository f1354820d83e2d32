#include "CNameListDlg.h"

#include "CQVMainServices.h"
#include "CSuperLog.h"

#include <QTableView>

namespace {

constexpr int kIdCol = 0;
constexpr int kNameCol = 1;

}  // namespace

CNameListDlg::CNameListDlg(QWidget* parent, CQVMainServices* main)
    : CPickListBase(parent, kRowHeight, false)
    , m_main(main)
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

void CNameListDlg::ShowForQuery(QWidget* anchor, const QString& sql, const SqlParams& params)
{
    CQVMainServices* main = m_main ? m_main : g_pMainDlg;
    QList<CIdNameData> items;
    if (main) {
        try {
            CppSQLite3Query q = main->m_db.execQuery(sql, params);
            if (!q.eof()) {
                const int idCol = q.fieldIndex(QStringLiteral("ID"));
                const int nameCol = q.fieldIndex(QStringLiteral("Name"));
                for (; !q.eof(); q.nextRow())
                    items.append(CIdNameData(q.getIntField(idCol, 0), q.getStringField(nameCol)));
            }
        } catch (const CppSQLite3Exception& e) {
            CSuperLog::WriteLog(QStringLiteral("InitVecData::%1").arg(e.errorMessage()), LOG_LEVEL_INFO, true);
            items.clear();
        }
    }
    if (!items.isEmpty() && anchor) {
        m_items = items;
        m_currentRow = 0;
        m_anchor = anchor;
        FillList();
        Place(anchor);
    }
    if (anchor)
        anchor->setFocus();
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
