/*
 * Turns mouse input on a skinned bar into scroll requests and draws the bar from one bitmap.
 * Range, page and position are the stored state; the rectangles are worked out from them each
 * time, and hit testing and painting share them. A press or drag only emits scrolled, and the
 * thumb moves once the owner calls SetPos in reply. Set range and page before the position,
 * because SetPos clamps against the values held at that moment.
 */
#include "CSkinScrollBar.h"

#include "CoolScrollRegions.h"
#include "SkinDraw.h"
#include "SkinPictures.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace CR = CoolScrollRegions;

CSkinScrollBar::CSkinScrollBar(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), m_orientation(orientation)
{
    // Without tracking, moves arrive only while a button is down and no part would turn hot.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (orientation == Qt::Vertical)
        setFixedWidth(kArrow);
    else
        setFixedHeight(kArrow);
}

void CSkinScrollBar::SetRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = std::max(minimum, maximum);
    // The old position may lie outside the new range. SetPos corrects it without emitting
    // scrolled.
    SetPos(m_pos);
    update();
}

void CSkinScrollBar::SetPage(int page)
{
    m_page = std::max(0, page);
    SetPos(m_pos);
    update();
}

void CSkinScrollBar::SetPos(int pos)
{
    const int clamped = std::clamp(pos, m_min, HighestPos());
    if (clamped != m_pos) {
        m_pos = clamped;
        update();
    }
}

int CSkinScrollBar::Length() const { return m_orientation == Qt::Vertical ? height() : width(); }
int CSkinScrollBar::Thickness() const { return m_orientation == Qt::Vertical ? width() : height(); }
// For 0..99 with page 10 the last position is 90. A page of 0 counts as 1, and one larger than the
// range gives the minimum, which keeps the bounds of the clamp in SetPos in order.
int CSkinScrollBar::HighestPos() const { return std::max(m_min, m_max - std::max(m_page, 1) + 1); }

// The thumb takes the page's share of the track: a bar 230 long has a track of 200, so page 10 of
// 100 units gives 20. Short results are raised to kMinThumb, but never beyond the track. The
// 64-bit product avoids overflow with large ranges.
int CSkinScrollBar::ThumbLength() const
{
    const int track = std::max(0, Length() - 2 * kArrow);
    const int units = m_max - m_min + 1;
    const int page = std::max(m_page, 1);
    const int length = page >= units ? track : int(qint64(track) * page / units);
    return std::min(track, std::max(kMinThumb, length));
}

// Maps the position onto the free travel. In that bar the travel is 180 and the last position 90,
// so position 45 starts the thumb at 15 + 90 = 105.
int CSkinScrollBar::ThumbStart() const
{
    const int travel = std::max(0, Length() - 2 * kArrow - ThumbLength());
    const int steps = HighestPos() - m_min;
    return kArrow + (steps > 0 ? int(qint64(travel) * (m_pos - m_min) / steps) : 0);
}

int CSkinScrollBar::PosAtThumbStart(int start) const
{
    const int travel = std::max(0, Length() - 2 * kArrow - ThumbLength());
    const int steps = HighestPos() - m_min;
    // No free travel or only one position: the division below would fail or have nothing to tell
    // apart.
    if (travel == 0 || steps == 0)
        return m_min;
    // Pointer positions beyond the ends are held at the first or last position. With travel 180
    // and 90 steps, offset 179 gives 90, where plain division would give 89.
    const int offset = std::clamp(start - kArrow, 0, travel);
    // Rounded to the nearest step, so a drag to the end reaches the end.
    return m_min + int((qint64(offset) * steps + travel / 2) / travel);
}

QRect CSkinScrollBar::Along(int start, int length) const
{
    if (length <= 0)
        return {};
    return m_orientation == Qt::Vertical ? QRect(0, start, Thickness(), length) : QRect(start, 0, length, Thickness());
}

QRect CSkinScrollBar::PartRect(Part part) const
{
    const int length = Length();
    // A bar too short for both arrows shares its length between them.
    const int arrow = std::min(kArrow, length / 2);
    // Without room for the smallest thumb, or with a single position, there is no thumb. The whole
    // middle then counts as PartPageUp, so it is still drawn and clickable: a bar 40 long has 10
    // pixels there.
    const bool track = length >= 2 * kArrow + kMinThumb && m_max > m_min;
    switch (part) {
    case PartLineUp: return Along(0, arrow);
    case PartLineDown: return Along(length - arrow, arrow);
    case PartThumb: return track ? Along(ThumbStart(), ThumbLength()) : QRect();
    case PartPageUp: return track ? Along(kArrow, ThumbStart() - kArrow) : Along(arrow, length - 2 * arrow);
    case PartPageDown: {
        if (!track)
            return {};
        const int end = ThumbStart() + ThumbLength();
        return Along(end, length - kArrow - end);
    }
    case PartNone: break;
    }
    return {};
}

// Empty rectangles contain no point, so parts that are absent are never hit.
CSkinScrollBar::Part CSkinScrollBar::HitTest(const QPoint& point) const
{
    for (Part part : {PartLineUp, PartLineDown, PartThumb, PartPageUp, PartPageDown})
        if (PartRect(part).contains(point))
            return part;
    return PartNone;
}

void CSkinScrollBar::Send(Part part)
{
    switch (part) {
    case PartLineUp: emit scrolled(LineUp, m_pos); break;
    case PartLineDown: emit scrolled(LineDown, m_pos); break;
    case PartPageUp: emit scrolled(PageUp, m_pos); break;
    case PartPageDown: emit scrolled(PageDown, m_pos); break;
    // Pressing the thumb requests nothing by itself; only dragging it does.
    default: break;
    }
}

void CSkinScrollBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = HitTest(event->position().toPoint());
    if (m_pressed == PartThumb) {
        const QPoint p = event->position().toPoint();
        // Keeps the grip point under the pointer: a thumb at 105 pressed at 112 gives 7, so moving
        // to 122 asks for a start of 115 instead of a jump.
        m_dragOffset = (m_orientation == Qt::Vertical ? p.y() : p.x()) - ThumbStart();
    }
    update();
    Send(m_pressed);
}

void CSkinScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (m_pressed == PartThumb) {
        const int pos = PosAtThumbStart((m_orientation == Qt::Vertical ? p.y() : p.x()) - m_dragOffset);
        // m_pos changes only through SetPos, so until the owner answers, further moves repeat the
        // request.
        if (pos != m_pos)
            emit scrolled(ThumbTrack, pos);
        return;
    }
    // While another part is held, the hot part stays frozen; the release works it out anew.
    const Part hot = m_pressed == PartNone ? HitTest(p) : m_hot;
    if (hot != m_hot) {
        m_hot = hot;
        update();
    }
}

void CSkinScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = PartNone;
    m_hot = HitTest(event->position().toPoint());
    update();
}

void CSkinScrollBar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_hot != PartNone) {
        m_hot = PartNone;
        update();
    }
}

QImage CSkinScrollBar::Picture()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels.
    image.fill(Qt::white);
    render(&image);
    return image;
}

void CSkinScrollBar::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QImage skin = SkinPictures::Picture(QStringLiteral("skin2/coolsb.bmp"));
    if (skin.isNull())
        return;
    const CR::Bar bar = m_orientation == Qt::Vertical ? CR::Vertical : CR::Horizontal;
    // While one part is pressed no other looks hot.
    const auto stateOf = [this](Part part) {
        if (m_pressed == part)
            return CR::Pressed;
        return m_hot == part && m_pressed == PartNone ? CR::Hot : CR::Normal;
    };
    const auto draw = [&](const QRect& target, CR::State state, int piece) {
        const QRect source = CR::Source(bar, state, piece);
        if (!target.isEmpty() && !source.isEmpty())
            SkinDraw::StretchDrawBitmap(p, target.x(), target.y(), target.width(), target.height(), skin, source.x(),
                                        source.y(), source.width(), source.height());
    };
    // The part's number is also the piece number passed to CR::Source, so the two numberings have
    // to stay in step.
    for (Part part : {PartLineUp, PartLineDown, PartPageUp, PartPageDown})
        draw(PartRect(part), stateOf(part), part);
    const QRect thumb = PartRect(PartThumb);
    if (thumb.isEmpty())
        return;
    const CR::State state = stateOf(PartThumb);
    // The end pieces keep this fixed length and the middle is stretched between them. If the thumb
    // is no longer than both ends, the middle rectangle is empty and draw skips it.
    const int end = CR::kThumbEnd;
    if (m_orientation == Qt::Vertical) {
        draw(QRect(thumb.x(), thumb.y(), thumb.width(), end), state, CR::ThumbStart);
        draw(QRect(thumb.x(), thumb.y() + end, thumb.width(), thumb.height() - 2 * end), state, CR::ThumbMiddle);
        // QRect's bottom() and right() name the last pixel inside, hence the + 1.
        draw(QRect(thumb.x(), thumb.bottom() + 1 - end, thumb.width(), end), state, CR::ThumbEnd);
    } else {
        draw(QRect(thumb.x(), thumb.y(), end, thumb.height()), state, CR::ThumbStart);
        draw(QRect(thumb.x() + end, thumb.y(), thumb.width() - 2 * end, thumb.height()), state, CR::ThumbMiddle);
        draw(QRect(thumb.right() + 1 - end, thumb.y(), end, thumb.height()), state, CR::ThumbEnd);
    }
}
