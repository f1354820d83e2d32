#pragma once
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

}  // namespace BillKinds
