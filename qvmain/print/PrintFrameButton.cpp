/*
 * Creates a skinned text button for the print dialogs and leaves its size, tip and click
 * connection to the caller.
 */
#include "PrintFrameButton.h"

#include <CSkinBtn.h>

CSkinBtn* PrintFrameButton(const QString& text, int id, const QString& stem, QWidget* parent)
{
    // The parent owns the button, so callers must not delete it as their own.
    auto* b = new CSkinBtn(text, parent);
    b->setObjectName(QStringLiteral("ctl_%1").arg(id));
    const QString base = QStringLiteral("\\Skin2\\dialog\\") + stem + QLatin1Char('_');
    b->SetBitmaps(base + QStringLiteral("normal.bmp"), base + QStringLiteral("on.bmp"),
                  base + QStringLiteral("press.bmp"), base + QStringLiteral("disable.bmp"));
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}
