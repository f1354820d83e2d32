#include "BillTips.h"

#include "CBalloonTip.h"
#include "CNumEdit.h"

namespace BillTips {

void TipAt(CBalloonTip* tip, QWidget* w, const QPoint& local, const QString& text, int ms)
{
    tip->SetAutoPopDelay(ms);
    tip->ShowHelpTooltip(w->mapToGlobal(local), text);
    tip->SetAutoPopDelay(3000);
    w->setFocus();
}

bool ShowHeadRefusal(CBalloonTip* tip, const BillSaveChecks::HeadRefusal& refusal, const HeadFields& at)
{
    using BillSaveChecks::HeadField;
    switch (refusal.field) {
    case HeadField::None:
        return false;
    case HeadField::Partner:
        TipAt(tip, at.partner, QPoint(at.partner->width(), 0), refusal.text);
        return true;
    case HeadField::Amount:
        TipAt(tip, at.grid, QPoint(at.grid->width() - 120, -40), refusal.text);
        return true;
    case HeadField::Due:
    case HeadField::Paid: {
        CNumEdit* edit = refusal.field == HeadField::Due ? at.due : at.paid;
        TipAt(tip, edit, QPoint(20, 0), refusal.text);
        edit->selectAll();
        return true;
    }
    case HeadField::Debt:
        TipAt(tip, at.partner, at.debtAt, refusal.text, 5000);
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
