/*
 * Shows a balloon tip as its own window, cut to the shape of body and tail. ShowHelpTooltip
 * measures the text, has the geometry placed, renders the background once and then shows the
 * window and starts the clock; paintEvent only adds the text to that picture. While visible it
 * filters the application's events to notice input, moves and hiding of its owner. However it is
 * hidden, hideEvent stops the clock and removes the filter.
 */
#include "CBalloonTip.h"

#include "BalloonMarkup.h"
#include "CBalloonTimerClock.h"
#include "SkinFont.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBitmap>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kPadX = 8;
constexpr int kPadY = 6;
// While the pointer rests on the balloon it stays; checked this often.
constexpr int kHoverRecheck = 500;
const QString kLinkColor = QStringLiteral("#0B5CAD");

}  // namespace

CBalloonTip::CBalloonTip(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_owner(owner),
      m_clock(std::make_unique<CBalloonTimerClock>())
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // over links.
    setMouseTracking(true);
    // The padding constants are the only space around the text, so measuring, painting and link
    // lookup agree.
    m_doc.setDocumentMargin(0);
    m_doc.setDefaultFont(SkinFont::Default());
}

CBalloonTip::~CBalloonTip()
{
    // A pending wake holds this object's pointer and must not outlive it. The filter is removed
    // here too, since hideEvent of this class is no longer reached once the base destructor runs.
    m_clock->Cancel();
    if (m_filtering)
        qApp->removeEventFilter(this);
}

void CBalloonTip::SetDirection(int direction)
{
    // Other bits are dropped. The direction is read when a tip is shown, so one already on screen
    // stays where it is.
    m_direction = direction & AboveLeft;
}

void CBalloonTip::SetAutoPopDelay(int ms)
{
    // Zero means no time limit: the tip then stays until a click, input or the owner hides it.
    m_delay = qMax(0, ms);
}

void CBalloonTip::SetBorder(COLORREF color, int width)
{
    m_border = color;
    m_borderWidth = qMax(1, width);
}

void CBalloonTip::SetColorBk(COLORREF top, COLORREF middle, COLORREF bottom)
{
    m_back[0] = top;
    m_back[1] = middle;
    m_back[2] = bottom;
}

// Null keeps the present clock. A running wait is cancelled and not carried over, so set the clock
// before showing a tip.
void CBalloonTip::SetClock(std::unique_ptr<IBalloonClock> clock)
{
    if (!clock)
        return;
    m_clock->Cancel();
    m_clock = std::move(clock);
}

QWidget* CBalloonTip::OwnerWindow() const
{
    return m_owner ? m_owner->window() : nullptr;
}

// In window coordinates. Painting and LinkAt both use it, so links are found where they are drawn.
QRect CBalloonTip::TextRect() const
{
    const QSize text = m_layout.body.size() - QSize(2 * kPadX, 2 * kPadY);
    return QRect(m_layout.body.topLeft() + QPoint(kPadX, kPadY), text);
}

void CBalloonTip::ShowHelpTooltip(const QPoint& screenPoint, const QString& text, int toolId)
{
    m_text = text;
    m_toolId = toolId;
    m_tip = screenPoint;
    m_doc.setHtml(BalloonMarkup::ToHtml(text, kLinkColor));
    // Laid out unwrapped first, so a short text gets a narrow balloon; only one wider than
    // kMaxTextWidth is wrapped.
    m_doc.setTextWidth(-1);
    if (m_doc.size().width() > kMaxTextWidth)
        m_doc.setTextWidth(kMaxTextWidth);
    const QSize textSize(qCeil(m_doc.idealWidth()), qCeil(m_doc.size().height()));
    // 2 * 16 + 14 = 46 pixels, which leaves the tail room on either side and exceeds the width
    // Place needs.
    const int minWidth = 2 * BalloonGeometry::kTailInset + BalloonGeometry::kTailWidth;
    const QSize body(qMax(minWidth, textSize.width() + 2 * kPadX), textSize.height() + 2 * kPadY);
    QScreen* screen = QGuiApplication::screenAt(screenPoint);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area =
        screen ? screen->availableGeometry() : QRect(screenPoint - QPoint(2000, 2000), QSize(4000, 4000));
    // The order matters from here: Render draws from m_layout, and the mask is taken from the
    // picture it makes.
    m_layout = BalloonGeometry::Place(screenPoint, body, m_direction, area);
    Render();
    setGeometry(m_layout.window);
    setMask(QBitmap::fromImage(m_picture.createAlphaMask()));
    // A tip shown again while visible has had no hideEvent, so the flag keeps the filter from
    // being installed twice.
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    // The click or key that asked for the tip may still pass through the filter; input is ignored
    // until the event loop runs again.
    m_ignoreInput = true;
    QTimer::singleShot(0, this, [this] { m_ignoreInput = false; });
    show();
    raise();
    update();
    // Ends the wait of an earlier tip, which would otherwise cut this one short.
    m_clock->Cancel();
    if (m_delay > 0)
        m_clock->WakeAfter(m_delay, [this] { OnWake(); });
}

void CBalloonTip::ShowAtWidget(QWidget* target, const QString& text, int toolId)
{
    if (target)
        ShowAtRect(target, target->rect(), text, toolId);
}

void CBalloonTip::ShowAtRect(QWidget* widget, const QRect& rectInWidget, const QString& text, int toolId)
{
    if (!widget)
        return;
    const QRect r(widget->mapToGlobal(rectInWidget.topLeft()), rectInWidget.size());
    // The point lies a little inside the rectangle, on the side the balloon extends from: 20
    // pixels in for a width of 100, but only 5 for a width of 10.
    const int dx = qMin(20, r.width() / 2);
    const int dy = qMin(2, r.height() / 2);
    const int x = (m_direction & BalloonGeometry::kLeftward) ? r.right() - dx : r.left() + dx;
    const int y = (m_direction & BalloonGeometry::kAbove) ? r.top() + dy : r.bottom() - dy;
    ShowHelpTooltip(QPoint(x, y), text, toolId);
}

void CBalloonTip::HideTooltip()
{
    m_clock->Cancel();
    hide();
}

void CBalloonTip::OnWake()
{
    if (!isVisible())
        return;
    if (underMouse()) {
        // Starts a new short wait instead of hiding, so the tip goes within about half a second
        // after the pointer leaves.
        m_clock->WakeAfter(kHoverRecheck, [this] { OnWake(); });
        return;
    }
    HideTooltip();
}

void CBalloonTip::Render()
{
    m_picture = QImage(m_layout.window.size(), QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(Qt::transparent);
    QPainter p(&m_picture);
    // No antialiasing: the window is cut to exactly the painted pixels.
    QPainterPath shape;
    // The outline runs along the path, so the path ends one pixel early to keep a one-pixel line
    // inside the body's last row and column.
    shape.addRoundedRect(QRectF(m_layout.body).adjusted(0, 0, -1, -1), BalloonGeometry::kRadius,
                         BalloonGeometry::kRadius);
    QPainterPath tail;
    tail.addPolygon(QPolygonF(m_layout.tail));
    tail.closeSubpath();
    // Joining the two shapes drops their common edge; otherwise the outline would cross the base
    // of the tail.
    shape = shape.united(tail);
    QLinearGradient back(0, m_layout.body.top(), 0, m_layout.body.bottom());
    back.setColorAt(0, SkinColor::ToQColor(m_back[0]));
    back.setColorAt(0.5, SkinColor::ToQColor(m_back[1]));
    back.setColorAt(1, SkinColor::ToQColor(m_back[2]));
    p.fillPath(shape, back);
    p.setPen(QPen(SkinColor::ToQColor(m_border), m_borderWidth));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

void CBalloonTip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
    p.translate(TextRect().topLeft());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, SkinColor::ToQColor(SkinColor::kText));
    m_doc.documentLayout()->draw(&p, ctx);
}

QString CBalloonTip::LinkAt(const QPoint& pos) const
{
    const QRect text = TextRect();
    if (!text.contains(pos))
        return {};
    // The layout expects document coordinates, which start at the text's corner and not the
    // window's.
    return BalloonMarkup::MessageOfLink(m_doc.documentLayout()->anchorAt(pos - text.topLeft()));
}

void CBalloonTip::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(LinkAt(event->position().toPoint()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    QWidget::mouseMoveEvent(event);
}

void CBalloonTip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Link and id are copied before hiding, as code that reacts to the hide or the signal may
    // change them.
    const QString link = LinkAt(event->position().toPoint());
    const int toolId = m_toolId;
    HideTooltip();
    // The receiver may show another tip or delete this one: nothing of
    // this object is used after the signal.
    if (link.isEmpty())
        emit Clicked(toolId);
    else
        emit LinkClicked(link, toolId);
}

// Covers hides that do not come through HideTooltip as well.
void CBalloonTip::hideEvent(QHideEvent* event)
{
    m_clock->Cancel();
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    QWidget::hideEvent(event);
}

// Sees the events of the whole application and returns false on every path, so the event still
// reaches its receiver even when it hides the tip.
bool CBalloonTip::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* ownerWindow = OwnerWindow();
    if (!isVisible() || !ownerWindow)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!m_hideOnInput || m_ignoreInput)
            break;
        // Receivers that are not widgets give null and are passed over; input in other windows,
        // the balloon included, leaves the tip up.
        const auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == ownerWindow)
            HideTooltip();
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowDeactivate:
        // A tip over another program's window, or pointing at a place the
        // window has left, tells nothing.
        if (watched == ownerWindow)
            HideTooltip();
        break;
    case QEvent::Hide:
        // The page under the tip went away (its tab lost the selection).
        if (watched == ownerWindow || watched == m_owner)
            HideTooltip();
        break;
    default:
        break;
    }
    return false;
}
