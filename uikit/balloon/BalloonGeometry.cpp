/*
 * Computes where a balloon's body, tail and window go, without touching any widget. Each axis
 * first picks a side, turning only when the asked side lacks room and the other has it; then the
 * body is pushed onto the screen as far as the tail allows.
 */
#include "BalloonGeometry.h"

#include <QtGlobal>

namespace BalloonGeometry {

BalloonLayout Place(const QPoint& tip, const QSize& body, int direction, const QRect& screen)
{
    BalloonLayout out;
    out.above = (direction & kAbove) != 0;
    out.leftward = (direction & kLeftward) != 0;
    const int w = body.width();
    const int h = body.height();
    // QRect's bottom() and right() are the last pixel inside, so one more gives the edge itself.
    const int screenBottom = screen.bottom() + 1;
    const int screenRight = screen.right() + 1;

    const bool roomBelow = tip.y() + kTailHeight + h <= screenBottom;
    const bool roomAbove = tip.y() - kTailHeight - h >= screen.top();
    if (!out.above && !roomBelow && roomAbove)
        out.above = true;
    else if (out.above && !roomAbove && roomBelow)
        out.above = false;

    // With the tip at x 100 and a body 200 wide, the left edge is 84 to the right and -84 to the
    // left.
    const auto leftFor = [&](bool leftward) { return leftward ? tip.x() + kTailInset - w : tip.x() - kTailInset; };
    int left = leftFor(out.leftward);
    if (!out.leftward && left + w > screenRight && leftFor(true) >= screen.left())
        out.leftward = true;
    else if (out.leftward && left < screen.left() && leftFor(false) + w <= screenRight)
        out.leftward = false;
    left = leftFor(out.leftward);
    // Within the screen, but never so far that the tail leaves the body's
    // straight edge.
    left = qMax(screen.left(), qMin(left, screenRight - w));
    const int baseMin = out.leftward ? tip.x() - kTailWidth : tip.x();
    const int baseMax = out.leftward ? tip.x() : tip.x() + kTailWidth;
    // Comes last, so the tail wins over the screen edge. The body must be at least 22 wide (tail
    // 14 and two radii of 4), or the bounds cross.
    left = qBound(baseMax + kRadius - w, left, baseMin - kRadius);

    const int top = out.above ? tip.y() - kTailHeight - h : tip.y() + kTailHeight;
    const QRect bodyOnScreen(left, top, w, h);
    // The base lies one pixel inside the body, so the two join.
    const int edge = out.above ? bodyOnScreen.bottom() : bodyOnScreen.top();
    QPolygon tail;
    tail << tip << QPoint(baseMin, edge) << QPoint(baseMax, edge);
    out.window = bodyOnScreen.united(tail.boundingRect());
    out.body = bodyOnScreen.translated(-out.window.topLeft());
    out.tail = tail.translated(-out.window.topLeft());
    return out;
}

}  // namespace BalloonGeometry
