/*
 * Converts key codes between Qt's numbering and the numbers the grids report, and packs keyboard
 * modifiers into three bits. Both directions pass digits and letters through unchanged, shift the
 * function keys by their distance from F1 and look up the rest in a switch. The functions hold no
 * state and can be called in any order.
 */
#include "VirtualKey.h"

namespace VirtualKey {

// Some keys share a code: Tab and Backtab give kTab, Return and Enter give kReturn. ToQt therefore
// turns a Backtab into Key_Tab, and the round trip is not exact.
int FromQt(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;  // '0'..'9' share their codes
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;  // 'A'..'Z' likewise
    // F5 lies 4 past Key_F1 and becomes 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return kF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return kBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kReturn;
    case Qt::Key_Shift:
        return kShift;
    case Qt::Key_Control:
        return kControl;
    case Qt::Key_Alt:
        return kMenu;
    case Qt::Key_Escape:
        return kEscape;
    case Qt::Key_Space:
        return kSpace;
    case Qt::Key_PageUp:
        return kPrior;
    case Qt::Key_PageDown:
        return kNext;
    case Qt::Key_End:
        return kEnd;
    case Qt::Key_Home:
        return kHome;
    case Qt::Key_Left:
        return kLeft;
    case Qt::Key_Up:
        return kUp;
    case Qt::Key_Right:
        return kRight;
    case Qt::Key_Down:
        return kDown;
    case Qt::Key_Insert:
        return kInsert;
    case Qt::Key_Delete:
        return kDelete;
    default:
        return 0;
    }
}

Qt::Key ToQt(int vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return Qt::Key(vk);
    // The upper bound is exclusive: 0x70 + 24 = 0x88, so 0x87 is the last code taken and gives
    // F24.
    if (vk >= kF1 && vk < kF1 + 24)
        return Qt::Key(Qt::Key_F1 + (vk - kF1));
    switch (vk) {
    case kBack:
        return Qt::Key_Backspace;
    case kTab:
        return Qt::Key_Tab;
    case kReturn:
        return Qt::Key_Return;
    case kShift:
        return Qt::Key_Shift;
    case kControl:
        return Qt::Key_Control;
    case kMenu:
        return Qt::Key_Alt;
    case kEscape:
        return Qt::Key_Escape;
    case kSpace:
        return Qt::Key_Space;
    case kPrior:
        return Qt::Key_PageUp;
    case kNext:
        return Qt::Key_PageDown;
    case kEnd:
        return Qt::Key_End;
    case kHome:
        return Qt::Key_Home;
    case kLeft:
        return Qt::Key_Left;
    case kUp:
        return Qt::Key_Up;
    case kRight:
        return Qt::Key_Right;
    case kDown:
        return Qt::Key_Down;
    case kInsert:
        return Qt::Key_Insert;
    case kDelete:
        return Qt::Key_Delete;
    default:
        return Qt::Key_unknown;
    }
}

int ShiftState(Qt::KeyboardModifiers m)
{
    // Ctrl with Alt gives 2 | 4 = 6; other modifiers, such as the keypad flag, add nothing.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace VirtualKey
