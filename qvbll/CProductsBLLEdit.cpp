/*
 * Creates, edits, revives, disables and deletes products and keeps the rows that repeat their data
 * in step: Stocks, the bill items, CompPrice and the change log of the quick-search lists.
 * AddProducts tries a new row first, then a catalogue product of the same name, then a disabled
 * product. UpdateProducts refuses duplicates and wraps CommonUpdate, which rewrites the product
 * together with its opening stock row. The last methods book a quantity or take over a bill price.
 * An edit moves InitStock and CurStock by the same amount, so that their difference, the quantity
 * moved since the opening, survives.
 */
#include "CProductsBLL.h"

#include "BllTexts.h"
#include "CBaseBLL.h"
#include "CStocksBLL.h"
#include "Money.h"
#include "NewProductRows.h"
#include "ScopedTransaction.h"

#include <utility>
#include <vector>

using BllTexts::Safe;
using Money::FromText;
using Money::Stored;

namespace {

// An empty number text of a product form counts as "0.00".
QString numberOrZero(const QString& text) { return text.isEmpty() ? QStringLiteral("0.00") : text; }

// Thresholds below which a price counts as missing.
constexpr double kNoPrice = 1e-8;
// This lies below kNoPrice, so a value that passes the kNoPrice test in UpdateProductPrice also
// counts as a price here.
constexpr double kNoStoredPrice = 1e-10;

}  // namespace

// Short form: no type, no stock and no cost, with the one price used for both retail and
// wholesale. The duplicate flag is dropped, so the caller only gets the matching product row,
// whether new or old.
CppSQLite3Query CProductsBLL::AddProducts(CppSQLite3DB& db, QString name, QString code, QString unitName,
                                          QString price)
{
    bool alreadyExists = false;
    return AddProducts(db, name, code, QString(), unitName, QStringLiteral("0.0000"), QStringLiteral("0.0000"), price,
                       price, false, QString(), alreadyExists);
}

// Returns the products of the type when returnTypeList is set, otherwise the product itself.
// alreadyExists is set to true for a duplicate but never reset to false, so the caller has to
// initialise it.
CppSQLite3Query CProductsBLL::AddProducts(CppSQLite3DB& db, QString name, QString code, QString typeName,
                                          QString unitName, QString initStock, QString inPrice, QString price,
                                          QString wholesalePrice, bool returnTypeList, QString remark,
                                          bool& alreadyExists)
{
    name = Safe(name);
    code = Safe(code);
    typeName = Safe(typeName);
    unitName = Safe(unitName);
    initStock = numberOrZero(Safe(initStock));
    inPrice = numberOrZero(Safe(inPrice));
    price = numberOrZero(Safe(price));
    wholesalePrice = numberOrZero(Safe(wholesalePrice));
    remark = Safe(remark);
    const QString searchCode = BllTexts::FirstPY(name);

    ScopedTransaction unit(db);
    // Captures by reference, so the query uses the cleaned name and code and runs at the moment of
    // the call, after the writes.
    auto result = [&](const QString& listType) {
        return returnTypeList ? GetProductsByType(db, listType, false) : GetProductByNameCode(db, name, code);
    };

    // The name is free: create the unit and the category first, because the new row stores their
    // ids, then add the product and its opening stock row.
    if (!IsExists(db, name)) {
        const int unitId = EnsureUnit(db, unitName);
        if (typeName.isEmpty())
            typeName = CBaseBLL().GetDefaultTypeName(db);
        const int typeId = EnsureCategory(db, typeName);
        const int productId = NewProductRows(db).Add({name, code, searchCode, unitName, typeName, remark, unitId, typeId,
                                                      FromText(inPrice), FromText(price), FromText(wholesalePrice),
                                                      FromText(initStock)},
                                                     BllTexts::NowLong());
        WriteOpeningRow(db, productId, name, code, typeName, unitName, initStock, inPrice);
        unit.commit();
        return result(typeName);
    }

    // The name may belong to a catalogue product. That row is replaced by a local product rather
    // than reported as a duplicate.
    if (IsExistsNet(db, name, QString())) {
        CppSQLite3Query net = db.execQuery(
            QStringLiteral("SELECT * FROM Products WHERE ProductName=? AND IsLocal=0 LIMIT 1;"), {name});
        if (!net.eof()) {
            const int netId = net.getIntField(QStringLiteral("ProductID"));
            const QString netCode = net.getStringField(QStringLiteral("ProductCode"));
            const QString netUnit = net.getStringField(QStringLiteral("UnitName"));
            const QString netType = net.getStringField(QStringLiteral("TypeName"));
            // The fields are copied out before the reader is closed, and it is closed before its
            // row is deleted.
            net.finalize();
            if (typeName.isEmpty())
                typeName = netType;
            // The catalogue row must go before the nested call, which would otherwise find the
            // name taken by the same row again.
            db.execDML(QStringLiteral("DELETE FROM Products WHERE ProductID=?;"), {netId});
            WriteCacheRow(db, kCacheNetRemoved, CacheEntry(searchCode, name, netType), QString());
            // The catalogue's code and unit replace the entered ones and the stock starts at 0,
            // while the entered prices are kept. The nested call opens a second ScopedTransaction
            // while this one is still active, so the class has to support nesting.
            CppSQLite3Query adopted = AddProducts(db, name, netCode, typeName, netUnit, QStringLiteral("0"), inPrice,
                                                  price, wholesalePrice, returnTypeList, remark, alreadyExists);
            unit.commit();
            return adopted;
        }
    }

    CppSQLite3Query found = GetProductByNameCode(db, name, code);
    // A disabled product is revived with its stored prices and stock. The entered unit is used
    // only if the stored one is blank, and alreadyExists stays untouched, so the caller sees a
    // successful add.
    if (!found.eof() && found.getIntField(QStringLiteral("IsDisable")) == 1) {
        const int productId = found.getIntField(QStringLiteral("ProductID"));
        const QString storedUnit = found.getStringField(QStringLiteral("UnitName")).trimmed();
        const QString storedType = found.getStringField(QStringLiteral("TypeName"));
        const QString storedCode = found.getStringField(QStringLiteral("SearchCode"));
        found.finalize();
        db.execDML(QStringLiteral("UPDATE Products SET IsDisable=0, IsDelete=0 WHERE ProductID=?;"), {productId});
        // The entry is built from the stored search code and type, since the revival does not
        // change them.
        WriteCacheRow(db, kCacheAdded, CacheEntry(storedCode, name, storedType), QString());
        if (storedUnit.isEmpty()) {
            const int unitId = EnsureUnit(db, unitName);
            db.execDML(QStringLiteral("UPDATE Products SET UnitName=?, UnitID=? WHERE ProductID=?;"),
                       {unitName, unitId, productId});
        }
        unit.commit();
        return result(typeName);
    }
    // An enabled local product holds the name: nothing is changed, and the caller gets the flag
    // together with the existing row.
    found.finalize();
    unit.commit();
    alreadyExists = true;
    return GetProductByNameCode(db, name, code);
}

// Returns 2 when another product already has this name and code. Otherwise it returns 1, also when
// the product id is unknown.
int CProductsBLL::UpdateProducts(CppSQLite3DB& db, int productId, QString name, QString code, QString typeName,
                                 QString unitName, QString curStock, QString inPrice, QString price,
                                 QString wholesalePrice, QString remark)
{
    name = Safe(name);
    code = Safe(code);
    // Two local products of one name and code are never made, whatever
    // catalogue product shares the name.
    if (IsExists(db, productId, name, code))
        return 2;
    ScopedTransaction unit(db);
    if (db.execScalar(QStringLiteral("SELECT count(*) FROM Products WHERE ProductID=?;"), {productId}) == 0)
        return 1;  // nothing to edit: no row, no cache row
    CommonUpdate(db, productId, name, code, typeName, unitName, curStock, inPrice, price, wholesalePrice, remark);
    const QString searchCode = BllTexts::FirstPY(name);
    // CommonUpdate has already copied name, code, type and unit to the dependent tables, but not
    // the search code. That follows here, under the column name ProdSearchCode in CompPrice and
    // SearchCode in the other tables.
    db.execDML(QStringLiteral("UPDATE CompPrice SET ProductCode=?, ProductName=?, ProdSearchCode=? "
                              "WHERE ProductID=?;"),
               {code, name, searchCode, productId});
    for (const char* table : {"SaleBillItems", "PurBillItems", "Stocks"})
        db.execDML(QStringLiteral("UPDATE %1 SET SearchCode=? WHERE ProductID=?;").arg(QLatin1String(table)),
                   {searchCode, productId});
    if (!IsHasBill(db, productId)) {
        // Without bills the opening row simply carries the purchase price.
        const double cost = FromText(Safe(inPrice));
        CppSQLite3Query opening = db.execQuery(
            QStringLiteral("SELECT StockID, LastCount FROM Stocks WHERE ProductID=? AND BillType='期初';"),
            {productId});
        // The rows are collected first, so that the reader on Stocks is closed before the same
        // table is updated. A cost of 3 on an opening count of 4 then gives LastAmount 12.
        std::vector<std::pair<long long, double>> rows;
        for (; !opening.eof(); opening.nextRow())
            rows.emplace_back(opening.getInt64Field(QStringLiteral("StockID")), opening.getFloatField(1));
        opening.finalize();
        for (const auto& [stockId, count] : rows)
            db.execDML(QStringLiteral("UPDATE Stocks SET LastPrice=?, LastAmount=? WHERE StockID=?;"),
                       {Stored(cost), Stored(cost * count), stockId});
    }
    unit.commit();
    return 1;
}

// Rewrites the product and everything derived from it. It opens no transaction of its own, so a
// caller that needs all or nothing must hold one, as UpdateProducts does. An unknown id changes no
// product and returns 1.
int CProductsBLL::CommonUpdate(CppSQLite3DB& db, int productId, QString name, QString code, QString typeName,
                               QString unitName, QString curStock, QString inPrice, QString price,
                               QString wholesalePrice, QString remark)
{
    name = Safe(name);
    code = Safe(code);
    typeName = Safe(typeName);
    unitName = Safe(unitName);
    remark = Safe(remark);
    const QString searchCode = BllTexts::FirstPY(name);
    EnsureUnit(db, unitName);

    // The old values are needed after the UPDATE: to shift the opening stock, to detect changed
    // texts and to name the old entry in the cache row.
    CppSQLite3Query old = db.execQuery(QStringLiteral("SELECT * FROM Products WHERE ProductID=?;"), {productId});
    if (old.eof())
        return 1;
    const QString oldName = old.getStringField(QStringLiteral("ProductName"));
    const QString oldCode = old.getStringField(QStringLiteral("ProductCode"));
    const QString oldType = old.getStringField(QStringLiteral("TypeName"));
    const QString oldUnit = old.getStringField(QStringLiteral("UnitName"));
    const double oldInit = old.getFloatField(QStringLiteral("InitStock"));
    const double oldCur = old.getFloatField(QStringLiteral("CurStock"));
    const QString oldEntry = CacheEntry(old.getStringField(QStringLiteral("SearchCode")), oldName, oldType);
    old.finalize();

    // An empty type or unit means "leave as it is", so the stored value is filled in before
    // anything is compared or written.
    if (typeName.isEmpty())
        typeName = oldType;
    if (unitName.isEmpty())
        unitName = oldUnit;
    const double stock = FromText(curStock);
    const double cost = FromText(inPrice);
    // The opening stock moves with the entered stock.
    const double initStock = stock + oldInit - oldCur;
    const int typeId = EnsureCategory(db, typeName);

    QString sql = QStringLiteral("UPDATE Products SET ProductName=?, ProductCode=?, SearchCode=?, UnitName=?, "
                                 "IsDisable=0, InitStock=?, CurStock=?, InPrice=?, Price=?, WholesalePrice=?, "
                                 "LastUpdateDate=?, IsLocal=1, Remark=?");
    SqlParams params{name,          code,         searchCode,          unitName,
                     Stored(initStock), Stored(stock), Stored(cost), Stored(FromText(price)),
                     Stored(FromText(wholesalePrice)), BllTexts::NowLong(), remark};
    // Without a valid type id the type columns are left out, both here and in the dependent tables
    // below. ProductID is bound last to match the WHERE clause.
    if (typeId >= 1) {
        sql += QStringLiteral(", TypeName=?, TypeID=?");
        params.emplace_back(typeName);
        params.emplace_back(typeId);
    }
    params.emplace_back(productId);
    db.execDML(sql + QStringLiteral(" WHERE ProductID=?;"), params);

    const bool typeChanged = typeId >= 1 && typeName != oldType;
    // The dependent tables hold their own copies of these texts, so they are rewritten only if one
    // of them really changed. Table names cannot be bound as parameters, hence the fixed list and
    // arg().
    if (code != oldCode || name != oldName || unitName != oldUnit || typeChanged) {
        for (const char* table : {"SaleBillItems", "PurBillItems", "Stocks", "CompPrice"}) {
            if (typeId >= 1)
                db.execDML(QStringLiteral("UPDATE %1 SET ProductName=?, ProductCode=?, TypeName=?, UnitName=?, "
                                          "TypeID=? WHERE ProductID=?;")
                               .arg(QLatin1String(table)),
                           {name, code, typeName, unitName, typeId, productId});
            else
                db.execDML(QStringLiteral("UPDATE %1 SET ProductName=?, ProductCode=?, UnitName=? WHERE ProductID=?;")
                               .arg(QLatin1String(table)),
                           {name, code, unitName, productId});
        }
    }

    // The opening row follows the opening stock and, while it has no price
    // of its own, the purchase price.
    const int rows = db.execScalar(QStringLiteral("SELECT count(*) FROM Stocks WHERE ProductID=?;"), {productId});
    // The price is read before UpdateStock runs, so the tests below judge the opening row as it
    // was before this edit.
    CppSQLite3Query opening = db.execQuery(
        QStringLiteral("SELECT LastPrice FROM Stocks WHERE ProductID=? AND IsSystem=1 LIMIT 1;"), {productId});
    const double openingPrice = opening.eof() ? 0.0 : opening.getFloatField(0);
    opening.finalize();
    // The opening row is rewritten when the stock changed, or when it is the product's sole Stocks
    // row and its price differs from the cost. A positive opening price wins over the cost: with
    // an opening price of 2, a cost of 3 and an opening stock of 15, InitAmount becomes 30.
    if (!Money::IsZero(stock - oldCur) || (rows == 1 && !Money::IsZero(cost - openingPrice))) {
        const double usedPrice = openingPrice > 0 ? openingPrice : cost;
        CStocksBLL().UpdateStock(db, productId, initStock, usedPrice);
        db.execDML(QStringLiteral("UPDATE Products SET InitAmount=? WHERE ProductID=?;"),
                   {Stored(usedPrice * initStock), productId});
    }
    // An opening row without a price takes the purchase price: cost 2 and opening stock 15 give
    // LastAmount 30.
    if (!(openingPrice > 0) && cost > 0)
        db.execDML(QStringLiteral("UPDATE Stocks SET LastPrice=?, LastAmount=?, IsCale=0, IsCale2=0 "
                                  "WHERE ProductID=? AND IsSystem=1;"),
                   {Stored(cost), Stored(cost * initStock), productId});
    // This must come after the step above, which may just have written the cost: an opening stock
    // of zero carries neither price nor amount.
    if (Money::IsZero(initStock))
        db.execDML(QStringLiteral("UPDATE Stocks SET LastPrice=0, LastAmount=0, IsCale=0, IsCale2=0 "
                                  "WHERE ProductID=? AND IsSystem=1;"),
                   {productId});

    // The row carries the old entry too, so that a list can find the line it has to replace.
    WriteCacheRow(db, kCacheChanged, CacheEntry(searchCode, name, typeName), oldEntry);
    return 1;
}

// Only the flag changes. The row and its stock stay, so that EnableProduct or AddProducts can
// bring the product back.
int CProductsBLL::DisableProduct(CppSQLite3DB& db, int productId)
{
    db.execDML(QStringLiteral("UPDATE Products SET IsDisable=1 WHERE ProductID=?;"), {productId});
    return 1;
}

// The state has to be read before the UPDATE, since afterwards a revived product looks the same as
// one that was enabled all along.
int CProductsBLL::EnableProduct(CppSQLite3DB& db, int productId)
{
    ScopedTransaction unit(db);
    CppSQLite3Query q = db.execQuery(
        QStringLiteral("SELECT ProductName, SearchCode, TypeName, IsDisable FROM Products WHERE ProductID=?;"),
        {productId});
    // Only a revival puts the product back into the quick-search lists; an
    // enabled product is in them already.
    const bool revived = !q.eof() && q.getIntField(3) == 1;
    const QString entry = revived ? CacheEntry(q.getStringField(1), q.getStringField(0), q.getStringField(2)) : QString();
    q.finalize();
    db.execDML(QStringLiteral("UPDATE Products SET IsDisable=0 WHERE ProductID=?;"), {productId});
    if (revived)
        WriteCacheRow(db, kCacheAdded, entry, QString());
    unit.commit();
    return 1;
}

// Removes the product for good. Stocks and CompPrice rows are deleted only for a local product,
// and the change is logged as kCacheRemoved for a local product and kCacheNetRemoved otherwise.
int CProductsBLL::DeleteProducts(CppSQLite3DB& db, int productId)
{
    ScopedTransaction unit(db);
    CppSQLite3Query q = db.execQuery(
        QStringLiteral("SELECT ProductName, SearchCode, TypeName, IsLocal FROM Products WHERE ProductID=?;"),
        {productId});
    // The entry is built here because its texts are gone once the row is deleted. An unknown id
    // gives isLocal -1, which keeps the Stocks and CompPrice deletes from running.
    const bool found = !q.eof();
    const QString entry = found ? CacheEntry(q.getStringField(1), q.getStringField(0), q.getStringField(2))
                                : CacheEntry(QString(), QString(), QString());
    const int isLocal = found ? q.getIntField(3) : -1;
    q.finalize();
    WriteCacheRow(db, isLocal == 1 ? kCacheRemoved : kCacheNetRemoved, entry, QString());
    db.execDML(QStringLiteral("DELETE FROM Products WHERE ProductID=?;"), {productId});
    if (isLocal == 1) {
        db.execDML(QStringLiteral("DELETE FROM Stocks WHERE ProductID=?;"), {productId});
        db.execDML(QStringLiteral("DELETE FROM CompPrice WHERE ProductID=?;"), {productId});
    }
    // The id is bound as text for this table, unlike in the statements above.
    db.execDML(QStringLiteral("DELETE FROM net_tbprodjhb WHERE prodid=?;"), {QString::number(productId)});
    // There is no product filter: the flag is cleared on the system rows of all products.
    db.execDML(QStringLiteral("UPDATE Stocks SET IsCale2=0 WHERE IsSystem=1;"));
    unit.commit();
    return 1;
}

// Adds to the current stock and returns 1, or logs the error and returns -1 instead of throwing.
// sql always holds the statement being run, so the log shows which one failed.
int CProductsBLL::AddProductsStock(CppSQLite3DB& db, int productId, QString count, QString price)
{
    // ifnull makes a missing stock count as 0; without it NULL+5 would stay NULL instead of
    // becoming 5.
    QString sql = QStringLiteral("UPDATE Products SET CurStock=ifnull(CurStock,0)+? WHERE ProductID=?;");
    try {
        db.execDML(sql, {Stored(FromText(Safe(count))), productId});
        const double cost = FromText(Safe(price));
        if (cost > 0) {
            sql = QStringLiteral("SELECT StockID, LastPrice, LastCount FROM Stocks WHERE ProductID=? AND IsSystem=1;");
            CppSQLite3Query opening = db.execQuery(sql, {productId});
            // The price is used only to fill an opening row that has none; an existing opening
            // price is kept. With a cost of 2 and an opening count of 5, LastAmount becomes 10.
            if (!opening.eof() && Money::IsZero(opening.getFloatField(1))) {
                const long long stockId = opening.getInt64Field(QStringLiteral("StockID"));
                const double openingCount = opening.getFloatField(2);
                opening.finalize();
                sql = QStringLiteral("UPDATE Stocks SET LastPrice=?, LastAmount=?, IsCale=0, IsCale2=0 "
                                     "WHERE StockID=?;");
                db.execDML(sql, {Stored(cost), Stored(cost * openingCount), stockId});
            }
        }
        return 1;
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("err:%1;sql=%2").arg(e.errorMessage(), sql), LOG_LEVEL_INFO, true);
    }
    return -1;
}

// There is no lower limit: taking 5 from a stock of 3 stores -2. For an unknown id the UPDATE
// matches no row and the result is still 1.
int CProductsBLL::DecProductsStock(CppSQLite3DB& db, int productId, QString count, QString /*unused*/)
{
    CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT CurStock FROM Products WHERE ProductID=?;"), {productId});
    const double stock = q.eof() ? 0.0 : q.getFloatField(0);
    q.finalize();
    db.execDML(QStringLiteral("UPDATE Products SET CurStock=? WHERE ProductID=?;"),
               {Stored(stock - FromText(Safe(count))), productId});
    return 1;
}

// Takes a price from a bill into the product. Returns 0 for an empty, zero or negative price,
// otherwise 1, even if nothing had to be written.
int CProductsBLL::UpdateProductPrice(CppSQLite3DB& db, int productId, int companyId, int billKind, QString price)
{
    price = Safe(price);
    const double value = FromText(price);
    if (price.isEmpty() || value < kNoPrice)
        return 0;
    CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT Price, WholesalePrice FROM Products WHERE ProductID=?;"),
                                     {productId});
    const double retail = q.eof() ? 0.0 : q.getFloatField(0);
    const double wholesale = q.eof() ? 0.0 : q.getFloatField(1);
    q.finalize();
    if (billKind == kSaleBill) {
        // The seeded casual supplier and retail customer buy at the retail
        // price; every other customer at the wholesale price.
        const bool retailBuyer = companyId == 1 || companyId == 2;
        const double stored = retailBuyer ? retail : wholesale;
        // A sale only fills a gap: with a stored price of 0, a sale at 5 stores 5, while a stored
        // 4 stays. The column name is put in with arg() because it cannot be bound.
        if (stored < kNoStoredPrice && value > kNoStoredPrice)
            db.execDML(QStringLiteral("UPDATE Products SET %1=? WHERE ProductID=?;")
                           .arg(retailBuyer ? QStringLiteral("Price") : QStringLiteral("WholesalePrice")),
                       {Stored(value), productId});
    } else if (billKind == kPurchaseBill && value > kNoStoredPrice) {
        // A purchase, in contrast, replaces the stored purchase price each time, so InPrice
        // follows the latest call.
        db.execDML(QStringLiteral("UPDATE Products SET InPrice=? WHERE ProductID=?;"), {Stored(value), productId});
    }
    return 1;
}
