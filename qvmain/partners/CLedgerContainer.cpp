#include "CLedgerContainer.h"

#include <QKeyEvent>
#include <QShowEvent>

// The container takes the focus when it is shown or clicked, never by Tab:
// a stop without anything to see between the report's grid and its filters.
CLedgerContainer::CLedgerContainer(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::ClickFocus); }

void CLedgerContainer::SetPages(QWidget* report, QWidget* ledger)
{
    m_report = report;
    m_ledger = ledger;
    m_ledger->hide();
    m_report->show();
    resize(900, 560);
}

void CLedgerContainer::SwitchPage(int page)
{
    if (page != kReport) {
        m_ledger->show();
        m_report->hide();
        m_ledger->setFocus();
        return;
    }
    m_report->show();
    m_ledger->hide();
    ReportBack();
    m_report->setFocus();
}

void CLedgerContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_report)
        m_report->setGeometry(rect());
    if (m_ledger)
        m_ledger->setGeometry(rect());
}

void CLedgerContainer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        PageShown();
}

void CLedgerContainer::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        PageLeft();
}

bool CLedgerContainer::event(QEvent* event)
{
    // Keys that reach the container go no further; Tab goes to the report.
    if (event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab && m_report)
            m_report->setFocus(Qt::TabFocusReason);
        event->accept();
        return true;
    }
    return QWidget::event(event);
}
