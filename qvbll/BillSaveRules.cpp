/*
 * Decides whether the head of a bill may be stored and words the messages about it. CheckHead runs
 * the checks in turn and returns the first refusal: partner kind, missing amount, signs and size
 * of the amounts, then a debt without a partner who may owe. An empty SaveCheck means that nothing
 * was refused. The functions keep no state and work only on their arguments; sale and purchase are
 * told apart by the mode text.
 */
#include "BillSaveRules.h"

#include "CCustomerBLL.h"

#include <QStringList>

#include <cmath>

namespace BillSaveRules {

namespace {

const QString kSale = QStringLiteral("销售");
const QString kPurchase = QStringLiteral("进货");

QString PartnerWord(const QString& mode)
{
    return mode == kPurchase ? QStringLiteral("供应商") : QStringLiteral("客户");
}

SaveRefusal Refusal(SaveField field, const QString& text, bool sign = false)
{
    // The 0 and LineColumn::None say that the refusal concerns the head and no line.
    return {field, text, 0, LineColumn::None, sign};
}

}  // namespace

SaveCheck CheckPartner(const QString& mode, const QString& partner, const PartnerStanding& standing)
{
    if (!standing.stored)
        return std::nullopt;
    if (mode == kSale && standing.type != CCustomerBLL::kCustomer)
        return Refusal(SaveField::Partner, QStringLiteral("[%1]不是您的客户，无法进行销售操作").arg(partner));
    if (mode == kPurchase && standing.type != CCustomerBLL::kSupplier)
        return Refusal(SaveField::Partner, QStringLiteral("[%1]不是您的供应商，无法进行进货操作").arg(partner));
    return std::nullopt;
}

QString PartnerChangeQuestion(const QString& mode, const QString& from, const QString& to)
{
    if (from == to)
        return {};
    return QStringLiteral("本单的%1将由\"%2\"改为\"%3\"，确定吗？").arg(PartnerWord(mode), from, to);
}

QString NewPartnerText(const QString& mode, const QString& partner)
{
    return QStringLiteral("已新建%1\"%2\"").arg(PartnerWord(mode), partner);
}

SaveCheck CheckAmounts(double total, double due, double paid)
{
    const QString notBelow = QStringLiteral("请输入大于或等于0的数");
    const QString notAbove = QStringLiteral("请输入小于或等于0的数");
    // A total of 0 skips all four sign tests and leaves only the size test below.
    if (total > 0 && due < 0)
        return Refusal(SaveField::Due, notBelow, true);
    if (total > 0 && paid < 0)
        return Refusal(SaveField::Paid, notBelow, true);
    if (total < 0 && due > 0)
        return Refusal(SaveField::Due, notAbove, true);
    if (total < 0 && paid > 0)
        return Refusal(SaveField::Paid, notAbove, true);
    // Absolute values let one test serve returns too: due 90 with paid 95 is refused, and so is
    // due -90 with paid -95. This is the one refusal here without the sign flag, which CheckHead
    // relies on.
    if (std::fabs(paid) > std::fabs(due))
        return Refusal(SaveField::Paid, QStringLiteral("请输入绝对值不超过折后金额的数值"));
    return std::nullopt;
}

QString DebtRefusal(const QString& partner, const QString& prompt, bool purchase, double owing)
{
    const bool walkIn = partner.isEmpty() || partner == QStringLiteral("零散供应商") ||
                        partner == QStringLiteral("零售客户") || partner == QStringLiteral("批发客户");
    // Only the sizes matter, so owing may come with either sign; a partner outside this set passes
    // whatever the debt.
    if (!(std::fabs(owing) > 0) || !walkIn)
        return {};
    if (partner.isEmpty())
        return QStringLiteral("单据有欠款，") + prompt;
    if (purchase)
        return QStringLiteral("单据有欠款，不能选择“零散供应商”，请选择其他供应商名称");
    if (partner == QStringLiteral("批发客户"))
        return QStringLiteral("单据有欠款，不能选择“批发客户”，请选择其他客户名称");
    return QStringLiteral("单据有欠款，不能选择“零售客户”，请选择其他客户名称");
}

QString OverpaidText(const QString& mode, const QString& paidText, const QString& dueText)
{
    const bool sale = mode == kSale;
    return QStringLiteral("本单%1金额%2超过折后%3金额%4，请修改%1金额")
        .arg(sale ? QStringLiteral("收款") : QStringLiteral("付款"), paidText,
             sale ? QStringLiteral("应收") : QStringLiteral("应付"), dueText);
}

SaveCheck CheckHead(const Head& head)
{
    if (SaveCheck refusal = CheckPartner(head.mode, head.partner, head.standing))
        return refusal;
    if (head.amountText.isEmpty())
        return Refusal(SaveField::Amount, QStringLiteral("单据数据金额不能为空"));
    if (SaveCheck refusal = CheckAmounts(head.amount, head.due, head.paid)) {
        // Only the overpaid refusal has sign unset. Its text is replaced for a stored bill, while
        // its field stays Paid.
        if (!refusal->sign && head.stored)
            refusal->text = OverpaidText(head.mode, head.paidText, head.dueText);
        return refusal;
    }
    // Due 100 and paid 60 give -40, which DebtRefusal takes as a debt of 40.
    if (QString text = DebtRefusal(head.partner, head.prompt, head.mode == kPurchase, head.paid - head.due);
        !text.isEmpty())
        return Refusal(SaveField::DebtPartner, text);
    return std::nullopt;
}

QString StoreCaption(bool saved) { return saved ? QStringLiteral("销售单") : QStringLiteral("保存单据"); }

QString StoreFailureText(bool saved, const QString& errText)
{
    return saved ? QStringLiteral("操作失败!\r\n") + errText : errText;
}

QString StoreFaultText(bool saved, const QString& errText, const QString& fault)
{
    // For a new bill errText is dropped and the fault stands alone.
    return saved ? QStringLiteral("操作失败!\r\n%1\r\n%2").arg(errText, fault) : fault;
}

QString NoLinesText() { return QStringLiteral("请输入单据货品明细"); }

QString MismatchText()
{
    return QStringLiteral("该货品代码和名称不匹配，请修改货品代码 \r\n 或在品名规格字段直接录入以新增该货品\r\n");
}

QString StoreMismatchText(bool saved)
{
    return saved
               ? MismatchText()
               : QStringLiteral("该货品代码和名称不匹配，请修改货品代码\r\n或在品名规格字段直接录入以新增该货品 \r\n");
}

bool FailedLine::Names(const QString& lineCode, const QString& lineName) const
{
    // Without the empty tests, a failure that names no code would match each line whose code is
    // empty.
    return (!code.isEmpty() && lineCode == code) || (!name.isEmpty() && lineName == name);
}

FailedLine ReadFailedLine(const QString& errText)
{
    // Empty parts are kept so that "~Cup" still yields an empty code and the name "Cup". value()
    // gives an empty string for a part that is not there, so a text without "~" becomes a code
    // with no name.
    const QStringList parts = errText.split(QLatin1Char('~'), Qt::KeepEmptyParts);
    return {parts.value(0), parts.value(1)};
}

}  // namespace BillSaveRules
