#pragma once
#include "CppSQLite3DB.h"

#include <QString>

// A new local product's own row and its entry in the change list of the
// quick-search cache, their statements prepared once for as many products
// as the owner adds: CProductsBLL::AddProducts writes one, a product import
// thousands. Texts come safe; the numbers are stored with eight decimals.
// Exceptions of the wrapper pass.
class NewProductRows {
public:
    struct Product {
        QString name, code, searchCode, unitName, typeName, remark;
        int unitId = 0;
        int typeId = 0;
        double inPrice = 0, price = 0, wholesalePrice = 0, initStock = 0;
    };

    explicit NewProductRows(CppSQLite3DB& db);

    // The new product's ID.
    int Add(const Product& p, const QString& now);

    // The statement of one change-list row (Flag, UpdateValue, OldValue).
    [[nodiscard]] static QString CacheRowSql();

private:
    CppSQLite3DB& m_db;
    CppSQLite3Statement m_product;
    CppSQLite3Statement m_cache;
};
