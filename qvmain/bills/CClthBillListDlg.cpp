// The clothing bill list's grid: one C_Grid with the totals in its last
// row, filled from the clothing queries; its link cells delete and open.
#include "CClthBillListDlg.h"

#include <CBalloonTip.h>
#include <CQVMainServices.h>
#include <C_Grid.h>
#include <CppSQLite3Exception.h>
#include <GridHelpers.h>
#include <GridNotify.h>
#include <NumberText.h>
#include <SkinColor.h>
#include <CSkinEdit.h>
#include <WaitCursor.h>

#include <algorithm>
#include <vector>

namespace {

constexpr COLORREF kTotalsBack = SkinColor::Rgb(240, 240, 240);

// One listed bill as the query gives it, before it goes into the grid.
struct ListedBill {
    QString date, code, partner, remark, id;
    // Index i here is grid column kCColAmount + i: 0 the amount, 1 the amount after discount, 2
    // the paid sum. The field list, the sums and the totals row in FillBillList all rely on this
    // order.
    double amounts[3] = {};
};

}  // namespace

// While the base constructor runs, its virtual calls cannot reach this class, so the grid is built
// here and FinishOpening comes after it.
CClthBillListDlg::CClthBillListDlg(CQVMainServices& main, const QString& kind, QWidget* parent)
    : CBillListDlg(main, BillListKind::Of(kind, true), parent)
{
    SetupGrid();
    FinishOpening();
}

// Worked out from the row count on each call, so it moves with every insertion: 15 rows give 14,
// and after 7 more it is 21. Read it again after inserting rows; an index kept from before points
// at a body row.
int CClthBillListDlg::TotalsRow() const { return m_cgrid->GetRows() - 1; }

void CClthBillListDlg::SetupGrid()
{
    m_cgrid = new C_Grid(this);
    m_cgrid->setObjectName(QStringLiteral("ctl_%1").arg(kIdClthGrid));
    m_cgrid->setFont(Main().PageFont());
    m_cgrid->SetCols(kCColCount);
    // Row 0 is the header, rows 1 to 13 are the body and row 14 takes the totals.
    m_cgrid->SetRows(kInitialRows);
    m_cgrid->SetFixedRows(1);
    InitGridStyle(m_cgrid);
    m_cgrid->SetRedraw(false);
    // Nothing is typed into the list: its cells only show and link.
    m_cgrid->SetReadOnly(true);
    for (int c = 0; c < kCColCount; ++c)
        m_cgrid->Column(c).SetCellType(CGridArg::kKindText);
    // These two columns were made text by the loop above; the link type has to be set after it to
    // last.
    for (int c : {int(kCColDelete), int(kCColEdit)}) {
        m_cgrid->Column(c).SetCellType(CGridArg::kKindLink);
        m_cgrid->Column(c).SetAlignment(CGridArg::kAlignCenter);
    }
    // Money stands right-aligned, as in every other list.
    for (int c = kCColAmount; c <= kCColPaid; ++c)
        m_cgrid->Column(c).SetAlignment(CGridArg::kAlignRight);
    const BillListKind& k = ListKind();
    // The order must follow ClthColumn, since the index is the column number. The partner, amount
    // and paid titles differ between the list kinds, so they come from the kind.
    const QString headers[kCColCount] = {QStringLiteral("行号"),   QStringLiteral("单据日期"), QStringLiteral("单据编号"),
                                         k.partnerHeader,          k.amountHeader,           QStringLiteral("折后金额"),
                                         k.paidHeader,             QStringLiteral("说明"),     QStringLiteral("操作"),
                                         QStringLiteral("操作")};
    for (int c = 0; c < kCColCount; ++c)
        m_cgrid->Cell(0, c).SetText(headers[c]);
    m_cgrid->Range(0, kCColDelete, 0, kCColEdit).Merge();

    const int totals = TotalsRow();
    m_cgrid->Cell(totals, kCColRowNo).SetText(QStringLiteral("合计"));
    // Merges columns 1 to 3 and 7 to 9 of the totals row, which leaves 0 for its label and 4 to 6
    // for the three sums.
    for (auto [c1, c2] : {std::pair{int(kCColDate), int(kCColPartner)}, std::pair{int(kCColRemark), int(kCColEdit)}}) {
        m_cgrid->Range(totals, c1, totals, c2).Merge();
        m_cgrid->Range(totals, c1, totals, c2).SetAlignment(CGridArg::kAlignCenter);
    }
    NumberRows();
    m_cgrid->Range(totals, 0, totals, kCColCount - 1).SetBackColor(kTotalsBack);
    m_cgrid->SetRedraw(true);

    connect(m_cgrid, &C_Grid::LinkClicked, this, &CClthBillListDlg::OnGridCellEdit);
    connect(m_cgrid, &C_Grid::DblClick, this, &CClthBillListDlg::OnGridDblClick);
}

void CClthBillListDlg::NumberRows()
{
    // The last body row is the one before the totals: with 15 rows this is 13, so "合计" in row 14
    // is not overwritten by a number.
    const int last = m_cgrid->GetRows() - 2;
    for (int r = 1; r <= last; ++r)
        m_cgrid->Cell(r, kCColRowNo).SetText(QString::number(r));
}

void CClthBillListDlg::EnsureBodyRows(int rows)
{
    // Header and totals do not count as body. With 15 rows the body is 13; for 20 bills 7 rows go
    // in at row 14, and the totals end up in row 21. Spare rows are kept when fewer bills are
    // listed.
    const int body = m_cgrid->GetRows() - 2;
    // One insertion for the whole shortfall: row by row would shift the
    // totals row once per bill.
    if (rows > body)
        m_cgrid->InsertRows(TotalsRow(), rows - body);
}

// Works in two passes: the query is read completely into a vector, then the grid is grown once and
// written. The number of bills is thus known before the first row is filled, and a query that
// fails midway leaves no partial list.
void CClthBillListDlg::FillBillList()
{
    WaitCursor wait;
    CountFill();
    ReadConditions();
    if (Tip())
        Tip()->HideTooltip();
    // The texts and hidden values of every row go, "合计" stays.
    m_cgrid->Range(1, kCColDate, TotalsRow(), kCColCount - 1).ClearText();

    const BillListKind& k = ListKind();
    const int money = Main().m_nMoneyDecimals;
    std::vector<ListedBill> bills;
    double sums[3] = {};
    // An unknown kind skips the query and goes on with no bills, which gives blank rows, zero
    // totals and disabled outputs.
    if (k.Known()) {
        QString err;
        try {
            CppSQLite3Query q = QueryBills(err);
            // The columns are found once, not by name on every row.
            const bool rows = !q.isNull() && !q.eof();
            // With no rows the indexes are all 0, but they are never used then, because the
            // reading loop tests the same flag.
            auto column = [&q, rows](const QString& name) { return rows ? q.fieldIndex(name) : 0; };
            const int fDate = column(QStringLiteral("BillDate"));
            const int fCode = column(QStringLiteral("BillCode"));
            const int fPartner = column(QStringLiteral("CompanyName"));
            const int fRemark = column(QStringLiteral("Remark"));
            const int fId = column(k.idField);
            const int fAmounts[3] = {column(QStringLiteral("BillAmount")), column(QStringLiteral("DiscountAmount")),
                                     column(QStringLiteral("GetAmount"))};
            for (; rows && !q.eof(); q.nextRow()) {
                ListedBill b;
                b.date = q.getStringField(fDate);
                b.code = q.getStringField(fCode);
                b.partner = q.getStringField(fPartner);
                b.remark = q.getStringField(fRemark);
                b.id = q.getStringField(fId);
                for (int i = 0; i < 3; ++i)
                    b.amounts[i] = q.getFloatField(fAmounts[i], 0.0);
                bills.push_back(std::move(b));
            }
        } catch (const CppSQLite3Exception&) {
            // A failed query lists nothing, as the library's own failures do.
            bills.clear();
        }
    }

    m_cgrid->SetRedraw(false);
    // Both the repainting and the model's change notices are held back while the cells are
    // written; each has to be switched on again below.
    m_cgrid->model().setChangesSuspended(true);
    // Must come before the writing: with 13 body rows, the 14th bill would otherwise land in the
    // totals row.
    EnsureBodyRows(int(bills.size()));
    int r = 0;
    for (const ListedBill& b : bills) {
        ++r;
        m_cgrid->Cell(r, kCColDate).SetText(b.date);
        m_cgrid->Cell(r, kCColCode).SetText(b.code);
        m_cgrid->Cell(r, kCColPartner).SetText(b.partner);
        for (int i = 0; i < 3; ++i) {
            m_cgrid->Cell(r, kCColAmount + i).SetText(FormatDecimal(b.amounts[i], money));
            // Sums add the values as read, not the formatted texts, so a total can differ in its
            // last decimal from what the shown amounts add up to.
            sums[i] += b.amounts[i];
        }
        m_cgrid->Cell(r, kCColRemark).SetText(b.remark);
        m_cgrid->Cell(r, kCColDelete).SetText(QStringLiteral("删除"));
        m_cgrid->Cell(r, kCColEdit).SetText(QStringLiteral("修改"));
        // RowBillId reads the identifier back from the edit cell. Rows without a bill keep an
        // empty tag and so count as blank.
        m_cgrid->Cell(r, kCColDelete).SetTag(b.id);
        m_cgrid->Cell(r, kCColEdit).SetTag(b.id);
    }
    // After the loop r is the number of bills, as they fill the rows from 1 without gaps.
    SetListed(r);
    EnableOutputs(r > 0);
    // Taken only now, because EnsureBodyRows may have moved the totals row.
    const int totals = TotalsRow();
    for (int i = 0; i < 3; ++i)
        m_cgrid->Cell(totals, kCColAmount + i).SetText(FormatDecimal(sums[i], money));
    // Rows inserted above have no number yet, so the whole body is numbered again.
    NumberRows();
    m_cgrid->model().setChangesSuspended(false);
    m_cgrid->SetRedraw(true);
    ApplyRights();
}

void CClthBillListDlg::OnButtonQuery()
{
    FillBillList();
    SearchEdit()->setFocus();
}

void CClthBillListDlg::LayoutGrid(int W, int H)
{
    // The pointer is null until SetupGrid has run, so a layout that comes earlier does nothing.
    if (!m_cgrid)
        return;
    m_cgrid->setGeometry(0, kGridTop, W, H - kGridBottomMargin - kGridTop);
    // The floor of 1 keeps the division below from dividing by zero.
    const int rowHeight = std::max(1, m_cgrid->GetRowHeight(1));
    // Header and totals count as rows here. With 600 pixels for the grid and rows of 25, 24 rows
    // fit, so a grid of 15 gets 9 more before its totals. A smaller window removes none, since the
    // rows may hold bills.
    const int fit = (H - kGridBottomMargin - kGridTop) / rowHeight;
    if (m_cgrid->GetRows() < fit) {
        m_cgrid->InsertRows(TotalsRow(), fit - m_cgrid->GetRows());
        NumberRows();
    }
    SetColumnWidths();
    m_cgrid->Refresh();
}

void CClthBillListDlg::SetColumnWidths()
{
    if (!m_cgrid)
        return;
    // Both link columns show whatever the rights: a refusal is told there.
    static constexpr double kShares[kCColCount] = {0.05, 0.10, 0.10, 0.10, 0.10, 0.10, 0.10, -1, 0.05, 0.05};
    // The nine positive shares add up to 0.75 of the width; the remark column alone has -1 in
    // place of a share.
    SetCGridColWidths(m_cgrid, width(), kCColCount, kShares);
}

QString CClthBillListDlg::RowBillId(int row) const
{
    // Header and totals rows give an empty identifier, as blank body rows do; OpenBill and
    // DeleteRow take that as nothing to act on.
    if (row < 1 || row >= TotalsRow())
        return {};
    return m_cgrid->Cell(row, kCColEdit).Tag().trimmed();
}

void CClthBillListDlg::ShowCellTip(int col, int row, const QString& text)
{
    const C_GridCell cell = m_cgrid->Cell(row, col);
    // The anchor is a single pixel, 10 to the right of and below the cell's corner, so the tip
    // points into the cell itself.
    Tip()->ShowAtRect(m_cgrid, QRect(QPoint(cell.Left() + 10, cell.Top() + 10), QSize(1, 1)), text);
}

void CClthBillListDlg::OnGridCellEdit(int row, int col, QString* text, bool* cancel)
{
    *cancel = true;
    text->clear();
    if (col == kCColDelete)
        DeleteRow(row);
    else if (col == kCColEdit)
        OpenBill(row);
}

void CClthBillListDlg::OnGridDblClick()
{
    const int row = m_cgrid->ActiveRow();
    const int col = m_cgrid->ActiveCol();
    // The header row and the row number column are left out here; the totals row and blank rows
    // are turned away by RowBillId.
    if (row >= 1 && col >= 1)
        OpenBill(row);
}

void CClthBillListDlg::OpenBill(int row)
{
    const QString id = RowBillId(row);
    if (id.isEmpty() || !Main().HasRight(ListKind().rightEdit))
        return;
    // This class only asks for the entry page with the bill's number; whoever is connected to the
    // signal opens it.
    emit ContentRequested(kShowEntry, id.toInt());
}

void CClthBillListDlg::DeleteRow(int row)
{
    const QString id = RowBillId(row);
    // Tested before the right, so a click on a blank row shows no refusal.
    if (id.isEmpty())
        return;
    // Unlike OpenBill, a missing right is told at the clicked cell, and no confirmation is asked.
    if (!Main().HasRight(ListKind().rightDelete)) {
        ShowCellTip(kCColDelete, row, QStringLiteral("您没有删除单据的权限!\r\n"));
        return;
    }
    (void)ConfirmAndDelete(id);
}
