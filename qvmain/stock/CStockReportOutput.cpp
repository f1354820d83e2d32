// The stock report's print, preview and export.
#include "CStockReportDlg.h"

#include "StockPageParts.h"
#include "StockReportExportFeed.h"
#include "StockReportNames.h"

#include <CQVMainServices.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <CStocksBLL.h>
#include <ExportUi.h>
#include <GridExport.h>
#include <PrintKinds.h>

#include <CPeriodRow.h>

namespace N = StockReportNames;

void CStockReportDlg::PrintReport(int mode)
{
    if (m_bCosting)
        return;
    HideCategoryTree();
    m_strProduct = m_productEdit->text();
    m_tmBegin = m_period->Begin();
    m_tmEnd = m_period->End();
    const PrintKind& print = PrintKinds::kStockReport;
    long count = 0;
    try {
        CStocksBLL().InsertPrintDataByInfo(m_pMainDlg->m_db, Keyword(), StartText(), EndText(), print.Kind(), 1, count,
                                           Category());
    } catch (const CppSQLite3Exception&) {
        count = 0;
    }
    // The entry after the last product holds the totals.
    StockPageParts::RunPrint(*m_pMainDlg, count, count - 1, print.Kind(), print.File(), print.Caption(), mode);
}

void CStockReportDlg::OnExport()
{
    if (m_bCosting)
        return;
    // The rows are read and written on the export's worker, under the export
    // grid's header and columns; the grid itself stays empty.
    const QString dbPath = m_pMainDlg->m_db.path();
    const StockReportFilter filter{Keyword(), StartText(), EndText(), Category()};
    const StockReportFormat format = StockReportFormat::Of(*m_pMainDlg);
    (void)ExportToExcel(
        m_exportGrid, N::kReportExport,
        [dbPath, filter, format] { return std::make_unique<StockReportExportFeed>(dbPath, filter, format); },
        *m_exportUi);
}
