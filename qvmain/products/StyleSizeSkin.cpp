/*
 * Gives the style and size dialogs their skinned buttons, fixed button positions and common key
 * handling. MakeCloseButton builds on MakeSkinButton, which in turn loads its pictures through
 * SetSkinButtonImages, so a change to the picture paths or the default-button setting reaches all
 * of them.
 */
#include "StyleSizeSkin.h"

#include <CSkinBtn.h>
#include <ProgramFolder.h>

#include <QKeyEvent>

void SetSkinButtonImages(CSkinBtn* button, const QString& folder, const QString& stem)
{
    const QString base = ProgramFolder::path() + QStringLiteral("\\Skin2\\") + folder + QLatin1Char('\\') + stem;
    button->SetBitmaps(base + QStringLiteral("_normal.bmp"), base + QStringLiteral("_on.bmp"),
                       base + QStringLiteral("_press.bmp"), base + QStringLiteral("_disable.bmp"));
    // Both flags are cleared so that Qt does not press a button on Enter by itself; the key is
    // left for RunNameDialogKey.
    button->setAutoDefault(false);
    button->setDefault(false);
}

CSkinBtn* MakeSkinButton(const QString& text, const char* name, const QString& folder, const QString& stem,
                         QWidget* parent)
{
    auto* button = new CSkinBtn(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    SetSkinButtonImages(button, folder, stem);
    return button;
}

CSkinBtn* MakeCloseButton(const char* name, QWidget* parent)
{
    CSkinBtn* button = MakeSkinButton(QString(), name, QStringLiteral("dialog"), QStringLiteral("btn_close"), parent);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void PlaceDialogButtons(QWidget* dialog, CSkinBtn* close, CSkinBtn* ok, CSkinBtn* cancel)
{
    // The dialog needs its final size before this call. At 400 x 300 OK covers x 226 to 303 and
    // cancel 313 to 390, both from y 265 to 290, which leaves 10 pixels between them and at the
    // edges.
    const int w = dialog->width();
    const int h = dialog->height();
    close->setGeometry(w - 39, 0, 39, 24);
    ok->setGeometry(w - 174, h - 35, 77, 25);
    cancel->setGeometry(w - 87, h - 35, 77, 25);
}

bool RunNameDialogKey(const QKeyEvent* event, bool cancelFocused, const std::function<void()>& ok,
                      const std::function<void()>& cancel)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (cancelFocused)
            cancel();
        else
            ok();
        // True tells the caller that the key is used up.
        return true;
    case Qt::Key_Escape:
        cancel();
        return true;
    default:
        return false;
    }
}
