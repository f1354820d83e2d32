// The receipt and payment entry checked (RecPayRules), a refusal shown at
// its field, and its write.
#include "CRecPayDlg.h"

#include "PartnerNames.h"

#include <CAccountBLL.h>
#include <CBalloonTip.h>
#include <CNumEdit.h>
#include <CQVMainServices.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <CppSQLite3Exception.h>
#include <IniFile.h>
#include <Money.h>
#include <PartnerStanding.h>
#include <RecPayRules.h>
#include <ScopedTransaction.h>
#include <ShellNames.h>
#include <SkinMsgBox.h>

namespace {

// Refuse looks these up in the main ini file. A missing key reads as 1, which shows the tip;
// another value keeps that field's tip away.
const QString kCompanyTipKey = QStringLiteral("IDC_COMPANY_EDIT");
const QString kAmountTipKey = QStringLiteral("IDC_REC_PAY_AMOUNT");

}  // namespace

// Refused and WriteEntry work from the members and not from the controls, so the read and the
// treatment of both texts have to come first.
void CRecPayDlg::OnOK()
{
    if (!m_main)
        return;
    UpdateData(true);
    CSysBLL::GetSafeString(m_strSummary);
    m_strCompanyName = m_edCompany->text();
    // The edit can hand back its prompt as text, which counts as no name. The test precedes
    // GetSafeString so that it compares the text just as the edit gave it.
    if (m_strCompanyName == m_strPrompt)
        m_strCompanyName.clear();
    CSysBLL::GetSafeString(m_strCompanyName);
    if (Refused())
        return;
    // Only a committed entry closes the dialog: the caller refreshes on
    // Accepted, and after a failure the operator still has the input.
    if (WriteEntry())
        accept();
}

// The rules get plain values: direction, name, the partner's standing read from the database at
// this moment, and the amount as a number. A refusal that is not about the amount goes to the
// company edit.
bool CRecPayDlg::Refused()
{
    const SaveCheck refusal =
        RecPayRules::Check({m_bReceipt, m_strCompanyName, ReadPartnerStanding(m_main->m_db, m_strCompanyName),
                            Money::FromText(m_strAmount)});
    if (!refusal)
        return false;
    if (refusal->field == SaveField::Amount) {
        Refuse(m_edAmount, kAmountTipKey, refusal->text);
        // Selected so that the next key typed replaces the refused amount.
        m_edAmount->selectAll();
    } else {
        Refuse(m_edCompany, kCompanyTipKey, refusal->text);
    }
    return true;
}

void CRecPayDlg::Refuse(QWidget* field, const QString& tipKey, const QString& text)
{
    // The focus first: the amount edit losing it would hide the tip.
    field->setFocus();
    const QString ini = m_main->m_strAppFolder + ShellNames::kMainIni;
    if (IniFile::readInt(ini, PartnerNames::kTipSection, tipKey, 1) != 1)
        return;
    // In a field 25 pixels high the tip points at (10, 15) inside the field, converted to screen
    // coordinates.
    m_tooltip->ShowHelpTooltip(field->mapToGlobal(QPoint(kTipOffset, field->height() - kTipOffset)), text);
}

// m_nAccountID chooses between changing a row and inserting one, m_bReceipt between the receipt
// and payment call. A negative result means failure, with any reason in m_strErr; 0 and above
// count as success.
bool CRecPayDlg::WriteEntry()
{
    CppSQLite3DB& db = m_main->m_db;
    const QString date = CSysBLL::CTime2CString(m_tmBizDate);
    const double amount = Money::FromText(m_strAmount);
    CAccountBLL account;
    m_strErr.clear();
    try {
        ScopedTransaction unit(db);
        int result = 0;
        if (m_nAccountID > 0) {
            // The journal advances the counter itself when the month changed.
            result = m_bReceipt ? account.UpdateAccountByRec(db, m_nAccountID, m_strCompanyName, date, m_strBillCode,
                                                             m_strSummary, amount, m_strErr)
                                : account.UpdateAccountByPay(db, m_nAccountID, m_strCompanyName, date, m_strBillCode,
                                                             m_strSummary, amount, m_strErr);
        } else {
            result = m_bReceipt ? account.InsertAccountByRec(db, m_strCompanyName, date, m_strBillCode, m_strSummary,
                                                             amount, m_strErr)
                                : account.InsertAccountByPay(db, m_strCompanyName, date, m_strBillCode, m_strSummary,
                                                             amount, m_strErr);
            // The counter advances in the same transaction as the insert, so a failure takes back
            // both and the number is not used up.
            if (result >= 0)
                CSysBLL().UpDateBillCode(db, BillType(), date);
        }
        if (result < 0) {
            // Rolled back before the message box, which waits for the operator; the transaction
            // would otherwise stay open all that time.
            unit.rollback();
            SkinMsgBox(m_strTitle, m_strErr.isEmpty() ? QStringLiteral("登记失败，数据未保存！") : m_strErr,
                       MsgBox::IconWarning, MsgBox::ButtonsOk);
            return false;
        }
        unit.commit();
        return true;
    } catch (const CppSQLite3Exception& e) {
        // The unit has rolled back on its way out.
        SkinMsgBox(m_strTitle, e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
    }
    return false;
}
