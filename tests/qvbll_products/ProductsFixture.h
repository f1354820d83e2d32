#pragma once
#include "CBaseBLL.h"
#include "CProductsBLL.h"
#include "SchemaFixture.h"

#include <QString>
#include <QStringList>

// A new shop database, with shorthands to make products through the library
// and to read rows back.
class ProductsTest : public SchemaFixture {
protected:
    // A local product with its opening row; its ProductID.
    int AddProduct(const QString& name, const QString& code = {}, const QString& stock = QStringLiteral("0"),
                   const QString& inPrice = QStringLiteral("0"), const QString& typeName = {},
                   const QString& unit = QStringLiteral("个"));
    // A catalogue product of the industry product library; its ProductID.
    int AddCatalogueProduct(const QString& name, const QString& code, const QString& typeName = QStringLiteral("女装"),
                            const QString& unit = QStringLiteral("件"));
    // A customer (type 1) that is no built-in partner; its CompanyID.
    int AddCustomer(const QString& name);

    [[nodiscard]] int Count(const QString& sql, const SqlParams& params = {});
    [[nodiscard]] QString Text(const QString& sql, const SqlParams& params = {});
    [[nodiscard]] double Number(const QString& sql, const SqlParams& params = {});
    // The change rows of the quick-search cache as "flag:UpdateValue:OldValue", in table order.
    [[nodiscard]] QStringList CacheRows();

    CProductsBLL products;
    CBaseBLL base;
};
