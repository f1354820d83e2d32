/*
 * Changes the Text and Base roles on a copy of the current palette, keeping the rest.
 */
#include "CBorderEdit.h"

#include "SkinFont.h"

CBorderEdit::CBorderEdit(QWidget* parent) : QLineEdit(parent)
{
    setFont(SkinFont::Default());
    QPalette pal = palette();
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
}
