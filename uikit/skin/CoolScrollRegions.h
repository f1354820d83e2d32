#pragma once
#include <QRect>

// Where the pieces of the skinned scroll bar lie in "skin2/coolsb.bmp": one
// table for the bar that draws from the picture and for the painter that
// draws the picture when the skin has none, so both always agree.
namespace CoolScrollRegions {

enum Bar { Vertical = 0, Horizontal = 1 };
enum State { Normal = 0, Hot = 1, Pressed = 2 };
// Pieces of a bar: the two arrows, the page areas before and after the
// thumb, and the thumb's start, middle and end.
enum Piece { ArrowStart = 0, ArrowEnd = 1, PageStart = 2, PageEnd = 3, ThumbStart = 5, ThumbMiddle = 6, ThumbEnd = 7 };

inline constexpr int kPictureWidth = 120;
inline constexpr int kPictureHeight = 120;
// The sizing corner where both bars meet.
inline constexpr QRect kCorner{100, 100, 15, 15};
// Length of the thumb's fixed ends on the bar.
inline constexpr int kThumbEnd = 7;

// The source rectangle of a piece; an empty one for a piece number that is
// none.
[[nodiscard]] constexpr QRect Source(Bar bar, State state, int piece)
{
    struct Set {
        QRect arrowStart, arrowEnd, page, thumbStart, thumbMiddle, thumbEnd;
    };
    constexpr Set kVertical[3] = {
        {{60, 0, 15, 15}, {60, 16, 15, 15}, {60, 36, 15, 1}, {105, 0, 15, 7}, {105, 7, 15, 2}, {105, 7, 15, 7}},
        {{90, 0, 15, 15}, {90, 16, 15, 15}, {75, 36, 15, 1}, {105, 0, 15, 7}, {105, 7, 15, 2}, {105, 7, 15, 7}},
        {{75, 0, 15, 15}, {75, 16, 15, 15}, {75, 36, 15, 1}, {105, 0, 15, 7}, {105, 7, 15, 2}, {105, 7, 15, 7}},
    };
    constexpr Set kHorizontal[3] = {
        {{0, 0, 18, 18}, {0, 19, 18, 18}, {0, 83, 1, 18}, {54, 0, 9, 18}, {63, 0, 1, 18}, {63, 0, 9, 18}},
        {{18, 0, 18, 18}, {18, 19, 18, 18}, {4, 83, 1, 18}, {54, 19, 9, 18}, {63, 19, 1, 18}, {63, 19, 9, 18}},
        {{36, 0, 18, 18}, {36, 19, 18, 18}, {4, 83, 1, 18}, {54, 38, 9, 18}, {63, 38, 1, 18}, {63, 38, 9, 18}},
    };
    const Set& s = bar == Vertical ? kVertical[state] : kHorizontal[state];
    switch (piece) {
    case ArrowStart: return s.arrowStart;
    case ArrowEnd: return s.arrowEnd;
    case PageStart:
    case PageEnd: return s.page;
    case ThumbStart: return s.thumbStart;
    case ThumbMiddle: return s.thumbMiddle;
    case ThumbEnd: return s.thumbEnd;
    default: return {};
    }
}

}  // namespace CoolScrollRegions
