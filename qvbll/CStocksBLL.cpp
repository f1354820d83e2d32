/*
 * Writes the Stocks ledger: opening rows, one row per bill line, the removal of a bill's rows, and
 * renames. Bill rows are found again by BillCode together with the BillType text, so adding and
 * deleting must use the same pair. New bill rows start with IsCale 0, and changes to existing
 * figures set IsCale and IsCale2 back to 0, which marks where costing has work to do. No method
 * here opens a transaction, so a failure halfway leaves earlier writes for the caller to roll
 * back.
 */
#include "CStocksBLL.h"

#include "BllTexts.h"
#include "CBaseBLL.h"
#include "Money.h"
#include "OpeningStockRows.h"

#include <vector>

using BllTexts::Safe;

namespace {
// These texts are stored in BillType and compared again on deletion, so changing one would cut off
// the rows already written.
const QString kIn = QStringLiteral("进货");
const QString kOut = QStringLiteral("出货");
}  // namespace

CStocksBLL::~CStocksBLL() = default;

int CStocksBLL::AddStockVirtual(CppSQLite3DB& db, QString /*date*/, int productId, QString productName,
                                QString productCode, QString typeName, QString unitName, QString openingCount,
                                QString openingPrice)
{
    try {
        QString unused;
        // The ledger row keeps the type's id beside its name, so the id is looked up by name
        // first. A message from the lookup is dropped.
        const int typeId = CBaseBLL().GetADBaseDataID(db, typeName, CBaseBLL::kProductTree, unused);
        OpeningStockRows(db).Add(productId, productName, productCode, BllTexts::FirstPY(productName), typeId, typeName,
                                 unitName, Money::FromText(openingCount), Money::FromText(openingPrice),
                                 BllTexts::NowLong());
        return 1;
    } catch (const CppSQLite3Exception& e) {
        // A product without its opening row would be missing from every
        // stock figure: the failure is told, never swallowed.
        CSuperLog::WriteLog(QStringLiteral("AddStockVirtual Err:") + e.errorMessage(), LOG_LEVEL_INFO, true);
    }
    return -1;
}

// Touches only the product's IsSystem=1 row. The result is 1 even when no such row exists, because
// the number of changed rows is not looked at.
int CStocksBLL::UpdateStock(CppSQLite3DB& db, int productId, double openingCount, double openingPrice)
{
    // The amount is rounded from the unrounded product, not from the two stored figures: 10 at 2.5
    // gives 25.
    db.execDML(QStringLiteral("UPDATE Stocks SET IsCale=0, IsCale2=0, LastCount=?, LastPrice=?, LastAmount=?, "
                              "LastUpdateDate=? WHERE ProductID=? AND IsSystem=1;"),
               {Money::Stored(openingCount), Money::Stored(openingPrice), Money::Stored(openingCount * openingPrice),
                BllTexts::NowLong(), productId});
    return 1;
}

int CStocksBLL::AddStockIn(CppSQLite3DB& db, QString billCode) { return AddBillRows(db, billCode, true); }

int CStocksBLL::AddStockOut(CppSQLite3DB& db, QString billCode) { return AddBillRows(db, billCode, false); }

// Copies the lines of one bill into the ledger. Both directions share the code, and the flag picks
// tables, key columns, target columns and the way a failed insert is reported. An unknown bill
// code inserts nothing and still gives 1.
int CStocksBLL::AddBillRows(CppSQLite3DB& db, const QString& billCode, bool purchase)
{
    const QString heads = purchase ? QStringLiteral("PurBills") : QStringLiteral("SaleBills");
    const QString lines = purchase ? QStringLiteral("PurBillItems") : QStringLiteral("SaleBillItems");
    const QString key = purchase ? QStringLiteral("PurID") : QStringLiteral("SaleID");
    const QString lineKey = purchase ? QStringLiteral("PurItemID") : QStringLiteral("SaleItemID");

    double factor = 1.0;
    {
        // The inner scope closes this query before the ledger is written.
        CppSQLite3Query head =
            db.execQuery(QStringLiteral("SELECT * FROM %1 WHERE BillCode=?;").arg(heads), {billCode});
        if (!head.eof())
            factor = head.getFloatField(QStringLiteral("DiscountRate"), 0.0);
    }

    // Eighteen values are bound before the constants and two dates after them. The placeholder
    // stands for three columns, so both variants need three names in the order count, price,
    // amount.
    const QString insertSql =
        QStringLiteral("INSERT INTO Stocks(BillType,BillDate,BillCode,BillItemID,ProductID,ProductName,ProductCode,"
                       "SearchCode,TypeID,TypeName,UnitID,UnitName,CompanyID,CompanyCode,CompanyName,%1,IsSystem,"
                       "IsVirtual,IsCale,SyncState,UserID,UserName,CreateDate,LastUpdateDate) "
                       "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,0,0,0,'',?,?);")
            .arg(purchase ? QStringLiteral("InCount,InPrice,InAmount") : QStringLiteral("OutCount,SalePrice,SaleAmount"));
    // Compiled once and bound anew for every line of the bill.
    CppSQLite3Statement insert = db.compileStatement(insertSql);
    const QString today = BllTexts::Today();
    const QString changed = purchase ? today : BllTexts::NowLong();

    // The head's columns get their own aliases, because i.* may bring columns of the same name
    // from the line table.
    CppSQLite3Query q = db.execQuery(
        QStringLiteral("SELECT i.*, b.BillDate AS HeadDate, b.CompanyID AS HeadCompanyID, "
                       "b.CompanyName AS HeadCompanyName, b.CompanyCode AS HeadCompanyCode "
                       "FROM %1 b INNER JOIN %2 i ON b.%3=i.%3 WHERE b.BillCode=?;")
            .arg(heads, lines, key),
        {billCode});
    for (; !q.eof(); q.nextRow()) {
        // The values follow the column order of the insert. Price and amount are scaled by the
        // bill's rate while the count is not: at 0.9, 5 pieces at 20 are booked as 5 at 18, amount
        // 90.
        insert.bindAll({purchase ? kIn : kOut, q.getStringField(QStringLiteral("HeadDate")), billCode,
                        q.getIntField(lineKey), q.getIntField(QStringLiteral("ProductID")),
                        q.getStringField(QStringLiteral("ProductName")),
                        q.getStringField(QStringLiteral("ProductCode")),
                        q.getStringField(QStringLiteral("SearchCode")), q.getIntField(QStringLiteral("TypeID")),
                        q.getStringField(QStringLiteral("TypeName")), q.getIntField(QStringLiteral("UnitID")),
                        q.getStringField(QStringLiteral("UnitName")), q.getIntField(QStringLiteral("HeadCompanyID")),
                        q.getStringField(QStringLiteral("HeadCompanyCode")),
                        q.getStringField(QStringLiteral("HeadCompanyName")),
                        Money::Stored(q.getFloatField(QStringLiteral("ItemCount"))),
                        Money::Stored(q.getFloatField(QStringLiteral("Price")) * factor),
                        Money::Stored(q.getFloatField(QStringLiteral("Amount")) * factor), today, changed});
        // A failed sale insert leaves as an exception, while a failed purchase insert is logged
        // and turned into -1. Callers have to handle both ways.
        if (!purchase) {
            insert.execDML();
            continue;
        }
        try {
            insert.execDML();
        } catch (const CppSQLite3Exception& e) {
            CSuperLog::WriteLog(insertSql, LOG_LEVEL_INFO, true);
            CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
            return -1;
        }
    }
    return 1;
}

int CStocksBLL::DeleteStockIn(CppSQLite3DB& db, QString billCode) { return DeleteStock(db, billCode, kIn); }

int CStocksBLL::DeleteStockOut(CppSQLite3DB& db, QString billCode) { return DeleteStock(db, billCode, kOut); }

// Works in three steps: note which products and dates the bill touched, mark where their costing
// restarts, then delete. Noting must come first, as the deleted rows could no longer tell it.
int CStocksBLL::DeleteStock(CppSQLite3DB& db, QString billCode, QString billType)
{
    struct Removed {
        int productId;
        QString billDate;
    };
    // Copied out so that the reading query is closed before the updates start. A product on two
    // lines is listed twice, which only sets the same flags again.
    std::vector<Removed> removed;
    {
        CppSQLite3Query q = db.execQuery(
            QStringLiteral("SELECT ProductID, BillDate FROM Stocks WHERE BillCode=? AND BillType=?;"),
            {billCode, billType});
        for (; !q.eof(); q.nextRow())
            removed.push_back({q.getIntField(0), q.getStringField(1)});
    }
    // Costing restarts a little before the removed rows: at the third newest
    // row of the same kind up to that date (or the oldest one there is).
    for (const Removed& r : removed) {
        std::vector<int> candidates;
        {
            // The bill's own rows are excluded, otherwise the mark could land on a row that is
            // deleted below. For a removed row of the 10th and others of the 9th, 7th, 4th and
            // 1st, the 4th is marked; with only the 9th and 7th, it is the 7th.
            CppSQLite3Query q = db.execQuery(
                QStringLiteral("SELECT StockID FROM Stocks WHERE ProductID=? AND BillDate<=? AND BillType=? "
                               "AND BillCode<>? ORDER BY BillDate DESC;"),
                {r.productId, r.billDate, billType, billCode});
            for (; !q.eof() && candidates.size() < 3; q.nextRow())
                candidates.push_back(q.getIntField(0));
        }
        // With no earlier row of this kind to restart from, all rows of the product are marked,
        // whatever their type.
        if (candidates.empty())
            db.execDML(QStringLiteral("UPDATE Stocks SET IsCale=0, IsCale2=0 WHERE ProductID=?;"), {r.productId});
        else
            db.execDML(QStringLiteral("UPDATE Stocks SET IsCale=0, IsCale2=0 WHERE StockID=?;"),
                       {candidates.back()});
    }
    db.execDML(QStringLiteral("DELETE FROM Stocks WHERE BillCode=? AND BillType=?;"), {billCode, billType});
    return 1;
}

int CStocksBLL::UpdateBillComName(CppSQLite3DB& db, int companyId, QString companyName, QString companyCode,
                                  QString& errText)
{
    try {
        // Returns the number of rows changed, so a company without ledger rows gives 0, which is
        // no error; -1 comes only from the handlers.
        return db.execDML(QStringLiteral("UPDATE Stocks SET CompanyName=?, CompanyCode=? WHERE CompanyID=?;"),
                          {Safe(companyName), Safe(companyCode), companyId});
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("同步客户资料时出错！\r\n") + QStringLiteral("\r\n") + e.errorMessage();
    } catch (...) {
        errText = QStringLiteral("同步客户资料时出错！");
    }
    return -1;
}

int CStocksBLL::UpdateBillProName(CppSQLite3DB& db, int productId, QString productName, QString productCode,
                                  QString& errText)
{
    try {
        // Made safe before use, so that the search code below is derived from the same text that
        // is stored as the name.
        productName = Safe(productName);
        return db.execDML(
            QStringLiteral("UPDATE Stocks SET ProductName=?, ProductCode=?, SearchCode=? WHERE ProductID=?;"),
            {productName, Safe(productCode), BllTexts::FirstPY(productName), productId});
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("同步货品资料时出错！\r\n") + QStringLiteral("\r\n") + e.errorMessage();
    } catch (...) {
        errText = QStringLiteral("同步货品资料时出错！");
    }
    return -1;
}
