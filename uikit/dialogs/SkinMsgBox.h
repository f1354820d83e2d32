#pragma once
#include <QString>

// The one way the program shows a message to the operator: the skinned
// message box with the title "钧衡簿提示" (the caption argument is not
// shown). Returns 1 for OK / Yes, the single button, or the end of a timed
// notice; 2 for Cancel / No, the close button or Esc; 0 when no box can be
// shown (no application object).
//
// Safe from any thread: called from a worker it runs on the user-interface
// thread while the worker waits for the answer. A worker must not call it
// while the user-interface thread waits for that worker.
unsigned SkinMsgBox(const QString& caption, const QString& text, int iconStyle = 0, int buttonMode = 0);

// The box of a program of its own (the updater, the waybill program): the
// same box titled with title (empty: "钧衡簿提示"). Its single button of
// mode 0 is the right-hand one, so that box always answers 2; otherwise 1
// for the left button, 2 for the right one or the close button. Responders
// see the title as the caption. User-interface thread only.
unsigned SkinMsgBoxTitled(const QString& title, const QString& text, int iconStyle, int buttonMode);

namespace MsgBox {
// Icon styles (the third argument).
inline constexpr int IconInfo = 0;
inline constexpr int IconPass = 16;
inline constexpr int IconQuestion = 32;
inline constexpr int IconWarning = 48;
inline constexpr int IconError = 64;
inline constexpr int IconNotice = 96;
// Button modes (the fourth argument): 0 one "确 定", 1 "确 定" "取 消",
// 4 "是" "否"; any other value "确定" "取消".
inline constexpr int ButtonsOk = 0;
inline constexpr int ButtonsOkCancel = 1;
inline constexpr int ButtonsYesNo = 4;
// Or-ed into a two-button mode (a bit no other mode value uses, so a
// mode such as 289 keeps its meaning): the focus, and so Enter, starts on the
// right button (Cancel / No) instead of the left one; for questions whose
// safe answer changes nothing.
inline constexpr int DefaultSecond = 0x40000000;
// Results.
inline constexpr unsigned ResultOk = 1;
inline constexpr unsigned ResultCancel = 2;
}  // namespace MsgBox

// One call of SkinMsgBox, as a responder sees it.
struct MsgBoxRequest {
    QString caption;
    QString text;
    int iconStyle = 0;
    int buttonMode = 0;
};

// Answers the message boxes instead of the operator: tests install one that
// records the calls and answers, so pages can be tested without a modal
// loop. It is called on the user-interface thread.
class IMsgBoxResponder {
public:
    virtual ~IMsgBoxResponder() = default;
    virtual unsigned Answer(const MsgBoxRequest& request) = 0;
};

namespace MsgBoxResponder {
// The responder is owned by the caller and must outlive its installation;
// nullptr removes it. Returns the one it replaces.
IMsgBoxResponder* Install(IMsgBoxResponder* responder);
}  // namespace MsgBoxResponder
