/*
 * Decides whether a quick sale or purchase may be saved and works out the amount texts of its
 * head. Check runs its tests in a fixed order and hands back the first refusal, so the user sees
 * one fault at a time. The tests read only the Entry, with the partner's standing already looked
 * up, and touch no database. MakeAmounts is separate from Check; the value it reads back is the
 * rounded amount that Entry expects.
 */
#include "QuickBillRules.h"

#include "BillSaveRules.h"

#include <cmath>

namespace QuickBillRules {

namespace {

SaveRefusal AtLine(int line, LineColumn column, const QString& text) { return {SaveField::Line, text, line, column}; }

SaveCheck CheckNamedLines(const Entry& entry)
{
    for (const Line& line : entry.lines)
        if (line.named)
            return std::nullopt;
    return SaveRefusal{SaveField::Lines,
                       entry.sale ? QStringLiteral("请输入销售货品明细") : QStringLiteral("请输入进货货品明细")};
}

// A code given to two different names: which product a line means is then
// not clear.
SaveCheck CheckCodeConflicts(const Entry& entry)
{
    const auto& lines = entry.lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].named || lines[i].code.isEmpty())
            continue;
        for (size_t j = 0; j < lines.size(); ++j)
            if (j != i && lines[j].code == lines[i].code && lines[j].name != lines[i].name)
                return AtLine(int(i) + 1, LineColumn::Code, BillSaveRules::MismatchText());
    }
    return std::nullopt;
}

// A partner of the other kind, as on the bill pages.
SaveCheck CheckPartnerKind(const Entry& entry)
{
    return BillSaveRules::CheckPartner(entry.sale ? QStringLiteral("销售") : QStringLiteral("进货"), entry.partner,
                                       entry.standing);
}

SaveCheck CheckOwing(const Entry& entry)
{
    const double amount = entry.amount;
    const double owing = entry.owing;
    // Sizes are compared without sign because a bill amount may be negative. This also refuses any
    // debt on a bill of 0, so the sign test below never has to deal with a zero amount.
    if (std::fabs(owing) > std::fabs(amount))
        return SaveRefusal{SaveField::Owing, QStringLiteral("欠款金额不能大于单据金额")};
    // An amount of -50 with 20 owing passes the size test but is refused here, with the `sign`
    // flag set; -20 would pass.
    if ((amount < 0 && owing > 0) || (amount > 0 && owing < 0))
        return SaveRefusal{SaveField::Owing,
                           amount < 0 ? QStringLiteral("请输入小于零的数值") : QStringLiteral("请输入大于零的数值"), 0,
                           LineColumn::None, true};
    return std::nullopt;
}

// What is left owing needs a partner who may owe: a named one, none of the
// walk-in partners.
SaveCheck CheckDebtPartner(const Entry& entry)
{
    if (entry.owing == 0)
        return std::nullopt;
    const QString& partner = entry.partner;
    QString text;
    if (entry.sale && partner.isEmpty())
        text = QStringLiteral("请输入客户名称");
    else if (entry.sale && (partner == QStringLiteral("零售客户") || partner == QStringLiteral("批发客户")))
        text = QStringLiteral("单据有欠款，不能选择“零售客户”或“批发客户”，请选择其他客户名称");
    else if (!entry.sale && partner.isEmpty())
        text = QStringLiteral("请输入供应商名称");
    else if (!entry.sale && partner == QStringLiteral("零散供应商"))
        text = QStringLiteral("单据有欠款，不能选择“零散供应商”，请选择其他供应商名称");
    // No text means that no case above applied: the partner may owe.
    if (text.isEmpty())
        return std::nullopt;
    return SaveRefusal{SaveField::DebtPartner, text};
}

SaveCheck CheckLines(const Entry& entry)
{
    bool any = false;
    for (size_t i = 0; i < entry.lines.size(); ++i) {
        const Line& line = entry.lines[i];
        if (!line.named)
            continue;
        if (!line.matches)
            return AtLine(int(i) + 1, LineColumn::Code, BillSaveRules::MismatchText());
        // Tests the size only, so a negative quantity passes.
        if (std::fabs(line.qty) < 1e-6)
            return AtLine(int(i) + 1, LineColumn::Qty, QStringLiteral("请输入非零数值"));
        any = true;
    }
    if (!any)
        return SaveRefusal{SaveField::Lines, QStringLiteral("请输入销售单货品明细")};
    return std::nullopt;
}

}  // namespace

SaveCheck Check(const Entry& entry)
{
    // The order matters: the general tests come before those of single lines, and the debt's size
    // and sign are settled before asking who owes it.
    for (const auto check :
         {CheckNamedLines, CheckCodeConflicts, CheckPartnerKind, CheckOwing, CheckDebtPartner, CheckLines})
        if (SaveCheck refusal = check(entry))
            return refusal;
    return std::nullopt;
}

Amounts MakeAmounts(double total, double owing, int moneyDecimals)
{
    const int decimals = moneyDecimals < 0 ? 0 : moneyDecimals;
    Amounts amounts;
    amounts.amount = QString::number(total, 'f', decimals);
    // Reads the rounded text back so that the paid amount fits the amount shown. A total of
    // 100.456 with 30 owing and 2 decimals gives "100.46", and 70.46 paid.
    amounts.value = amounts.amount.toDouble();
    amounts.discount = amounts.amount;
    amounts.paid = QString::number(amounts.value - owing, 'f', decimals);
    // Tested after rounding: a total of 0.004 with 2 decimals counts as zero. Without this, 5
    // owing on such a bill would be written as -5.00 paid.
    if (std::fabs(amounts.value) < 1e-8) {
        amounts.discount = QStringLiteral("0");
        amounts.paid = QStringLiteral("0");
    }
    return amounts;
}

}  // namespace QuickBillRules
