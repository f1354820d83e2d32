#pragma once
class QKeyEvent;
class QWidget;

// The keyboard rule of the memo pop-ups: Escape does not close them, and
// Enter presses the focused button of the window (not `skip`) or is
// swallowed. True when the key was one of those two and was taken.
namespace MemoKeys {
bool HandleEscapeAndEnter(QKeyEvent* event, const QWidget* window, const QWidget* skip = nullptr);
}  // namespace MemoKeys
