#include "AnchorText.h"

#include <CSkinEdit.h>

#include <QComboBox>
#include <QLineEdit>

bool AnchorText::Write(QWidget* anchor, const QString& text)
{
    if (auto* skin = qobject_cast<CSkinEdit*>(anchor)) {
        skin->SetText(text);
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(anchor)) {
        edit->setText(text);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(anchor); combo && combo->isEditable()) {
        combo->setEditText(text);
        return true;
    }
    return false;
}
