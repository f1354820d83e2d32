/*
 * Packs a row of the price query into one "~"-joined text and takes it apart again. Make and
 * Fields rely on the same Field positions, so both ends change together when a field moves.
 */
#include "PriceSearchRow.h"

#include <CQVMainServices.h>
#include <CppSQLite3Query.h>
#include <SplitString.h>

namespace PriceSearchRow {

QString Make(const CppSQLite3Query& q, const CQVMainServices& main)
{
    // All ten entries start empty, and kUnused stays so: its empty place keeps the code at index
    // 9.
    QStringList f(kFieldCount);
    f[kName] = q.getStringField(QStringLiteral("ProductName"));
    f[kStock] = main.FormatCount(q.getFloatField(QStringLiteral("CurStock")));
    f[kUnit] = q.getStringField(QStringLiteral("UnitName"));
    f[kInPrice] = main.FormatPrice(q.getFloatField(QStringLiteral("InPrice")));
    f[kWholesale] = main.FormatPrice(q.getFloatField(QStringLiteral("WholesalePrice")));
    f[kRetail] = main.FormatPrice(q.getFloatField(QStringLiteral("Price")));
    f[kProductId] = QString::number(q.getIntField(QStringLiteral("ProductID")));
    f[kIsLocal] = QString::number(q.getIntField(QStringLiteral("IsLocal")));
    f[kCode] = q.getStringField(QStringLiteral("ProductCode"));
    return f.join(QLatin1Char('~'));
}

QStringList Fields(const QString& record)
{
    QStringList out;
    SplitString(record, QLatin1Char('~'), out);
    return out;
}

int ProductId(const QString& record)
{
    // The size check covers short records; toInt also gives 0 for text that is no number.
    const QStringList f = Fields(record);
    return f.size() > kProductId ? f.at(kProductId).toInt() : 0;
}

}  // namespace PriceSearchRow
