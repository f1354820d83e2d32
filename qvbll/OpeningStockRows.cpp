/*
 * Writes opening stock rows through one prepared insert. The start date is read once in the
 * constructor, so the rows added by one object share it.
 */
#include "OpeningStockRows.h"

#include "BllTexts.h"
#include "Money.h"

OpeningStockRows::OpeningStockRows(CppSQLite3DB& db)
    : m_insert(db.compileStatement(
          QStringLiteral("INSERT INTO Stocks(BillType,BillDate,ProductID,ProductName,ProductCode,SearchCode,"
                         "TypeID,TypeName,UnitName,LastCount,LastPrice,LastAmount,IsSystem,IsVirtual,IsCale,"
                         "SyncState,UserID,UserName,CreateDate,LastUpdateDate,SortID) "
                         "VALUES('期初',?,?,?,?,?,?,?,?,?,?,?,1,0,1,0,0,'',?,?,1);"))),
      m_start(BllTexts::StartDate())
{
}

void OpeningStockRows::Add(int productId, const QString& name, const QString& code, const QString& searchCode,
                           int typeId, const QString& typeName, const QString& unitName, double count, double price,
                           const QString& now)
{
    // The start date serves as both BillDate and CreateDate; only LastUpdateDate takes now. The
    // amount is rounded after multiplying the unrounded count and price: 3 at 2.5 stores 7.5.
    m_insert.bindAll({m_start, productId, name, code, searchCode, typeId, typeName, unitName, Money::Stored(count),
                      Money::Stored(price), Money::Stored(count * price), m_start, now});
    m_insert.execDML();
}
