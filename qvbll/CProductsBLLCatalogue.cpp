/*
 * Maintains the catalogue products, which are the Products rows with IsLocal=0, and turns them
 * into local ones. AddProductsNet and AddProductsNetFromImport differ only in the flags they hand
 * to AdoptCatalogueProduct, which checks for clashes, converts the row in place, writes the
 * opening stock row and logs the change for the quick-search lists, all in one transaction. The
 * remaining methods insert, edit, flag, price and list products, or answer yes-or-no questions
 * about imported and local data.
 */
#include "CProductsBLL.h"

#include "BllList.h"
#include "BllTexts.h"
#include "CBaseBLL.h"
#include "Money.h"
#include "ScopedTransaction.h"

using BllTexts::Safe;
using Money::FromText;
using Money::Stored;

namespace {
// Gives an empty number text the value "0.00" and passes any other text through unchanged.
QString numberOrZero(const QString& text) { return text.isEmpty() ? QStringLiteral("0.00") : text; }
}  // namespace

int CProductsBLL::AddProductsNet(CppSQLite3DB& db, int productId, QString name, QString code, QString typeName,
                                 QString unitName, QString initStock, QString inPrice, QString price,
                                 bool& alreadyExists)
{
    return AdoptCatalogueProduct(db, productId, name, code, typeName, unitName, initStock, inPrice, price,
                                 alreadyExists, false, true);
}

// Unlike AddProductsNet, an import keeps an empty code empty and deletes the catalogue row when it
// clashes with a local product.
int CProductsBLL::AddProductsNetFromImport(CppSQLite3DB& db, int productId, QString name, QString code,
                                           QString typeName, QString unitName, QString initStock, QString inPrice,
                                           QString price, bool& alreadyExists, bool writeCache)
{
    return AdoptCatalogueProduct(db, productId, name, code, typeName, unitName, initStock, inPrice, price,
                                 alreadyExists, true, writeCache);
}

// Returns 1 when the product was adopted, or 0 with alreadyExists set when it clashed. The row
// keeps its ProductID, so the catalogue row itself becomes the local product.
int CProductsBLL::AdoptCatalogueProduct(CppSQLite3DB& db, int productId, QString name, QString code,
                                        QString typeName, QString unitName, QString initStock, QString inPrice,
                                        QString price, bool& alreadyExists, bool fromImport, bool writeCache)
{
    name = Safe(name);
    code = Safe(code);
    typeName = Safe(typeName);
    unitName = Safe(unitName);
    initStock = numberOrZero(Safe(initStock));
    inPrice = numberOrZero(Safe(inPrice));
    price = numberOrZero(Safe(price));
    const QString searchCode = BllTexts::FirstPY(name);
    // The code is generated before the duplicate check, so that IsExists tests the code that will
    // be stored.
    if (code.isEmpty() && !fromImport)
        code = GetProductCode(db, productId);

    ScopedTransaction unit(db);
    if (fromImport) {
        // The editor's rule: no local product may share the name, nor the
        // code when there is one; the clashing catalogue row goes.
        const bool clash =
            db.execScalar(QStringLiteral("SELECT count(*) FROM Products WHERE IsLocal=1 AND ProductName=?;"),
                          {name}) > 0 ||
            (!code.isEmpty() && IsExistsByCode(db, code));
        if (clash) {
            db.execDML(QStringLiteral("DELETE FROM Products WHERE ProductID=?;"), {productId});
            if (writeCache)
                WriteCacheRow(db, kCacheNetRemoved, CacheEntry(searchCode, name, typeName), QString());
            // The removal must be committed even though nothing is adopted; the 0 returned below
            // tells the caller so.
            unit.commit();
            alreadyExists = true;
            return 0;
        }
    } else if (IsExists(db, productId, name, code)) {
        alreadyExists = true;
        return 0;
    }

    // The type falls back to the one stored in the catalogue row. This has to happen before the
    // cache entry is built and the category is looked up, as both use typeName.
    if (typeName.isEmpty())
        typeName = db.execScalarStr(QStringLiteral("SELECT TypeName FROM Products WHERE ProductID=?;"), {productId});
    const QString entry = CacheEntry(searchCode, name, typeName);
    const int unitId = EnsureUnit(db, unitName);
    const int typeId = EnsureCategory(db, typeName);
    // The opening and the current stock both start at initStock: a text of "5" gives InitStock 5
    // and CurStock 5.
    db.execDML(QStringLiteral("UPDATE Products SET IsDisable=0, ProductName=?, ProductCode=?, SearchCode=?, IsLocal=1, "
                              "InitStock=?, CurStock=?, InPrice=?, Price=?, UnitID=?, UnitName=?, TypeID=?, TypeName=? "
                              "WHERE ProductID=?;"),
               {name, code, searchCode, Stored(FromText(initStock)), Stored(FromText(initStock)),
                Stored(FromText(inPrice)), Stored(FromText(price)), unitId, unitName, typeId, typeName, productId});
    WriteOpeningRow(db, productId, name, code, typeName, unitName, initStock, inPrice);
    // Adoption moves the product from one list to the other, so the log needs two rows with the
    // same entry: gone from the catalogue, new among the local products.
    if (writeCache) {
        WriteCacheRow(db, kCacheNetRemoved, entry, QString());
        WriteCacheRow(db, kCacheAdded, entry, QString());
    }
    unit.commit();
    alreadyExists = false;
    return 1;
}

// Inserts a catalogue row with IsLocal=0. The given price goes into NetPrice while Price starts at
// 0, and UnitID and TypeID stay 0 because only the names are stored. With checkDuplicates set, a
// known name or code makes the call return silently.
void CProductsBLL::AddSysNetProducts(CppSQLite3DB& db, QString name, QString code, QString typeName,
                                     QString unitName, QString initStock, QString inPrice, QString netPrice,
                                     bool checkDuplicates)
{
    name = Safe(name);
    code = Safe(code);
    if (checkDuplicates && IsExistsNameOrCode(db, name, code))
        return;
    const double stock = FromText(Safe(initStock));
    const double cost = FromText(Safe(inPrice));
    const QString now = BllTexts::NowLong();
    // InitAmount is stock times cost: 10 pieces at 2.50 are stored as 25.
    db.execDML(QStringLiteral("INSERT INTO Products(ServerID,ProductName,ProductCode,SearchCode,UnitID,UnitName,TypeID,"
                              "TypeName,InPrice,Price,NetPrice,InitStock,CurStock,InitAmount,SyncState,CreateDate,"
                              "LastUpdateDate,Remark,IsLocal) VALUES(0,?,?,?,0,?,0,?,?,'0',?,?,?,?,0,?,?,'',0);"),
               {name, code, BllTexts::FirstPY(name), Safe(unitName), Safe(typeName), Stored(cost),
                Stored(FromText(Safe(netPrice))), Stored(stock), Stored(stock), Stored(stock * cost), now, now});
}

// Edits a catalogue product only: the IsLocal=0 condition of the final UPDATE leaves a local
// product untouched. The result is 1 even when no row matched.
int CProductsBLL::UpdateSysNetProducts(CppSQLite3DB& db, int productId, QString name, QString code,
                                       QString typeName, QString unitName, QString stock, QString inPrice,
                                       QString price)
{
    name = Safe(name);
    typeName = Safe(typeName);
    unitName = Safe(unitName);
    ScopedTransaction unit(db);
    EnsureUnit(db, unitName);
    CppSQLite3Query old =
        db.execQuery(QStringLiteral("SELECT InitStock, CurStock FROM Products WHERE ProductID=?;"), {productId});
    const double oldInit = old.eof() ? 0.0 : old.getFloatField(0);
    const double oldCur = old.eof() ? 0.0 : old.getFloatField(1);
    old.finalize();
    const double newStock = FromText(Safe(stock));
    QString unused;
    const int typeId = CBaseBLL().GetADBaseDataID(db, typeName, CBaseBLL::kProductTree, unused);
    QString sql = QStringLiteral("UPDATE Products SET ProductName=?, ProductCode=?, SearchCode=?, UnitName=?, "
                                 "IsDisable=0, InitStock=?, CurStock=?, InPrice=?, Price=?, LastUpdateDate=?");
    // The parameters follow the order of the placeholders in sql. InitStock shifts by the same
    // amount as CurStock, which keeps the quantity moved since the opening: with 10 at the opening
    // and 7 now, entering 12 stores CurStock 12 and InitStock 12+10-7=15.
    SqlParams params{name,
                     Safe(code),
                     BllTexts::FirstPY(name),
                     unitName,
                     Stored(newStock + oldInit - oldCur),
                     Stored(newStock),
                     Stored(FromText(Safe(inPrice))),
                     Stored(FromText(Safe(price))),
                     BllTexts::NowLong()};
    // Without a valid type id the stored type stays as it is. ProductID must be appended after
    // these two, since its placeholder comes last.
    if (typeId >= 1) {
        sql += QStringLiteral(", TypeName=?, TypeID=?");
        params.emplace_back(typeName);
        params.emplace_back(typeId);
    }
    params.emplace_back(productId);
    db.execDML(sql + QStringLiteral(" WHERE ProductID=? AND IsLocal=0;"), params);
    unit.commit();
    return 1;
}

// Changes the flag alone. Unlike AdoptCatalogueProduct it writes no opening stock row and no cache
// row.
int CProductsBLL::SetNetProductsLocal(CppSQLite3DB& db, int productId, int isLocal)
{
    return db.execDML(QStringLiteral("UPDATE Products SET IsLocal=? WHERE ProductID=?;"), {isLocal, productId});
}

// Matches by name, so every product of that name gets the price, local or not.
void CProductsBLL::UpdateNetPrice(CppSQLite3DB& db, QString name, QString netPrice)
{
    db.execDML(QStringLiteral("UPDATE Products SET NetPrice=? WHERE ProductName=?;"), {Safe(netPrice), Safe(name)});
}

CppSQLite3Query CProductsBLL::GetNetProducts(CppSQLite3DB& db, QString sysTypeName, QString /*unused*/, long& count)
{
    const int typeId = CBaseBLL().GetSystemProdTypeID(db, sysTypeName);
    // The numbered placeholder ?1 lets one bound id serve both tests, so the result covers the
    // type itself and its direct children.
    return BllList::Counted(db,
                            QStringLiteral("SELECT * FROM Products WHERE IsLocal=0 AND TypeName IN "
                                           "(SELECT TypeName FROM SystemProdType WHERE ParentID=?1 OR ID=?1)"),
                            {typeId}, count);
}

// True as soon as SystemInfo has a row with Field1='0'. Otherwise true when no selected type is
// still waiting with IsImport=0, which also holds for an empty UserSelProdType.
bool CProductsBLL::IsImportedNetProducts(CppSQLite3DB& db)
{
    if (db.execScalar(QStringLiteral("SELECT count(*) FROM SystemInfo WHERE Field1='0';")) > 0)
        return true;
    return db.execScalar(QStringLiteral("SELECT count(*) FROM UserSelProdType WHERE IsImport=0;")) == 0;
}

bool CProductsBLL::HaveNetData(CppSQLite3DB& db)
{
    return db.execScalar(QStringLiteral("SELECT count(*) FROM UserSelProdType WHERE IsImport=1;")) > 0;
}

// A row whose IsDisable or IsDelete is NULL does not count, because in SQL NULL<>1 is not true.
bool CProductsBLL::HaveLocalData(CppSQLite3DB& db)
{
    return db.execScalar(QStringLiteral("SELECT count(*) FROM Products WHERE IsLocal=1 AND IsDisable<>1 AND "
                                        "IsDelete<>1;")) > 0;
}
