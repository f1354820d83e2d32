/*
 * Lists customers and suppliers under an edit or a grid cell and hands the chosen names back. Fill
 * and FillForOwner share FillRows and record the mode and the owner, which the two-argument Commit
 * reads later to choose between writing the edit and emitting NamesChosen. A delivery clears the
 * owner, so the list must be filled again before it can deliver another choice.
 */
#include "CCompanyPickerDlg.h"

#include "CCustomerBLL.h"
#include "CQVMainServices.h"
#include "CSpreadGrid.h"
#include "C_Grid.h"
#include "PickGridCell.h"
#include "SpreadApi.h"

#include <QLineEdit>

#include <algorithm>

namespace {

constexpr int kCodeCol = 0;
constexpr int kNameCol = 1;

}  // namespace

CCompanyPickerDlg::CCompanyPickerDlg(QWidget* parent, int titleMode, CQVMainServices* main, bool multiSelect)
    : CPickListBase(parent, kRowHeight, multiSelect)
    , m_main(main)
{
    SetColumns({QStringLiteral("编码"), titleMode == 0 ? QStringLiteral("单位名称") : QStringLiteral("名称")});
    HideColumn(kCodeCol);
}

CCompanyPickerDlg::~CCompanyPickerDlg() = default;

QString CCompanyPickerDlg::AllRowText(int companyType)
{
    switch (companyType) {
    case kCustomers:
        return QStringLiteral("全部客户");
    case kSuppliers:
        return QStringLiteral("全部供应商");
    default:
        return QStringLiteral("全部往来单位");
    }
}

// Returns the row count with the "all" row included: three partners and allRow give 4. Without a
// match it returns 0 before that row is added, so "all" never stands alone. The previous rows are
// gone in either case.
int CCompanyPickerDlg::FillRows(const QString& search, int companyType, bool allRow, bool withSystem)
{
    ClearRows();
    QString err;
    CppSQLite3Query q = CCustomerBLL().QueryCompForSelect(m_main->m_db, search, withSystem, companyType, err);
    if (q.eof())
        return 0;
    // The row holds its text in both columns, and choosing it delivers that text rather than an
    // empty one, so the receiver has to recognise it.
    if (allRow)
        AddRow({AllRowText(companyType), AllRowText(companyType)});
    for (; !q.eof(); q.nextRow())
        AddRow({q.fieldValue(0), q.fieldValue(1)});
    ApplyFont(m_main);
    return Rows();
}

int CCompanyPickerDlg::Fill(const QString& search, int companyType, QLineEdit* owner, CQVMainServices* main,
                            bool allRow, bool withSystem)
{
    if (!owner || !main)
        return 0;
    // Set on each fill, because the same list can serve an edit now and a grid cell later.
    m_gridMode = false;
    m_main = main;
    m_owner = owner;
    const int rows = FillRows(search, companyType, allRow, withSystem);
    if (rows == 0) {
        HidePopup();
        owner->setFocus();
        return 0;
    }
    // The partner named by the text, else the first holding it.
    int preselected = RowNamed(search, kNameCol);
    // With rows "Blue" and "ABC Ltd", the search "ABC" names neither exactly and this loop picks
    // row 1. A partner matched only by its code or search code is not found here, and row 0 is
    // selected instead.
    for (int row = 0; preselected < 0 && !search.isEmpty() && row < rows; ++row)
        if (CellText(row, kNameCol).contains(search, Qt::CaseSensitive))
            preselected = row;
    SelectOnly(std::max(0, preselected));
    const int width = owner->width();
    SetColumnWidth(kNameCol, width - 8);
    owner->setFocus();
    ShowBelow(owner, QSize(width + 18, kListHeight));
    return rows;
}

int CCompanyPickerDlg::FillForOwner(const QString& search, QWidget* grid, int gridColumn, int companyType,
                                    bool allRow, bool withSystem)
{
    // Two grid classes are supported; for another kind of widget both casts give null and nothing
    // is listed.
    auto* spread = qobject_cast<CSpreadGrid*>(grid);
    auto* cgrid = qobject_cast<C_Grid*>(grid);
    if ((!spread && !cgrid) || !m_main)
        return 0;
    m_gridMode = true;
    m_owner = grid;
    const int rows = FillRows(search, companyType, allRow, withSystem);
    if (rows == 0) {
        HidePopup();
        return 0;
    }
    SelectOnly(std::max(0, RowNamed(search, kNameCol)));
    SetColumnWidth(kNameCol, kGridWidth - 25);
    QRect cell;
    QWidget* editor = nullptr;
    if (spread) {
        int col = 0;
        int row = 0;
        // Only the active row is used; the column comes from gridColumn, whatever cell is active.
        SSGetActiveCell(spread, &col, &row);
        editor = PickGridCell::ResumeEditing(spread, gridColumn, row);
        cell = PickGridCell::CellRect(spread, gridColumn, row);
    } else {
        const int row = cgrid->ActiveRow();
        // The C_Grid calls take row before column, the Spread calls above column before row.
        editor = PickGridCell::ResumeEditing(cgrid, row, gridColumn);
        cell = PickGridCell::CellRect(cgrid, row, gridColumn);
    }
    PickGridCell::ShowUnder(this, grid, editor, cell, QSize(kGridWidth, kListHeight));
    return 0;
}

void CCompanyPickerDlg::Commit(const QString& code, const QString& names)
{
    // A partner without a search code (an imported one, say) is still a
    // partner: only an empty choice cancels.
    if (names.isEmpty() || !m_main) {
        HidePopup();
        return;
    }
    Q_UNUSED(code);
    // If the edit or grid was destroyed while the list was open, the QPointer is null and the list
    // just hides.
    if (QWidget* owner = m_owner) {
        if (m_gridMode) {
            emit NamesChosen(owner, names);
        } else {
            WriteAnchorText(owner, names);
            FocusAndSelectAll(owner);
        }
    }
    HidePopup();
    // A repeated commit without a new fill finds no owner and delivers nothing.
    m_owner = nullptr;
}

void CCompanyPickerDlg::Commit(int /*row*/)
{
    QString names;
    QString code;
    // Rows "A" and "B" build "A~B~", and chopping the last character leaves "A~B". With no row
    // selected the list stays open; a single row with an empty name ends up as an empty choice,
    // which cancels.
    for (const int row : SelectedRows()) {
        names += CellText(row, kNameCol) + QLatin1Char('~');
        code = CellText(row, kCodeCol);
    }
    if (names.isEmpty())
        return;
    names.chop(1);
    Commit(code, names);
}

void CCompanyPickerDlg::CommitRow(int row)
{
    if (row >= 0 && row < Rows())
        Commit(CellText(row, kCodeCol), CellText(row, kNameCol));
}

void CCompanyPickerDlg::RowClicked(int row, bool doubleClick)
{
    // The base class handles the selection and is told of a plain click even for a double one,
    // leaving the commit to be decided here.
    CPickListBase::RowClicked(row, false);
    // In edit mode a plain click commits at once, while an extended click only gathers rows for
    // the Commit that joins them. In grid mode a single click just selects. A double click
    // delivers its own row alone, even when several are selected.
    if (doubleClick || (!m_gridMode && !LastClickExtended()))
        CommitRow(row);
}
