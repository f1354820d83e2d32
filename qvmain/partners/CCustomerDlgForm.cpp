// The partner list page: the form of a new or an existing partner, and its
// save with the name checks.
#include "CCustomerDlg.h"

#include "PartnerPageSide.h"

#include <CBalloonTip.h>
#include <CCustomerBLL.h>
#include <CNumEdit.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <GridHelpers.h>
#include <NumberText.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>

// Opens the entry form for a new partner or for the selected row's partner, and stores what was
// typed through CCustomerBLL. OnButtonNew and EditRow set the mode flags, m_nCompanyID and
// m_values, then ShowForm writes m_values into the widgets and SaveCompany reads them back.
// m_nCompanyID decides the kind of save: below 1 takes the path for a new partner, otherwise that
// record is updated. The list tools are disabled while the form is up and come back on cancel or
// after a saved edit.
void CCustomerDlg::EnableTools(bool enable)
{
    for (CSkinBtn* b : {m_export, m_import, m_print, m_preview, m_hideZero})
        b->setEnabled(enable);
}

void CCustomerDlg::OnButtonNew()
{
    // With the form already up, New only returns the focus to the name, so the typed text and the
    // mode, new or edit, stay as they are.
    if (m_bFormVisible) {
        m_form->name->selectAll();
        m_form->name->setFocus();
        return;
    }
    m_bNewMode = true;
    m_bFormOpen = true;
    m_nCompanyID = 0;
    m_values = PartnerFormValues();
    m_values.curAmount = m_values.initAmount = FormatDecimal(0, m_pMainDlg->m_nMoneyDecimals);
    ShowForm();
}

void CCustomerDlg::ShowForm()
{
    EnableTools(false);
    m_form->Write(m_values);
    // The layout runs only when the form comes into view; opening another row over a visible form
    // just changes its values.
    if (!m_bFormVisible)
        LayoutControls(m_bFormOpen);
    m_form->name->setFocus();
}

void CCustomerDlg::CloseForm()
{
    m_bFormOpen = false;
    m_bFormVisible = false;
    LayoutControls(false);
    update();
}

void CCustomerDlg::ShowNameTip(const QString& text)
{
    QWidget* name = m_form->name;
    m_tooltip->ShowAtRect(name, QRect(20, name->height() - 10, 1, 1), text);
    name->setFocus();
}

bool CCustomerDlg::GetRowCompanyID(QString& id)
{
    int col = 0, row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    id = row > 0 ? CellId(row) : QString();
    if (!id.isEmpty())
        return true;
    m_tooltip->ShowAtRect(m_grid, QRect(20, 10, 1, 1), QStringLiteral("请先选择一行数据"));
    return false;
}

QString CCustomerDlg::CellId(int row) const { return GetGridCellText(m_grid, kColId, row).trimmed(); }

void CCustomerDlg::EditRow(int row)
{
    // A row of 0 or less means the active row. A given row is made active first, because
    // GetRowCompanyID reads the active cell.
    if (row > 0) {
        int col = 0, active = 0;
        SSGetActiveCell(m_grid, &col, &active);
        SSSetActiveCell(m_grid, col, row);
    }
    QString id;
    if (!GetRowCompanyID(id))
        return;
    m_nRowCompanyID = m_nCompanyID = id.toInt();
    LoadCompany(m_nCompanyID);
    m_bNewMode = false;
    m_bFormOpen = true;
    ShowForm();
    m_form->name->selectAll();
}

void CCustomerDlg::LoadCompany(int companyId)
{
    const CQVMainServices& main = *m_pMainDlg;
    try {
        CppSQLite3Query q = CCustomerBLL().QueryCompanyByID(m_pMainDlg->m_db, companyId, m_strErr);
        if (q.isNull() || q.eof())
            return;
        auto text = [&q](const char* field) { return q.getStringField(QLatin1String(field)); };
        m_values.name = text("CompanyName");
        m_values.code = text("CompanyCode");
        m_values.contact = text("Contact");
        m_values.email = text("Email");
        m_values.address = text("Address");
        m_values.tel = text("Tel");
        m_values.postCode = text("PostCode");
        m_values.qq = text("QQ");
        m_values.fax = text("Fax");
        m_values.remark = text("Remark");
        m_values.curAmount = main.FormatMoney(q.getFloatField(QStringLiteral("CurAmount")));
        m_values.initAmount = main.FormatMoney(q.getFloatField(QStringLiteral("InitAmount")));
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(e.errorMessage());
    }
}

void CCustomerDlg::OnCurAmountChange()
{
    // The bills' share of the debt stays: the opening debt moves with what
    // is typed as the current one. A new partner has no share yet.
    if (m_nCompanyID <= 0)
        return;
    try {
        CppSQLite3Query q = CCustomerBLL().QueryCompanyByID(m_pMainDlg->m_db, m_nCompanyID, m_strErr);
        if (q.isNull() || q.eof())
            return;
        // Example: with a stored opening debt of 100 and a current one of 250, the bills' share is
        // 150; typing 300 gives 300 + 100 - 250 = 150 as the opening debt. Both stored figures are
        // read afresh, so repeated changes do not add up.
        const double opening = m_form->curAmount->text().toDouble() + q.getFloatField(QStringLiteral("InitAmount")) -
                               q.getFloatField(QStringLiteral("CurAmount"));
        m_form->initAmount->setText(m_pMainDlg->FormatMoney(opening));
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(e.errorMessage());
    }
}

bool CCustomerDlg::SaveCompany()
{
    CppSQLite3DB& db = m_pMainDlg->m_db;
    // The form's values replace the whole of m_values, so the partner code is held aside and put
    // back.
    const QString code = m_values.code;
    m_values = m_form->Read();
    m_values.code = code;
    PartnerFormValues& v = m_values;
    if (v.initAmount.trimmed().isEmpty())
        v.initAmount = QStringLiteral("0.00");
    if (v.curAmount.trimmed().isEmpty())
        v.curAmount = QStringLiteral("0.00");
    CSysBLL::GetSafeString(v.name);
    if (v.name.isEmpty()) {
        ShowNameTip(m_side.emptyNameTip);
        return false;
    }
    CCustomerBLL customers;
    m_strErr.clear();
    int result = -1;
    try {
        if (m_nCompanyID < 1) {
            m_nCompanyID = 0;
            // What is typed for a new partner is its opening debt.
            v.initAmount = v.curAmount;
            // The lookup takes no partner kind, so the match may be of the other kind. A stopped
            // match can be enabled again, an active one blocks the save, and no match leads to the
            // insert.
            CppSQLite3Query same = customers.QueryCompanyByName(db, v.name, m_strErr);
            if (!same.isNull() && !same.eof()) {
                const int id = same.getIntField(QStringLiteral("CompanyID"));
                if (same.getIntField(QStringLiteral("IsDisable")) == 1) {
                    const unsigned answer =
                        SkinMsgBox(m_side.boxTitle,
                                   QStringLiteral("名称在客户或供应商资料中已经存在，但已经停用，是否立即启用？"),
                                   MsgBox::IconQuestion, MsgBox::ButtonsYesNo);
                    if (answer != MsgBox::ResultOk)
                        return false;
                    // That partner, of either kind, comes back; nothing new is stored.
                    result = customers.SetEnableByID(db, id, 0, m_strErr);
                } else {
                    ShowNameTip(m_side.takenNameTip);
                    m_form->name->selectAll();
                    return false;
                }
            } else {
                result = customers.InsertCompany(db, v.name, v.name, v.code, v.contact, v.tel, v.fax, v.email, v.qq,
                                                 v.address, v.postCode, v.initAmount, v.remark, 0, m_side.companyType,
                                                 m_strErr);
                // A positive result is the new CompanyID. OnButtonSave sets the member back to 0,
                // so that the next new partner is inserted and does not overwrite this one.
                if (result > 0)
                    m_nCompanyID = result;
            }
        } else {
            // The record may have been deleted since the form was opened, so it is looked up
            // before the update.
            CppSQLite3Query still = customers.QueryCompanyByID(db, m_nCompanyID, m_strErr);
            if (still.isNull() || still.eof()) {
                ShowNameTip(m_side.deletedTip);
                return false;
            }
            // Only the opening debt is passed, not the current one: a changed current debt reaches
            // the store through the opening amount that OnCurAmountChange worked out.
            result = customers.UpdateCompany(db, m_nCompanyID, v.name, v.name, v.code, v.contact, v.tel, v.fax,
                                             v.email, v.qq, v.address, v.postCode, v.initAmount, v.remark, 0,
                                             m_strErr);
            // 2 is the answer for a name already in use. It is not negative, so without this test
            // it would pass the failure check below as a success.
            if (result == 2) {
                ShowNameTip(m_side.takenNameTip);
                m_form->name->selectAll();
                return false;
            }
        }
    } catch (const CppSQLite3Exception& e) {
        m_strErr = e.errorMessage();
        result = -1;
    }
    if (result < 0) {
        // The library has logged it; the operator is told too, the form
        // keeps what was typed.
        ShowDbError(m_strErr.isEmpty() ? QStringLiteral("保存失败！") : m_strErr);
        m_strErr.clear();
        return false;
    }
    return true;
}

void CCustomerDlg::OnButtonSave()
{
    if (!SaveCompany())
        return;
    // After a new partner the form stays up for the next one and the tools stay disabled:
    // OnButtonNew finds it visible and only moves the focus. An edit closes the form.
    if (m_bNewMode) {
        OnButtonNew();
    } else {
        CloseForm();
        EnableTools(true);
    }
    m_form->Clear();
    m_nCompanyID = 0;
    FillGrid();
}

void CCustomerDlg::OnButtonCancel()
{
    EnableTools(true);
    CloseForm();
    FillGrid();
}
