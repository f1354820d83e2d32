// The journal page: what a record row stands for, opened or deleted from the
// row (修改 / 删除, double click, commands 1047 and 1048).
#include "AccFlowRowNames.h"
#include "CAccFlowDlg.h"
#include "CashbookNames.h"

#include <CBalloonTip.h>
#include <CClothingBLL.h>
#include <CPurBLL.h>
#include <CQVMainServices.h>
#include <CRecPayDlg.h>
#include <CSaleBLL.h>
#include <CSkinBtn.h>
#include <CSpreadGrid.h>
#include <ExportUi.h>
#include <Money.h>
#include <PartnerNames.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>

#include <QMetaObject>

namespace CN = CashbookNames;
namespace PN = PartnerNames;
namespace RN = AccFlowRowNames;

// Turns the active row of the journal grid into an action on the record behind it. Grid signals
// and command ids end in OnGridCommand or OnButtonDelete, which read the active cell, so a caller
// has to place the cursor before calling them. The row's hidden project type and account type then
// decide whether a sale or purchase bill, a receipt or payment, or an own entry is meant, and
// which right is needed. Refusals are shown as a tip at the row. A delete runs in one transaction
// and is followed by a new query that keeps the cursor near the old place.
void CAccFlowDlg::ConnectRowActions()
{
    m_exportUi = &StandardExportUi();
    connect(m_grid, &CSpreadGrid::DblClick, this, &CAccFlowDlg::OnGridDblClk);
    connect(m_grid, &CSpreadGrid::ButtonUp, this, &CAccFlowDlg::OnGridButtonUp);
    connect(m_btnPrint, &QPushButton::clicked, this, &CAccFlowDlg::OnButtonPrint);
    connect(m_btnPreview, &QPushButton::clicked, this, &CAccFlowDlg::OnButtonPreview);
    connect(m_btnExport, &QPushButton::clicked, this, &CAccFlowDlg::OnButtonExport);
}

// Returns true only for ids handled here, so a caller can pass the others on. Open and delete
// carry no row of their own: they act on the active cell of the grid.
bool CAccFlowDlg::OnActionCommand(int id)
{
    switch (id) {
    case RN::kCmdOpen:
        OnGridCommand();
        return true;
    case RN::kCmdDelete:
        OnButtonDelete();
        return true;
    case RN::kCmdPrint:
        OnButtonPrint();
        return true;
    case RN::kCmdPreview:
        OnButtonPreview();
        return true;
    case RN::kCmdExport:
        OnButtonExport();
        return true;
    default:
        // The print commands are a range with both ends included; OnPrintCommand gets the id
        // itself to tell them apart.
        if (id >= RN::kCmdPrintFirst && id <= RN::kCmdPrintLast) {
            OnPrintCommand(id);
            return true;
        }
        return false;
    }
}

// Places the tip inside the lower left of the cell, 20 pixels in and 10 above its bottom edge.
// When no rectangle can be had for the cell, the tip goes to the grid as a whole.
void CAccFlowDlg::ShowRowTip(const QString& text, int col, int row)
{
    QRect cell;
    if (SSGetCellRect(m_grid, col, row, &cell))
        m_tip->ShowHelpTooltip(m_grid->mapToGlobal(QPoint(cell.left() + 20, cell.bottom() - 10)), text);
    else
        m_tip->ShowAtWidget(m_grid, text);
    // The cursor lands in the date column on both paths. Callers that want the code column
    // therefore set the active cell again after this call, not before it.
    SSSetActiveCell(m_grid, kColDate, row);
}

// A double click on an amount or button column is moved to the code column; other columns keep the
// cursor where it was clicked. OnGridCommand reads the cell back from the grid, so the cursor must
// be set first.
void CAccFlowDlg::OnGridDblClk(int col, int row)
{
    m_nActiveRow = row;
    if (col == kColIncome || col == kColExpense || col == kColBalance || col == kColDelete || col == kColModify)
        SSSetActiveCell(m_grid, kColCode, row);
    else
        SSSetActiveCell(m_grid, col, row);
    OnGridCommand();
}

void CAccFlowDlg::OnGridButtonUp(int col, int row)
{
    // Row 0 is the heading, which has no record behind it.
    if (row < 1)
        return;
    SSSetActiveCell(m_grid, col, row);
    if (col == kColDelete)
        OnButtonDelete();
    else if (col == kColModify)
        OnGridCommand();
    // The cursor is parked in column 0, away from the button just used. The handlers above may
    // have changed m_nActiveRow, and a delete may have left fewer rows, hence the limit to the
    // grid's present row count.
    SSSetActiveCell(m_grid, 0, std::min(m_nActiveRow, SSGetMaxRows(m_grid)));
}

// Outside the detailed mode a row of kind kBillRow stands for a day's sum and not for one bill, so
// it can be neither opened nor deleted. In the detailed mode the same kind is a single bill. An
// empty project type reads as 0.
bool CAccFlowDlg::IsDayTotalRow(int row) const
{
    return !m_bDetailed && SSGetText(m_grid, kColProjectType, row).toInt() == CN::kBillRow;
}

// Checks run from the general to the particular: a usable row, a record row, a stored id, a known
// account type, then the kind picks the opener. A type that is neither income nor expense ends
// without a message.
void CAccFlowDlg::OnGridCommand()
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (row >= 1)
        m_nActiveRow = row;
    if (row < 1 || SSGetText(m_grid, kColCode, row).isEmpty() || IsDayTotalRow(row)) {
        // The active row may be 0, so the tip and the cursor use at least row 1.
        ShowRowTip(RN::kPickRowOpen, kColCode, std::max(row, 1));
        SSSetActiveCell(m_grid, kColCode, std::max(row, 1));
        return;
    }
    m_tip->HideTooltip();
    // Rows above kFirstRecordRow that do carry a code are passed over silently, as is a cursor in
    // column 0.
    if (col < 1 || row < kFirstRecordRow)
        return;
    // A code without an id gives nothing to look up, so the income entry is started instead of one
    // of the openers below.
    if (SSGetText(m_grid, kColId, row).isEmpty()) {
        OnButtonIncome();
        return;
    }
    const int kind = SSGetText(m_grid, kColProjectType, row).toInt();
    const QString type = SSGetText(m_grid, kColAccountType, row);
    const bool income = type == CN::kIncome;
    if (!income && type != CN::kExpense)
        return;
    if (kind == CN::kBillRow)
        OpenBillRow(row, income);
    else if (kind == CN::kRecPayRow)
        OpenRecPayRow(row, income);
    else if (kind == CN::kOwnEntry)
        OpenOwnEntryRow(row);
}

// Opens the sale or purchase bill behind a row. The bill's id is looked up by its code, then the
// right page is brought up and told to show that id.
void CAccFlowDlg::OpenBillRow(int row, bool sale)
{
    if (!m_main.HasRight(sale ? RN::kRightSale : RN::kRightPur)) {
        ShowRowTip(sale ? RN::kNoViewSale : RN::kNoViewPur, kColCode, row);
        SSSetActiveCell(m_grid, kColCode, row);
        return;
    }
    // The lookup leaves found false both when no row comes back and when the query throws. The
    // user then gets the same message in either case, with the exception's text kept in m_strErr.
    const QString code = SSGetText(m_grid, kColCode, row);
    int billId = 0;
    bool found = false;
    try {
        CppSQLite3Query q = sale ? CSaleBLL().QueryBillByCode(m_main.m_db, code, m_strErr)
                                 : CPurBLL().QueryBillByCode(m_main.m_db, code, m_strErr);
        // A bill deleted elsewhere leaves its code without a row.
        found = !q.isNull() && !q.eof();
        // The key column differs by table, so the flag that chose the query must choose the field
        // name too.
        if (found)
            billId = q.getIntField(sale ? "SaleID" : "PurID");
    } catch (const CppSQLite3Exception& e) {
        m_strErr = e.errorMessage();
    }
    if (!found) {
        SkinMsgBox(CN::kMsgCaption, RN::kBillGone, 0, MsgBox::ButtonsOk);
        return;
    }

    // The standard mode opens the bill on its own page, the flow mode in
    // the stock flow's quick entry.
    const bool billPage = m_main.m_nAccountMode != 0;
    const QString title = billPage ? (sale ? RN::kSalePage : RN::kPurPage) : RN::kStockFlowPage;
    const int kindArg = billPage ? RN::kShowBillInContainer
                                 : (sale ? RN::kShowSaleInStockFlow : RN::kShowPurInStockFlow);
    // The page has to be opened before FindPage can be asked for it by the same title.
    m_main.OpenFunction(4, title, 0);
    if (QWidget* page = m_main.FindPage(title)) {
        // ShowContent is called by name through Qt's meta-object system, so this code needs no
        // page class. The method must be invokable and take exactly two ints; a mismatch shows up
        // only at run time.
        QMetaObject::invokeMethod(page, "ShowContent", Q_ARG(int, kindArg), Q_ARG(int, billId));
        m_main.LayoutControls();
    }
    SSSetActiveCell(m_grid, 0, row);
    // The missing purchase price right does not stop the bill from opening. It only adds a tip,
    // shown last so that it is placed once the cursor stands on the row.
    if (!sale && !m_main.HasRight(RN::kRightInPrice))
        ShowRowTip(RN::kNoInPrice, kColCode, row);
}

void CAccFlowDlg::OpenOwnEntryRow(int row)
{
    // The refusal points at the row like every other row action's.
    if (!m_main.HasRight(CN::kRightEntry)) {
        ShowRowTip(CN::kTipNoRight, kColCode, row);
        SSSetActiveCell(m_grid, kColCode, row);
        return;
    }
    (void)ModifyEntryFromRow(row);
}

// Edits a receipt or payment in a modal dialog filled from the grid row. The fields are set before
// exec(), and the account id tells the dialog which stored record is being edited.
void CAccFlowDlg::OpenRecPayRow(int row, bool receipt)
{
    if (!m_main.HasRight(receipt ? RN::kRightReceipt : RN::kRightPayment)) {
        ShowRowTip(receipt ? RN::kNoReceipt : RN::kNoPayment, kColCode, row);
        SSSetActiveCell(m_grid, kColCode, row);
        return;
    }
    CRecPayDlg dlg(nullptr, &m_main);
    dlg.m_strCaption = receipt ? PN::kReceiptEditCaption : PN::kPaymentEditCaption;
    dlg.m_strCompanyLabel = receipt ? PN::kCustomerLabel : PN::kSupplierLabel;
    dlg.m_strAmountLabel = receipt ? PN::kReceiptAmountLabel : PN::kPaymentAmountLabel;
    dlg.m_bReceipt = receipt;
    // Receipts take their amount from the income column and payments from the expense column. The
    // text goes through Money and FormatMoney, so the dialog starts from the program's own money
    // format.
    dlg.m_strAmount = m_main.FormatMoney(Money::FromText(SSGetText(m_grid, receipt ? kColIncome : kColExpense, row)));
    dlg.m_tmBizDate = CSysBLL::CString2CTime(SSGetText(m_grid, kColDate, row));
    dlg.m_strBillCode = SSGetText(m_grid, kColCode, row);
    dlg.m_strSummary = SSGetText(m_grid, kColDesc, row);
    dlg.m_strCompanyName = SSGetText(m_grid, kColPartner, row);
    dlg.m_nAccountID = SSGetText(m_grid, kColId, row).toInt();
    if (dlg.exec() == QDialog::Accepted) {
        // An accepted dialog may have changed the amount, date or partner, so the journal is
        // queried again instead of patching the one row.
        OnButtonQuery();
        update();
    } else {
        SSSetActiveCell(m_grid, kColDate, row);
    }
}

// Deletes the record of the active row after the row, the user's right and the user's consent have
// been checked in that order. Nothing is written before RunDelete.
void CAccFlowDlg::OnButtonDelete()
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (row < 1 || SSGetText(m_grid, kColCode, row).isEmpty() || IsDayTotalRow(row)) {
        ShowRowTip(RN::kPickRowDelete, kColCode, std::max(row, 1));
        SSSetActiveCell(m_grid, kColCode, std::max(row, 1));
        return;
    }
    m_tip->HideTooltip();
    if (col <= 0 || row < kFirstRecordRow)
        return;
    const QString idText = SSGetText(m_grid, kColId, row);
    // Without an id there is no stored record to delete; the cursor just returns to the code
    // column.
    if (idText.isEmpty()) {
        SSSetActiveCell(m_grid, kColCode, row);
        return;
    }
    const int id = idText.toInt();
    const int kind = SSGetText(m_grid, kColProjectType, row).toInt();
    const QString type = SSGetText(m_grid, kColAccountType, row);
    const bool income = type == CN::kIncome;
    if (kind != CN::kBillRow && kind != CN::kRecPayRow && kind != CN::kOwnEntry)
        return;
    // For a bill the type chooses between the sale and purchase tables, so an unknown one stops
    // here. For the other kinds it affects only the right and the wording, and whatever is not
    // income is treated as expense.
    if (kind == CN::kBillRow && !income && type != CN::kExpense)
        return;

    QString right;
    QString refusal;
    QString question = RN::kAskDeleteEntry;
    if (kind == CN::kBillRow) {
        right = income ? RN::kRightDeleteSale : RN::kRightDeletePur;
        refusal = income ? RN::kNoDeleteSale : RN::kNoDeletePur;
        question = income ? RN::kAskDeleteSale : RN::kAskDeletePur;
    } else if (kind == CN::kRecPayRow) {
        right = income ? RN::kRightDeleteReceipt : RN::kRightDeletePayment;
        refusal = income ? RN::kNoDeleteReceipt : RN::kNoDeletePayment;
        question = income ? RN::kAskDeleteReceipt : RN::kAskDeletePayment;
    } else {
        right = RN::kRightDeleteEntry;
        refusal = RN::kNoDeleteEntry;
    }
    if (!m_main.HasRight(right)) {
        ShowRowTip(refusal, kColCode, row);
        SSSetActiveCell(m_grid, kColCode, row);
        return;
    }
    if (SkinMsgBox(CN::kMsgCaption, question, MsgBox::IconQuestion, MsgBox::ButtonsOkCancel) != MsgBox::ResultOk) {
        SSSetActiveCell(m_grid, kColCode, row);
        return;
    }
    // RunDelete has already shown its own message on failure, and the grid still matches the data,
    // so no refresh is needed.
    if (!RunDelete(id, kind, income))
        return;
    RefreshAfterDelete(col, row);
    // Receipts, payments and own entries share the account records, so the id held for editing
    // could be the one just deleted. Bills leave it alone.
    if (kind != CN::kBillRow)
        m_nEditingId = 0;
}

// Runs the delete as one unit: it is either committed whole or rolled back, and the return value
// says which. The income flag matters only for bills; the other kinds go by their account id
// alone.
bool CAccFlowDlg::RunDelete(int id, int projectType, bool income)
{
    CppSQLite3DB& db = m_main.m_db;
    m_strErr.clear();
    try {
        ScopedTransaction unit(db);
        int result = 0;
        if (projectType == CN::kBillRow) {
            // The clothing mode uses one call for both bill types and tells them apart by a
            // number, 1 for a sale and 2 for a purchase.
            if (m_main.IsClothingMode())
                result = CClothingBLL().DeleteClthBillByID(db, id, income ? 1 : 2, m_strErr);
            else
                result = income ? CSaleBLL().DeleteBillByID(db, id, m_strErr)
                                : CPurBLL().DeleteBillByID(db, id, m_strErr);
        } else {
            result = m_accBll.DeleteAccount(db, id, m_strErr);
        }
        // A negative result is a failure reported without an exception; zero and above are
        // committed. The rollback comes before the message box, so no transaction stays open while
        // the user reads it.
        if (result < 0) {
            unit.rollback();
            SkinMsgBox(CN::kMsgCaption, m_strErr, MsgBox::IconWarning, MsgBox::ButtonsOk);
            m_strErr.clear();
            return false;
        }
        unit.commit();
    } catch (const CppSQLite3Exception& e) {
        // The unit rolled back as it went out of scope.
        SkinMsgBox(CN::kMsgCaption, e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
        return false;
    }
    return true;
}

// Puts the cursor on the row above the deleted one, or on the same row if it was the first record.
// Deleting row 12 gives 11, provided kFirstRecordRow is below 12. The minimum covers a query that
// returns fewer rows than that.
void CAccFlowDlg::RefreshAfterDelete(int col, int row)
{
    m_nActiveRow = row > kFirstRecordRow ? row - 1 : row;
    OnButtonQuery();
    SSSetActiveCell(m_grid, col, std::min(m_nActiveRow, SSGetMaxRows(m_grid)));
    OnGridActiveCell();
    update();
}
