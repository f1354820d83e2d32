#pragma once

// Keeps the input method's window (the pinyin candidates) at the caret of
// the focused field. Qt tells the input method where the field lies in its
// window when the field takes the focus or moves itself; a field focused
// while its page or dialog is still hidden or not yet laid out, or whose
// page or window moves afterwards, would leave the candidates at that old
// place (the page's left edge, the main window's corner). One watcher for
// the whole program sees a field take the focus, and the focused field or
// one of its ancestors shown, moved or resized, or its window activated;
// once that round of layout is over it hands the input method the field's
// place again.
namespace InputMethodPlace {

// Starts the watcher; later calls do nothing. The dialog bases and the
// main window's tab strip call it, so every page and dialog has it.
void Watch();
// Tells the input method where the focused widget and its caret are now.
void Refresh();

}  // namespace InputMethodPlace
