/*
 * Builds the skinned controls from which the cashier and binding dialogs are put together,
 * restyles them as links or coloured text, aims balloons at them and pauses without freezing the
 * window. Text lines, push buttons and the close button are all CSkinBtn objects that differ only
 * in pictures, focus and mouse handling. Nothing is kept between calls, so the style functions may
 * be applied again at any time.
 */
#include "PaymentDlgParts.h"

#include <CBalloonTip.h>
#include <CQVMainServices.h>
#include <ProgramFolder.h>

#include <QTimer>
#include <QWidget>

namespace PaymentDlgParts {

QString ProgramFolderOf(const CQVMainServices* main) { return main ? main->m_strAppFolder : ProgramFolder::path(); }

// Mouse events pass through to the widget beneath and the focus skips it, which makes a button act
// as a label.
CSkinBtn* TextLine(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new CSkinBtn(text, parent);
    b->setObjectName(name);
    b->SetBitmaps({}, {}, {}, {});
    b->SetAlignLeft(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    return b;
}

CSkinBtn* Button(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new CSkinBtn(text, parent);
    b->setObjectName(name);
    // Qt makes a push button in a dialog auto-default, so Enter could press it; switching that off
    // leaves Enter to the dialog.
    b->setAutoDefault(false);
    b->setDefault(false);
    const QString pic = ProgramFolder::path() + QStringLiteral("Skin2/dialog/btn_h_");
    b->SetBitmaps(pic + QStringLiteral("normal.bmp"), pic + QStringLiteral("on.bmp"), pic + QStringLiteral("press.bmp"),
                  pic + QStringLiteral("press.bmp"));
    return b;
}

CSkinBtn* CloseButton(QWidget* parent, const QString& name)
{
    auto* b = new CSkinBtn(QString(), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    const QString close = ProgramFolder::path() + QStringLiteral("Skin2/dialog/btn_close_");
    b->SetBitmaps(close + QStringLiteral("normal.bmp"), close + QStringLiteral("on.bmp"),
                  close + QStringLiteral("press.bmp"), close + QStringLiteral("disable.bmp"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void SetLinkStyle(CSkinBtn* button)
{
    button->SetBitmaps({}, {}, {}, {});
    button->SetAlignLeft(true);
    button->SetFontStyle(400, true);
    button->SetTextColors(kLinkBlue, kHoverBlue);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
}

void SetTextColour(CSkinBtn* button, COLORREF colour)
{
    // The second colour is the one under the mouse; giving both the same value stops the text
    // changing on hover.
    button->SetTextColors(colour, colour);
    button->update();
}

void ShowAt(CBalloonTip& tip, QWidget* control, const QString& text)
{
    tip.ShowHelpTooltip(control->mapToGlobal(QPoint(10, 5)), text);
}

void ShowBeside(CBalloonTip& tip, QWidget* control, const QString& text)
{
    // A control 80 wide gets its balloon at local point (65, 5), turned into screen coordinates.
    tip.ShowHelpTooltip(control->mapToGlobal(QPoint(control->width() - 15, 5)), text);
}

void Pause(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    // Precise: from two seconds on a plain single shot is coarse and may
    // end the pause early.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    // Clicks and keys wait until the pause is over, but timers and queued signals still run, so
    // the caller's state may change meanwhile.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace PaymentDlgParts
