/*
 * Maintains CompPrice, which holds a price per customer and product: single updates, one price for
 * all customers, imports and look-ups. A row is matched to its pair by the two names, while IDs,
 * codes and search codes are copied in when the row is inserted. Both imports run through
 * ImportCustPrices, which keeps one side of the pair fixed, reads the other from each row and
 * commits only after the last row succeeded. Several look-ups fall back on a price from Products
 * when the pair has no row of its own.
 */
#include "CProductsBLL.h"

#include "BllTexts.h"
#include "CCustomerBLL.h"
#include "Money.h"
#include "ScopedTransaction.h"

#include <algorithm>
#include <cmath>

using BllTexts::Safe;
using Money::FromText;
using Money::Stored;

namespace {

// Anything below this counts as no price, negative values included; UpdateCompPrice then does
// nothing unless it is forced.
constexpr double kNoPrice = 1e-8;
// GetCustProductByProdName treats these two names like an empty one: such customers have no agreed
// prices.
const QString kRetailCustomer = QStringLiteral("零售客户");
const QString kWholesaleCustomer = QStringLiteral("批发客户");

// A row shorter than expected gives empty text for the missing column and no index error. A
// missing price column is therefore read as 0 by readPrice.
QString column(const QStringList& row, int i) { return i < row.size() ? row.at(i) : QString(); }

// A price text that is a number; empty counts as 0.
bool readPrice(const QString& text, double& value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        value = 0.0;
        return true;
    }
    bool ok = false;
    value = t.toDouble(&ok);
    return ok && std::isfinite(value);
}

}  // namespace

// With an ID of 1 or more that row is updated directly. Otherwise the newest row of the pair is
// looked up and its ID passed to a second call, and only a pair without a row reaches the INSERT.
// Returns the rows changed, 0 when the price is ignored, or -1 with errText set.
int CProductsBLL::UpdateCompPrice(CppSQLite3DB& db, int compPriceId, QString customerName, QString productName,
                                  QString unitName, QString price, QString& errText, bool force)
{
    const double value = FromText(Safe(price));
    if (value < kNoPrice && !force)
        return 0;
    customerName = Safe(customerName);
    productName = Safe(productName);
    unitName = Safe(unitName);
    // Declared outside the try so that the handlers can report the statement last prepared; set it
    // before running each new one.
    QString sql;
    try {
        if (compPriceId >= 1) {
            sql = QStringLiteral("UPDATE CompPrice SET Price=?, LastUpdateDate=? WHERE CompPriceID=?;");
            return db.execDML(sql, {Stored(value), BllTexts::NowLong(), compPriceId});
        }
        // If the pair has several rows, the one with the highest ID is taken as current.
        sql = QStringLiteral("SELECT CompPriceID FROM CompPrice WHERE CompanyName=? AND ProductName=? "
                             "ORDER BY CompPriceID DESC LIMIT 1;");
        const int existing = db.execScalar(sql, {customerName, productName});
        if (existing >= 1)
            return UpdateCompPrice(db, existing, customerName, productName, unitName, price, errText, false);

        int productId = 0;
        int typeId = 0;
        int unitId = 0;
        QString productCode;
        QString productSearch;
        QString typeName;
        sql = QStringLiteral("SELECT * FROM Products WHERE ProductName=? ORDER BY ProductID DESC LIMIT 1;");
        CppSQLite3Query product = db.execQuery(sql, {productName});
        // Kept in a flag because product is replaced next by the row AddProducts returns, after
        // which eof() no longer tells whether the product had existed.
        const bool isNew = product.eof();
        if (isNew)
            product = AddProducts(db, productName, QString(), unitName, price);
        if (!product.eof()) {
            productId = product.getIntField(QStringLiteral("ProductID"));
            productCode = product.getStringField(QStringLiteral("ProductCode"));
            productSearch = product.getStringField(QStringLiteral("SearchCode"));
            if (isNew) {
                typeId = product.getIntField(QStringLiteral("TypeID"));
                unitId = product.getIntField(QStringLiteral("UnitID"));
                typeName = product.getStringField(QStringLiteral("TypeName"));
            }
        }
        // Ends the read on Products once its fields are copied; the values needed later are all in
        // local variables.
        product.finalize();

        sql = QStringLiteral("SELECT * FROM Companies WHERE CompanyType=1 AND CompanyName=?;");
        CppSQLite3Query customer = db.execQuery(sql, {customerName});
        // An unknown customer does not stop the insert: the row is stored with CompanyID 0 and
        // empty codes, and is still found by the customer's name.
        const int companyId = customer.eof() ? 0 : customer.getIntField(QStringLiteral("CompanyID"));
        const QString companyCode = customer.eof() ? QString() : customer.getStringField(QStringLiteral("CompanyCode"));
        const QString companySearch =
            customer.eof() ? QString() : customer.getStringField(QStringLiteral("SearchCode"));
        customer.finalize();

        sql = QStringLiteral("INSERT INTO CompPrice(ProductID,ProductName,ProductCode,ProdSearchCode,CompanyID,"
                             "CompanyCode,CompanyName,CompSearchCode,TypeID,TypeName,UnitID,UnitName,Price,"
                             "LastUpdateDate) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?);");
        // The fourteen values must keep the order of the fourteen columns named above, as they are
        // bound by position.
        return db.execDML(sql, {productId, productName, productCode, productSearch, companyId, companyCode,
                                customerName, companySearch, typeId, typeName, unitId, unitName, Stored(value),
                                BllTexts::NowLong()});
    } catch (const CppSQLite3Exception& e) {
        // Both texts go into one arg call, so a percent sign inside the error message is not taken
        // for the next place marker.
        CSuperLog::WriteLog(QStringLiteral("操作客户价格失败，err:%1\r\n sql:%2").arg(e.errorMessage(), sql),
                            LOG_LEVEL_INFO, true);
        errText = QStringLiteral("操作客户价格失败，err:%1\r\n ").arg(e.errorMessage());
    } catch (...) {
        errText = QStringLiteral("操作客户价格失败，\r\n sql:%1").arg(sql);
    }
    return -1;
}

// Runs UpdateCompPrice once per listed customer, adding rows for pairs that have none. The result
// 0 says that the loop ran to its end, and -1 that an SQLite exception stopped the work, for
// instance while listing the customers.
int CProductsBLL::UpdateAllCompPrice(CppSQLite3DB& db, QString productName, QString unitName, QString price,
                                     QString& errText)
{
    errText.clear();
    try {
        QString listError;
        QStringList customers;
        {
            // The names are copied out and the query goes out of scope with this block, so no read
            // on the customer list is open while prices are written.
            CppSQLite3Query q = CCustomerBLL().QueryCompForSelect(db, QString(), false, 1, listError);
            for (; !q.eof(); q.nextRow())
                customers << q.getStringField(QStringLiteral("CompanyName"));
        }
        for (const QString& customer : customers) {
            // A failure for one customer stays in this text and does not keep the others from
            // being handled.
            QString ownError;
            // ID 0 makes the call look the pair up by name; force lets a price of zero past the
            // first check.
            UpdateCompPrice(db, 0, customer, productName, unitName, price, ownError, true);
        }
        return 0;
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("更新客户全部客户价失败UpdateAllCompPric() %1").arg(e.errorMessage());
        CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
    }
    return -1;
}

int CProductsBLL::InsertCustPriceByCust(CppSQLite3DB& db, const QList<QStringList>& rows, int rowCount,
                                        QString customerName, QString& errText, int& failedRow)
{
    // Each row names a product: code in column 0, name in column 1, price in column 5.
    return ImportCustPrices(db, rows, rowCount, customerName, true, errText, failedRow);
}

int CProductsBLL::InsertCustPriceByProd(CppSQLite3DB& db, const QList<QStringList>& rows, int rowCount,
                                        QString productName, QString& errText, int& failedRow)
{
    // Each row names a customer: code in column 0, name in column 1, price in column 2.
    return ImportCustPrices(db, rows, rowCount, productName, false, errText, failedRow);
}

namespace {

// One side of a customer's price for a product: the customer or the
// product, with what the price row copies of it.
struct PriceParty {
    int id = 0;
    QString code;
    QString name;
    QString searchCode;
    // Type and unit are read for a product only; on the customer side they keep these defaults.
    int typeId = 0;
    QString typeName;
    int unitId = 0;
    QString unitName;
};

// Uses the first row alone, so the order of the query decides between several matches. Without a
// row p is left untouched.
bool ReadProductParty(CppSQLite3Query q, PriceParty& p)
{
    if (q.eof())
        return false;
    p.id = q.getIntField(QStringLiteral("ProductID"));
    p.code = q.getStringField(QStringLiteral("ProductCode"));
    p.name = q.getStringField(QStringLiteral("ProductName"));
    p.searchCode = q.getStringField(QStringLiteral("SearchCode"));
    p.typeId = q.getIntField(QStringLiteral("TypeID"));
    p.typeName = q.getStringField(QStringLiteral("TypeName"));
    p.unitId = q.getIntField(QStringLiteral("UnitID"));
    p.unitName = q.getStringField(QStringLiteral("UnitName"));
    return true;
}

// The name is not read here, because the query for the fixed customer does not select it; the
// callers set p.name themselves.
bool ReadCompanyParty(CppSQLite3Query q, PriceParty& p)
{
    if (q.eof())
        return false;
    p.id = q.getIntField(QStringLiteral("CompanyID"));
    p.code = q.getStringField(QStringLiteral("CompanyCode"));
    p.searchCode = q.getStringField(QStringLiteral("SearchCode"));
    return true;
}

QString MissingText(bool customer, const QString& name)
{
    return (customer ? QStringLiteral("[%1]客户不存在！") : QStringLiteral("[%1]货品不存在！")).arg(name);
}

// The customer's price for the product: a new row, or the price of the
// row the pair has. The rows changed.
int WritePairPrice(CppSQLite3DB& db, const PriceParty& product, const PriceParty& customer, double price)
{
    const int pairs = db.execScalar(
        QStringLiteral("SELECT count(*) FROM CompPrice WHERE CompanyName=? AND ProductName=?;"),
        {customer.name, product.name});
    // Changes every row of the pair, so the result can exceed 1 when the pair has several.
    if (pairs != 0)
        return db.execDML(QStringLiteral("UPDATE CompPrice SET Price=? WHERE CompanyName=? AND ProductName=?;"),
                          {Stored(price), customer.name, product.name});
    return db.execDML(QStringLiteral("INSERT INTO CompPrice(ProductID,ProductName,ProductCode,CompanyID,CompanyCode,"
                                     "CompanyName,TypeID,TypeName,UnitID,UnitName,Price,LastUpdateDate,"
                                     "CompSearchCode,ProdSearchCode) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?);"),
                      {product.id, product.name, product.code, customer.id, customer.code, customer.name,
                       product.typeId, product.typeName, product.unitId, product.unitName, Stored(price),
                       BllTexts::NowLong(), customer.searchCode, product.searchCode});
}

// The fixed side of an import: the customer (of the customers alone) or the
// product of that name.
bool ReadFixedParty(CProductsBLL& products, CppSQLite3DB& db, const QString& name, bool customer, PriceParty& party)
{
    party.name = name;
    const bool found =
        customer ? ReadCompanyParty(db.execQuery(QStringLiteral("SELECT CompanyID, CompanyCode, SearchCode FROM "
                                                                "Companies WHERE CompanyName=? AND CompanyType=1;"),
                                                 {name}),
                                    party)
                 : ReadProductParty(products.GetProductByName(db, name), party);
    // ReadProductParty has put the table's text into the name; the one asked for is restored, as
    // it is what the price rows are matched by.
    party.name = name;
    return found;
}

}  // namespace

// Returns -1 at the first failure, otherwise the rows changed by the last pair written, not a
// total; with no rows to import it is 0. failedRow is set only when a row's party is missing or
// its price is unreadable.
int CProductsBLL::ImportCustPrices(CppSQLite3DB& db, const QList<QStringList>& rows, int rowCount,
                                   QString fixedName, bool byCustomer, QString& errText, int& failedRow)
{
    // One side of every pair is fixed (the customer of a customer's price
    // list, or the product of a product's list); the other comes per row.
    const QString method = byCustomer ? QStringLiteral("InsertCustPriceByCust") : QStringLiteral("InsertCustPriceByProd");
    fixedName = Safe(fixedName);
    try {
        PriceParty fixed;
        // Checked before the transaction begins: without the fixed side no row could be written.
        if (!ReadFixedParty(*this, db, fixedName, byCustomer, fixed)) {
            errText = MissingText(byCustomer, fixedName);
            return -1;
        }

        ScopedTransaction unit(db);
        int written = 0;
        // The smaller count wins: a rowCount of 10 with 8 rows handles 8, and a negative one
        // handles none.
        const int count = std::min<int>(rowCount, int(rows.size()));
        for (int i = 0; i < count; ++i) {
            const QStringList& row = rows.at(i);
            PriceParty other;
            other.name = Safe(column(row, 1));
            other.code = Safe(column(row, 0));
            // A product may be found by name or by code, a customer by name only.
            const bool otherFound =
                byCustomer ? ReadProductParty(GetProductByNameOrCode(db, other.name, other.code), other)
                           : ReadCompanyParty(CCustomerBLL().QueryCompanyByName(db, other.name, errText), other);
            double price = 0.0;
            const QString priceText = Safe(column(row, byCustomer ? 5 : 2));
            // A missing party is reported ahead of a bad price. The message counts rows from 1
            // while failedRow counts from 0, so the third row reads as 3 in the text and 2 in
            // failedRow.
            if (!otherFound || !readPrice(priceText, price)) {
                errText = !otherFound ? MissingText(!byCustomer, other.name)
                                      : QStringLiteral("第%1行的价格[%2]不是数字！").arg(i + 1).arg(priceText);
                failedRow = i;
                return -1;  // the unit rolls back: nothing of the import stays
            }
            // The row's own code and name stand in the price row, not the
            // ones the look-up read.
            if (byCustomer)
                other.name = Safe(column(row, 1));
            other.code = Safe(column(row, 0));
            // WritePairPrice takes the product first and the customer second, so the fixed side
            // changes its place with the direction of the import.
            written = byCustomer ? WritePairPrice(db, other, fixed, price) : WritePairPrice(db, fixed, other, price);
        }
        unit.commit();
        return written;
    } catch (const CppSQLite3Exception& e) {
        // unit belongs to the try block and is already destroyed when this handler runs, so the
        // rows written before the exception are rolled back.
        errText = QStringLiteral("新增客户价失败，%1").arg(e.errorMessage());
        CSuperLog::WriteLog(errText + method, LOG_LEVEL_INFO, true);
    }
    return -1;
}

CppSQLite3Query CProductsBLL::GetCustPriceList(CppSQLite3DB& db, QString customerKey, QString productKey)
{
    // The numbered placeholders let one value serve several columns. The product pattern is ?1 and
    // the customer pattern ?2, the reverse of the parameter order of the method.
    return db.execQuery(QStringLiteral("SELECT * FROM CompPrice WHERE (ProductName LIKE ?1 OR ProductCode LIKE ?1 OR "
                                       "ProdSearchCode LIKE ?1) AND (CompanyName LIKE ?2 OR CompSearchCode LIKE ?2) "
                                       "ORDER BY LastUpdateDate DESC;"),
                        {BllTexts::Contains(Safe(productKey)), BllTexts::Contains(Safe(customerKey))});
}

CppSQLite3Query CProductsBLL::GetCompPrice(CppSQLite3DB& db, QString productKey, QString customerName)
{
    // The product is searched by pattern, but the customer must match by the full name.
    return db.execQuery(QStringLiteral("SELECT * FROM CompPrice WHERE (ProductName LIKE ?1 OR ProductCode LIKE ?1 OR "
                                       "ProdSearchCode LIKE ?1) AND CompanyName=?2 ORDER BY LastUpdateDate DESC;"),
                        {BllTexts::Contains(Safe(productKey)), Safe(customerName)});
}

CppSQLite3Query CProductsBLL::GetCompPriceByID(CppSQLite3DB& db, int compPriceId)
{
    try {
        return db.execQuery(QStringLiteral("SELECT * FROM CompPrice WHERE CompPriceID=?;"), {compPriceId});
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("Err:%1\r\n sql:").arg(e.errorMessage()), LOG_LEVEL_INFO, true);
    }
    return {};
}

CppSQLite3Query CProductsBLL::GetCompPriceByName(CppSQLite3DB& db, QString productName, QString customerName)
{
    return db.execQuery(QStringLiteral("SELECT * FROM CompPrice WHERE ProductName=? AND CompanyName=?;"),
                        {Safe(productName), Safe(customerName)});
}

int CProductsBLL::DeleteCompPriceByID(CppSQLite3DB& db, int compPriceId)
{
    // The result is the number of rows deleted, so an unknown ID gives 0.
    return db.execDML(QStringLiteral("DELETE FROM CompPrice WHERE CompPriceID=?;"), {compPriceId});
}

CppSQLite3Query CProductsBLL::GetCustPriceByCustAndProd(CppSQLite3DB& db, QString customerName, QString productName)
{
    productName = Safe(productName);
    customerName = Safe(customerName);
    if (productName.isEmpty())
        return {};
    // Counted first, because the choice between the two sources has to be made before a query is
    // returned. Without a customer the product's Price is used directly.
    if (!customerName.isEmpty() &&
        db.execScalar(QStringLiteral("SELECT count(*) FROM CompPrice WHERE CompanyName=? AND ProductName=?;"),
                      {customerName, productName}) > 0)
        return db.execQuery(QStringLiteral("SELECT * FROM CompPrice WHERE CompanyName=? AND ProductName=?;"),
                            {customerName, productName});
    return db.execQuery(
        QStringLiteral("SELECT 0 AS CompPriceID,ProductID,UnitName,Price FROM Products WHERE ProductName=?;"),
        {productName});
}

namespace {
// The customer's agreed price of a product, matched by names as the price
// rows are written.
const QString kAgreedPrice = QStringLiteral(
    "(SELECT C.Price FROM CompPrice C WHERE C.ProductName=P.ProductName AND C.CompanyName=?2 "
    "ORDER BY C.CompPriceID DESC LIMIT 1)");
}  // namespace

CppSQLite3Query CProductsBLL::GetCompPriceByCompProd(CppSQLite3DB& db, QString productName, QString customerName)
{
    // The subquery gives NULL when the pair has no row, and ifnull then takes the wholesale price.
    // kAgreedPrice refers to the alias P and to ?2, so the product table must keep that alias and
    // the customer must stay the second value.
    return db.execQuery(QStringLiteral("SELECT P.ProductID, P.ProductCode, P.InPrice, P.OutPrice, P.WholesalePrice, "
                                       "P.UnitName, ifnull(%1, P.WholesalePrice) AS CompPrice FROM Products P "
                                       "WHERE P.ProductName=?1;")
                            .arg(kAgreedPrice),
                        {Safe(productName), Safe(customerName)});
}

CppSQLite3Query CProductsBLL::GetCustProductByProdName(CppSQLite3DB& db, QString productName, QString customerName,
                                                       bool allProducts)
{
    customerName = Safe(customerName);
    const bool defaultCustomer =
        customerName.isEmpty() || customerName == kRetailCustomer || customerName == kWholesaleCustomer;
    // For a default customer CompPrice is the constant text '0' in every row, which tells the
    // caller that no agreed price applies.
    const QString price = defaultCustomer ? QStringLiteral("'0'") : QStringLiteral("ifnull(%1, P.WholesalePrice)").arg(kAgreedPrice);
    // The column returned as OutPrice holds the product's Price here, whereas
    // GetCustProductByProdCode returns the real OutPrice column.
    QString sql = QStringLiteral("SELECT P.ProductID, P.ProductCode, P.ProductName, P.CurStock, P.UnitName, P.InPrice, "
                                 "P.WholesalePrice, P.Price AS OutPrice, P.IsLocal, %1 AS CompPrice FROM Products P "
                                 "WHERE P.ProductName=?1")
                      .arg(price);
    if (!allProducts)
        sql += QStringLiteral(" AND P.IsLocal=1");
    SqlParams params{Safe(productName)};
    // ?2 occurs in the SQL only together with kAgreedPrice, so the customer is bound only in that
    // case.
    if (!defaultCustomer)
        params.emplace_back(customerName);
    return db.execQuery(sql + QLatin1Char(';'), params);
}

CppSQLite3Query CProductsBLL::GetCustProductByProdCode(CppSQLite3DB& db, QString productCode, QString customerName,
                                                       bool allProducts)
{
    customerName = Safe(customerName);
    // The LEFT JOIN keeps a product that has no agreed price; its C columns are then NULL and
    // CompPrice falls back on the wholesale price.
    QString sql = QStringLiteral("SELECT P.ProductID, P.ProductCode, P.ProductName, P.UnitName, P.InPrice, P.OutPrice, "
                                 "P.IsLocal, P.WholeSalePrice, C.*, ifnull(C.Price, P.WholeSalePrice) AS CompPrice "
                                 "FROM Products P LEFT JOIN CompPrice C ON C.ProductName=P.ProductName");
    SqlParams params{Safe(productCode)};
    // The customer test belongs to the ON part: in WHERE it would remove products this customer
    // has no price for. Without a customer the join is by product name alone, so a product with
    // three price rows comes back three times.
    if (!customerName.isEmpty()) {
        sql += QStringLiteral(" AND C.CompanyName=?2");
        params.emplace_back(customerName);
    }
    // ?1 may follow ?2 in the text, because numbered placeholders take their values by number and
    // not by position.
    sql += QStringLiteral(" WHERE P.ProductCode=?1");
    if (!allProducts)
        sql += QStringLiteral(" AND P.IsLocal=1");
    return db.execQuery(sql + QLatin1Char(';'), params);
}
