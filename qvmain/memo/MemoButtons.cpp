/*
 * Builds a skinned button from up to four state pictures; a state beyond the list passes an empty
 * file name.
 */
#include "MemoButtons.h"

#include <CSkinBtn.h>

CSkinBtn* MemoButtons::Make(QWidget* parent, const QString& stem, const QStringList& states, const QString& text)
{
    auto* b = new CSkinBtn(text, parent);
    auto at = [&](int i) { return i < states.size() ? stem + states[i] + QStringLiteral(".bmp") : QString(); };
    b->SetBitmaps(at(0), at(1), at(2), at(3));
    b->setAutoDefault(false);
    return b;
}
