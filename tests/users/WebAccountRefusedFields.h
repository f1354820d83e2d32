#pragma once
#include "CWebAccountDlg.h"

#include <CSkinEdit.h>

#include <QApplication>
#include <QFocusEvent>

#include <utility>

// Types into the new-member form texts its own checks refuse (no request
// goes out) and leaves each field, so that every hint shows.
inline void FillRefusedNewMember(CWebAccountDlg& dlg)
{
    const std::pair<const char*, QString> fields[] = {
        {"account", QStringLiteral("ab张")},
        {"password", QStringLiteral("12345")},
        {"email", QStringLiteral("li@shop")},
    };
    for (const auto& [name, text] : fields) {
        auto* edit = dlg.findChild<CSkinEdit*>(QString::fromLatin1(name));
        if (!edit)
            continue;
        edit->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }
}
