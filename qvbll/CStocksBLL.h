#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>

// The stock ledger (table Stocks) and its moving weighted average costing.
// The ledger writers return 1 on success; several of them catch nothing, so
// the wrapper's exception reaches the caller (said per method below). The
// writers run inside the caller's transaction around a bill save or delete.
// Stateless: an object is a handle to a set of operations on the connection
// each method is given.
class QVBLL_API CStocksBLL {
public:
    CStocksBLL() = default;
    CStocksBLL(const CStocksBLL&) = default;
    CStocksBLL& operator=(const CStocksBLL&) = default;
    virtual ~CStocksBLL();

    // ---- Ledger writers ----
    // The product's opening row ("期初", SortID 1, dated "1970-01-01") from
    // the opening quantity and unit cost texts. 1; -1 when the insert failed
    // (logged). The date is not used.
    int AddStockVirtual(CppSQLite3DB& db, QString date, int productId, QString productName, QString productCode,
                        QString typeName, QString unitName, QString openingCount, QString openingPrice);
    // Rewrites the opening row and marks the ledger for recosting. 1; no handler.
    int UpdateStock(CppSQLite3DB& db, int productId, double openingCount, double openingPrice);
    // One "进货" row per line of the purchase bill. 1; -1 when an insert failed.
    int AddStockIn(CppSQLite3DB& db, QString billCode);
    // One "出货" row per line of the sale bill. 1; no handler.
    int AddStockOut(CppSQLite3DB& db, QString billCode);
    int DeleteStockIn(CppSQLite3DB& db, QString billCode);
    int DeleteStockOut(CppSQLite3DB& db, QString billCode);
    // Removes the bill's rows and marks where costing restarts. 1; no handler.
    int DeleteStock(CppSQLite3DB& db, QString billCode, QString billType);
    // Renames: rows changed, -1 with the message in errText.
    int UpdateBillComName(CppSQLite3DB& db, int companyId, QString companyName, QString companyCode,
                          QString& errText);
    int UpdateBillProName(CppSQLite3DB& db, int productId, QString productName, QString productCode,
                          QString& errText);

    // ---- Costing ----
    // 1 when some row changed since its product was last costed.
    [[nodiscard]] int IsHaveNewData(CppSQLite3DB& db);
    // Every product with uncosted rows, each in a unit of its own: a failure
    // loses that product's run only and returns -1 at once (earlier products
    // stay costed). Runs inside an open caller transaction without touching
    // the caller's rows. Products whose rows are all costed are marked so,
    // and IsHaveNewData answers 0 after a run that succeeded.
    int CaculateCost(CppSQLite3DB& db);
    // One product, as one unit; 1; exceptions pass.
    int CaculateCost(CppSQLite3DB& db, int productId);
    void GetProductIDs(CppSQLite3DB& db, QStringList& ids);
    // The steps of a costing run, each on its own. UpdateFlagAfterFirst:
    // 1, -1 on failure (logged); the others let exceptions pass.
    int UpdateFlagAfterFirst(CppSQLite3DB& db, int productId);
    [[nodiscard]] bool IsFinishCal(CppSQLite3DB& db, int productId);
    [[nodiscard]] bool IsExistVirtualData(CppSQLite3DB& db, int productId);
    void GetInitStock(CppSQLite3DB& db, double& count, double& price, double& amount, int productId);
    int UpdateCaleResult(CppSQLite3DB& db, int stockId, double inCount, double inPrice, double inAmount,
                         double outCount, double outPrice, double outAmount, double lastCount, double lastPrice,
                         double lastAmount);
    [[nodiscard]] double GetLastSalePrice(CppSQLite3DB& db, int productId, int sortId);
    void AddVirtualData(CppSQLite3DB& db, double inCount, double inPrice, double inAmount, int sortId,
                        int productId);
    void UpdateNegtiveCalFlag(CppSQLite3DB& db, int productId);

private:
    int AddBillRows(CppSQLite3DB& db, const QString& billCode, bool purchase);
};
