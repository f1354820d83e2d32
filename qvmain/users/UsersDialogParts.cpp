/*
 * Creates the controls the dialogs have in common and reads the operator data that goes with them.
 * The builders give each control a parent, which deletes it through Qt's object tree, so callers
 * must not delete it while the parent lives. The other helpers reach the users table and the
 * stored text form through CSysBLL.
 */
#include "UsersDialogParts.h"

#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <ProgramFolder.h>

namespace UsersDialogParts {

CSkinLabel* Label(const QString& text, QWidget* parent, const QRect& at)
{
    auto* label = new CSkinLabel(text, parent);
    label->setGeometry(at);
    return label;
}

CSkinEdit* Edit(QWidget* parent, const QString& name, int maxChars, bool password, const QRect& at)
{
    auto* edit = new CSkinEdit(parent);
    edit->setObjectName(name);
    edit->SetMaxChars(maxChars);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    edit->setGeometry(at);
    return edit;
}

CSkinComboBox* OperatorList(QWidget* parent, const QString& name, const QRect& at)
{
    auto* list = new CSkinComboBox(parent);
    list->setObjectName(name);
    list->SetArrowBitmaps(ProgramFolder::path() + QStringLiteral("\\Skin2\\dropdown.bmp"),
                          ProgramFolder::path() + QStringLiteral("\\Skin2\\dropdown_on.bmp"), 0xB2B2B2);
    list->setGeometry(at);
    return list;
}

void FillOperators(CppSQLite3DB& db, CSkinComboBox* list, const QString& preselect)
{
    // Clearing, adding and selecting would otherwise each signal a change of index. Since none is
    // sent, a caller must itself update whatever depends on the selection.
    const QSignalBlocker block(list);
    list->clear();
    for (CppSQLite3Query q = CSysBLL().GetLocalUsers(db, 0); !q.eof(); q.nextRow())
        list->addItem(q.fieldValue(QStringLiteral("UserName")));
    int select = list->count() > 0 ? 0 : -1;
    if (!preselect.isEmpty()) {
        // With "Adam", "Lisa", "Lin" in the list, "li" selects index 1, as the loop ends at the
        // first hit; "wu" leaves -1.
        select = -1;
        for (int i = 0; i < list->count() && select < 0; ++i)
            if (list->itemText(i).startsWith(preselect, Qt::CaseInsensitive))
                select = i;
    }
    list->setCurrentIndex(select);
}

bool PasswordIsEmpty(CppSQLite3DB& db, const QString& name)
{
    try {
        return CSysBLL().IsPwdEmpty(db, name);
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("IsPwdEmpty() %1").arg(e.errorMessage()), LOG_LEVEL_INFO, true);
        return false;
    }
}

QString SafeText(const QString& text)
{
    // GetSafeString works in place, so it is given a copy.
    QString safe = text.trimmed();
    CSysBLL::GetSafeString(safe);
    return safe;
}

}  // namespace UsersDialogParts
