// The list panel of the clothing products page: deleting products (the 删除
// link of a row and the batch of ticked rows), ticking all rows and the
// print of the list.
#include "CProdTypePanelDlg.h"

#include "ClothProdNames.h"
#include "ProdStockNames.h"
#include "ProductListOutput.h"
#include "ProductNames.h"
#include "ProductRemoval.h"

#include <CQVMainServices.h>
#include <C_Grid.h>
#include <GridHelpers.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>

#include <QGuiApplication>

namespace PS = ProdStockNames;
namespace CN = ClothProdNames;

// The right, the product and its stock are checked before the operator is asked, so the question
// appears only for a product that can go. The kind found by ProductRemoval::Of is the one handed
// to Apply.
void CProdTypePanelDlg::DeleteRow(int row)
{
    if (!m_pMainDlg->HasRight(PS::kRightDelete)) {
        ShowCellTip(PS::kNoDeleteRight, row, kColDelete);
        return;
    }
    const int id = RowProductId(row);
    // An empty row has no product ID in its tag, which reads as 0, so its link does nothing.
    if (id < 1)
        return;
    CppSQLite3DB& db = m_pMainDlg->m_db;
    ProductRemoval::Kind kind = ProductRemoval::Kind::Refuse;
    try {
        kind = ProductRemoval::Of(db, id, true);
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(e.errorMessage());
        return;
    }
    if (kind == ProductRemoval::Kind::Refuse) {
        ShowCellTip(PS::kStockNotZero, row, kColTick);
        m_grid->Cell(row, 0).SetFocus();
        return;
    }
    if (!ProductRemoval::Ask(PS::kAskDelete))
        return;
    // The product row and its style stock lines go as one unit.
    QString error;
    // A count of 0 without an error text shows no message and leaves the list as it is.
    if (ProductRemoval::Apply(db, id, kind, true, &error) > 0)
        AfterRemoval(row);
    else if (!error.isEmpty())
        ShowDbError(error);
    // Uses m_nHighlight and not row, because the refill may have moved the highlight: after
    // deleting row 5 it is normally row 4.
    m_grid->Cell(m_nHighlight, kColTick).SetFocus();
}

void CProdTypePanelDlg::AfterRemoval(int row)
{
    m_pMainDlg->LoadProdListCache(0);
    // Must precede the fill, which colours this row and limits it to the filled rows. For row 1
    // there is no product row above, so the highlight keeps its number.
    if (row > 1)
        m_nHighlight = row - 1;
    FillGrid(m_strKeyword, m_bHideZero);
}

int CProdTypePanelDlg::SelectAll(int state)
{
    const int last = m_grid->GetRows() - 1;
    // Row 0 is the header. Rows without a product name are emptied even when ticking, so a batch
    // cannot pick them up.
    for (int r = 1; r <= last; ++r)
        m_grid->Cell(r, kColTick).SetText(state != 0 && RowHasName(r) ? QStringLiteral("1") : QString());
    return state;
}

// Also gives 0 without the delete right, and when the ticked products were all refused.
int CProdTypePanelDlg::BatchDelete()
{
    // Deleting in a batch takes the delete right as deleting one does.
    if (!m_pMainDlg->HasRight(PS::kRightDelete)) {
        ShowCellTip(PS::kNoDeleteRight, 1, kColTick);
        return 0;
    }
    const int last = m_grid->GetRows() - 1;
    // A row counts when it has a product ID in its tag, a name, and exactly "1" as its tick; the
    // "0" written to refused rows does not count.
    const auto ticked = [this](int r) {
        return !m_grid->Cell(r, kColTick).Tag().isEmpty() && RowHasName(r) &&
               m_grid->Cell(r, kColTick).Text() == QLatin1String("1");
    };
    bool any = false;
    for (int r = 1; r <= last && !any; ++r)
        any = ticked(r);
    if (!any) {
        ShowCellTip(CN::kNothingTicked, 1, kColTick);
        return 0;
    }
    if (!ProductRemoval::Ask(PS::kAskBatchDelete))
        return -1;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    CppSQLite3DB& db = m_pMainDlg->m_db;
    int deleted = 0;
    int refused = 0;
    QString failure;
    // Rows are only noted during the transaction and changed after it, so a batch that was undone
    // leaves the ticks and tags as they were.
    QList<int> doneRows;
    QList<int> refusedRows;
    try {
        // All or nothing: the first failing product undoes the batch.
        ScopedTransaction unit(db);
        for (int r = 1; r <= last && failure.isEmpty(); ++r) {
            if (!ticked(r))
                continue;
            const int id = RowProductId(r);
            if (id <= 0)
                continue;
            const ProductRemoval::Kind kind = ProductRemoval::Of(db, id, true);
            // A refusal is not a failure: the product is counted and skipped, and the batch goes
            // on.
            if (kind == ProductRemoval::Kind::Refuse) {
                refusedRows.append(r);
                ++refused;
                continue;
            }
            if (ProductRemoval::Apply(db, id, kind, true, &failure) > 0) {
                doneRows.append(r);
                ++deleted;
            }
        }
        // A failure text ends the loop and skips the commit; an exception leaves the block before
        // reaching it. In both cases the unit has ended before the message box opens.
        if (failure.isEmpty())
            unit.commit();
    } catch (const CppSQLite3Exception& e) {
        failure = e.errorMessage();
    }
    QGuiApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        ShowDbError(failure);
        return 0;
    }
    for (int r : doneRows)
        m_grid->Cell(r, kColTick).SetTag(QString());
    // When nothing was deleted there is no refill, and this alone takes the ticks off the refused
    // rows.
    for (int r : refusedRows)
        m_grid->Cell(r, kColTick).SetText(QStringLiteral("0"));
    // The cache is rebuilt from committed rows only.
    if (deleted > 0) {
        m_pMainDlg->LoadProdListCache(0);
        FillGrid(m_strKeyword, m_bHideZero);
    }
    // With 5 deleted and 2 refused the second text gets 7, 5 and 2.
    const QString text =
        refused == 0 ? PS::kBatchDone.arg(deleted) : CN::kBatchDoneRefused.arg(deleted + refused).arg(deleted).arg(refused);
    SkinMsgBox(PS::kBatchCaption, text, MsgBox::IconNotice, MsgBox::ButtonsOk);
    return deleted;
}


void CProdTypePanelDlg::PrintProducts(int printMode, const QString& keyword, bool hideZeroStock)
{
    // The keyword is kept for later refills, although the grid is not filled here; hideZeroStock
    // applies to this print and leaves m_bHideZero as it was.
    m_strKeyword = keyword;
    try {
        ProductListOutput::Print(*m_pMainDlg, keyword, m_strCategory, hideZeroStock, printMode);
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(e.errorMessage());
    }
}
