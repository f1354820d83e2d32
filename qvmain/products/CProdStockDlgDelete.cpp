// The products and stock page: deleting products (the 删除 cell of a row
// and the batch of ticked rows) and the 全选 box. A product that never
// appeared in a bill is deleted; one with bills is only disabled, and only
// while its stock is zero.
#include "CProdStockDlg.h"

#include "CProdStockForm.h"
#include "ProdStockNames.h"
#include "ProductRemoval.h"
#include "ProductNames.h"

#include <CBusyGuard.h>
#include <CGrapChexBox.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSpreadGrid.h>
#include <GridView.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>

#include <QGuiApplication>

namespace PS = ProdStockNames;


void CProdStockDlg::SetupDeleteCommands()
{
    connect(&m_grid->view(), &GridView::buttonReleased, this,
            [this](int r, int c) { OnGridButtonClick(c, m_grid->spreadRow(r)); });
    connect(m_batchDelete, &QPushButton::clicked, this, &CProdStockDlg::OnButtonBatchDelete);
    connect(m_selectAll, &QPushButton::clicked, this, &CProdStockDlg::OnCheckSelectAll);
}

CProdStockDlg::Removal CProdStockDlg::RemovalOf(int productId)
{
    return ProductRemoval::Of(m_pMainDlg->m_db, productId, false);
}

int CProdStockDlg::DeleteProduct(int /*row*/, int productId, QString* error)
{
    // The caller holds the busy flag: a rebuild of the quick-search cache
    // was waited for (bounded).
    HideTip();
    return ProductRemoval::Apply(m_pMainDlg->m_db, productId, Removal::Delete, false, error);
}

int CProdStockDlg::DisableProduct(int /*row*/, int productId, QString* error)
{
    return ProductRemoval::Apply(m_pMainDlg->m_db, productId, Removal::Disable, false, error);
}

void CProdStockDlg::RefreshAfterRemoval(int row)
{
    m_pMainDlg->LoadProdListCache(0);
    SSSetActiveCell(m_grid, 0, row);
    m_form->ForgetProduct();
    OnButtonFind();
}

void CProdStockDlg::OnGridButtonClick(int col, int row)
{
    if (m_bFilling)
        return;
    HideTip();
    if (col != kColDelete || row < 1)
        return;
    if (!m_pMainDlg->HasRight(PS::kRightDelete)) {
        ShowGridHint(PS::kNoDeleteRight, col, row);
        return;
    }
    const int id = SSGetText(m_grid, kColId, row).toInt();
    // A row without a product has nothing to delete.
    if (id <= 0)
        return;
    Removal removal = Removal::Refuse;
    try {
        removal = RemovalOf(id);
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(e.errorMessage());
        return;
    }
    if (removal == Removal::Refuse) {
        ShowGridHint(PS::kStockNotZero, col, row);
        SSSetActiveCell(m_grid, 0, row);
        m_form->ForgetProduct();
        return;
    }
    if (!ProductRemoval::Ask(PS::kAskDelete))
        return;
    QString error;
    int result = 0;
    {
        CBusyGuard busy(*m_pMainDlg);
        result = removal == Removal::Delete ? DeleteProduct(row, id, &error) : DisableProduct(row, id, &error);
    }
    if (result > 0) {
        RefreshAfterRemoval(row);
        return;
    }
    // The product stays as it was; the operator learns why.
    if (!error.isEmpty())
        ShowDbError(error);
}

void CProdStockDlg::OnButtonBatchDelete()
{
    // Deleting in a batch takes the delete right as deleting one does.
    if (!m_pMainDlg->HasRight(PS::kRightDelete)) {
        ShowGridHint(PS::kNoDeleteRight, kColTick, 0);
        return;
    }
    const int last = SSGetMaxRows(m_grid);
    bool anyTicked = false;
    for (int r = 1; r <= last && !anyTicked; ++r)
        anyTicked = SSGetText(m_grid, kColTick, r) == QLatin1String("1");
    if (!anyTicked) {
        ShowGridHint(PS::kNothingTicked, kColTick, 0);
        return;
    }
    if (!ProductRemoval::Ask(PS::kAskBatchDelete))
        return;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    int deleted = 0;
    int refused = 0;
    QString failure;
    QList<int> refusedRows;
    {
        CBusyGuard busy(*m_pMainDlg);
        try {
            // All or nothing: the first failing product undoes the batch.
            ScopedTransaction unit(m_pMainDlg->m_db);
            for (int r = 1; r <= last && failure.isEmpty(); ++r) {
                const QString idText = SSGetText(m_grid, kColId, r);
                if (idText.isEmpty())
                    break;
                if (SSGetText(m_grid, kColTick, r) != QLatin1String("1"))
                    continue;
                const int id = idText.toInt();
                const Removal removal = RemovalOf(id);
                if (removal == Removal::Refuse) {
                    refusedRows.append(r);
                    ++refused;
                    continue;
                }
                const int result =
                    removal == Removal::Delete ? DeleteProduct(r, id, &failure) : DisableProduct(r, id, &failure);
                if (result > 0)
                    ++deleted;
                else if (failure.isEmpty())
                    failure = PS::kDeleteFailedLog.arg(id).arg(result);
            }
            if (failure.isEmpty())
                unit.commit();
        } catch (const CppSQLite3Exception& e) {
            failure = e.errorMessage();
        }
    }
    if (!failure.isEmpty()) {
        QGuiApplication::restoreOverrideCursor();
        ShowDbError(failure);
        return;
    }
    for (int r : refusedRows)
        SSSetText(m_grid, kColTick, r, QStringLiteral("0"));
    // The cache is rebuilt from committed rows only.
    if (deleted > 0) {
        m_pMainDlg->LoadProdListCache(0);
        SSSetActiveCell(m_grid, 0, 1);
        OnButtonFind();
    }
    m_selectAll->SetCheck(0);
    QGuiApplication::restoreOverrideCursor();
    const QString text = refused == 0 ? PS::kBatchDone.arg(deleted)
                                      : PS::kBatchDoneRefused.arg(deleted + refused).arg(deleted).arg(refused);
    SkinMsgBox(PS::kBatchCaption, text, MsgBox::IconNotice, MsgBox::ButtonsOk);
}

void CProdStockDlg::OnCheckSelectAll()
{
    const bool tick = m_selectAll->GetCheck() == 0;
    m_selectAll->SetCheck(tick ? 1 : 0);
    const int last = SSGetMaxRows(m_grid);
    for (int r = 1; r <= last; ++r) {
        if (SSGetText(m_grid, kColId, r).isEmpty())
            continue;
        SSSetText(m_grid, kColTick, r, tick ? QStringLiteral("1") : QStringLiteral("0"));
    }
}
