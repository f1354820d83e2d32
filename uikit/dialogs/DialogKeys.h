#pragma once
class QKeyEvent;
class QWidget;

// The keyboard rule of the dialogs that no key may end: Escape does
// nothing, and Enter presses the focused button of the window (not `skip`)
// or is swallowed. True when the key was one of those two and was taken.
namespace DialogKeys {
bool HandleEscapeAndEnter(QKeyEvent* event, const QWidget* window, const QWidget* skip = nullptr);
}  // namespace DialogKeys
