#pragma once
#include <QRect>
#include <QString>

class CSkinComboBox;
class CSkinEdit;
class CSkinLabel;
class CppSQLite3DB;
class QWidget;

// Small builders the password and name dialogs share.
namespace UsersDialogParts {

CSkinLabel* Label(const QString& text, QWidget* parent, const QRect& at);
[[nodiscard]] CSkinEdit* Edit(QWidget* parent, const QString& name, int maxChars, bool password, const QRect& at);
// A drop-down list of the enabled operators, with the dialogs' arrows.
[[nodiscard]] CSkinComboBox* OperatorList(QWidget* parent, const QString& name, const QRect& at);
// Fills the list with the enabled operators in ID order and selects the
// first whose name begins with the text (without regard to case), none when
// none does, the first when the text is empty.
void FillOperators(CppSQLite3DB& db, CSkinComboBox* list, const QString& preselect);
// Whether the operator of that name has no password (or does not exist); a
// database failure is logged and counts as "has one", so the password row
// stays in sight.
[[nodiscard]] bool PasswordIsEmpty(CppSQLite3DB& db, const QString& name);
// The text trimmed and in its stored form.
[[nodiscard]] QString SafeText(const QString& text);

}  // namespace UsersDialogParts
