#include "AnchorText.h"

#include <CPickListBase.h>

#include <QComboBox>

bool AnchorText::Write(QWidget* anchor, const QString& text)
{
    if (!anchor)
        return false;
    // The pick lists' rule for edits, buttons and labels; an editable
    // combo box takes the text into its edit.
    if (auto* combo = qobject_cast<QComboBox*>(anchor)) {
        if (!combo->isEditable())
            return false;
        combo->setEditText(text);
        return true;
    }
    CPickListBase::WriteAnchorText(anchor, text);
    return true;
}
