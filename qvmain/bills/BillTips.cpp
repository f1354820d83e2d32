/*
 * Shows a bill page's refusals and save notes as balloons. ShowHeadRefusal picks the widget, point
 * and duration by the refusal's field and leaves the showing to TipAt, while ShowSavedNote shows
 * its text without moving the focus.
 */
#include "BillTips.h"

#include "CBalloonTip.h"
#include "CNumEdit.h"

namespace BillTips {

void TipAt(CBalloonTip* tip, QWidget* w, const QPoint& local, const QString& text, int ms)
{
    tip->SetAutoPopDelay(ms);
    tip->ShowHelpTooltip(w->mapToGlobal(local), text);
    // The tip belongs to the page and is shared, so the 3000 ms that CBillDlg gives it are put
    // back.
    tip->SetAutoPopDelay(3000);
    w->setFocus();
}

bool ShowHeadRefusal(CBalloonTip* tip, const SaveCheck& refusal, const HeadFields& at)
{
    if (!refusal)
        return false;
    switch (refusal->field) {
    case SaveField::Partner:
        TipAt(tip, at.partner, QPoint(at.partner->width(), 0), refusal->text);
        return true;
    case SaveField::DebtPartner:
        TipAt(tip, at.partner, at.debtAt, refusal->text, 5000);
        return true;
    case SaveField::Due:
    case SaveField::Paid: {
        CNumEdit* edit = refusal->field == SaveField::Due ? at.due : at.paid;
        TipAt(tip, edit, QPoint(20, 0), refusal->text);
        // Selected after TipAt has given the edit the focus, so the next key typed replaces the
        // amount.
        edit->selectAll();
        return true;
    }
    case SaveField::Amount:
    case SaveField::Owing:
    case SaveField::Lines:
    case SaveField::Line:
        // On a grid 900 wide this is x 780, 40 pixels above its top edge.
        TipAt(tip, at.grid, QPoint(at.grid->width() - 120, -40), refusal->text);
        return true;
    }
    return false;
}

QString CodeTakenText(const QString& shown, const QString& stored)
{
    if (stored.isEmpty() || stored == shown)
        return {};
    return QStringLiteral("单据编号已被占用，本单已保存为 ") + stored;
}

void ShowSavedNote(CBalloonTip* tip, QWidget* codeLabel, const QString& text)
{
    if (text.isEmpty())
        return;
    tip->SetAutoPopDelay(5000);
    tip->ShowHelpTooltip(codeLabel->mapToGlobal(QPoint(codeLabel->width(), codeLabel->height() / 2)), text);
    tip->SetAutoPopDelay(3000);
}

}  // namespace BillTips
