#pragma once
#include "SaveRefusal.h"

#include <QPoint>
#include <QString>

class CBalloonTip;
class CNumEdit;
class QWidget;

// The balloons both bill entry pages show at a field at fault.
namespace BillTips {

// A balloon at a point of the widget, shown for ms, then the widget takes
// the focus.
void TipAt(CBalloonTip* tip, QWidget* w, const QPoint& local, const QString& text, int ms = 3000);

// Where a page shows the refusals of the head checks; debtAt is the point of
// the partner box for a bill that leaves a debt.
struct HeadFields {
    QWidget* partner = nullptr;
    QWidget* grid = nullptr;
    CNumEdit* due = nullptr;
    CNumEdit* paid = nullptr;
    QPoint debtAt;
};

// Shows a refusal of the head checks (BillSaveRules::CheckHead) at its field
// (an amount field also selected); false when there is none.
bool ShowHeadRefusal(CBalloonTip* tip, const SaveCheck& refusal, const HeadFields& at);

// After a store: the words that the code shown was taken meanwhile and the
// bill is stored under `stored`; empty when it kept the code shown.
[[nodiscard]] QString CodeTakenText(const QString& shown, const QString& stored);
// What a save has to tell (that text, a partner it made) in a balloon at
// the page's code label for 5000 ms (none for an empty text); the focus
// stays where it is.
void ShowSavedNote(CBalloonTip* tip, QWidget* codeLabel, const QString& text);

}  // namespace BillTips
