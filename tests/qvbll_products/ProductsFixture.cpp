/*
 * Sets up test data and reads it back. Products go through the library, so their side rows are
 * written as in real use, while customers are inserted with plain SQL. The product helpers find
 * the new id by name afterwards.
 */
#include "ProductsFixture.h"

int ProductsTest::AddProduct(const QString& name, const QString& code, const QString& stock, const QString& inPrice,
                             const QString& typeName, const QString& unit)
{
    bool exists = false;
    (void)products.AddProducts(db, name, code, typeName, unit, stock, inPrice, QStringLiteral("0"),
                               QStringLiteral("0"), false, QString(), exists);
    EXPECT_FALSE(exists) << name.toStdString();
    // IsLocal=1 keeps a catalogue product of the same name from being returned; max takes the
    // newest match.
    return db.execScalar(QStringLiteral("SELECT max(ProductID) FROM Products WHERE ProductName=? AND IsLocal=1;"),
                         {name});
}

int ProductsTest::AddCatalogueProduct(const QString& name, const QString& code, const QString& typeName,
                                      const QString& unit)
{
    products.AddSysNetProducts(db, name, code, typeName, unit, QStringLiteral("0"), QStringLiteral("1"),
                               QStringLiteral("9.9"), false);
    return db.execScalar(QStringLiteral("SELECT max(ProductID) FROM Products WHERE ProductName=? AND IsLocal=0;"),
                         {name});
}

int ProductsTest::AddCustomer(const QString& name)
{
    db.execDML(QStringLiteral("INSERT INTO Companies(CompanyName,CompanyCode,SearchCode,CompanyType) "
                              "VALUES(?,'KH9','KH',1);"),
               {name});
    // Must follow the insert directly, since another insert on this connection would change it.
    return int(db.lastRowId());
}

int ProductsTest::Count(const QString& sql, const SqlParams& params) { return db.execScalar(sql, params); }

QString ProductsTest::Text(const QString& sql, const SqlParams& params) { return db.execScalarStr(sql, params); }

double ProductsTest::Number(const QString& sql, const SqlParams& params)
{
    CppSQLite3Query q = db.execQuery(sql, params);
    // A missing row gives -1, which cannot pass for an expected price or stock of 0.
    return q.eof() ? -1.0 : q.getFloatField(0);
}

QStringList ProductsTest::CacheRows()
{
    QStringList rows;
    // Rowid order lets tests take the last entry as the latest change.
    CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT Flag, UpdateValue, OldValue FROM ProdCache ORDER BY rowid;"));
    for (; !q.eof(); q.nextRow())
        rows << QStringLiteral("%1:%2:%3").arg(q.getStringField(0), q.getStringField(1), q.getStringField(2));
    return rows;
}
