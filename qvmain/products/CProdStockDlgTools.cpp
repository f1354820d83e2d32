// The products and stock page: the tool-bar actions (hide zero stock,
// import, print and preview, the stock report; the export is beside the
// grid's columns, whose fields it writes).
#include "CProdStockDlg.h"
#include <SysSettings.h>

#include "ProdStockNames.h"
#include "ProductListOutput.h"
#include "ProductNames.h"

#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSysBLL.h>
#include <SkinMsgBox.h>

namespace PS = ProdStockNames;

void CProdStockDlg::OnButtonHideZeroStock()
{
    m_bShowAllStock = !m_bShowAllStock;
    m_hideZero->setText(m_bShowAllStock ? PS::kHideZeroText : PS::kShowAllText);
    try {
        (void)SysSettings::WriteFlag(m_pMainDlg->m_db, SysSettings::kHideZeroStock, !m_bShowAllStock);
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(e.errorMessage());
    }
    FillGrid(CategoryOrAll());
}

void CProdStockDlg::OnButtonImport()
{
    if (m_pMainDlg->RunExcelImport(kImportProducts))
        ReloadCategoryTree();
}

void CProdStockDlg::OnButtonPrint() { PrintProducts(PrintTemplateRequest::kModePrint); }

void CProdStockDlg::OnButtonPreview() { PrintProducts(PrintTemplateRequest::kModePreview); }

void CProdStockDlg::PrintProducts(int mode)
{
    try {
        // The keyword is a bound value of the list's query.
        ProductListOutput::Print(*m_pMainDlg, SearchKeyword(false), m_strCurType, !m_bShowAllStock, mode);
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(e.errorMessage());
    }
}

void CProdStockDlg::OnButtonStockReport() { m_pMainDlg->OpenFunction(4, PS::kStockReport, 1); }
