// The partner list page: search and its drop-down, the zero filter, import,
// export, print and the debt report.
#include "CCustomerDlg.h"
#include <SysSettings.h>

#include "DebtPageParts.h"
#include "PartnerPageSide.h"

#include <CCompanyPickerDlg.h>
#include <CCustomerBLL.h>
#include <CppSQLite3Exception.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <ExcelExport.h>

void CCustomerDlg::OnButtonSearch()
{
    m_strKeyword = m_search->text();
    m_strLastKeyword = m_strKeyword;
    FillGrid();
}

void CCustomerDlg::OnButtonHideZero()
{
    m_bShowAll = !m_bShowAll;
    m_hideZero->setText(m_bShowAll ? QStringLiteral("隐藏零欠款(&S)") : QStringLiteral("显示全部(&S)"));
    try {
        // A setting that could not be stored still filters this page.
        (void)SysSettings::WriteFlag(m_pMainDlg->m_db, *m_side.hideZero, !m_bShowAll);
    } catch (const CppSQLite3Exception&) {
    }
    FillGrid();
}

void CCustomerDlg::OnButtonImport()
{
    if (m_pMainDlg->RunExcelImport(m_side.importKind))
        OnButtonSearch();
}

void CCustomerDlg::ExportList()
{
    CQVMainServices& main = *m_pMainDlg;
    m_strErr.clear();
    const int companyType = m_side.companyType;
    const QString key = FilterKeyword();
    const bool showAll = m_bShowAll;
    const QString formats = QStringLiteral("-1,-1,-1,-1,-1,-1,-1,-1,%1,-1").arg(main.m_nMoneyDecimals);
    (void)ExportGridToExcel(
        this, m_side.exportTitle, main.m_db.path(),
        [companyType, key, showAll](CppSQLite3DB& db, long&) {
            QString error;
            CppSQLite3Query q = CCustomerBLL().QueryByKeyword(db, companyType, key, showAll, error);
            // A list that could not be read is told by its own words, no file kept.
            if (q.isNull())
                throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, error);
            return q;
        },
        m_side.exportHeaders, QStringLiteral("CompanyName,Contact,Tel,Fax,Email,QQ,Address,PostCode,CurAmount,Remark"),
        formats, *m_exportUi);
}

void CCustomerDlg::PrintList(int mode)
{
    CQVMainServices& main = *m_pMainDlg;
    long count = 0;
    QString error;
    try {
        CCustomerBLL().InsertPrintData(main.m_db, FilterKeyword(), m_side.companyType, m_bShowAll,
                                       m_side.print->Kind(), 1, count);
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
    }
    DebtPageParts::RunPrint(main, m_side.boxTitle, error, count, m_side.print->Kind(), m_side.print->File(),
                            m_side.print->Caption(), mode);
}

void CCustomerDlg::OnButtonReport() { m_pMainDlg->OpenFunction(4, m_side.reportName, 1); }

void CCustomerDlg::OpenPicker(const QString& text)
{
    // One name per search: several names joined together would match no
    // partner at all.
    if (!m_pCompanyPicker)
        m_pCompanyPicker = new CCompanyPickerDlg(this, 0, m_pMainDlg, false);
    QString search = text;
    if (search == m_strPrompt || search == m_side.allWord)
        search.clear();
    (void)m_pCompanyPicker->Fill(search, m_side.companyType, m_search, m_pMainDlg, false, false);
    // The page sees Enter in the edit before the list does: it searches.
    m_search->installEventFilter(this);
    m_search->setFocus();
}

void CCustomerDlg::DestroyPicker()
{
    if (m_pCompanyPicker) {
        m_pCompanyPicker->HidePopup();
        m_pCompanyPicker->deleteLater();
        m_pCompanyPicker = nullptr;
    }
}
