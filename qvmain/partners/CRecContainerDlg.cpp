#include "CRecContainerDlg.h"

#include "CRecDetailDlg.h"
#include "CRecReportDlg.h"
#include "PartnerDebtSide.h"

#include <CSpreadGrid.h>

#include <QKeyEvent>
#include <QShowEvent>

CRecContainerDlg::CRecContainerDlg(CQVMainServices& main, QWidget* parent)
    : CRecContainerDlg(main, PartnerDebtSide::Receivables(), parent)
{
}

CRecContainerDlg::CRecContainerDlg(CQVMainServices& main, const PartnerDebtSide& side, QWidget* parent)
    : QWidget(parent), m_pMainDlg(&main)
{
    setFocusPolicy(Qt::StrongFocus);
    // The ledger first: the report hands its partners to it.
    m_pLedgerPage = new CRecDetailDlg(main, side, this);
    m_pReportPage = new CRecReportDlg(main, m_pLedgerPage, side, this);
    connect(m_pReportPage, &CRecReportDlg::SwitchPage, this, &CRecContainerDlg::SwitchPage);
    connect(m_pLedgerPage, &CRecDetailDlg::SwitchPage, this, &CRecContainerDlg::SwitchPage);
    m_pLedgerPage->hide();
    m_pReportPage->show();
    m_pReportPage->Grid()->setFocus();
    resize(900, 560);
}

CRecContainerDlg::~CRecContainerDlg() = default;

void CRecContainerDlg::SwitchPage(int page)
{
    if (page != kReport) {
        m_pLedgerPage->show();
        m_pReportPage->hide();
        m_pLedgerPage->setFocus();
        return;
    }
    m_pReportPage->show();
    m_pLedgerPage->hide();
    m_pReportPage->Refresh();
    m_pReportPage->setFocus();
}

void CRecContainerDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pReportPage->setGeometry(rect());
    m_pLedgerPage->setGeometry(rect());
}

void CRecContainerDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The tab strip showing the page re-runs both pages, whichever is on
    // view; the window coming back from minimised does not.
    if (event->spontaneous())
        return;
    m_pReportPage->Refresh();
    if (!m_pLedgerPage->PartnerName().isEmpty())
        m_pLedgerPage->Refresh();
    if (m_pLedgerPage->isVisible())
        m_pLedgerPage->setFocus();
    else
        m_pReportPage->Grid()->setFocus();
}

void CRecContainerDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    m_pReportPage->HideTips();
    m_pLedgerPage->HidePopups();
}

bool CRecContainerDlg::event(QEvent* event)
{
    // Keys that reach the container go no further; Tab goes to the report.
    if (event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab)
            m_pReportPage->setFocus(Qt::TabFocusReason);
        event->accept();
        return true;
    }
    return QWidget::event(event);
}
