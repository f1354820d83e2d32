#pragma once
#include "NumberText.h"
#include <DiscountRate.h>

#include <QDate>
#include <QString>

// The words of the two trade modes that every bill page speaks.
namespace BillKinds {

// "XSD" for a sale, "JHD" for a purchase; empty for any other mode, which
// draws no bill code.
[[nodiscard]] inline QString CodePrefix(const QString& mode)
{
    if (mode == QStringLiteral("销售"))
        return QStringLiteral("XSD");
    if (mode == QStringLiteral("进货"))
        return QStringLiteral("JHD");
    return {};
}

// Walk-in and wholesale customers, the partner prompt and no partner at
// all: they pay a sale in full at once.
[[nodiscard]] inline bool IsDefaultPartner(const QString& partner, const QString& prompt)
{
    return partner.isEmpty() || partner == prompt || partner == QStringLiteral("零售客户") ||
           partner == QStringLiteral("批发客户");
}

// A page's bill identifier of a bill already stored: neither empty nor "0".
[[nodiscard]] inline bool IsStored(const QString& billId)
{
    return !billId.isEmpty() && billId != QStringLiteral("0");
}

// The amount fields of a bill page: the amount after discount, the rate in
// percent and the amount paid now, as shown.
struct AmountFields {
    QString due;
    QString rate;
    QString paid;
};

// The amount fields once the bill's total (in money decimals) changed. A
// new bill starts over at the full amount, rate 100. A stored bill keeps the
// rate it was given and what was paid, since a corrected line is no reason
// to drop a discount or a payment already booked (only the user changes
// them): it is due the new total at that rate. A walk-in sale pays what is
// due; any other new bill starts unpaid, at 0 written as an amount (a bare
// "0" would be tidied away as the focus passes the paid field).
[[nodiscard]] inline AmountFields AmountsOnNewTotal(const QString& total, int moneyDecimals, bool walkInSale,
                                                    bool stored, const AmountFields& now)
{
    AmountFields next{total, QStringLiteral("100"), FormatDecimal(0, moneyDecimals)};
    if (stored) {
        if (!now.rate.isEmpty())
            next.rate = now.rate;
        next.due = FormatDecimal(StringToDouble(total) * DiscountRate::FractionForDue(next.rate), moneyDecimals);
        next.paid = now.paid;
    }
    if (walkInSale)
        next.paid = next.due;
    return next;
}

// Whose agreed prices a bill line looks up: the partner's, none for a
// default partner.
[[nodiscard]] inline QString PriceCustomer(const QString& partner, const QString& prompt)
{
    return IsDefaultPartner(partner, prompt) ? QString() : partner;
}

// The price field of a product's look-up that a new line takes: the
// purchase price on a purchase, else the partner's agreed price, the
// wholesale price for the wholesale customer and the retail price for the
// others.
[[nodiscard]] inline QString PriceField(bool purchase, const QString& partner, const QString& prompt)
{
    if (purchase)
        return QStringLiteral("InPrice");
    if (!IsDefaultPartner(partner, prompt))
        return QStringLiteral("CompPrice");
    return partner == QStringLiteral("批发客户") ? QStringLiteral("WholesalePrice") : QStringLiteral("OutPrice");
}

// The captions that follow the mode; all empty for any other mode, which
// keeps the neutral texts.
struct ModeTexts {
    QString prompt;
    QString partnerLabel;
    QString dueLabel;
    QString out;
    QString ret;
};
[[nodiscard]] inline ModeTexts TextsOf(const QString& mode)
{
    if (mode == QStringLiteral("销售"))
        return {QStringLiteral("请输入客户名称"), QStringLiteral("客  户:"), QStringLiteral("折后应收金额"),
                QStringLiteral("销售出货"), QStringLiteral("销售退货")};
    if (mode == QStringLiteral("进货"))
        return {QStringLiteral("请输入供应商名称"), QStringLiteral("供应商:"), QStringLiteral("折后应付金额"),
                QStringLiteral("采购进货"), QStringLiteral("采购退货")};
    return {};
}

// A bill date kept to the years a bill may carry: no date or one before
// 1970 is today, a year before 2000 is 2000-01-01 and one after 2100 is
// 2099-12-31; *moved tells that the picker must show the date set here.
[[nodiscard]] inline QDate ClampBillDate(QDate date, bool* moved)
{
    *moved = false;
    if (!date.isValid() || date.year() < 1970)
        date = QDate::currentDate();
    if (date.year() < 2000 || date.year() > 2100) {
        date = date.year() < 2000 ? QDate(2000, 1, 1) : QDate(2099, 12, 31);
        *moved = true;
    }
    return date;
}

// What a new bill date (as "yyyy-MM-dd ...") does to the bill's code: nothing
// within the month the code was made for; else that month becomes the code's
// month and the bill takes back the code it started with when it is the month
// it started in, or a new code of that month.
enum class CodeOnDate { Keep, Restore, New };
[[nodiscard]] inline CodeOnDate CodeForDate(const QString& date, QString& codeMonthDate, const QString& startDate)
{
    if (date.left(7) == codeMonthDate.left(7))
        return CodeOnDate::Keep;
    codeMonthDate = date;
    return date.left(7) == startDate.left(7) ? CodeOnDate::Restore : CodeOnDate::New;
}

}  // namespace BillKinds
