#include "CStockContainerDlg.h"

#include "CStockDetailDlg.h"
#include "CStockReportDlg.h"

#include <CSpreadGrid.h>

#include <QKeyEvent>
#include <QShowEvent>

CStockContainerDlg::CStockContainerDlg(CQVMainServices& main, QWidget* parent) : QWidget(parent), m_pMainDlg(&main)
{
    setFocusPolicy(Qt::StrongFocus);
    // The ledger first: the report hands its products to it.
    m_pLedgerPage = new CStockDetailDlg(main, this);
    m_pReportPage = new CStockReportDlg(main, m_pLedgerPage, this);
    connect(m_pReportPage, &CStockReportDlg::SwitchPage, this, &CStockContainerDlg::SwitchPage);
    connect(m_pLedgerPage, &CStockDetailDlg::SwitchPage, this, &CStockContainerDlg::SwitchPage);
    m_pLedgerPage->hide();
    m_pReportPage->show();
    resize(900, 560);
}

CStockContainerDlg::~CStockContainerDlg() = default;

void CStockContainerDlg::SwitchPage(int page)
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

void CStockContainerDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pReportPage->setGeometry(rect());
    m_pLedgerPage->setGeometry(rect());
}

void CStockContainerDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The tab strip showing the page; the window coming back from
    // minimised is no such showing.
    if (event->spontaneous())
        return;
    m_pReportPage->Refresh();
    m_pLedgerPage->OnPageShown();
}

void CStockContainerDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    m_pReportPage->HideTips();
    m_pLedgerPage->HidePopups();
}

bool CStockContainerDlg::event(QEvent* event)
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
