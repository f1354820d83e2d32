#pragma once
#include <QPointer>
#include <QWidget>

// Gives the keyboard back to the window and the control that had it once a
// modal window closes. A box without owner (the message box), the print
// dialog or the preview leave no window active where the desktop does not
// hand the focus back by itself, and the page that opened them would take
// no key until clicked.
//
//   {
//       KeyboardReturn back;  // before the modal window, so it ends after it
//       CMsgBoxDlg box;
//       box.exec();
//   }
class KeyboardReturn {
public:
    KeyboardReturn();
    ~KeyboardReturn();
    KeyboardReturn(const KeyboardReturn&) = delete;
    KeyboardReturn& operator=(const KeyboardReturn&) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};
