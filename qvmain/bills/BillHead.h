#pragma once
#include <QString>
#include <QStringList>

// The head of a bill as the stores take it, built the same way by both bill
// entry pages from the texts on screen.
namespace BillHead {

enum Field { kCode, kDate, kAmount, kDue, kRate, kPaid, kRemark, kType, kCount };

// Empty fields take their defaults: the due amount is the bill amount, the
// rate 100 and nothing is paid. A return is bill type 4, any other bill 1.
[[nodiscard]] inline QStringList Make(const QString& date, const QString& code, const QString& remark,
                                      const QString& amount, const QString& due, const QString& rate,
                                      const QString& paid, bool isReturn)
{
    QStringList head(kCount);
    head[kDate] = date;
    head[kCode] = code;
    head[kRemark] = remark;
    head[kAmount] = amount;
    head[kDue] = due.isEmpty() ? amount : due;
    head[kRate] = rate.isEmpty() ? QStringLiteral("100") : rate;
    head[kPaid] = paid.isEmpty() ? QStringLiteral("0") : paid;
    head[kType] = isReturn ? QStringLiteral("4") : QStringLiteral("1");
    return head;
}

}  // namespace BillHead
