#pragma once
#include "Money.h"

#include <QString>
#include <QStringList>

// The 35 texts of an application record in the column order of Func
// (FuncCode .. PriceLabel), as CSysBLL::UpdateFunc takes them. Works on any
// record with the application record's member names (CAppInfo): integer
// members as decimal numbers, Price and Rating with two decimals, texts as
// they are.
namespace FuncRecordText {
[[nodiscard]] inline QString Of(const QString& text) { return text; }
[[nodiscard]] inline QString Of(int value) { return QString::number(value); }
[[nodiscard]] inline QString TwoDecimals(double value) { return QString::number(Money::Round(value, 2), 'f', 2); }
}  // namespace FuncRecordText

template <class Record>
[[nodiscard]] QStringList FuncRecordValues(const Record& r)
{
    using FuncRecordText::Of;
    using FuncRecordText::TwoDecimals;
    return {Of(r.FuncCode),     Of(r.FuncName),      Of(r.FuncType),     Of(r.Desc),
            Of(r.SmallIcon),    Of(r.BigIcon),       Of(r.FuncStyle),    Of(r.FuncURL),
            Of(r.Width),        Of(r.Height),        Of(r.ResCode),      Of(r.IsNormal),
            Of(r.IsNetStore),   Of(r.IsApply),       Of(r.IsUse),        Of(r.OrderNo),
            TwoDecimals(r.Price), Of(r.ReleaseDate), Of(r.StartDate),    Of(r.ExpireDate),
            Of(r.LimitVersion), Of(r.IsRecommend),   Of(r.TotalUsers),   Of(r.TotalComments),
            TwoDecimals(r.Rating), Of(r.Version),    Of(r.Remark),       Of(r.STORE_ID),
            Of(r.ShelfId),      Of(r.productType),   Of(r.productId),    Of(r.productCode),
            Of(r.orderUrl),     Of(r.storeUrl),      Of(r.priceLabel)};
}
