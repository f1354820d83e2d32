/*
 * Builds the ledger rows and bills that the stock tests work on, and reads rows back for checking.
 * Opening rows go through the library, while purchases, sales and bills are inserted with SQL, so
 * a test can set up a ledger without calling the bill writers. The insert helpers return the last
 * row id, which Read later takes to fetch the same row. Rows inserted here have IsCale 0 and no
 * SortID until costing has run.
 */
#include "StockFixture.h"

#include <QFile>
#include <QStringList>
#include <sqlite3.h>

// Name and code come from the product id, so product 21 gets code P21. The date lies before the
// bill dates used in the tests. A failed ASSERT leaves only this helper, and the calling test goes
// on.
void StockTest::AddOpening(int productId, double count, double price)
{
    ASSERT_EQ(stocks.AddStockVirtual(db, QStringLiteral("2024-01-01"), productId, QStringLiteral("货品%1").arg(productId),
                                     QStringLiteral("P%1").arg(productId), QStringLiteral("其他类别"),
                                     QStringLiteral("个"), QString::number(count), QString::number(price)),
              1);
}

int StockTest::AddPurchase(int productId, const QString& date, double count, double amount, const QString& code)
{
    // A count of 0 gives the price 0 instead of a division by zero. A count of 4 with amount 10
    // gives 2.5.
    const double price = count > 0 ? amount / count : 0;
    // Without a code the bill code is made from the date, so two purchases of one day share it
    // unless the caller names them.
    db.execDML(QStringLiteral("INSERT INTO Stocks(BillType,BillDate,BillCode,ProductID,InCount,InPrice,InAmount,"
                              "IsSystem,IsVirtual,IsCale,CreateDate) VALUES('进货',?,?,?,?,?,?,0,0,0,?);"),
               {date, code.isEmpty() ? QStringLiteral("JHD-%1").arg(date) : code, productId, count, price, amount, date});
    return int(db.lastRowId());
}

int StockTest::AddSale(int productId, const QString& date, double count, double amount, const QString& code)
{
    // The amount goes to SalePrice and SaleAmount, what the customer pays. OutPrice and OutAmount,
    // which Read returns, are not set here.
    db.execDML(QStringLiteral("INSERT INTO Stocks(BillType,BillDate,BillCode,ProductID,OutCount,SalePrice,"
                              "SaleAmount,IsSystem,IsVirtual,IsCale,CreateDate) VALUES('出货',?,?,?,?,?,?,0,0,0,?);"),
               {date, code.isEmpty() ? QStringLiteral("XSD-%1").arg(date) : code, productId, count,
                count > 0 ? amount / count : 0.0, amount, date});
    return int(db.lastRowId());
}

StockTest::Row StockTest::Read(int stockId)
{
    CppSQLite3Query q = db.execQuery(
        QStringLiteral("SELECT SortID, IsCale, IsCale2, IsVirtual, IsSystem, OutPrice, OutAmount, LastCount, "
                       "LastPrice, LastAmount FROM Stocks WHERE StockID=?;"),
        {stockId});
    Row r;
    if (q.eof()) {
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
        // a row of zeros goes back to the caller.
        ADD_FAILURE() << "no stock row " << stockId;
        return r;
    }
    // Kept apart from sortId so that a test can tell a row without a number from one numbered 0.
    // The indexes follow the column order of the SELECT.
    r.sortNull = q.fieldIsNull(0);
    r.sortId = q.getIntField(0);
    r.isCale = q.getIntField(1);
    r.isCale2 = q.getIntField(2);
    r.isVirtual = q.getIntField(3);
    r.isSystem = q.getIntField(4);
    r.outPrice = q.getFloatField(5);
    r.outAmount = q.getFloatField(6);
    r.lastCount = q.getFloatField(7);
    r.lastPrice = q.getFloatField(8);
    r.lastAmount = q.getFloatField(9);
    return r;
}

int StockTest::Count(const QString& sql, const SqlParams& params) { return db.execScalar(sql, params); }

std::vector<int> StockTest::SortIds(int productId)
{
    std::vector<int> ids;
    // SQLite sorts NULL before numbers, so rows without a SortID come first. Duplicate numbers
    // stay in the list.
    CppSQLite3Query q =
        db.execQuery(QStringLiteral("SELECT SortID FROM Stocks WHERE ProductID=? ORDER BY SortID;"), {productId});
    for (; !q.eof(); q.nextRow())
        ids.push_back(q.getIntField(0));
    return ids;
}

void StockTest::ReopenAsUtf8()
{
    const QString path = db.path();
    // The file must be closed before it is removed; Windows refuses to delete an open one.
    db.close();
    ASSERT_TRUE(QFile::remove(path));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA encoding='UTF-8'; CREATE TABLE qv_encoding(x);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    db.open(path);
    CreateSchema(db, statsDb, folder.path());
}

int StockTest::AddBill(bool sale, const QString& code, const QString& date, const QString& company,
                       double discountRate, const std::vector<Line>& lines, int isSystem)
{
    // Table and column names cannot be bound as parameters, so they are put into the SQL text with
    // arg.
    const QString heads = sale ? QStringLiteral("SaleBills") : QStringLiteral("PurBills");
    const QString items = sale ? QStringLiteral("SaleBillItems") : QStringLiteral("PurBillItems");
    const QString key = sale ? QStringLiteral("SaleID") : QStringLiteral("PurID");
    // The total before the discount. For 10 at 5 and 2 at 3 it is 56, and with the rate 0.9
    // DiscountAmount becomes 50.4, the sum left to pay.
    double total = 0;
    for (const Line& l : lines)
        total += l.count * l.price;
    db.execDML(QStringLiteral("INSERT INTO %1(BillCode,BillType,CompanyID,CompanyCode,CompanyName,BillAmount,"
                              "DiscountAmount,DiscountRate,BillDate,IsSystem,Remark) VALUES(?,1,9,'C9',?,?,?,?,?,?,"
                              "'head remark');")
                   .arg(heads),
               {code, company, total, total * discountRate, discountRate, date, isSystem});
    // Must be read before the lines are inserted, since their inserts replace the last row id.
    const int billId = int(db.lastRowId());
    // The lines keep their full price and amount; the discount stands only in the bill head.
    for (const Line& l : lines)
        db.execDML(QStringLiteral("INSERT INTO %1(%2,BillCode,ProductID,ProductCode,ProductName,SearchCode,TypeID,"
                                  "TypeName,ItemCount,UnitID,UnitName,Price,Amount,Remark) "
                                  "VALUES(?,?,?,?,?,'PY',2,'其他类别',?,5,'个',?,?,?);")
                       .arg(items, key),
                   {billId, code, l.productId, QStringLiteral("P%1").arg(l.productId), l.productName, l.count,
                    l.price, l.count * l.price, l.remark});
    return billId;
}
