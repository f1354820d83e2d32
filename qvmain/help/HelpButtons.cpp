/*
 * Builds a named CSkinBtn; with an empty stem no pictures are set, so the caller can supply its
 * own or show text alone.
 */
#include "HelpButtons.h"

#include <CSkinBtn.h>

CSkinBtn* HelpButton(QWidget* parent, const QString& stem, const QString& text, const char* name)
{
    auto* b = new CSkinBtn(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (!stem.isEmpty())
        b->SetBitmaps(stem + QStringLiteral("normal.bmp"), stem + QStringLiteral("on.bmp"),
                      stem + QStringLiteral("press.bmp"), stem + QStringLiteral("disable.bmp"));
    b->setAutoDefault(false);
    return b;
}
