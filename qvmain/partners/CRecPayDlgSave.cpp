// The checks of the receipt and payment entry and its write.
#include "CRecPayDlg.h"

#include "PartnerNames.h"

#include <CAccountBLL.h>
#include <CBalloonTip.h>
#include <CCustomerBLL.h>
#include <CNumEdit.h>
#include <CQVMainServices.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <CppSQLite3Exception.h>
#include <IniFile.h>
#include <Money.h>
#include <ScopedTransaction.h>
#include <ShellNames.h>
#include <SkinMsgBox.h>

namespace {

const QString kCompanyTipKey = QStringLiteral("IDC_COMPANY_EDIT");
const QString kAmountTipKey = QStringLiteral("IDC_REC_PAY_AMOUNT");

}  // namespace

void CRecPayDlg::OnOK()
{
    if (!m_main)
        return;
    UpdateData(true);
    CSysBLL::GetSafeString(m_strSummary);
    m_strCompanyName = m_edCompany->text();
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

bool CRecPayDlg::Refused()
{
    if (m_strCompanyName.isEmpty()) {
        Refuse(m_edCompany, kCompanyTipKey,
               m_bReceipt ? QStringLiteral("请输入客户名称！") : QStringLiteral("请输入供应商名称！"));
        return true;
    }
    if (RefusedCompany())
        return true;
    if (Money::IsZero(Money::FromText(m_strAmount))) {
        Refuse(m_edAmount, kAmountTipKey, QStringLiteral("请输入不为零的金额！"));
        m_edAmount->selectAll();
        return true;
    }
    return false;
}

bool CRecPayDlg::RefusedCompany()
{
    int companyId = 0;
    int companyType = -1;
    int isSystem = 0;
    {
        CppSQLite3Query q = CCustomerBLL().QueryCompanyByName(m_main->m_db, m_strCompanyName, m_strErr);
        if (!q.eof()) {
            companyId = q.getIntField(QStringLiteral("CompanyID"));
            companyType = q.getIntField(QStringLiteral("CompanyType"), -1);
            isSystem = q.getIntField(QStringLiteral("IsSystem"));
        }
    }
    // A name in neither list passes: the journal creates the company.
    if (companyId <= 0)
        return false;
    QString text;
    if (isSystem == 1)
        text = m_bReceipt ? QStringLiteral("往来单位[%1]为系统数据，无法进行收款登记")
                          : QStringLiteral("往来单位[%1]为系统数据，无法进行付款登记");
    else if (m_bReceipt && companyType != CCustomerBLL::kCustomer)
        text = QStringLiteral("往来单位[%1]为非客户对象，无法进行收款登记");
    else if (!m_bReceipt && companyType != CCustomerBLL::kSupplier)
        text = QStringLiteral("往来单位[%1]为非供应商对象，无法进行付款登记");
    if (text.isEmpty())
        return false;
    Refuse(m_edCompany, kCompanyTipKey, text.arg(m_strCompanyName));
    return true;
}

void CRecPayDlg::Refuse(QWidget* field, const QString& tipKey, const QString& text)
{
    // The focus first: the amount edit losing it would hide the tip.
    field->setFocus();
    const QString ini = m_main->m_strAppFolder + ShellNames::kMainIni;
    if (IniFile::readInt(ini, PartnerNames::kTipSection, tipKey, 1) != 1)
        return;
    m_tooltip->ShowHelpTooltip(field->mapToGlobal(QPoint(kTipOffset, field->height() - kTipOffset)), text);
}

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
            if (result >= 0)
                CSysBLL().UpDateBillCode(db, BillType(), date);
        }
        if (result < 0) {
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
