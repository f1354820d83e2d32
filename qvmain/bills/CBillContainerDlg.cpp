/*
 * Holds a bill list and one entry page, ordinary or clothing, and keeps one of them on view. A
 * request from either page arrives at ShowContent, which lets ShowPage pick the page and SwapPages
 * place it, then gives the entry page its bill. Between switches m_next equals m_current, so the
 * swap that resizeEvent makes just lays out the page on view again. Code that sets m_next must
 * therefore swap at once.
 */
#include "CBillContainerDlg.h"

#include "CBillDlg.h"
#include "CBillListDlg.h"
#include "CClthBillDlg.h"
#include "CClthBillListDlg.h"

#include <CBalloonTip.h>
#include <CMarluneSkinTab.h>
#include <CSpreadGrid.h>
#include <C_Grid.h>
#include <DropLinesQuestion.h>
#include <GridView.h>
#include <SpreadApi.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

CBillContainerDlg::CBillContainerDlg(CQVMainServices& main, const QString& mode, QWidget* parent)
    : CBillContainerDlg(main, mode, false, parent)
{
}

CBillContainerDlg::CBillContainerDlg(CQVMainServices& main, const QString& mode, bool clothing, QWidget* parent)
    : QWidget(parent), m_main(main), m_mode(mode)
{
    // paintEvent must go on filling the whole rectangle, as Qt no longer clears it beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    CreatePages(clothing);
    m_display = QRect();
    m_parking = QRect();
    resize(900, 600);
}

CBillContainerDlg::~CBillContainerDlg() = default;

void CBillContainerDlg::CreatePages(bool clothing)
{
    // The list first, as both pages take their mode before they fill.
    m_list = clothing ? new CClthBillListDlg(m_main, m_mode, this) : new CBillListDlg(m_main, m_mode, this);
    connect(m_list, &CBillListDlg::ContentRequested, this, &CBillContainerDlg::ShowContent);
    if (clothing) {
        m_clthEntry = new CClthBillDlg(m_main, m_mode, this);
        connect(m_clthEntry, &CClthBillDlg::ContentRequested, this, &CBillContainerDlg::ShowContent);
    } else {
        m_entry = new CBillDlg(m_main, m_mode, this);
        connect(m_entry, &CBillDlg::ContentRequested, this, &CBillContainerDlg::ShowContent);
    }
    QWidget* entry = EntryPage();
    for (QWidget* page : {static_cast<QWidget*>(m_list), entry}) {
        page->hide();
        page->setGeometry(0, 0, 0, 0);
    }
    // Current and next are both the entry page, so the swap in the first resizeEvent shows it.
    m_current = entry;
    m_previous = m_list;
    m_next = entry;
}

QWidget* CBillContainerDlg::EntryPage() const
{
    // CreatePages makes exactly one of the two, so the other pointer stays null.
    return m_clthEntry ? static_cast<QWidget*>(m_clthEntry) : static_cast<QWidget*>(m_entry);
}

void CBillContainerDlg::HideCurrentPopups()
{
    if (m_current != EntryPage()) {
        m_list->HidePopups();
        return;
    }
    if (m_clthEntry) {
        m_clthEntry->HidePickers();
        if (m_clthEntry->Tip())
            m_clthEntry->Tip()->HideTooltip();
    } else {
        m_entry->HidePopups();
        if (m_entry->Tip())
            m_entry->Tip()->HideTooltip();
    }
}

bool CBillContainerDlg::QueryClose()
{
    // What is typed into an open cell belongs to the bill.
    bool typed = false;
    if (m_clthEntry) {
        // The open cell is closed before HoldsTypedLines is asked, so that its text can count.
        GridView& view = m_clthEntry->Grid()->view();
        if (view.isEditing())
            view.endEdit(true);
        typed = m_clthEntry->HoldsTypedLines();
    } else if (m_entry) {
        SSSetEditMode(m_entry->Grid(), false);
        typed = m_entry->HoldsTypedLines();
    }
    if (!typed)
        return true;
    HideCurrentPopups();
    return DropLinesQuestion::Ask(m_mode + QStringLiteral("单"));
}

void CBillContainerDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // At 900 by 600 the display is 900 by 590 and the parking strip lies at y 590 with height 0.
    m_display = QRect(0, 0, w, h - kBottomStrip);
    m_parking = QRect(0, h - kBottomStrip, w, 0);
    if (m_current && m_previous && m_next)
        SwapPages();
}

void CBillContainerDlg::SwapPages()
{
    if (!m_current || !m_next || !m_previous)
        return;
    // Parking comes before placing: when m_next is the page on view itself, it still ends up
    // visible in the display rectangle.
    m_current->hide();
    m_current->setGeometry(m_parking);
    m_previous = m_current;
    m_current = m_next;
    m_current->setGeometry(m_display);
    m_current->show();
}

void CBillContainerDlg::ShowPage(int kind)
{
    QWidget* page = kind == kList ? static_cast<QWidget*>(m_list) : EntryPage();
    // A page already on view is left alone, so a request for the list made from the list does not
    // refill it.
    if (page == m_current)
        return;
    // Done before the swap, because HideCurrentPopups goes by m_current, which is still the entry
    // page here.
    if (kind == kList)
        HideCurrentPopups();
    page->hide();
    m_next = page;
    SwapPages();
    if (kind == kList) {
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
        // The id goes in before PrepareBill, which reads it: CBillDlg loads a bill for "17" and
        // starts a new one for an empty id.
        const QString id = billId > 0 ? QString::number(billId) : QString();
        if (m_clthEntry) {
            m_clthEntry->SetBillID(id);
            m_clthEntry->PrepareBill();
        } else {
            m_entry->SetBillID(id);
            m_entry->PrepareBill();
        }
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
        HideCurrentPopups();
        return true;
    }
    // Keys no page took stop here: Tab goes to the entry page, and Enter
    // never reaches a default button or a close path of a page.
    if (event->type() == QEvent::KeyPress) {
        // Shift+Tab arrives as Key_Backtab and is swallowed like the other keys.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab)
            EntryPage()->setFocus(Qt::TabFocusReason);
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void CBillContainerDlg::mousePressEvent(QMouseEvent* event)
{
    // A click on the uncovered strip closes what the page on view left open.
    HideCurrentPopups();
    QWidget::mousePressEvent(event);
}

void CBillContainerDlg::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Passing the reason on lets the page tell a Tab from a click.
    if (m_current && m_current->isVisible())
        m_current->setFocus(event->reason());
}
