// The partner list page: the actions of a grid row (delete or stop, the
// 停用 box, open in the form, the receipt or payment) and the double click.
#include "CCustomerDlg.h"

#include "CRecPayDlg.h"
#include "PartnerPageSide.h"

#include <CBalloonTip.h>
#include <CCustomerBLL.h>
#include <CQVMainServices.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <GridHelpers.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>

#include <QTimerEvent>

namespace {
// The form band repainted after a double click.
const QRect kFormBand(10, 80, 798, 174);
}  // namespace

// Anchors the tip to a single pixel, 10 left of the cell's right edge, in the coordinates of the
// grid's view: a right edge at 200 gives x = 190. When no cell rectangle can be had, the tip goes
// to the grid as a whole.
void CCustomerDlg::ShowCellTip(const QString& text, int col, int row)
{
    QRect cell;
    if (SSGetCellRect(m_grid, col, row, &cell))
        m_tooltip->ShowAtRect(&m_grid->view(), QRect(cell.right() - 10, cell.top(), 1, 1), text);
    else
        m_tooltip->ShowAtWidget(m_grid, text);
}

// The partner is taken from the active cell, while row only says where to write in the grid, so
// the caller must make row active first, as OnGridButtonUp does.
void CCustomerDlg::DeleteRow(int row)
{
    QString id;
    if (!GetRowCompanyID(id))
        return;
    m_nRowCompanyID = id.toInt();
    CppSQLite3DB& db = m_pMainDlg->m_db;
    CCustomerBLL customers;
    try {
        QString text;
        const int status = CSysBLL().GetTipsMsgByCompanies(db, m_side.companyType, m_nRowCompanyID, text);
        if (text.isEmpty())
            return;
        switch (status) {
        case 2:  // has business: it may only be stopped
            if (SkinMsgBox(m_side.boxTitle, text, MsgBox::IconQuestion, MsgBox::ButtonsOkCancel) == MsgBox::ResultOk)
                SSSetText(m_grid, kColDisable, row,
                          customers.SetEnableByID(db, m_nRowCompanyID, 1, m_strErr) >= 0 ? QStringLiteral("1")
                                                                                         : QStringLiteral("0"));
            break;
        case 1:  // no business: it may go
            if (SkinMsgBox(m_side.boxTitle, text, MsgBox::IconQuestion, MsgBox::ButtonsOkCancel) != MsgBox::ResultOk)
                break;
            m_strErr.clear();
            if (customers.DeleteCompany(db, m_nRowCompanyID, m_strErr) >= 0) {
                if (row > 1)
                    SSSetActiveCell(m_grid, 0, row - 1);
                m_grid->setFocus();
                m_nCompanyID = 0;
                FillGrid();
            } else {
                SkinMsgBox(m_side.boxTitle, m_strErr, MsgBox::IconError, MsgBox::ButtonsOk);
                m_strErr.clear();
            }
            break;
        default:
            ShowCellTip(text, kColName, row);
            break;
        }
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(e.errorMessage());
    }
}

// The stored flag, not the box, decides the direction: 0 leads to stopping the partner, 1 to
// bringing it back. Stopping is refused while the row shows a debt, for example "1,250.00" read as
// 1250, and the box is set back to 0. The number given to SetEnableByID is the disabled value, so
// 1 stops and 0 enables.
void CCustomerDlg::OnDisableBox(int row)
{
    m_strErr.clear();
    SSSetActiveCell(m_grid, 0, row);
    const int id = CellId(row).toInt();
    const double amount = GetGridCellText(m_grid, kColAmount, row).remove(u',').toDouble();
    CppSQLite3DB& db = m_pMainDlg->m_db;
    CCustomerBLL customers;
    try {
        int disabled = -1;
        CppSQLite3Query q = customers.QueryCompanyByID(db, id, m_strErr);
        if (!q.isNull() && !q.eof())
            disabled = q.getIntField(QStringLiteral("IsDisable"));
        if (amount != 0 && disabled == 0) {
            SSSetText(m_grid, kColDisable, row, QStringLiteral("0"));
            ShowCellTip(m_side.disableRefusedTip, kColName, row);
        } else if (customers.SetEnableByID(db, id, disabled == 0 ? 1 : 0, m_strErr) < 0) {
            ShowCellTip(m_strErr, kColName, row);
        }
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(e.errorMessage());
    }
    SSSetActiveCell(m_grid, 0, row);
}

void CCustomerDlg::OpenRecPay(const QString& name)
{
    CRecPayDlg dlg(this, m_pMainDlg);
    dlg.PrepareNew(m_side.receipt, name);
    // The dialog lives in this call's scope, so a runner must be done with it when it returns.
    const int result = m_recPayRunner ? m_recPayRunner(dlg) : dlg.exec();
    if (result == QDialog::Accepted)
        FillGrid();
}

// Works on the given row and shows no tip, unlike GetRowCompanyID, so a press on a row without a
// partner is silently ignored by the callers.
bool CCustomerDlg::TakeRowCompany(int row)
{
    const QString id = row > 0 ? CellId(row) : QString();
    m_nRowCompanyID = id.isEmpty() ? -1 : id.toInt();
    return !id.isEmpty();
}

void CCustomerDlg::OnGridButtonDown(int col, int row)
{
    if (!TakeRowCompany(row))
        return;
    if (col == kColAmount && m_side.amountPressMoves)
        SSSetActiveCell(m_grid, 0, row);
}

void CCustomerDlg::OnGridButtonUp(int col, int row)
{
    if (!TakeRowCompany(row))
        return;
    // DeleteRow reads the partner from the active cell, so this has to come before the switch.
    SSSetActiveCell(m_grid, col, row);
    // The box and the buttons act on the release alone, once per press: the
    // box has its new state by then.
    switch (col) {
    case kColAmount:
        if (m_side.amountPressMoves)
            SSSetActiveCell(m_grid, 0, row);
        return;
    case kColDisable:
        OnDisableBox(row);
        return;
    case kColDelete:
        DeleteRow(row);
        break;
    case kColEdit:
        EditRow(row);
        break;
    case kColPay:
        OpenRecPay(SSGetText(m_grid, kColName, row));
        break;
    default:
        return;
    }
    // After a button's action the active cell goes to the row number. The amount and box cases
    // return earlier, as they deal with the active cell themselves.
    SSSetActiveCell(m_grid, 0, row);
}

void CCustomerDlg::OnGridDblClick(int col, int row)
{
    if (row < 1)
        return;
    SSSetActiveCell(m_grid, 1, row);
    // Columns 1 to 6, code to amount, open the form: a filled row for editing, an empty one for a
    // new partner, each behind its own right.
    if (col >= kColCode && col <= kColAmount) {
        if (!CellId(row).isEmpty()) {
            if (m_pMainDlg->HasRight(m_side.rightEdit))
                EditRow(row);
        } else if (m_pMainDlg->HasRight(m_side.rightNew)) {
            OnButtonNew();
        }
    }
    // A further double click before the timer fires replaces it, so at most one repaint is
    // pending.
    if (m_nRepaintTimer)
        killTimer(m_nRepaintTimer);
    m_nRepaintTimer = startTimer(1);
}

void CCustomerDlg::timerEvent(QTimerEvent* event)
{
    // Other timers go to the base class. This one is stopped at its first tick, which makes it a
    // single shot, and the 0 tells OnGridDblClick that none is pending.
    if (event->timerId() != m_nRepaintTimer)
        return QWidget::timerEvent(event);
    killTimer(m_nRepaintTimer);
    m_nRepaintTimer = 0;
    update(kFormBand);
}
