#pragma once
#include <CSkinBtn.h>

#include <QEventLoop>
#include <QMetaObject>
#include <QString>

#include <thread>
#include <type_traits>
#include <utility>

class CBalloonTip;
class CQVMainServices;
class QWidget;

// What the cashier and the binding dialog share: their controls' looks,
// where their balloons point, and running a gateway request off the
// window's thread.
namespace PaymentDlgParts {

inline constexpr COLORREF kLinkBlue = 0xFE9E30;  // RGB (48, 158, 254)
inline constexpr COLORREF kHoverBlue = 0xFF0000;  // RGB (0, 0, 255)
inline constexpr COLORREF kRed = 0x0000FF;
inline constexpr COLORREF kBlack = 0x000000;

// The main window's program folder, else the running program's.
[[nodiscard]] QString ProgramFolderOf(const CQVMainServices* main);

// A text line that takes no input.
CSkinBtn* TextLine(QWidget* parent, const QString& name, const QString& text = {});
// A button with the dialog's button pictures.
CSkinBtn* Button(QWidget* parent, const QString& name, const QString& text);
// The close button of the top-right corner.
CSkinBtn* CloseButton(QWidget* parent, const QString& name);
// Left-aligned, underlined, blue, darker blue under the mouse.
void SetLinkStyle(CSkinBtn* button);
void SetTextColour(CSkinBtn* button, COLORREF colour);

// A balloon at a control: at (left + 10, top + 5); beside it: at
// (right - 15, top + 5).
void ShowAt(CBalloonTip& tip, QWidget* control, const QString& text);
void ShowBeside(CBalloonTip& tip, QWidget* control, const QString& text);

// Runs call on a thread of its own and waits for it in an event loop, so
// the window keeps painting; the caller disables its commands meanwhile.
template <class Call>
auto OffWindowThread(Call&& call) -> std::invoke_result_t<Call&>
{
    using Result = std::invoke_result_t<Call&>;
    Result result{};
    QEventLoop loop;
    std::thread worker([&] {
        result = call();
        // Queued: delivered once the loop runs, however soon the call ends.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return result;
}

// Waits that long with the window painting (no wait for 0).
void Pause(int ms);

}  // namespace PaymentDlgParts
