/*
 * Shows the modal message box, or lets an installed responder answer in its place. SkinMsgBox()
 * moves a worker's call over to the application's thread, where RunBox() does the work, while
 * SkinMsgBoxTitled() runs where it is called and reduces the answer to OK or Cancel.
 */
#include "SkinMsgBox.h"

#include "CMsgBoxDlg.h"
#include "KeyboardReturn.h"

#include <QApplication>
#include <QScreen>
#include <QThread>

namespace {

// Touched on the user-interface thread only.
IMsgBoxResponder* g_responder = nullptr;

// Over the active window, as a box without owner is placed.
void CentreOverActiveWindow(QWidget& box)
{
    // With neither an active window nor a screen this stays null and the box is not moved.
    QRect over;
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        over = active->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        over = screen->availableGeometry();
    if (!over.isNull())
        box.move(over.center() - QPoint(box.width() / 2, box.height() / 2));
}

unsigned RunBox(const MsgBoxRequest& request)
{
    // Asked before any widget is created, so no modal loop starts.
    if (g_responder)
        return g_responder->Answer(request);
    const KeyboardReturn back;
    CMsgBoxDlg box;
    box.Setup(request.caption, request.text, request.iconStyle, request.buttonMode, 0);
    CentreOverActiveWindow(box);
    return unsigned(box.exec());
}

}  // namespace

unsigned SkinMsgBox(const QString& caption, const QString& text, int iconStyle, int buttonMode)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return 0;
    const MsgBoxRequest request{caption, text, iconStyle, buttonMode};
    // A blocking queued call to the thread one is already on would deadlock, so that case calls
    // directly.
    if (QThread::currentThread() == app->thread())
        return RunBox(request);
    // The lambda may hold references to these locals because the call returns only after it has
    // run.
    unsigned result = 0;
    QMetaObject::invokeMethod(
        app, [&result, &request] { result = RunBox(request); }, Qt::BlockingQueuedConnection);
    return result;
}

IMsgBoxResponder* MsgBoxResponder::Install(IMsgBoxResponder* responder)
{
    // The caller can put the previous responder back with a second Install().
    IMsgBoxResponder* previous = g_responder;
    g_responder = responder;
    return previous;
}

unsigned SkinMsgBoxTitled(const QString& title, const QString& text, int iconStyle, int buttonMode)
{
    const MsgBoxRequest request{title, text, iconStyle, buttonMode};
    unsigned result = 0;
    if (g_responder) {
        result = g_responder->Answer(request);
    } else {
        const KeyboardReturn back;
        CMsgBoxDlg box;
        box.Setup(request.caption, request.text, request.iconStyle, request.buttonMode, 0);
        box.SetTitle(title);
        CentreOverActiveWindow(box);
        result = unsigned(box.exec());
    }
    // The responder or the box has still been asked; only its answer is replaced.
    if (buttonMode == MsgBox::ButtonsOk)
        return MsgBox::ResultCancel;
    // Any value other than ResultOk, 0 included, counts as Cancel.
    return result == MsgBox::ResultOk ? MsgBox::ResultOk : MsgBox::ResultCancel;
}
