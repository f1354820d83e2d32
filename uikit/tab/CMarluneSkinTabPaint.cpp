// Painting and the pointer of the skinned tab strip.
#include "CMarluneSkinTab.h"

#include "SkinDraw.h"
#include "SkinFont.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr COLORREF kTitleHalo = 0xFAFAFA;
constexpr COLORREF kTitleSelected = 0x505050;
// A COLORREF holds blue, green, red from the high byte down, so this is red 0x48, green 0x60, blue
// 0x52.
constexpr COLORREF kTitle = 0x526048;
// The title box is one line of 9 points (12 pixels on a 96 dpi screen).
constexpr int kTitleHeight = 96 * 9 / 72;

}  // namespace

// The 9 x 9 close box of a tab, that many pixels in from its right edge.
QRect CMarluneSkinTab::CloseBox(int index, int fromRight) const
{
    // An index outside the strip gives a null rectangle, which contains no point, so hit tests on
    // it simply fail.
    const QRect r = TabRect(index);
    if (r.isNull())
        return {};
    // QRect::right() is the last column inside, hence the + 1. For a tab ending at x 199 and 30
    // high from y 0, fromRight 15 gives x 185 to 193 and y 11 to 19.
    return QRect(r.right() + 1 - fromRight, r.top() + m_tabHeight / 2 - 4, 9, 9);
}

QRect CMarluneSkinTab::CloseHitRect(int index) const
{
    // Starts 2 pixels left of the drawn icon. Hover and click both test this box, so they agree
    // with each other.
    return CloseBox(index, 15);
}

QRect CMarluneSkinTab::CloseIconRect(int index) const
{
    return CloseBox(index, 13);
}

QRect CMarluneSkinTab::LeftArrowRect() const
{
    return QRect(width() - 40, height() / 2 - 8, 16, 16);
}

QRect CMarluneSkinTab::RightArrowRect() const
{
    // The arrows are 16 wide and 19 apart, leaving 3 pixels between them and 5 after the right
    // one.
    return LeftArrowRect().translated(19, 0);
}

void CMarluneSkinTab::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect client = rect();
    if (m_back.isNull())
        p.fillRect(client, Qt::white);
    else
        SkinDraw::DrawTransBitmap(p, m_back, client, SkinColor::kMagenta, 255);

    // Painted in strip order, so where a negative spacing makes tabs overlap, the later one lies
    // on top.
    for (int i = 0; i < VisibleCount(); ++i) {
        const SkinTabItem& tab = *m_visible[size_t(i)];
        const QRect r = tab.rect;
        // The normal or hover picture comes first and the selected one goes over it, so the lower
        // one shows only where the selected picture is transparent.
        SkinDraw::DrawTransBitmap(p, i == m_hover ? m_tab[1] : m_tab[0], r, SkinColor::kMagenta, 255);
        if (tab.selected)
            SkinDraw::DrawTransBitmap(p, m_tab[2], r, SkinColor::kMagenta, 255);

        QRect text = r.adjusted(3, 2, -3, -2);
        if (tab.closable)
            text.setRight(text.right() - 8);
        // For a tab 30 high the text box is 26 high, so the line starts at 13 - 3 = 10 and covers
        // 10 to 21. The height is set afterwards because setTop leaves the bottom edge where it
        // was.
        text.setTop(r.top() + text.height() / 2 - kTitleHeight / 4);
        text.setHeight(kTitleHeight);
        p.setFont(SkinFont::Make(QStringLiteral("宋体"), 12, tab.selected ? 800 : 100));
        // Measured after the font is set, since the bold title of a selected tab is wider and may
        // need cutting earlier.
        const QString title = p.fontMetrics().elidedText(tab.title, Qt::ElideRight, text.width());
        // A light pass first, then the title itself, for a soft edge.
        for (const COLORREF c : {kTitleHalo, tab.selected ? kTitleSelected : kTitle}) {
            p.setPen(SkinColor::ToQColor(c));
            p.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, title);
        }
        // Both pictures must have loaded, because hovering switches between them.
        if (tab.closable && !m_close[0].isNull() && !m_close[1].isNull())
            SkinDraw::DrawTransBitmap(p, tab.closeHover ? m_close[1] : m_close[0], CloseIconRect(i),
                                      SkinColor::kMagenta, 255);
    }

    if (IsOverflow()) {
        if (!m_leftArrow[0].isNull())
            SkinDraw::DrawTransBitmap(p, m_leftArrow[m_leftArrowState], LeftArrowRect(), SkinColor::kMagenta, 255);
        if (!m_rightArrow[0].isNull())
            SkinDraw::DrawTransBitmap(p, m_rightArrow[m_rightArrowState], RightArrowRect(), SkinColor::kMagenta,
                                      255);
    }
}

void CMarluneSkinTab::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    bool dirty = false;
    for (int i = 0; i < VisibleCount(); ++i) {
        SkinTabItem& tab = *m_visible[size_t(i)];
        if (tab.rect.contains(pos)) {
            m_hover = i;
            tab.closeHover = tab.closable && CloseHitRect(i).contains(pos);
            dirty = true;
        } else if (tab.closeHover) {
            tab.closeHover = false;
            dirty = true;
        }
    }
    // Runs after the tabs, so an arrow lying over a tab takes the hover away from it. The states
    // set here also decide in mouseReleaseEvent whether an arrow was clicked.
    if (m_orientation == Horizontal) {
        const auto track = [&](const QRect& r, int& state) {
            const int now = r.contains(pos) ? 1 : 0;
            if (now)
                m_hover = -1;
            if (now != state) {
                state = now;
                dirty = true;
            }
        };
        track(LeftArrowRect(), m_leftArrowState);
        track(RightArrowRect(), m_rightArrowState);
    }
    if (dirty)
        update();
    QWidget::mouseMoveEvent(event);
}

void CMarluneSkinTab::leaveEvent(QEvent* event)
{
    // No more moves arrive once the pointer is outside, so whatever was lit would stay lit without
    // this reset.
    m_hover = -1;
    m_leftArrowState = 0;
    m_rightArrowState = 0;
    for (const auto& tab : m_visible)
        tab->closeHover = false;
    update();
    QWidget::leaveEvent(event);
}

void CMarluneSkinTab::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    for (int i = 0; i < VisibleCount(); ++i) {
        SkinTabItem& tab = *m_visible[size_t(i)];
        // The close box lies inside the tab, so it is tested first; otherwise a click on it would
        // only select the tab.
        if (tab.closable && CloseHitRect(i).contains(pos)) {
            tab.closeHover = true;
            // Kept in a member so that the receiver can still read it through CloseTitle.
            m_closeTitle = tab.title;
            // The receiver may remove the tab: nothing of it is used after.
            emit CloseRequested(m_closeTitle);
            break;
        }
        if (tab.rect.contains(pos)) {
            SelectAsClicked(i);
            break;
        }
    }
    if (IsOverflow()) {
        if (m_leftArrowState == 1) {
            // Scrolls before the signal, so the receiver sees the new order.
            ScrollLeft();
            emit ArrowClicked(0);
        } else if (m_rightArrowState == 1) {
            ScrollRight();
            emit ArrowClicked(1);
        }
    }
    // Receivers may have added, removed or moved tabs, so the rectangles are computed again before
    // the repaint.
    Redraw();
    QWidget::mouseReleaseEvent(event);
}

void CMarluneSkinTab::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    for (const auto& tab : m_visible) {
        if (tab->closable && tab->rect.contains(pos)) {
            // Copied, and the loop is left right after the signal, because the receiver may remove
            // the tab and so invalidate both the item and the iteration.
            const QString title = tab->title;
            emit CloseRequested(title);
            break;
        }
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CMarluneSkinTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The new width or height decides how many tabs fit, so tabs move in or out of the overflow
    // list here.
    Reflow();
}

bool CMarluneSkinTab::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Takes the tab from the last mouse move, not from the position in the event. Passing the
        // tab's rectangle to showText makes the tip vanish when the pointer leaves that tab.
        const int i = m_hover;
        if (i >= 0 && i < VisibleCount() && !m_visible[size_t(i)]->tooltip.isEmpty())
            QToolTip::showText(help->globalPos(), m_visible[size_t(i)]->tooltip, this, m_visible[size_t(i)]->rect);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
