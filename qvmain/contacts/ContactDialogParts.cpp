/*
 * Gives the contact dialogs' buttons their pictures and places their refusal balloons. The three
 * button functions hand their file names to Skin, which adds the skin folder and sets the button's
 * behaviour.
 */
#include "ContactDialogParts.h"

#include <CBalloonTip.h>
#include <CSkinBtn.h>
#include <ProgramFolder.h>

namespace {

constexpr int kTipDelay = 4000;

void Skin(CSkinBtn* button, const QString& normal, const QString& hover, const QString& pressed,
          const QString& disabled)
{
    const QString dir = ProgramFolder::path() + QStringLiteral("\\Skin2\\dialog\\");
    button->SetBitmaps(dir + normal, dir + hover, dir + pressed, dir + disabled);
    // Either flag would let QDialog click the button on Enter before the dialogs' own key handling
    // could choose.
    button->setAutoDefault(false);
    button->setDefault(false);
}

}  // namespace

void ContactDialogParts::SkinCloseButton(CSkinBtn* button)
{
    Skin(button, QStringLiteral("btn_close_normal.bmp"), QStringLiteral("btn_close_on.bmp"),
         QStringLiteral("btn_close_press.bmp"), QStringLiteral("btn_close_disable.bmp"));
    // A click on the close button leaves the focus in the field.
    button->setFocusPolicy(Qt::NoFocus);
}

void ContactDialogParts::SkinLightButton(CSkinBtn* button)
{
    Skin(button, QStringLiteral("btn_h_normal.bmp"), QStringLiteral("btn_h_on.bmp"), QStringLiteral("btn_h_press.bmp"),
         QStringLiteral("btn_l_normal.bmp"));
}

void ContactDialogParts::SkinHeavyButton(CSkinBtn* button)
{
    Skin(button, QStringLiteral("btn_l_normal.bmp"), QStringLiteral("btn_l_on.bmp"), QStringLiteral("btn_l_press.bmp"),
         QStringLiteral("btn_l_disable.bmp"));
}

void ContactDialogParts::TipAtField(CBalloonTip* tip, QWidget* field, const QString& text)
{
    tip->SetAutoPopDelay(kTipDelay);
    // A field 22 pixels high gets its balloon at 10, 12 in its own coordinates, then mapped to the
    // screen.
    tip->ShowHelpTooltip(field->mapToGlobal(QPoint(10, field->height() - 10)), text);
}
