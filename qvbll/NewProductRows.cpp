/*
 * Inserts a product and its change-list entry through two statements compiled in the constructor
 * and bound afresh on each Add. No transaction is opened here, so keeping the two rows together is
 * up to the caller.
 */
#include "NewProductRows.h"

#include "CProductsBLL.h"
#include "Money.h"

using Money::Stored;

QString NewProductRows::CacheRowSql()
{
    return QStringLiteral("INSERT INTO ProdCache(Flag,UpdateValue,OldValue) VALUES(?,?,?);");
}

NewProductRows::NewProductRows(CppSQLite3DB& db)
    : m_db(db),
      m_product(db.compileStatement(
          QStringLiteral("INSERT INTO Products(ServerID,ProductName,ProductCode,SearchCode,UnitID,UnitName,"
                         "TypeID,TypeName,InPrice,Price,OutPrice,WholesalePrice,InitStock,InitAmount,"
                         "CurStock,SyncState,CreateDate,LastUpdateDate,Remark) "
                         "VALUES(0,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,?);"))),
      m_cache(db.compileStatement(CacheRowSql()))
{
}

int NewProductRows::Add(const Product& p, const QString& now)
{
    // The values follow the column order of the INSERT. One price fills both Price and OutPrice,
    // and the opening stock fills both InitStock and CurStock.
    m_product.bindAll({p.name, p.code, p.searchCode, p.unitId, p.unitName, p.typeId, p.typeName, Stored(p.inPrice),
                       Stored(p.price), Stored(p.price), Stored(p.wholesalePrice), Stored(p.initStock),
                       Stored(p.initStock * p.inPrice), Stored(p.initStock), now, now, p.remark});
    m_product.execDML();
    // Read before the cache insert, which can replace the connection's last row ID.
    const int productId = int(m_db.lastRowId());
    // The entry carries the category the product is filed under, so the
    // later change and removal rows find it.
    m_cache.bindAll({int(CProductsBLL::kCacheAdded), CProductsBLL::CacheEntry(p.searchCode, p.name, p.typeName),
                     QString()});
    m_cache.execDML();
    return productId;
}
