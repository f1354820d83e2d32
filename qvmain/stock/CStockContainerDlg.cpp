#include "CStockContainerDlg.h"

#include "CStockDetailDlg.h"
#include "CStockReportDlg.h"

CStockContainerDlg::CStockContainerDlg(CQVMainServices& main, QWidget* parent) : CLedgerContainer(parent)
{
    // The ledger first: the report hands its products to it.
    m_pLedgerPage = new CStockDetailDlg(main, this);
    m_pReportPage = new CStockReportDlg(main, m_pLedgerPage, this);
    connect(m_pReportPage, &CStockReportDlg::SwitchPage, this, &CStockContainerDlg::SwitchPage);
    connect(m_pLedgerPage, &CStockDetailDlg::SwitchPage, this, &CStockContainerDlg::SwitchPage);
    SetPages(m_pReportPage, m_pLedgerPage);
}

CStockContainerDlg::~CStockContainerDlg() = default;

void CStockContainerDlg::ReportBack() { m_pReportPage->Refresh(); }

void CStockContainerDlg::PageShown()
{
    // The report only looks for stale figures; the ledger reloads when
    // its rows are costed.
    m_pReportPage->Refresh();
    m_pLedgerPage->OnPageShown();
}

void CStockContainerDlg::PageLeft()
{
    m_pReportPage->HideTips();
    m_pLedgerPage->HidePopups();
}
