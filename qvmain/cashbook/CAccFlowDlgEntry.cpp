// The journal's inline entry row: recording and modifying the user's own
// income and expense entries.
#include "CAccFlowDlg.h"

#include "CashbookControls.h"
#include "CashbookNames.h"

#include <BllTexts.h>
#include <CAccItemListDlg.h>
#include <CBalloonTip.h>
#include <CCompanyPickerDlg.h>
#include <CMSChart.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSuperLog.h>
#include <Money.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>

#include <QDateEdit>

namespace CN = CashbookNames;
using CashbookControls::Edges;

namespace {

// Both ways into the row, a new entry or a modified grid record, set the kind and m_nEditingId
// first and then pass through OpenEntryRow, which locks the toolbar and fills the fields. Saving
// reads the fields back, checks them, and goes to InsertEntry when m_nEditingId is below 1,
// otherwise to UpdateEntry. Each of those runs in one transaction and reports failure as a
// negative result, with any text in m_strErr. After a successful save the row stays open for the
// next entry; cancelling closes it and unlocks the toolbar.
constexpr int kTipOffset = 10;
constexpr int kAmountIntDigits = 12;

// The three helpers hide what they create, so building the row puts nothing on the page until it
// is opened.
CSkinLabel* RowLabel(const QString& text, const QString& name, QWidget* parent, bool right = false)
{
    auto* label = new CSkinLabel(text, parent);
    label->setObjectName(name);
    label->SetAlignRight(right);
    label->hide();
    return label;
}

CSkinEdit* RowEdit(const QString& name, QWidget* parent)
{
    auto* edit = new CSkinEdit(parent);
    edit->setObjectName(name);
    edit->hide();
    return edit;
}

CSkinBtn* RowButton(const QString& text, const QString& family, const QString& name, QWidget* parent)
{
    CSkinBtn* button = CashbookControls::SkinButton(text, family, name, parent);
    button->hide();
    return button;
}

}  // namespace

void CAccFlowDlg::BuildEntryRow()
{
    m_lblItem = RowLabel(QStringLiteral("收入项目："), QStringLiteral("ctl_2128"), this);
    m_edItem = RowEdit(QStringLiteral("ctl_2129"), this);
    m_btnItem = RowButton(QString(), QStringLiteral("droparrow"), QStringLiteral("ctl_2130"), this);
    m_lblAmount = RowLabel(QStringLiteral("收入金额："), QStringLiteral("ctl_2126"), this);
    m_edAmount = RowEdit(QStringLiteral("ctl_2127"), this);
    // With two money decimals the limit is 12 + 2 + 2 = 16 characters.
    m_edAmount->SetNumeric(true, m_main.m_nMoneyDecimals);
    // At most 12 integer digits, the point and the money decimals, a sign.
    m_edAmount->SetMaxChars(kAmountIntDigits + 2 + m_main.m_nMoneyDecimals);
    m_edAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblPartner = RowLabel(QStringLiteral("往来单位："), QStringLiteral("ctl_2131"), this);
    m_edPartner = RowEdit(QStringLiteral("ctl_2132"), this);
    m_btnPartner = RowButton(QString(), QStringLiteral("droparrow"), QStringLiteral("ctl_2133"), this);
    m_lblDate = RowLabel(QStringLiteral("业务日期："), QStringLiteral("ctl_2125"), this);
    m_dtpEntry = CashbookControls::DatePicker(QStringLiteral("ctl_1054"), this);
    m_dtpEntry->hide();
    m_lblNote = RowLabel(QStringLiteral("备注："), QStringLiteral("ctl_2134"), this, true);
    m_edNote = RowEdit(QStringLiteral("ctl_2135"), this);
    m_btnSave = RowButton(QStringLiteral("保存(&O)"), QStringLiteral("dialog\\btn_h"), QStringLiteral("ctl_2136"), this);
    m_btnCancel =
        RowButton(QStringLiteral("取消(&C)"), QStringLiteral("dialog\\btn_h"), QStringLiteral("ctl_2137"), this);

    connect(m_btnSave, &QPushButton::clicked, this, &CAccFlowDlg::OnButtonSaveEntry);
    connect(m_btnCancel, &QPushButton::clicked, this, &CAccFlowDlg::OnButtonCancelEntry);
    connect(m_btnItem, &QPushButton::clicked, this, &CAccFlowDlg::OnButtonPickItem);
    connect(m_btnPartner, &QPushButton::clicked, this, &CAccFlowDlg::OnButtonPickPartner);
    connect(m_dtpEntry, &QDateEdit::dateChanged, this, &CAccFlowDlg::OnEntryDateChange);
    // Typing refilters the pop-ups; a choice written into the edit does not
    // open them again.
    connect(m_edItem, &QLineEdit::textEdited, this, [this](const QString& text) {
        OnButtonPickItem();
        if (m_itemList)
            m_itemList->ShowBelow(m_edItem, text, m_strKind, 0, false, false);
    });
    connect(m_edPartner, &QLineEdit::textEdited, this, [this](const QString& text) {
        OnButtonPickPartner();
        if (m_partnerPicker)
            m_partnerPicker->Fill(text, CCompanyPickerDlg::kAllCompanies, m_edPartner, &m_main, false, true);
    });
}

// Only positions the controls, in three bands from y = 90, 125 and 159. Each arrow button starts
// at the x where its edit ends (240 and 791), so moving one means moving the other.
void CAccFlowDlg::LayoutEntryRow()
{
    m_lblItem->setGeometry(Edges(10, 90, 70, 114));
    m_edItem->setGeometry(Edges(70, 90, 240, 114));
    m_btnItem->setGeometry(Edges(240, 90, 258, 114));
    m_lblAmount->setGeometry(Edges(273, 90, 333, 114));
    m_edAmount->setGeometry(Edges(333, 90, 521, 114));
    m_lblPartner->setGeometry(Edges(536, 90, 596, 114));
    m_edPartner->setGeometry(Edges(596, 90, 791, 114));
    m_btnPartner->setGeometry(Edges(791, 90, 809, 114));
    m_lblDate->setGeometry(Edges(10, 125, 70, 149));
    m_dtpEntry->setGeometry(Edges(70, 125, 258, 149));
    m_lblNote->setGeometry(Edges(273, 125, 333, 149));
    m_edNote->setGeometry(Edges(333, 125, 809, 149));
    m_btnSave->setGeometry(Edges(679, 159, 739, 184));
    m_btnCancel->setGeometry(Edges(749, 159, 809, 184));
}

void CAccFlowDlg::OnButtonIncome() { StartNewEntry(CN::kIncome); }

void CAccFlowDlg::OnButtonExpense() { StartNewEntry(CN::kExpense); }

void CAccFlowDlg::StartNewEntry(const QString& kind)
{
    m_bEntryRequested = true;
    // Zero sends the next save to InsertEntry, even if a record was being modified until now.
    m_nEditingId = 0;
    // The kind must be set before OpenEntryRow, which takes the labels and prompts from m_strKind.
    m_strKind = kind;
    m_bIncome = kind == CN::kIncome;
    OpenEntryRow(Now(), m_main.FormatMoney(0), QString(), QString(), QString());
}

// The income and expense buttons are left out on purpose of this list: ModifyEntryFromRow disables
// one of them by itself, and saving or cancelling enables both again.
void CAccFlowDlg::SetToolbarEnabled(bool on)
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_btnExport, m_btnPreview, m_btnPrint, m_btnPeriod,
                                                            m_edPeriod, m_dtpStart, m_dtpEnd, m_btnQuery})
        control->setEnabled(on);
}

void CAccFlowDlg::OpenEntryRow(const QDateTime& date, const QString& amount, const QString& item,
                               const QString& partner, const QString& note)
{
    SetToolbarEnabled(false);
    SetEntryKind(m_strKind);
    m_tmEntryDate = date;
    // Signals are blocked so that filling the picker does not run OnEntryDateChange, which would
    // clamp the date just stored in m_tmEntryDate.
    m_dtpEntry->blockSignals(true);
    m_dtpEntry->setDate(date.date());
    m_dtpEntry->blockSignals(false);
    m_edAmount->SetText(amount);
    m_edItem->SetText(item);
    m_edPartner->SetText(partner);
    m_edNote->SetText(note);
    // A row already in place is only refilled; the page is laid out again just when the row has to
    // appear.
    if (!m_bEntryPlaced)
        LayoutPage(!m_bChartView, true);
    m_edItem->setFocus();
}

// Any kind other than kIncome gets the expense wording. The prompts are kept in members because
// OnButtonSaveEntry compares the field texts with them.
void CAccFlowDlg::SetEntryKind(const QString& kind)
{
    const bool income = kind == CN::kIncome;
    m_strPartnerPrompt = CN::kPartnerPrompt;
    m_strItemPrompt = income ? CN::kIncomeItemPrompt : CN::kExpenseItemPrompt;
    m_lblAmount->setText(income ? QStringLiteral("收入金额：") : QStringLiteral("支出金额："));
    m_lblItem->setText(income ? QStringLiteral("收入项目：") : QStringLiteral("支出项目："));
    m_edPartner->SetPromptText(m_strPartnerPrompt);
    m_edItem->SetPromptText(m_strItemPrompt);
    m_lblAmount->update();
    m_lblItem->update();
}

void CAccFlowDlg::OnButtonCancelEntry()
{
    // Modifying a record disables the button of the opposite kind, so both are enabled here
    // whichever way the row was opened.
    m_btnIncome->setEnabled(true);
    m_btnExpense->setEnabled(true);
    SetToolbarEnabled(true);
    m_bEntryRequested = false;
    HidePopups();
    LayoutPage(!m_bChartView, false);
}

void CAccFlowDlg::OnEntryDateChange()
{
    // The picker supplies only the day, so the time of day is carried over: an entry opened at
    // 14:30 and moved to another day still has 14:30. Without a valid earlier date the time is
    // midnight.
    const QDateTime picked(m_dtpEntry->date(), m_tmEntryDate.isValid() ? m_tmEntryDate.time() : QTime(0, 0));
    m_tmEntryDate = ClampDate(picked, Now());
    m_dtpEntry->blockSignals(true);
    // The clamped day is written back so that the picker shows what will be stored; with signals
    // blocked this does not call the slot again.
    m_dtpEntry->setDate(m_tmEntryDate.date());
    m_dtpEntry->blockSignals(false);
}

void CAccFlowDlg::OnButtonPickItem()
{
    // Created on first use and then reused, with the page as parent.
    if (!m_itemList) {
        m_itemList = new CAccItemListDlg(this, &m_main, true);
        m_itemList->setObjectName(QStringLiteral("dlg_272"));
    }
    // Only a click on the arrow opens the list here, with an empty filter. When typing leads here,
    // the caller opens it with the typed text.
    if (sender() == m_btnItem)
        m_itemList->ShowBelow(m_edItem, QString(), m_strKind, 0, false, false);
    m_edItem->setFocus();
}

void CAccFlowDlg::OnButtonPickPartner()
{
    if (!m_partnerPicker) {
        m_partnerPicker = new CCompanyPickerDlg(this, 0, &m_main, false);
        m_partnerPicker->setObjectName(QStringLiteral("dlg_162"));
        m_partnerPicker->SetAfterEnter(&CAnchoredPopup::FocusNextField);
    }
    // As with the item list, only the arrow button opens the picker unfiltered; the typing handler
    // calls Fill itself with the text.
    if (sender() == m_btnPartner)
        m_partnerPicker->Fill(QString(), CCompanyPickerDlg::kAllCompanies, m_edPartner, &m_main, false, true);
}

void CAccFlowDlg::ShowEntryTip(QWidget* field, const QString& text)
{
    if (!m_tip)
        return;
    // The tip points 10 pixels in from the field's left edge and 10 above its bottom, so at (10,
    // 14) in a field 24 high, converted to screen coordinates.
    m_tip->ShowHelpTooltip(field->mapToGlobal(QPoint(kTipOffset, field->height() - kTipOffset)), text);
}

void CAccFlowDlg::OnButtonSaveEntry()
{
    HidePopups();
    QString partner = m_edPartner->text();
    QString item = m_edItem->text();
    QString note = m_edNote->text();
    CSysBLL::GetSafeString(partner);
    CSysBLL::GetSafeString(item);
    CSysBLL::GetSafeString(note);
    // A prompt still standing in the field counts as empty. Without this the prompt text would be
    // stored as an item or partner name.
    if (item == m_strItemPrompt)
        item.clear();
    if (partner == m_strPartnerPrompt)
        partner.clear();

    const QString amount = m_edAmount->text().trimmed();
    // The check is on the parsed value, not the text, so "0" and "0.00" are refused alike. The
    // amount is checked before the item, so with both missing only the amount tip appears.
    if (Money::IsZero(Money::FromText(amount))) {
        ShowEntryTip(m_edAmount, CN::kTipZeroAmount);
        m_edAmount->setFocus();
        m_edAmount->selectAll();
        return;
    }
    if (item.isEmpty()) {
        ShowEntryTip(m_edItem, CN::kTipNoItem);
        m_edItem->setFocus();
        return;
    }

    int result = 0;
    if (m_nEditingId < 1) {
        result = InsertEntry(amount, partner, item, note, m_strKind);
    } else {
        // The record may have been deleted since the row was opened. If the check itself throws,
        // the error is logged and exists stays false, so nothing is updated in that case either.
        bool exists = false;
        try {
            exists = m_accBll.IsExist(m_main.m_db, m_nEditingId);
        } catch (const CppSQLite3Exception& e) {
            CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
        }
        if (!exists) {
            ShowEntryTip(m_edItem, CN::kTipGone);
            m_edItem->setFocus();
            return;
        }
        result = UpdateEntry(m_nEditingId, amount, partner, item, note, m_strKind);
    }

    // On failure the row stays open with its values and m_nEditingId unchanged, so a second save
    // repeats the same insert or update.
    if (result < 0) {
        // Nothing was stored: say so before pointing at the field at fault.
        SkinMsgBox(CN::kMsgCaption, m_strErr.isEmpty() ? CN::kSaveFailed : m_strErr, MsgBox::IconWarning,
                   MsgBox::ButtonsOk);
        if (result == CN::kPartnerFailed)
            m_edPartner->setFocus();
        else if (result == CN::kItemFailed)
            m_edItem->setFocus();
        return;
    }

    // From here the next save inserts. After a modified expense, for example, the row goes on as a
    // new expense with the same date, since m_strKind and m_tmEntryDate are kept. The toolbar
    // stays locked until the row is cancelled.
    m_nEditingId = 0;
    m_btnIncome->setEnabled(true);
    m_btnExpense->setEnabled(true);
    RefreshAfterChange();
    m_edAmount->SetText(CN::kZero);
    m_edItem->SetText(QString());
    m_edPartner->SetText(QString());
    m_edNote->SetText(QString());
    m_edItem->setFocus();
    // Emitted last, when the entry is committed, the journal refilled and the fields emptied, so a
    // receiver finds the page in its final state.
    emit EntrySaved();
}

// The grid is refilled in chart view too, so it is up to date when the user switches back to it.
void CAccFlowDlg::RefreshAfterChange()
{
    FillJournal(m_tmStart, m_tmEnd, m_bDetailed);
    if (m_bChartView)
        DrawChart(m_bPieChart ? CMSChart::kPie2d : CMSChart::kBar2d);
}

int CAccFlowDlg::InsertEntry(const QString& amount, const QString& partner, const QString& item,
                             const QString& note, const QString& kind)
{
    CppSQLite3DB& db = m_main.m_db;
    const QString date = CSysBLL::CTime2CString(m_tmEntryDate);
    // Cleared first so that an old message cannot appear for this save; if it stays empty after a
    // failure, the caller shows kSaveFailed.
    m_strErr.clear();
    try {
        const QString code = m_sysBll.GetBillCode(db, CN::kBillType, date);
        ScopedTransaction unit(db);
        const int result = m_accBll.InsertAccount(db, kind, date, code, note, partner, item,
                                                  Money::FromText(amount), m_strErr);
        // A negative result is handed on unchanged, because the caller uses kPartnerFailed and
        // kItemFailed to choose the field to focus.
        if (result < 0) {
            unit.rollback();
            return result;
        }
        // Shares the transaction with the insert, so the bill code record changes only if the
        // entry is stored.
        m_sysBll.UpDateBillCode(db, CN::kBillType, date);
        unit.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        // The unit has rolled back on its way out.
        BllTexts::LogMessage(e, m_strErr);
        return -1;
    }
}

int CAccFlowDlg::UpdateEntry(int id, const QString& amount, const QString& partner, const QString& item,
                             const QString& note, const QString& kind)
{
    CppSQLite3DB& db = m_main.m_db;
    m_strErr.clear();
    try {
        ScopedTransaction unit(db);
        // The entry keeps the code it had in the grid, so unlike InsertEntry no bill code is
        // fetched or updated. The date is written anew from m_tmEntryDate.
        const int result = m_accBll.UpdateAccount(db, id, kind, CSysBLL::CTime2CString(m_tmEntryDate),
                                                  m_strEditedCode, note, partner, item, Money::FromText(amount),
                                                  m_strErr);
        if (result < 0) {
            unit.rollback();
            return result;
        }
        unit.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        BllTexts::LogMessage(e, m_strErr);
        return -1;
    }
}

bool CAccFlowDlg::ModifyEntryFromRow(int row)
{
    // Rows 3 to m_nUsedRows inclusive are accepted: with 7 used rows, 3 to 7. The range is tested
    // first, so the cell is read only for a record row.
    if (row < kFirstRecordRow || row >= m_nUsedRows + 1 ||
        SSGetText(m_grid, kColProjectType, row).toInt() != CN::kOwnEntry)
        return false;
    if (!m_main.HasRight(CN::kRightEntry)) {
        QRect cell;
        // Without a cell rectangle to point at, the balloon is shown at the grid as a whole.
        if (SSGetCellRect(m_grid, kColDate, row, &cell))
            m_tip->ShowAtRect(m_grid, cell, CN::kTipNoRight);
        else
            m_tip->ShowAtWidget(m_grid, CN::kTipNoRight);
        return false;
    }
    // All values come from the grid's cells, not from a new database read, so the row opens with
    // what the grid shows. The kind decides which of the two amount columns is read.
    const QString kind = SSGetText(m_grid, kColAccountType, row);
    QString amount;
    if (kind == CN::kIncome) {
        m_bIncome = true;
        m_btnExpense->setEnabled(false);
        amount = m_main.FormatMoney(Money::FromText(SSGetText(m_grid, kColIncome, row)));
    } else {
        m_bIncome = false;
        m_btnIncome->setEnabled(false);
        amount = m_main.FormatMoney(Money::FromText(SSGetText(m_grid, kColExpense, row)));
    }
    m_bEntryRequested = true;
    m_strKind = kind;
    // The identifier from the hidden column is what makes the save an update; the code is kept
    // aside because the entry row has no field for it.
    m_nEditingId = SSGetText(m_grid, kColId, row).toInt();
    m_strEditedCode = SSGetText(m_grid, kColCode, row);
    OpenEntryRow(CSysBLL::CString2CTime(SSGetText(m_grid, kColDate, row)), amount,
                 SSGetText(m_grid, kColItem, row), SSGetText(m_grid, kColPartner, row),
                 SSGetText(m_grid, kColDesc, row));
    return true;
}
