/*
 * Answers whether a product, name or code is already in use, and supplies the steps shared by the
 * methods that write products. No state is kept between calls; each method works on the database
 * handed to it. The shared steps turn unit and category names into ids, adding missing ones, note
 * changes for the quick-search lists and write the opening stock row. Nothing is caught here, so
 * an exception ends the caller's work too.
 */
#include "CProductsBLL.h"

#include "BllTexts.h"
#include "CBaseBLL.h"
#include "CPurBLL.h"
#include "CSaleBLL.h"
#include "CStocksBLL.h"
#include "NewProductRows.h"

using BllTexts::Safe;

CProductsBLL::~CProductsBLL() = default;

// ---- Questions ----

bool CProductsBLL::IsHasBill(CppSQLite3DB& db, int productId)
{
    return db.execScalar(QStringLiteral("SELECT count(*) FROM Stocks WHERE ProductID=? AND BillType<>'期初';"),
                         {productId}) > 0;
}

bool CProductsBLL::IsDeletable(CppSQLite3DB& db, int productId)
{
    // A count that failed is no answer: the product is kept.
    QString saleError;
    // Two separate texts, so that the purchase query cannot overwrite an error left by the sale
    // query.
    QString purError;
    const int sales = CSaleBLL().QueryBillByProductID(db, productId, saleError);
    const int purchases = CPurBLL().QueryBillByProductID(db, productId, purError);
    return sales == 0 && purchases == 0 && saleError.isEmpty() && purError.isEmpty();
}

// Leaving out productId lets a product be saved again under its own name and code. ifnull makes a
// stored NULL code compare like an empty one.
bool CProductsBLL::IsExists(CppSQLite3DB& db, int productId, QString name, QString code)
{
    return db.execScalar(QStringLiteral("SELECT count(*) FROM Products WHERE ProductID<>? AND ProductName=? AND "
                                        "ifnull(ProductCode,'')=? AND IsLocal=1;"),
                         {productId, Safe(name), Safe(code)}) > 0;
}

bool CProductsBLL::IsExists(CppSQLite3DB& db, QString name)
{
    return db.execScalar(QStringLiteral("SELECT count(*) FROM Products WHERE ProductName=?;"), {Safe(name)}) > 0;
}

// Looks at local products only and gives an empty code no special treatment, unlike IsExistsCode,
// which also covers catalogue products.
bool CProductsBLL::IsExistsByCode(CppSQLite3DB& db, QString code)
{
    return db.execScalar(QStringLiteral("SELECT count(*) FROM Products WHERE ProductCode=? AND IsLocal=1;"),
                         {Safe(code)}) > 0;
}

bool CProductsBLL::IsExistsNet(CppSQLite3DB& db, QString name, QString /*unused*/)
{
    return db.execScalar(QStringLiteral("SELECT count(*) FROM Products WHERE ProductName=? AND IsLocal=0;"),
                         {Safe(name)}) > 0;
}

bool CProductsBLL::IsExistsNameOrCode(CppSQLite3DB& db, QString name, QString code)
{
    if (IsExists(db, name))
        return true;
    return IsExistsCode(db, code);
}

bool CProductsBLL::IsExistsCode(CppSQLite3DB& db, QString code)
{
    code = Safe(code);
    // An empty code is never a clash; otherwise products without a code would block each other.
    if (code.isEmpty())
        return false;
    return db.execScalar(QStringLiteral("SELECT count(*) FROM Products WHERE ProductCode=?;"), {code}) > 0;
}

// An empty code cannot contradict the name and passes. Otherwise both lookups must give the same
// ProductID: 12 and 12 pass, 12 and 15 do not.
bool CProductsBLL::CheckProdCodeAndName(CppSQLite3DB& db, QString code, QString name)
{
    code = Safe(code);
    if (code.isEmpty())
        return true;
    const int byCode = db.execScalar(QStringLiteral("SELECT ProductID FROM Products WHERE ProductCode=? LIMIT 1;"),
                                     {code});
    const int byName = db.execScalar(QStringLiteral("SELECT ProductID FROM Products WHERE ProductName=? LIMIT 1;"),
                                     {Safe(name)});
    return byCode == byName;
}

// ---- Shared steps ----

QString CProductsBLL::CacheEntry(const QString& searchCode, const QString& name, const QString& typeName)
{
    // Search code ab, name Apple and category Fruit give "ab|Apple|Fruit". Entries are found again
    // by this whole text, so order and separator must stay the same wherever it is built.
    return searchCode + QLatin1Char('|') + name + QLatin1Char('|') + typeName;
}

void CProductsBLL::WriteCacheRow(CppSQLite3DB& db, int flag, const QString& value, const QString& oldValue)
{
    db.execDML(NewProductRows::CacheRowSql(), {flag, value, oldValue});
}

int CProductsBLL::EnsureUnit(CppSQLite3DB& db, const QString& unitName)
{
    CBaseBLL base;
    QString errText;
    if (!base.IsExist(db, unitName, CBaseBLL::kUnit, errText))
        base.InsertBaseData(db, unitName, CBaseBLL::kUnit, errText);
    // The unit of exactly this name: a list by "name ends with" would hand
    // over another unit that merely ends the same.
    return db.execScalar(QStringLiteral("SELECT ID FROM BaseData WHERE BaseName=? AND BaseType=? "
                                        "ORDER BY ID DESC LIMIT 1;"),
                         {unitName, CBaseBLL::kUnit});
}

// An id below 1 means the category is missing. It is then added under the root, and a second
// lookup fetches its new id.
int CProductsBLL::EnsureCategory(CppSQLite3DB& db, const QString& typeName)
{
    CBaseBLL base;
    QString errText;
    int id = base.GetADBaseDataID(db, typeName, CBaseBLL::kProductTree, errText);
    if (id < 1) {
        base.InsertADBaseData(db, typeName, CBaseBLL::kProductTree, 1, errText);
        id = base.GetADBaseDataID(db, typeName, CBaseBLL::kProductTree, errText);
    }
    return id;
}

// Any result of AddStockVirtual other than 1 is turned into an exception, so the caller's
// transaction can undo the product together with its missing opening row.
void CProductsBLL::WriteOpeningRow(CppSQLite3DB& db, int productId, const QString& name, const QString& code,
                                   const QString& typeName, const QString& unitName, const QString& count,
                                   const QString& price)
{
    // The ledger writer logs its failure; a product must not be left
    // without its opening row, so the failure reaches the caller.
    if (CStocksBLL().AddStockVirtual(db, BllTexts::Today(), productId, name, code, typeName, unitName, count,
                                     price) != 1)
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError,
                                  QStringLiteral("货品[%1]的期初库存写入失败").arg(name));
}

QString CProductsBLL::GetProductCode(CppSQLite3DB& db, int productId)
{
    return db.execScalarStr(QStringLiteral("SELECT ProductCode FROM Products WHERE ProductID=?;"), {productId});
}

// The model is the product with the highest ProductID, not the highest code: with A20 under ID 8
// and A07 under ID 9, A07 is passed to GetNewCode. Without products the result is empty.
QString CProductsBLL::GetNewProductCode(CppSQLite3DB& db)
{
    CppSQLite3Query q =
        db.execQuery(QStringLiteral("SELECT ProductCode FROM Products ORDER BY ProductID DESC LIMIT 1;"));
    if (q.eof())
        return {};
    return CSysBLL::GetNewCode(q.getStringField(0));
}
