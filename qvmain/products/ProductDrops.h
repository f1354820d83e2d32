#pragma once
#include <QString>

class CProdTypeDropDlg;
class CQVMainServices;
class CUnitDropDlg;
class QLineEdit;
class QWidget;

// The category and unit drop-downs under the fields of the product forms.
// The forms keep the pointers; these make, show and end the pop-ups.
namespace ProductDrops {

// The category tree is built when its drop-down is made: a new one for
// each opening, the old one deleted.
void OpenCategory(CProdTypeDropDlg*& drop, QWidget* owner, CQVMainServices* main, QWidget* edit);
// The unit list, made once and kept, filtered; the edit keeps the focus.
void OpenUnit(CUnitDropDlg*& drop, QWidget* owner, CQVMainServices* main, QLineEdit* edit, const QString& filter);
// The unit edit changed: the list filtered by its text, a prompt text
// counting as empty.
void UnitTyped(CUnitDropDlg*& drop, QWidget* owner, CQVMainServices* main, QLineEdit* edit, const QString& prompt);
// The focus left the unit edit: the list goes unless it took the focus.
void UnitFocusLeft(CUnitDropDlg*& drop, const QWidget* edit);
void DestroyUnit(CUnitDropDlg*& drop);

}  // namespace ProductDrops
