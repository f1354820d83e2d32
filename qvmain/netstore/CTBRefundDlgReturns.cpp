// The returns of the refund dialog: the quantity edit, the single and the
// batch return and the grid's selection, all on the user-interface thread.
#include "CTBRefundDlg.h"

#include <CBalloonTip.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSpreadGrid.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <GridHelpers.h>
#include <NumberText.h>
#include <SkinMsgBox.h>
#include <StoreUi.h>

namespace {

const QString kReturnQuantityTip = QStringLiteral("请输入大于1的数值！");

// value starts at 0 and the answer of ParseMoney is not looked at, so a text from which it writes
// nothing counts as 0.
double CellNumber(const CSpreadGrid* grid, int col, int row)
{
    QString text = GetGridCellText(grid, col, row);
    double value = 0;
    ParseMoney(text, value);
    return value;
}

}  // namespace

// The refund id marks the last of a refund's four rows: ShowRefund writes it there and a
// conversion clears it, so a converted row can be neither edited nor returned again. Row 0 is shut
// out because its cell in this column holds a heading.
bool CTBRefundDlg::IsItemRow(int row) const { return row > 0 && !GetGridCellText(m_grid, kColRefundId, row).isEmpty(); }

// Both tests count: after a conversion the cell is unlocked but its row has left m_buttonRows, and
// during a reading the row is in the set but locked.
bool CTBRefundDlg::ReturnButtonEnabled(int headRow) const
{
    return m_buttonRows.count(headRow) > 0 && !m_grid->model().isLocked(m_grid->modelRow(headRow), kColAction);
}

// With done the row leaves m_buttonRows and its button becomes plain text; otherwise the button
// stays, so a refund that failed can be tried again.
void CTBRefundDlg::ShowAction(int headRow, const QString& text, bool done)
{
    if (done) {
        m_buttonRows.erase(headRow);
        SSSetCellType(m_grid, kColAction, headRow, &m_typeText);
        m_grid->model().setLocked(m_grid->area(kColAction, headRow), false);
    } else {
        const bool on = !IsReading();
        SSSetCellType(m_grid, kColAction, headRow, on ? &m_typeButton : &m_typeButtonOff);
        m_grid->model().setLocked(m_grid->area(kColAction, headRow), !on);
    }
    SSSetText(m_grid, kColAction, headRow, text);
}

// Does not go through ShowAction, which would overwrite the text and, with done, erase from the
// set this loop is walking.
void CTBRefundDlg::SetReturnButtons(bool enabled)
{
    for (int row : m_buttonRows) {
        SSSetCellType(m_grid, kColAction, row, enabled ? &m_typeButton : &m_typeButtonOff);
        m_grid->model().setLocked(m_grid->area(kColAction, row), !enabled);
    }
}

void CTBRefundDlg::OnGridSelect(int col, int row)
{
    if (IsReading()) {
        // Moves the active cell away from the quantities while rows are still being added.
        SSSetActiveCell(m_grid, 0, 0);
        return;
    }
    if (col < 1 || row < 1)
        return;
    m_selectedRow = row;
    // The row selected before is not looked up; the whole list loses its highlight instead.
    SSSetColorRange(m_grid, kColNumIid, 1, kColRefundId, SpreadArg::kAll, kRowBack, kRowText);
    SSSetColorRange(m_grid, kColNumIid, row, kColRefundId, row, kSelectedBack, kRowText);
    // In row 4 a click on the quantity stays in column 4 for editing, while a click on the amount
    // is sent to column 8, kColRefundId.
    SSSetActiveCell(m_grid, col == kColQuantity && IsItemRow(row) ? kColQuantity : kColRefundId, row);
}

void CTBRefundDlg::OnGridClick(int, int)
{
    if (IsReading()) {
        SSSetActiveCell(m_grid, 0, 0);
        return;
    }
    // The row comes from the active cell, which OnGridSelect may have moved, and not from the
    // arguments.
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    SSSetActiveCell(m_grid, kColRefundId, row);
}

// Runs when a cell is left. A quantity of at least kMinQuantity updates the amount, as 12.50 times
// 2 gives 25.00; a smaller one sets cancel to hold the cursor in the cell. The refunded sum stays
// as it was read.
void CTBRefundDlg::OnGridEdited(int col, int row, bool* cancel)
{
    if (IsReading() || col != kColQuantity || !IsItemRow(row))
        return;
    const double quantity = CellNumber(m_grid, kColQuantity, row);
    if (quantity >= CTBRefundBill::kMinQuantity) {
        SSSetText(m_grid, kColAmount, row,
                  QString::asprintf("%0.2f", quantity * CellNumber(m_grid, kColPrice, row)));
        return;
    }
    if (cancel)
        *cancel = true;
    SSSetActiveCell(m_grid, kColQuantity, row);
    TipAtCell(kColQuantity, row, 5, 5, QStringLiteral("请输入大于0的整数！"));
}

CTBRefundBill::Settings CTBRefundDlg::BillSettings() const
{
    CTBRefundBill::Settings s;
    s.priceDecimals = m_main.m_nPriceDecimals;
    s.countDecimals = m_main.m_nCountDecimals;
    s.moneyDecimals = m_main.m_nMoneyDecimals;
    s.clothing = m_main.IsClothingMode();
    s.operatorName = m_main.m_strUserName;
    return s;
}

// Takes the texts as they stand in the grid, so a corrected quantity counts without being stored
// first. Database exceptions pass through; OnGridButton and OnBatchReturn catch them.
bool CTBRefundDlg::CreateRefundBill(int itemRow, QString& reason)
{
    reason.clear();
    const CTBRefundBill::Row row{GetGridCellText(m_grid, kColRefundId, itemRow),
                                 GetGridCellText(m_grid, kColPrice, itemRow),
                                 GetGridCellText(m_grid, kColQuantity, itemRow),
                                 GetGridCellText(m_grid, kColRefunded, itemRow)};
    const CTBRefundBill::Result r = CTBRefundBill::Create(m_main.m_db, row, BillSettings());
    switch (r.outcome) {
    case CTBRefundBill::Outcome::Made:
    // A refund that already has its bill counts as success, so the caller clears the row just as
    // after a new one.
    case CTBRefundBill::Outcome::AlreadyMade:
        return true;
    case CTBRefundBill::Outcome::Refused:
        SSSetActiveCell(m_grid, kColQuantity, itemRow);
        TipAtCell(kColQuantity, itemRow, 10, 5, kReturnQuantityTip);
        return false;
    case CTBRefundBill::Outcome::Failed:
        break;
    }
    if (!r.message.isEmpty())
        SkinMsgBox(StoreTexts::kTitle, r.message, MsgBox::IconInfo, MsgBox::ButtonsOk);
    reason = r.reason;
    return false;
}

void CTBRefundDlg::OnGridButton(int col, int row)
{
    if (IsReading()) {
        SSSetActiveCell(m_grid, 0, 0);
        return;
    }
    if (col != kColAction)
        return;
    // The button sits on the head row, three above the item row: row 1 leads to row 4. From the
    // other rows this lands on a row without a refund id.
    const int item = row + 3;
    if (!IsItemRow(item))
        return;
    // Tested before the bill is tried, so the action cell keeps its text instead of showing an
    // error.
    if (CellNumber(m_grid, kColQuantity, item) < CTBRefundBill::kMinQuantity) {
        SSSetActiveCell(m_grid, kColQuantity, item);
        TipAtCell(kColQuantity, item, 10, 5, kReturnQuantityTip);
        return;
    }
    QString reason;
    bool made = false;
    try {
        made = CreateRefundBill(item, reason);
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("CreateRefundBill 异常:%1").arg(e.errorMessage()), LOG_LEVEL_INFO, true);
        // made is still false here, so the exception takes the same path as a failed bill, with
        // this text as the reason.
        reason = QString::fromUtf8(CTBRefundBill::kSaveFailed);
    }
    if (!made) {
        ShowAction(row, QStringLiteral("错误:") + reason, false);
        return;
    }
    ShowAction(row, QStringLiteral("OK"), true);
    // Without the refund id the batch return passes this row over.
    SSSetText(m_grid, kColRefundId, item, QString());
    TipAtCell(kColAmount, item, 10, 30, QStringLiteral("操作成功，该单已经生成钧衡簿的退货单！"));
}

void CTBRefundDlg::OnBatchReturn()
{
    if (IsReading())
        return;
    StoreWaitCursor wait;
    int attempted = 0;
    int converted = 0;
    try {
        // From the last row up: a converted refund's row stays where it is.
        for (int row = SSGetMaxRows(m_grid); row >= 1; --row) {
            if (!IsItemRow(row))
                continue;
            // Counted before the attempt, so a refund that throws is a failure in the final text.
            // An exception ends the loop: if the third of five throws after two successes, the
            // text says 2 and 1, and the remaining two are not counted.
            ++attempted;
            QString reason;
            if (CreateRefundBill(row, reason)) {
                ++converted;
                ShowAction(row - 3, QStringLiteral("OK"), true);
                SSSetText(m_grid, kColRefundId, row, QString());
            } else {
                ShowAction(row - 3, QStringLiteral("错误:") + reason, false);
            }
        }
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("CreateRefundBill 异常:%1").arg(e.errorMessage()), LOG_LEVEL_INFO, true);
    }
    // The single return does not write this time; here one converted refund is enough.
    if (converted > 0) {
        const QString now = m_main.Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        SysSettings::Write(m_main.m_db, kLastUpdate, now);
        ShowLastSync(now);
    }
    // On an empty list attempted equals converted too, so the first test keeps 0 of 0 from being
    // reported as full success.
    const QString text = attempted > 0 && attempted == converted
                             ? QStringLiteral("恭喜，淘宝退款单数据同步成功！")
                             : QStringLiteral("淘宝退款单数据同步成功%1条，失败%2！").arg(converted).arg(attempted - converted);
    m_tip->SetAutoPopDelay(kTipMs);
    m_tip->ShowHelpTooltip(m_btnBatch->mapToGlobal(QPoint(0, 0)), text);
}
