/*
 * Decides whether a bill's head may be saved and words the refusals and messages around saving.
 * CheckHead runs the checks in a fixed order, partner, amount present, signs and sizes, then debt,
 * and returns the first refusal with the field it belongs to. Only the partner check reads the
 * database; the others work on the values passed in. The functions show nothing themselves: an
 * empty text or a None field means there is nothing to object to.
 */
#include "BillSaveChecks.h"

#include "CCustomerBLL.h"
#include "CppSQLite3Exception.h"
#include "NumberText.h"
#include "SplitString.h"

#include <cmath>

namespace BillSaveChecks {

// An empty standing means no objection, and an empty name gets one without a query. A name the
// query doesn't find is no refusal either but is flagged as unknown, which CheckHead passes on to
// its caller.
PartnerStanding CheckPartner(CppSQLite3DB& db, const QString& partner, const QString& mode)
{
    if (partner.isEmpty())
        return {};
    int companyId = 0;
    int companyType = 0;
    try {
        QString err;
        CppSQLite3Query q = CCustomerBLL().QueryCompanyByName(db, partner, err);
        if (q.isNull())
            return {};
        if (!q.eof()) {
            companyId = q.getIntField(QStringLiteral("CompanyID"));
            companyType = q.getIntField(QStringLiteral("CompanyType"));
        }
    } catch (const CppSQLite3Exception&) {
        // A failed lookup must not look like a name not found, so it returns before the companyId
        // test and the unknown flag stays unset.
        return {};
    }
    if (companyId <= 0)
        return {QString(), true};
    // As the two tests and their messages show, type 1 is a customer and type 2 a supplier; a
    // partner of one type is refused on the other's bills.
    if (mode == QStringLiteral("销售") && companyType != 1)
        return {QStringLiteral("[%1]不是您的客户，无法进行销售操作").arg(partner)};
    if (mode == QStringLiteral("进货") && companyType != 2)
        return {QStringLiteral("[%1]不是您的供应商，无法进行进货操作").arg(partner)};
    return {};
}

namespace {
QString PartnerWord(const QString& mode)
{
    return mode == QStringLiteral("进货") ? QStringLiteral("供应商") : QStringLiteral("客户");
}
}  // namespace

QString PartnerChangeQuestion(const QString& mode, const QString& from, const QString& to)
{
    // The names are compared exactly, so both must be in the same form, or a mere difference in
    // spelling raises the question.
    if (from == to)
        return {};
    // All texts go into one arg() call, which replaces the markers in a single pass; chained calls
    // would also replace a "%2" occurring inside a partner's name.
    return QStringLiteral("本单的%1将由\"%2\"改为\"%3\"，确定吗？").arg(PartnerWord(mode), from, to);
}

QString NewPartnerText(const QString& mode, const QString& partner)
{
    return QStringLiteral("已新建%1\"%2\"").arg(PartnerWord(mode), partner);
}

// Due and paid must not have the opposite sign to the total, and zero is accepted on either side.
// With a total of 0 no sign is enforced and only the size test applies.
AmountRefusal CheckAmounts(double total, double due, double paid)
{
    if (total > 0 && due < 0)
        return {AmountField::Due, QStringLiteral("请输入大于或等于0的数")};
    if (total > 0 && paid < 0)
        return {AmountField::Paid, QStringLiteral("请输入大于或等于0的数")};
    if (total < 0 && due > 0)
        return {AmountField::Due, QStringLiteral("请输入小于或等于0的数")};
    if (total < 0 && paid > 0)
        return {AmountField::Paid, QStringLiteral("请输入小于或等于0的数")};
    // Sizes are compared without sign, so returns with negative amounts follow the same rule: due
    // -80 with paid -100 is refused just like 80 with 100. The flag lets CheckHead choose another
    // wording.
    if (std::fabs(paid) > std::fabs(due))
        return {AmountField::Paid, QStringLiteral("请输入绝对值不超过折后金额的数值"), true};
    return {};
}

// A debt needs a named partner to stand against, so an empty name or one of the three general
// names is refused once anything is owing. Only the size of owing counts: due 100 with paid 60
// arrives as -40 and is refused, while a bill paid in full passes with any name.
QString DebtRefusal(const QString& partner, const QString& prompt, bool purchase, double owing)
{
    const bool walkIn = partner.isEmpty() || partner == QStringLiteral("零散供应商") ||
                        partner == QStringLiteral("零售客户") || partner == QStringLiteral("批发客户");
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
    const bool sale = mode == QStringLiteral("销售");
    return QStringLiteral("本单%1金额%2超过折后%3金额%4，请修改%1金额")
        .arg(sale ? QStringLiteral("收款") : QStringLiteral("付款"), paidText,
             sale ? QStringLiteral("应收") : QStringLiteral("应付"), dueText);
}

HeadRefusal CheckHead(CppSQLite3DB& db, const QString& mode, const QString& prompt, const QString& partner,
                      const QString& amountText, const QString& dueText, const QString& paidText, bool stored)
{
    const PartnerStanding standing = CheckPartner(db, partner, mode);
    if (!standing.refusal.isEmpty())
        return {HeadField::Partner, standing.refusal};
    if (amountText.isEmpty())
        return {HeadField::Amount, QStringLiteral("单据数据金额不能为空")};
    const auto money = [](QString text) {
        // Starts at 0 so that an amount the parser leaves unset counts as nothing.
        double v = 0;
        ParseMoney(text, v);
        return v;
    };
    const double due = money(dueText);
    const double paid = money(paidText);
    if (const AmountRefusal r = CheckAmounts(StringToDouble(amountText), due, paid); r.field != AmountField::None) {
        // For a stored bill the overpaid message names both amounts, in the words of its mode; a
        // new bill gets the general text from CheckAmounts.
        if (r.overpaid && stored)
            return {HeadField::Paid, OverpaidText(mode, paidText, dueText)};
        return {r.field == AmountField::Due ? HeadField::Due : HeadField::Paid, r.text};
    }
    // Comes after the amount checks, so the difference is formed from amounts whose sizes have
    // already been accepted.
    if (QString text = DebtRefusal(partner, prompt, mode == QStringLiteral("进货"), paid - due); !text.isEmpty())
        return {HeadField::Debt, text};
    return {HeadField::None, QString(), standing.unknown};
}

QString StoreCaption(bool saved) { return saved ? QStringLiteral("销售单") : QStringLiteral("保存单据"); }

QString StoreFailureText(bool saved, const QString& errText)
{
    return saved ? QStringLiteral("操作失败!\r\n") + errText : errText;
}

QString StoreFaultText(bool saved, const QString& errText, const QString& fault)
{
    return saved ? QStringLiteral("操作失败!\r\n%1\r\n%2").arg(errText, fault) : fault;
}

QString NoLinesText() { return QStringLiteral("请输入单据货品明细"); }

QString MismatchText()
{
    return QStringLiteral("该货品代码和名称不匹配，请修改货品代码 \r\n 或在品名规格字段直接录入以新增该货品\r\n");
}

QString StoreMismatchText(bool saved)
{
    return saved ? MismatchText()
                 : QStringLiteral("该货品代码和名称不匹配，请修改货品代码\r\n或在品名规格字段直接录入以新增该货品 \r\n");
}

bool FailedLine::Names(const QString& rowCode, const QString& rowName) const
{
    // Either the code or the name is enough. Empty parts are left out of the comparison, otherwise
    // a refusal without a code would match every row whose code is blank.
    return (!code.isEmpty() && rowCode == code) || (!name.isEmpty() && rowName == name);
}

FailedLine ReadFailedLine(const QString& errText)
{
    QStringList parts;
    SplitString(errText, QLatin1Char('~'), parts);
    // value() gives an empty string for a part that isn't there, so a text without "~" needs no
    // special case.
    return {parts.value(0), parts.value(1)};
}

}  // namespace BillSaveChecks
