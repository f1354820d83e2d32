// The journal page: print and preview through the print template designer,
// and the export of the grid to a workbook.
#include "AccFlowRowNames.h"
#include "CAccFlowDlg.h"

#include <CQVMainServices.h>
#include <GridExport.h>
#include <PrintKinds.h>
#include <PrintTemplateRequest.h>

namespace RN = AccFlowRowNames;

void CAccFlowDlg::OnButtonPrint() { PreparePrint(PrintTemplateRequest::kModePrint); }

void CAccFlowDlg::OnButtonPreview() { PreparePrint(PrintTemplateRequest::kModePreview); }

void CAccFlowDlg::OnPrintCommand(int id)
{
    static constexpr int kModes[] = {3, 1, 2, 4};
    if (id >= RN::kCmdPrintFirst && id <= RN::kCmdPrintLast)
        PreparePrint(kModes[id - RN::kCmdPrintFirst]);
}

void CAccFlowDlg::PreparePrint(int mode)
{
    long count = 0;
    try {
        m_accBll.InsertPrintData(m_main.m_db, CSysBLL::CTime2CString(m_tmStart), CSysBLL::CTime2CString(m_tmEnd),
                                 m_bDetailed ? 1 : 0, m_nPrintPages, PrintKinds::kJournal.Kind(), count, m_strErr);
    } catch (const CppSQLite3Exception& e) {
        m_strErr = e.errorMessage();
        count = 0;
    }
    // The count takes in the opening row: a period without records, or a
    // failed write, prints nothing.
    if (count <= 1)
        return;
    m_nPrintCount = count;
    PrintTemplateRequest request;
    // Both views write their rows under the same type; the summary view
    // only lays them out with its own template.
    const PrintKind& print = m_bDetailed ? PrintKinds::kJournal : PrintKinds::kJournalSummary;
    request.type = print.Kind();
    request.templateFile = print.File();
    request.caption = print.Caption();
    request.entries = count;
    request.mode = mode;
    request.copies = m_nPrintPages;
    (void)m_main.RunPrintTemplate(request);
    m_nPrintPages = request.copies;
}

void CAccFlowDlg::OnButtonExport()
{
    (void)ExportToExcel(m_grid, m_bDetailed ? RN::kDetailExport : RN::kSummaryExport, *m_exportUi);
}
