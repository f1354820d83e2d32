/*
 * Builds and runs the SELECTs behind the product lists, look-ups and paging, and copies one
 * filtered list into SysPrintData for printing. The list methods start from a base condition,
 * append filters to the SQL text and push the bound values in the same order, because the
 * placeholders are positional. typeListSql holds the category filter shared by the counted list
 * and the plain one, and the print data is read through the plain one. Some methods catch an
 * SQLite exception and return an empty query; the others let it reach the caller.
 */
#include "CProductsBLL.h"

#include "BllTexts.h"
#include "CBaseBLL.h"
#include "Money.h"
#include "ScopedTransaction.h"

#include <algorithm>

using BllTexts::Safe;

namespace {

// The category text that means no category filter; it is compared as a whole, so any other text
// counts as a category name.
const QString kAllTypes = QStringLiteral("全部类别");
// The row limit shared by GetProductByPop and GetProductForPop.
constexpr int kPopLimit = 50;

// The keyword filter of the product lists: name, code or search code
// contains the key, taken literally ("_" is no wildcard); it takes the
// pattern three times.
const QString kKeyFilter = QStringLiteral("(ProductName LIKE ?%1 OR ProductCode LIKE ?%1 OR SearchCode LIKE ?%1)")
                               .arg(BllTexts::kLikeEscape);

// Text and values are added in one place so that they stay in step. The text begins with AND, so
// sql must already hold a WHERE, and a caller with placeholders of its own has to call this at the
// point where the three key placeholders fall among them.
void addKey(QString& sql, SqlParams& params, const QString& key)
{
    const QString pattern = BllTexts::ContainsLiteral(Safe(key));
    sql += QStringLiteral(" AND ") + kKeyFilter;
    params.insert(params.end(), {pattern, pattern, pattern});
}

// The product list of a category and every category below it, without its
// order (kTypeListOrder, as the products page lists it).
QString typeListSql(CppSQLite3DB& db, QString typeName, const QString& key, int nonZeroStock, int includeStopped,
                    SqlParams& params)
{
    typeName = Safe(typeName);
    QString sql = QStringLiteral("SELECT * FROM Products WHERE IsLocal=1");
    addKey(sql, params, key);
    // An empty name is not this text, so it goes through the ID look-up like any other name.
    if (typeName != kAllTypes) {
        CBaseBLL base;
        QString unused;
        // Rows are matched by TypeID and not by TypeName, since the tree of categories is walked
        // by ID.
        const int typeId = base.GetADBaseDataID(db, typeName, CBaseBLL::kProductTree, unused);
        QString names;
        const QStringList below = base.GetBaseChildIDsByID(db, QString::number(typeId), CBaseBLL::kProductTree, names)
                                      .split(QLatin1Char(','), Qt::SkipEmptyParts);
        QString marks;
        // One placeholder is made for each category below, and the clause ends with one more for
        // the category itself. With 4 and 7 below category 2, marks is "?,?,", the clause reads
        // TypeID IN (?,?,?) and 4, 7, 2 are bound. With nothing below it reads IN (?), which is
        // still valid SQL.
        for (const QString& id : below) {
            marks += QStringLiteral("?,");
            params.emplace_back(id.toInt());
        }
        sql += QStringLiteral(" AND TypeID IN (%1?)").arg(marks);
        params.emplace_back(typeId);
    }
    // Negative stock passes this test; a NULL stock does not, as its comparison gives NULL.
    if (nonZeroStock != 0)
        sql += QStringLiteral(" AND CurStock<>0");
    if (includeStopped == 0)
        sql += QStringLiteral(" AND IsDisable=0");
    // No semicolon here: the callers append an order or wrap the text as a subquery.
    return sql;
}

// The order of the lists of typeListSql; their count leaves it out, as
// the engine would sort every whole row only to count them.
const QString kTypeListOrder = QStringLiteral(" ORDER BY ProductName, TypeName");

// The statement is logged with its placeholders, without the values bound to them.
void logQueryFailure(const CppSQLite3Exception& e, const QString& sql)
{
    CSuperLog::WriteLog(QStringLiteral("Err:") + e.errorMessage() + QStringLiteral("\r\nsql=") + sql, LOG_LEVEL_INFO,
                        true);
}

}  // namespace

// Any includeStopped other than 0 lists stopped products together with the active ones. There is
// no row limit, and exceptions pass to the caller.
CppSQLite3Query CProductsBLL::GetProductByInfo(CppSQLite3DB& db, QString key, int includeStopped)
{
    QString sql = QStringLiteral("SELECT * FROM Products WHERE IsLocal=1 AND IsDelete=0");
    SqlParams params;
    addKey(sql, params, key);
    if (includeStopped == 0)
        sql += QStringLiteral(" AND IsDisable=0");
    return db.execQuery(sql + QStringLiteral(" ORDER BY ProductID;"), params);
}

// Counts the matches, moves the requested page into the valid range and reads it; page is written
// back, so the caller learns which page it really got. With 101 matches and 20 per page there are
// 6 pages: a request for page 9 gives page 6 with its single row, a request for page 0 gives page
// 1.
CppSQLite3Query CProductsBLL::GetProductByPage(CppSQLite3DB& db, QString key, long pageSize, long& total, long& page,
                                               long& pageCount, bool localOnly, bool includeStopped)
{
    QString where = QStringLiteral(" WHERE 1=1");
    SqlParams params;
    addKey(where, params, key);
    // "+" keeps the state index out of the plan: nearly every product is
    // local and enabled, so walking the search-code index in page order and
    // stopping at the page is far quicker than sorting every match.
    if (localOnly)
        where += QStringLiteral(" AND +IsLocal=1");
    if (!includeStopped)
        where += QStringLiteral(" AND +IsDisable=0");
    // Count and page share where and params, so the two LIMIT values may be appended only after
    // this call.
    total = db.execScalar(QStringLiteral("SELECT count(*) FROM Products") + where + QLatin1Char(';'), params);
    const QString columns = QStringLiteral("ProductID, ProductCode, ProductName, CurStock, UnitName, InPrice, "
                                           "WholesalePrice, OutPrice, Price, NetPrice, IsLocal");
    // The search-code index walk lists ties by ProductID.
    const QString select = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Products") + where +
                           (localOnly ? QStringLiteral(" ORDER BY SearchCode, ProductID")
                                      : QStringLiteral(" ORDER BY IsLocal DESC, SearchCode"));
    if (pageSize < 1) {
        // No page size: everything is one page (never a division by zero).
        pageCount = 1;
        page = 1;
        return db.execQuery(select + QLatin1Char(';'), params);
    }
    pageCount = total / pageSize + (total % pageSize ? 1 : 0);
    // An empty result still has one page, which keeps page at 1 and the offset at 0 below.
    if (total == 0)
        pageCount = 1;
    if (page > pageCount)
        page = pageCount;
    if (page < 1)
        page = 1;
    // Widened before the multiplication, because long has only 32 bits on some platforms.
    const long long offset = static_cast<long long>(page - 1) * pageSize;
    // With 95 matches and 20 per page, page 4 has offset 60: the backward walk skips 95-60-20=15
    // rows and takes 20. Page 5 has offset 80: the skip would be -5 and becomes 0, and only the 15
    // remaining rows are taken, or the page would repeat rows of page 4. The other order has no
    // ProductID to settle ties, so its reverse might not give the same pages.
    if (localOnly && 2 * offset > total) {
        // A page in the back half is read walking the index from its end:
        // the walk then passes only the matches after the page, not all
        // before it (a rare key's last page would otherwise scan the table).
        params.emplace_back(std::max<long long>(0, total - offset - pageSize));
        params.emplace_back(std::min<long long>(pageSize, total - offset));
        // The inner query reverses both sort columns, ties included, and the outer one turns the
        // page back into ascending order. SearchCode is not among the listed columns, so it is
        // carried along as PageOrder for that second sort.
        return db.execQuery(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM (SELECT ") + columns +
                                QStringLiteral(", SearchCode AS PageOrder FROM Products") + where +
                                QStringLiteral(" ORDER BY SearchCode DESC, ProductID DESC LIMIT ?, ?) "
                                               "ORDER BY PageOrder, ProductID;"),
                            params);
    }
    // In the form LIMIT ?, ? the offset comes first and the row count second.
    params.emplace_back(offset);
    params.emplace_back(static_cast<long long>(pageSize));
    return db.execQuery(select + QStringLiteral(" LIMIT ?, ?;"), params);
}

CppSQLite3Query CProductsBLL::GetProductByPop(CppSQLite3DB& db, QString key, QString /*unused1*/,
                                              QString /*unused2*/, bool includeCatalogue)
{
    QString sql = QStringLiteral("SELECT *, WholeSalePrice AS CompPrice FROM Products WHERE IsDisable=0 AND IsDelete=0");
    SqlParams params;
    addKey(sql, params, key);
    if (!includeCatalogue)
        sql += QStringLiteral(" AND IsLocal=1");
    // Local products sort first, so when the limit cuts the list, catalogue rows drop out before
    // local ones.
    sql += QStringLiteral(" ORDER BY IsLocal DESC LIMIT %1;").arg(kPopLimit);
    // A failed query is logged and answered with an empty query, so the caller sees no exception.
    try {
        return db.execQuery(sql, params);
    } catch (const CppSQLite3Exception& e) {
        logQueryFailure(e, sql);
    }
    return {};
}

CppSQLite3Query CProductsBLL::GetProductForPop(CppSQLite3DB& db, QString key, bool catalogue, QString typeName)
{
    typeName = Safe(typeName);
    QString sql = QStringLiteral("SELECT *, WholeSalePrice AS CompPrice FROM Products WHERE IsDisable=0");
    SqlParams params;
    addKey(sql, params, key);
    // The catalogue flag counts only in this branch. With a named category the list holds local
    // products alone, whatever the flag says.
    if (typeName == QLatin1String("-1") || typeName == kAllTypes) {
        sql += catalogue ? QStringLiteral(" AND IsLocal=0") : QStringLiteral(" AND IsLocal=1");
    } else {
        sql += QStringLiteral(" AND IsLocal=1 AND TypeName=?");
        params.emplace_back(typeName);
    }
    // The product named by the key first, so that the limit never cuts it.
    params.emplace_back(Safe(key));
    // The key bound last belongs to the ExactFirst term, which stands in ORDER BY and so after
    // every filter placeholder.
    return db.execQuery(sql + QStringLiteral(" ORDER BY %1, SearchCode LIMIT %2;")
                                  .arg(BllTexts::ExactFirst(QStringLiteral("ProductName")))
                                  .arg(kPopLimit),
                        params);
}

CppSQLite3Query CProductsBLL::GetProductsByType(CppSQLite3DB& db, QString typeName, bool includeStopped)
{
    typeName = Safe(typeName);
    QString sql = QStringLiteral("SELECT * FROM Products WHERE IsLocal=1 AND IsDelete=0");
    SqlParams params;
    // Compares the name stored in the product row and does not descend into lower categories as
    // typeListSql does; an empty name lists all categories.
    if (!typeName.isEmpty()) {
        sql += QStringLiteral(" AND TypeName=?");
        params.emplace_back(typeName);
    }
    if (!includeStopped)
        sql += QStringLiteral(" AND IsDisable=0");
    return db.execQuery(sql + QLatin1Char(';'), params);
}

CppSQLite3Query CProductsBLL::GetProductsByTypeID(CppSQLite3DB& db, QString typeName, QString key, int nonZeroStock,
                                                  long& count, int includeStopped)
{
    SqlParams params;
    const QString sql = typeListSql(db, typeName, key, nonZeroStock, includeStopped, params);
    // The unordered list is wrapped as a subquery with the same parameters, so count and rows
    // follow from one filter.
    count = db.execScalar(QStringLiteral("SELECT count(*) FROM (%1)").arg(sql), params);
    return db.execQuery(sql + kTypeListOrder, params);
}

// The same list as GetProductsByTypeID without the extra count query; InsertPrintProdData counts
// the rows while reading them.
CppSQLite3Query CProductsBLL::ListProductsByTypeID(CppSQLite3DB& db, QString typeName, QString key, int nonZeroStock,
                                                   int includeStopped)
{
    SqlParams params;
    const QString sql = typeListSql(db, typeName, key, nonZeroStock, includeStopped, params);
    return db.execQuery(sql + kTypeListOrder, params);
}

CppSQLite3Query CProductsBLL::GetProductsID(CppSQLite3DB& db, QString key, QString typeText)
{
    key = Safe(key);
    typeText = Safe(typeText);
    QString sql = QStringLiteral("SELECT ProductID FROM Products WHERE IsLocal=1 AND IsDisable=0 AND IsDelete=0");
    SqlParams params;
    // Without a key no filter is added at all, so rows whose name and codes are NULL stay in the
    // list.
    if (!key.isEmpty())
        addKey(sql, params, key);
    if (!typeText.isEmpty()) {
        sql += QStringLiteral(" AND TypeName LIKE ?");
        params.emplace_back(BllTexts::Contains(typeText));
    }
    return db.execQuery(sql + QLatin1Char(';'), params);
}

CppSQLite3Query CProductsBLL::GetAllProductsID(CppSQLite3DB& db)
{
    // Any failure ends as an empty query without a log entry, so the caller sees the same as for a
    // table with no matching rows.
    try {
        return db.execQuery(
            QStringLiteral("SELECT ProductID FROM Products WHERE IsLocal=1 AND IsDisable=0 AND IsDelete=0;"));
    } catch (...) {
    }
    return {};
}

// No state is filtered, so stopped, deleted and catalogue products are found as well.
CppSQLite3Query CProductsBLL::GetProductsByID(CppSQLite3DB& db, int productId)
{
    try {
        return db.execQuery(QStringLiteral("SELECT * FROM Products WHERE ProductID=?;"), {productId});
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("GetProductsByID:") + e.errorMessage(), LOG_LEVEL_INFO, true);
    }
    return {};
}

CppSQLite3Query CProductsBLL::GetProductByName(CppSQLite3DB& db, QString name)
{
    try {
        return db.execQuery(QStringLiteral("SELECT * FROM Products WHERE ProductName=?;"), {Safe(name)});
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("GetProductByName;") + e.errorMessage(), LOG_LEVEL_INFO, true);
    }
    return {};
}

CppSQLite3Query CProductsBLL::GetProductByCode(CppSQLite3DB& db, QString code)
{
    return db.execQuery(QStringLiteral("SELECT * FROM Products WHERE ProductCode=?;"), {Safe(code)});
}

CppSQLite3Query CProductsBLL::GetProductByNameCode(CppSQLite3DB& db, QString name, QString code)
{
    code = Safe(code);
    // An empty code is dropped from the condition and not compared, so a product that has a code
    // is still found by its name alone.
    if (code.isEmpty())
        return db.execQuery(QStringLiteral("SELECT * FROM Products WHERE ProductName=?;"), {Safe(name)});
    return db.execQuery(QStringLiteral("SELECT * FROM Products WHERE ProductName=? AND ProductCode=?;"),
                        {Safe(name), code});
}

CppSQLite3Query CProductsBLL::GetProductByNameOrCode(CppSQLite3DB& db, QString name, QString code, bool anyCase)
{
    code = Safe(code);
    // SQLite's NOCASE folds only the ASCII letters A to Z; other letters must still match exactly.
    const QString collate = anyCase ? QStringLiteral(" COLLATE NOCASE") : QString();
    // With OR, an empty code would bring in every product that has an empty code, hence the query
    // by name alone.
    if (code.isEmpty())
        return db.execQuery(QStringLiteral("SELECT * FROM Products WHERE ProductName=?") + collate + QLatin1Char(';'),
                            {Safe(name)});
    // Name and code may hit different products. The rows come in code order, so a caller that
    // reads only one row gets the lowest code.
    return db.execQuery(QStringLiteral("SELECT * FROM Products WHERE ProductName=?") + collate +
                            QStringLiteral(" OR ProductCode=?") + collate + QStringLiteral(" ORDER BY ProductCode;"),
                        {Safe(name), code});
}

void CProductsBLL::GetProductBySch(CppSQLite3DB& db, QString /*unused*/, QStringList& names)
{
    const QString sql = QStringLiteral("SELECT ProductName FROM Products WHERE IsLocal=1 ORDER BY ProductID;");
    try {
        // Names are gathered in a local list and handed over only after the last row, so a failure
        // midway leaves the caller's list as it was.
        QStringList read;
        CppSQLite3Query q = db.execQuery(sql);
        for (; !q.eof(); q.nextRow())
            read << q.getStringField(0);
        names = read;
    } catch (const CppSQLite3Exception& e) {
        logQueryFailure(e, sql);
    }
}

void CProductsBLL::GetMaxMinProductID(CppSQLite3DB& db, int& maxId, int& minId, QString typeText, QString key)
{
    typeText = Safe(typeText);
    if (typeText == kAllTypes)
        typeText.clear();
    maxId = 0;
    minId = 0;
    if (db.execScalar(QStringLiteral("SELECT count(*) FROM Products;")) == 0)
        return;
    // NULL LIKE any pattern gives NULL, which would drop products without a type; ifnull turns the
    // missing type into empty text first.
    QString where = QStringLiteral(" FROM Products WHERE IsLocal=1 AND IsDisable=0 AND ifnull(TypeName,'') LIKE ?");
    // The type placeholder stands before the three of the key, so its pattern is the first value.
    SqlParams params{BllTexts::Contains(typeText)};
    addKey(where, params, key);
    maxId = db.execScalar(QStringLiteral("SELECT max(ProductID)") + where + QLatin1Char(';'), params);
    minId = db.execScalar(QStringLiteral("SELECT min(ProductID)") + where + QLatin1Char(';'), params);
}

QString CProductsBLL::GetCurStockByID(CppSQLite3DB& db, int productId)
{
    CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT CurStock FROM Products WHERE ProductID=?;"), {productId});
    // An unknown product reports a formatted zero and no error, so the caller cannot tell it from
    // a product with no stock.
    if (q.eof())
        return Money::Text8(0.0);
    const QString text = Safe(q.getStringField(0));
    if (text.isEmpty())
        return QStringLiteral("0.00");  // a stock that was never set
    return Money::Text8(Money::FromText(text));
}

QString CProductsBLL::GetProdNameByCode(CppSQLite3DB& db, QString code)
{
    return db.execScalarStr(QStringLiteral("SELECT ProductName FROM Products WHERE ProductCode=? LIMIT 1;"),
                            {Safe(code)});
}

// Stores the list as name/value rows that share an EntryNo: entry 0 is the shop, entries from 1 on
// are the products in list order. Two products and a shop row give 3 + 2*10 = 23 rows in
// SysPrintData, while rows is set to 2.
void CProductsBLL::InsertPrintProdData(CppSQLite3DB& db, QString key, QString typeName, bool nonZeroStock,
                                       QString billType, int /*unused*/, long& rows)
{
    // Covers all inserts, so that a failure midway leaves no half-written list behind.
    ScopedTransaction unit(db);
    CppSQLite3Statement insert = db.compileStatement(
        QStringLiteral("INSERT INTO SysPrintData(EntryNo,KeyWordName,KeyWordValue,BillType,KeyWordType) "
                       "VALUES(?,?,?,?,?);"));
    // One compiled INSERT is bound anew and run for each value, which spares parsing the SQL ten
    // times per product. The bill type is the same in every row.
    auto put = [&](int entry, const char* name, const QString& value, const char* type) {
        insert.bindAll({entry, name, value, billType, type});
        insert.execDML();
    };
    {
        CppSQLite3Query shop =
            db.execQuery(QStringLiteral("SELECT CompanyName,StoreAddress,Contact FROM SystemInfo LIMIT 1;"));
        if (!shop.eof()) {
            put(0, "StoreName", shop.getStringField(0), "varchar");
            put(0, "StoreAddr", shop.getStringField(1), "varchar");
            put(0, "StoreLink", shop.getStringField(2), "varchar");
        }
    }
    // The last argument leaves stopped products out of the print data.
    CppSQLite3Query q = ListProductsByTypeID(db, typeName, key, nonZeroStock ? 1 : 0, 0);
    int n = 0;
    for (; !q.eof(); q.nextRow()) {
        ++n;
        put(n, "ProdName", q.getStringField(QStringLiteral("ProductName")), "varchar");
        put(n, "ProdCode", q.getStringField(QStringLiteral("ProductCode")), "varchar");
        put(n, "ProdTypeName", q.getStringField(QStringLiteral("TypeName")), "varchar");
        // The key word of the print kind's style field.
        put(n, "ProdStyleType", q.getStringField(QStringLiteral("StyleType")), "varchar");
        put(n, "ProdUnit", q.getStringField(QStringLiteral("UnitName")), "varchar");
        put(n, "ProdStock", q.getStringField(QStringLiteral("CurStock")), "varCountfloat");
        put(n, "ProdInprice", q.getStringField(QStringLiteral("InPrice")), "varPricefloat");
        // The printed ProdOutPrice is taken from the Price column, not from the column named
        // OutPrice.
        put(n, "ProdOutPrice", q.getStringField(QStringLiteral("Price")), "varPricefloat");
        put(n, "ProdWholePrice", q.getStringField(QStringLiteral("WholesalePrice")), "varPricefloat");
        put(n, "RowNo", QString::number(n), "varchar");
    }
    // The read is ended before the commit, so no SELECT is still open on the connection at that
    // point.
    q.finalize();
    unit.commit();
    // Set after the commit: if anything above throws, the caller's value is unchanged.
    rows = n;
}
