/*
 * Checks a receipt or payment in the order company, partner kind, amount, and returns the first
 * refusal. It works on the Entry alone, whose standing must belong to the company named there.
 */
#include "RecPayRules.h"

#include "CCustomerBLL.h"
#include "Money.h"

namespace RecPayRules {

namespace {

SaveCheck CheckCompany(const Entry& entry)
{
    // Covers a failed look-up as well as a new name; neither is refused here.
    if (!entry.standing.stored)
        return std::nullopt;
    QString text;
    // Tested before the kind, so a system partner gets this text whatever its type.
    if (entry.standing.system)
        text = entry.receipt ? QStringLiteral("往来单位[%1]为系统数据，无法进行收款登记")
                             : QStringLiteral("往来单位[%1]为系统数据，无法进行付款登记");
    else if (entry.receipt && entry.standing.type != CCustomerBLL::kCustomer)
        text = QStringLiteral("往来单位[%1]为非客户对象，无法进行收款登记");
    else if (!entry.receipt && entry.standing.type != CCustomerBLL::kSupplier)
        text = QStringLiteral("往来单位[%1]为非供应商对象，无法进行付款登记");
    if (text.isEmpty())
        return std::nullopt;
    return SaveRefusal{SaveField::Partner, text.arg(entry.company)};
}

}  // namespace

SaveCheck Check(const Entry& entry)
{
    if (entry.company.isEmpty())
        return SaveRefusal{SaveField::Partner,
                           entry.receipt ? QStringLiteral("请输入客户名称！") : QStringLiteral("请输入供应商名称！")};
    if (SaveCheck refusal = CheckCompany(entry))
        return refusal;
    // Only zero is refused; a negative amount passes.
    if (Money::IsZero(entry.amount))
        return SaveRefusal{SaveField::Amount, QStringLiteral("请输入不为零的金额！")};
    return std::nullopt;
}

}  // namespace RecPayRules
