/*
 * Builds the ledger and the report of one debt side and joins them to the page switching of
 * CLedgerContainer. Either page asks for a switch through its SwitchPage signal, and the overrides
 * here refresh the pages and close their popups as the tab is shown or left.
 */
#include "CRecContainerDlg.h"

#include "CRecDetailDlg.h"
#include "CRecReportDlg.h"
#include "PartnerDebtSide.h"

#include <CSpreadGrid.h>

CRecContainerDlg::CRecContainerDlg(CQVMainServices& main, QWidget* parent)
    : CRecContainerDlg(main, PartnerDebtSide::Receivables(), parent)
{
}

CRecContainerDlg::CRecContainerDlg(CQVMainServices& main, const PartnerDebtSide& side, QWidget* parent)
    : CLedgerContainer(parent)
{
    // The ledger first: the report hands its partners to it.
    m_pLedgerPage = new CRecDetailDlg(main, side, this);
    m_pReportPage = new CRecReportDlg(main, m_pLedgerPage, side, this);
    connect(m_pReportPage, &CRecReportDlg::SwitchPage, this, &CRecContainerDlg::SwitchPage);
    connect(m_pLedgerPage, &CRecDetailDlg::SwitchPage, this, &CRecContainerDlg::SwitchPage);
    SetPages(m_pReportPage, m_pLedgerPage);
    m_pReportPage->Grid()->setFocus();
}

CRecContainerDlg::~CRecContainerDlg() = default;

void CRecContainerDlg::ReportBack() { m_pReportPage->Refresh(); }

void CRecContainerDlg::PageShown()
{
    // Both pages re-run, whichever is on view.
    m_pReportPage->Refresh();
    // Without a partner name there is no statement to run again.
    if (!m_pLedgerPage->PartnerName().isEmpty())
        m_pLedgerPage->Refresh();
    // The ledger's Refresh asks the focus for its own grid even while the report is on view, so
    // the focus is settled after both.
    if (m_pLedgerPage->isVisible())
        m_pLedgerPage->setFocus();
    else
        m_pReportPage->Grid()->setFocus();
}

void CRecContainerDlg::PageLeft()
{
    m_pReportPage->HideTips();
    m_pLedgerPage->HidePopups();
}
