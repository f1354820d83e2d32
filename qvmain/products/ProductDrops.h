#pragma once
#include <QString>

class CProdTypeDropDlg;
class CQVMainServices;
class CUnitDropDlg;
class QEvent;
class QLineEdit;
class QWidget;

// The category and unit drop-downs under the fields of the product forms.
// The forms keep the pointers; these make, show and end the pop-ups.
namespace ProductDrops {

// The category tree is built when its drop-down is made: a new one for
// each opening, the old one deleted. It opens on the field's category and
// hands the focus back to the field as a key closes it.
void OpenCategory(CProdTypeDropDlg*& drop, QWidget* owner, CQVMainServices* main, QWidget* edit);
// Whether the category field taking the focus opens its tree: by Tab,
// Shift+Tab, a click or the program, not when the focus comes back from the
// tree or from another window.
[[nodiscard]] bool CategoryOpensOnFocus(const QEvent* focusIn);
// The unit list, made once and kept, filtered; the edit keeps the focus.
void OpenUnit(CUnitDropDlg*& drop, QWidget* owner, CQVMainServices* main, QLineEdit* edit, const QString& filter);
// The unit edit changed: the list filtered by its text, a prompt text
// counting as empty.
void UnitTyped(CUnitDropDlg*& drop, QWidget* owner, CQVMainServices* main, QLineEdit* edit, const QString& prompt);
// The focus left the unit edit: the list goes unless it took the focus.
void UnitFocusLeft(CUnitDropDlg*& drop, const QWidget* edit);
void DestroyUnit(CUnitDropDlg*& drop);

}  // namespace ProductDrops
