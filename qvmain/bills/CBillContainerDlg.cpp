#include "CBillContainerDlg.h"

#include "CBillDlg.h"
#include "CBillListDlg.h"

#include <CBalloonTip.h>
#include <CMarluneSkinTab.h>

#include <QKeyEvent>
#include <QPainter>

CBillContainerDlg::CBillContainerDlg(CQVMainServices& main, const QString& mode, QWidget* parent)
    : QWidget(parent), m_main(main), m_mode(mode)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    CreatePages();
    m_display = QRect();
    m_parking = QRect();
    resize(900, 600);
}

CBillContainerDlg::~CBillContainerDlg() = default;

void CBillContainerDlg::CreatePages()
{
    // The list first, as both pages take their mode before they fill.
    if (!m_list) {
        m_list = new CBillListDlg(m_main, m_mode, this);
        connect(m_list, &CBillListDlg::ContentRequested, this, &CBillContainerDlg::ShowContent);
    }
    if (!m_entry) {
        m_entry = new CBillDlg(m_main, m_mode, this);
        connect(m_entry, &CBillDlg::ContentRequested, this, &CBillContainerDlg::ShowContent);
    }
    for (QWidget* page : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_entry)}) {
        page->hide();
        page->setGeometry(0, 0, 0, 0);
    }
    m_current = m_entry;
    m_previous = m_list;
    m_next = m_entry;
}

void CBillContainerDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_display = QRect(0, 0, w, h - kBottomStrip);
    m_parking = QRect(0, h - kBottomStrip, w, 0);
    if (m_current && m_previous && m_next)
        SwapPages();
}

void CBillContainerDlg::SwapPages()
{
    if (!m_current || !m_next || !m_previous)
        return;
    m_current->hide();
    m_current->setGeometry(m_parking);
    m_previous = m_current;
    m_current = m_next;
    m_current->setGeometry(m_display);
    m_current->show();
}

void CBillContainerDlg::ShowPage(int kind)
{
    QWidget* page = kind == kList ? static_cast<QWidget*>(m_list) : static_cast<QWidget*>(m_entry);
    if (page == m_current)
        return;
    page->hide();
    m_next = page;
    SwapPages();
    if (kind == kList) {
        m_entry->HidePopups();
        m_list->FillBillList();
    }
    page->show();
    page->setFocus();
}

int CBillContainerDlg::ShowContent(int kind, int billId)
{
    const bool entry = kind == kEntry || (kind == 0 && billId > 0);
    if (kind == kList && billId < 0) {
        ShowPage(kList);
    } else if (entry) {
        ShowPage(kEntry);
        m_entry->SetBillID(billId > 0 ? QString::number(billId) : QString());
        m_entry->PrepareBill();
    }
    return 0;
}

void CBillContainerDlg::paintEvent(QPaintEvent* /*event*/)
{
    // Only the strip under the visible page is ever uncovered.
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}

bool CBillContainerDlg::event(QEvent* event)
{
    if (event->type() == CMarluneSkinTab::PageDeactivatedEvent()) {
        if (m_current == m_entry) {
            m_entry->HidePopups();
            if (m_entry->Tip())
                m_entry->Tip()->HideTooltip();
        } else {
            m_list->HidePopups();
        }
        return true;
    }
    // Keys no page took stop here: Tab goes to the entry page, and Enter
    // never reaches a default button or a close path of a page.
    if (event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab)
            m_entry->setFocus(Qt::TabFocusReason);
        event->accept();
        return true;
    }
    return QWidget::event(event);
}
