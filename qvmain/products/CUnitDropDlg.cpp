/*
 * Fills a drop-down table with the units that match a filter and writes the chosen one into the
 * field it hangs under. ShowBelow refills the table on each call, then shows or hides the popup by
 * the row count; a click goes through Commit to Choose, which changes the field. These steps share
 * m_nCount, the row count of the last successful fill, which is 0 after a failed one, so rows
 * still standing in the table then can't be chosen.
 */
#include "CUnitDropDlg.h"

#include "AnchorText.h"
#include "ProductNames.h"

#include <CBaseBLL.h>
#include <CQVMainServices.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

namespace {
constexpr int kUnitType = 2;
// Column 0 keeps the unit out of sight, column 1 shows it and is read back.
constexpr int kShownColumn = 1;
}  // namespace

CUnitDropDlg::CUnitDropDlg(QWidget* parent, CQVMainServices* main, bool)
    : CAnchoredPopup(parent), m_main(main ? main : g_pMainDlg)
{
    setObjectName(QStringLiteral("ctl_276"));
    m_list = new QTableWidget(0, 2);
    m_list->setObjectName(QStringLiteral("ctl_1557"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("单位ID"), QStringLiteral("货品单位")});
    m_list->horizontalHeader()->hide();
    m_list->horizontalHeader()->setEnabled(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_list->setColumnHidden(0, true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    if (m_main)
        m_list->setFont(m_main->PageFont());
    SetView(m_list);
}

CUnitDropDlg::~CUnitDropDlg() = default;

void CUnitDropDlg::FillList(const QString& filter, bool withAllRow)
{
    // Zeroed before the first early return, so a missing main window or a failed read makes
    // ShowBelow hide the list.
    m_nCount = 0;
    if (!m_main)
        return;
    CBaseBLL base;
    QString error;
    CppSQLite3Query q = base.GetBaseDataByType(m_main->m_db, filter, kUnitType, error);
    // A failed read keeps the rows shown before; the list then hides.
    if (q.isNull())
        return;
    QStringList units;
    if (withAllRow)
        units.append(ProductNames::kAllUnits);
    for (; !q.eof(); q.nextRow())
        units.append(q.fieldValue(QStringLiteral("BaseName")));
    m_list->setRowCount(0);
    m_list->setRowCount(int(units.size()));
    for (int row = 0; row < units.size(); ++row) {
        m_list->setItem(row, 0, new QTableWidgetItem(units[row]));
        m_list->setItem(row, kShownColumn, new QTableWidgetItem(units[row]));
    }
    // indexOf gives -1 when the filter is no complete unit name, and max turns that into row 0.
    // With the rows "全部单位", "箱", "纸箱", the filter "箱" makes row 1 current, while "xiang" falls
    // back to row 0.
    m_nCount = int(units.size());
    // The unit named by the filter comes first from the query; its row is
    // the current one, after "全部单位".
    if (m_nCount > 0)
        SetCurrentRow(std::max(0, int(units.indexOf(filter))));
}

void CUnitDropDlg::ShowBelow(QWidget* anchor, const QString& filter, bool withAllRow)
{
    if (!anchor)
        return;
    FillList(filter, withAllRow);
    // A field 120 pixels wide gives a column of 112 and a popup size of 138 by 120: the height,
    // too, comes from the field's width.
    const int width = anchor->width();
    m_list->setColumnWidth(kShownColumn, width - 8);
    if (m_nCount > 0)
        CAnchoredPopup::ShowBelow(anchor, QSize(width + 18, width));
    else
        HidePopup();
}

void CUnitDropDlg::MoveSelection(bool down)
{
    if (m_nCount > 0)
        CAnchoredPopup::MoveSelection(down ? 1 : -1);
}

void CUnitDropDlg::PickCurrent()
{
    CommitSelection();
}

void CUnitDropDlg::Choose(const QString& unit)
{
    const QString text = unit == ProductNames::kAllUnits ? QString() : unit;
    QWidget* anchor = Anchor();
    AnchorText::Write(anchor, text);
    // With the whole text selected, the next key typed replaces the chosen unit instead of adding
    // to it.
    if (auto* edit = qobject_cast<QLineEdit*>(anchor))
        edit->selectAll();
    if (anchor)
        anchor->setFocus();
    HidePopup();
}

void CUnitDropDlg::Commit(int row)
{
    // The bound is m_nCount, not the table's own row count, which can be larger after a failed
    // read.
    if (row < 0 || row >= m_nCount)
        return;
    const QTableWidgetItem* item = m_list->item(row, kShownColumn);
    Choose(item ? item->text() : QString());
}

void CUnitDropDlg::RowClicked(int row, bool)
{
    // One click chooses; no double click needed.
    if (row < 0 || row >= m_nCount)
        return;
    SetCurrentRow(row);
    Commit(row);
}
