#pragma once
#include "CppSQLite3DB.h"

#include <QString>

// The opening stock row of a product ("期初", SortID 1, dated the system's
// start date), its statement prepared once for as many products as the
// owner adds: CStocksBLL::AddStockVirtual writes one, a product import
// thousands. Exceptions of the wrapper pass.
class OpeningStockRows {
public:
    explicit OpeningStockRows(CppSQLite3DB& db);

    void Add(int productId, const QString& name, const QString& code, const QString& searchCode, int typeId,
             const QString& typeName, const QString& unitName, double count, double price, const QString& now);

private:
    CppSQLite3Statement m_insert;
    QString m_start;
};
