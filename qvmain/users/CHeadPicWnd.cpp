/*
 * Shows a store's picture grid in a scrollable window and passes clicks on to it. The scroll
 * offset lives in the store, and the bar and the painting both follow it, so bar actions and the
 * wheel write the new offset there and then ask for a repaint. SetPicList must run first: until a
 * store is set, scrolling, wheel and clicks do nothing and painting gives plain white. The store
 * is only pointed to and must outlive its use here.
 */
#include "CHeadPicWnd.h"

#include "CHeadPicList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
constexpr int kBarWidth = 16;
}

CHeadPicWnd::CHeadPicWnd(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent must cover the whole window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    m_bar = new QScrollBar(Qt::Vertical, this);
    m_bar->setObjectName(QStringLiteral("gridScroll"));
    m_bar->hide();
    connect(m_bar, &QAbstractSlider::actionTriggered, this, &CHeadPicWnd::OnBarAction);
}

// Tests isHidden(), not isVisible(): a bar that was switched on already counts while the window
// itself is not yet on screen.
int CHeadPicWnd::ClientWidth() const { return !m_bar->isHidden() ? width() - kBarWidth : width(); }

int CHeadPicWnd::GridWidth() const { return ClientWidth() - 2 * (m_store ? m_store->HeadLineWidth() : 0); }

int CHeadPicWnd::VisibleHeight() const
{
    return height() - (m_store ? m_store->HeadTLHeight() + m_store->HeadBLHeight() : 0);
}

int CHeadPicWnd::MaxOffset() const { return m_store ? qMax(0, m_store->GridHeight() - height()) : 0; }

void CHeadPicWnd::SetPicList(CHeadPicList* store)
{
    m_store = store;
    // Must come before BuildGrid, because GridWidth() is 16 pixels less once the bar is switched
    // on.
    m_bar->setVisible(store != nullptr);
    if (!store) {
        update();
        return;
    }
    m_bar->setGeometry(width() - kBarWidth, 0, kBarWidth, height());
    store->BuildGrid(m_bar, GridWidth(), VisibleHeight());
    m_bar->setValue(0);
    update();
}

void CHeadPicWnd::ScrollTo(int offset)
{
    if (!m_store)
        return;
    offset = qBound(0, offset, MaxOffset());
    if (offset == m_store->ScrollOffset())
        return;
    m_store->SetScrollOffset(offset);
    m_bar->setValue(offset);
    update();
}

void CHeadPicWnd::OnBarAction(int action)
{
    if (!m_store)
        return;
    const int now = m_store->ScrollOffset();
    int to = now;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: to = now + kLineStep; break;
    case QAbstractSlider::SliderSingleStepSub: to = now - kLineStep; break;
    case QAbstractSlider::SliderPageStepAdd: to = now + kPageStep; break;
    case QAbstractSlider::SliderPageStepSub: to = now - kPageStep; break;
    // The slider position has already moved when this signal arrives, while the bar's value has
    // not.
    case QAbstractSlider::SliderMove: to = m_bar->sliderPosition(); break;
    case QAbstractSlider::SliderToMinimum: to = 0; break;
    case QAbstractSlider::SliderToMaximum: to = MaxOffset(); break;
    default: return;
    }
    ScrollTo(to);
    // The bar follows the grid, not its own step sizes.
    m_bar->setSliderPosition(m_store->ScrollOffset());
}

void CHeadPicWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_store) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    // One picture per paint: no flicker while scrolling.
    QImage buffer(size(), QImage::Format_RGB32);
    buffer.fill(Qt::white);
    {
        QPainter b(&buffer);
        m_store->PaintGrid(b);
    }
    p.drawImage(0, 0, buffer);
}

void CHeadPicWnd::wheelEvent(QWheelEvent* event)
{
    if (!m_store)
        return;
    // One usual wheel notch is 120, so it moves 60 pixels: from offset 100, a notch away from the
    // user gives 40.
    const int offset = qBound(0, m_store->ScrollOffset() - event->angleDelta().y() / 2, MaxOffset());
    m_bar->setValue(offset);
    // Read back from the bar, so the bar's own range limits the offset as well.
    m_store->SetScrollOffset(qBound(0, m_bar->value(), MaxOffset()));
    update();
    event->accept();
}

void CHeadPicWnd::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    if (!m_store || event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    m_store->HitTest(this, at.x(), at.y());
    m_store->DrawGrid(GridWidth());
    update();
}

void CHeadPicWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_bar->setGeometry(width() - kBarWidth, 0, kBarWidth, height());
}
