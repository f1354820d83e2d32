#pragma once
#include <QString>
#include <QStringList>

class CQVMainServices;
class CppSQLite3Query;

// A result of the price search as one text of ten fields joined by "~"
// (the library keeps "~" out of the texts it stores): the page lists these
// and hands one to the row editor. Numbers carry the shop's count and price
// decimals.
namespace PriceSearchRow {

enum Field {
    kName = 0,
    kStock = 1,
    kUnit = 2,
    kInPrice = 3,
    kWholesale = 4,
    kRetail = 5,
    kProductId = 6,
    kIsLocal = 7,
    kUnused = 8,
    kCode = 9,
    kFieldCount = 10,
};

// The record of the query's current row (ProductID, ProductCode,
// ProductName, CurStock, UnitName, InPrice, WholesalePrice, Price, IsLocal).
[[nodiscard]] QString Make(const CppSQLite3Query& q, const CQVMainServices& main);
// The fields of a record (fewer than ten for a damaged one).
[[nodiscard]] QStringList Fields(const QString& record);
// Field 6, 0 when the record has none.
[[nodiscard]] int ProductId(const QString& record);

}  // namespace PriceSearchRow
