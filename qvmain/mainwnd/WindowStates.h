#pragma once
#include <QRect>

// The rectangles of the main window's own maximise and restore: maximised
// is the screen less the taskbar (the desktop panel), restored is the size
// the window had at start-up, centred, or 800 x 570 at the top-left corner
// of a screen at most 600 pixels high.
namespace WindowStates {

// The panel that takes space off the screen, derived from the screen and
// its free area; empty when no panel takes any.
[[nodiscard]] QRect TaskbarRect(const QRect& screen, const QRect& available);
// The maximised window: a panel whose top and left lie within 10 pixels of
// the screen's top-left is at the top or on the left (narrower than high:
// left), any other at the bottom or on the right. No panel: the screen.
[[nodiscard]] QRect MaximizedRect(const QRect& screen, const QRect& taskbar);
[[nodiscard]] bool IsSmallScreen(const QRect& screen);
// normalSize: the window's size at start-up.
[[nodiscard]] QRect RestoredRect(const QRect& screen, const QRect& available, const QSize& normalSize);

}  // namespace WindowStates
