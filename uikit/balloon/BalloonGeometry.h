#pragma once
#include <QPolygon>
#include <QRect>
#include <QSize>

// Where a balloon goes: a rounded body beside the point and a tail whose
// tip lies exactly on the point. The body keeps to the screen, turning to
// the other side when the asked one has no room.
struct BalloonLayout {
    QRect window;   // screen coordinates of the whole balloon
    QRect body;     // window coordinates
    QPolygon tail;  // window coordinates: tip, then the two base points
    bool above = false;
    bool leftward = false;
};

namespace BalloonGeometry {

inline constexpr int kTailHeight = 10;
inline constexpr int kTailWidth = 14;
// From the body's near corner to the tail's upright side.
inline constexpr int kTailInset = 16;
inline constexpr int kRadius = 4;

// Direction bits: 0x10 the body above the point (else below), 0x01 the
// body reaching to the left of the point (else to the right).
inline constexpr int kAbove = 0x10;
inline constexpr int kLeftward = 0x01;

[[nodiscard]] BalloonLayout Place(const QPoint& tip, const QSize& body, int direction, const QRect& screen);

}  // namespace BalloonGeometry
