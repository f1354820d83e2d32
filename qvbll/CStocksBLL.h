#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The stock ledger (table Stocks) and its moving weighted average costing.
// The ledger writers return 1 on success; several of them catch nothing, so
// the wrapper's exception reaches the caller (said per method below). The
// writers run inside the caller's transaction around a bill save or delete.
// Stateless: an object is a handle to a set of operations on the connection
// each method is given.
class TaskProgress;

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
    // Every product whose ledger changed since its last run and has rows to
    // cost (GetProductIDs), all of them in one unit committed at the end: a
    // failure leaves that product's stored figures and those of the products
    // after it as they were and returns -1 (earlier products stay costed).
    // Runs inside an open caller transaction without touching the caller's
    // rows. Products whose changed rows need no costing are marked costed,
    // and IsHaveNewData answers 0 after a run that succeeded.
    int CaculateCost(CppSQLite3DB& db);
    // The same, on a worker: the step "正在计算成本……" with the products
    // due as its total, one unit per product. A cancel is honoured between
    // products: those costed so far are stored, the others stay due, and
    // the result is 0.
    int CaculateCost(CppSQLite3DB& db, TaskProgress& progress);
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

    // ---- Reports: stock statistics, one product's ledger, profit, stock flow ----
    // Figures come from the costed ledger (the flow list from the bills);
    // pages cost first. Texts are made safe and travel bound. Dates are
    // "yyyy-mm-dd", compared as text, both ends included. The prints append
    // to SysPrintData as one unit each (nothing stays on a failure).
    using ChartEntry = std::pair<QString, QString>;  // "[name]", "%.08lf"

    // Per product with a ledger row before the start: ProductID,
    // ProductName, ProductCode, UnitName, PreCount, PreAmount, InCount,
    // InAmount, OutCount, OutAmount, LastCount, LastAmount (movements NULL
    // when none). Type "全部类别" or empty: every type; a type takes its
    // descendants. Failures are logged; empty result, count unchanged.
    [[nodiscard]] CppSQLite3Query GetStocks(CppSQLite3DB& db, QString keyword, QString startDate, QString endDate,
                                            long& count, QString typeName);
    // The same lines uncounted, for a reader that counts them as they come
    // (a count would look every opening up a second time); exceptions pass.
    [[nodiscard]] CppSQLite3Query GetStocksUncounted(CppSQLite3DB& db, const QString& keyword,
                                                     const QString& startDate, const QString& endDate,
                                                     const QString& typeName);
    // The enabled products, which the lines of GetStocks cannot outnumber.
    [[nodiscard]] long CountEnabledProducts(CppSQLite3DB& db);
    // The older summary over every product; exceptions pass.
    [[nodiscard]] CppSQLite3Query GetStocks(CppSQLite3DB& db, const CppSQLite3Query& unused, QString startDate,
                                            QString endDate);
    // The type and its descendants, safe, joined by "','" (for IN ('...')).
    [[nodiscard]] QString GetTypeNamelst(CppSQLite3DB& db, QString typeName);
    // Costs first when needed; LastAmount >= 0, highest first / highest
    // LastCount first. Exceptions pass.
    [[nodiscard]] CppSQLite3Query GetStocksOrderByAmount(CppSQLite3DB& db, QString keyword, QString startDate,
                                                         QString endDate, QString typeName);
    [[nodiscard]] CppSQLite3Query GetStocksOrderByCount(CppSQLite3DB& db, QString keyword, QString startDate,
                                                        QString endDate);
    // At most n entries. Stock value: 0, -1 when the summary is empty or
    // failed; stock quantity (full names): 0, -1 on a failure. The stock
    // value's names are cut to six characters unless wholeNames is set (a
    // chart that cuts a name only where it has no room).
    int GetCostChartData(CppSQLite3DB& db, int n, QString startDate, QString endDate, QString keyword,
                         std::vector<ChartEntry>& table, QString& errText, QString typeName,
                         bool wholeNames = false);
    int GetWareChartData(CppSQLite3DB& db, int n, QString startDate, QString endDate, QString keyword,
                         std::vector<ChartEntry>& table, QString& errText);
    // The stock statistics print; lastEntry: the entry after the last line.
    void InsertPrintDataByInfo(CppSQLite3DB& db, QString keyword, QString startDate, QString endDate,
                               QString billType, long headerBlocks, long& lastEntry, QString typeName);

    // One product's ledger: an opening line "期初结存" (the balance before
    // the start) and the range's rows in costing order; costs the product
    // first when needed. A failure shows its message; empty result.
    [[nodiscard]] CppSQLite3Query GetStocksByProduct(CppSQLite3DB& db, int productId, QString startDate,
                                                     QString endDate, long& count);
    // Rows dated before the date matching the non-empty texts; exceptions pass.
    [[nodiscard]] CppSQLite3Query GetStocksByProduct(CppSQLite3DB& db, QString productCode, QString productName,
                                                     QString typeName, QString date, QString unused);
    // The neighbouring local, enabled product id, or the current id.
    [[nodiscard]] int GetPreNextProductID(CppSQLite3DB& db, int productId, QString typeName, QString keyword,
                                          bool next);
    void InsertPrintDataByID(CppSQLite3DB& db, int productId, QString startDate, QString endDate, QString billType,
                             long headerBlocks, long& lastEntry);

    // Profit of the sale rows ("出货"): by customer, by product, those two
    // with Profit >= 0 highest first, and line by line (mode 1 customer,
    // else product). The sums let exceptions pass; the detail shows its
    // failure and returns an empty result.
    [[nodiscard]] CppSQLite3Query GetProfitSumByCust(CppSQLite3DB& db, QString keyword, QString startDate,
                                                     QString endDate, long& count);
    [[nodiscard]] CppSQLite3Query GetProfitSumByProd(CppSQLite3DB& db, QString keyword, QString startDate,
                                                     QString endDate, long& count);
    [[nodiscard]] CppSQLite3Query GetProfitSumByCustOrderByProfit(CppSQLite3DB& db, QString keyword,
                                                                  QString startDate, QString endDate, long& count);
    [[nodiscard]] CppSQLite3Query GetProfitSumByProdOrderByProfit(CppSQLite3DB& db, QString keyword,
                                                                  QString startDate, QString endDate, long& count);
    [[nodiscard]] CppSQLite3Query GetProfitDetailByCustProd(CppSQLite3DB& db, int mode, QString keyword,
                                                            QString startDate, QString endDate, long& count);
    // The number of rows of the by-profit result; -1 on a failure.
    int GetCustProfitChartData(CppSQLite3DB& db, int n, QString startDate, QString endDate, QString keyword,
                               std::vector<ChartEntry>& table, QString& errText, QString unused);
    int GetProdProfitChartData(CppSQLite3DB& db, int n, QString startDate, QString endDate, QString keyword,
                               std::vector<ChartEntry>& table, QString& errText, QString unused);
    // 0; -1 on a failure (logged, nothing stays).
    int InsertCustProfitPrintData(CppSQLite3DB& db, QString keyword, QString startDate, QString endDate,
                                  long headerBlocks, QString billType, long& lastEntry, QString& errText);
    int InsertProdProfitPrintData(CppSQLite3DB& db, QString keyword, QString startDate, QString endDate,
                                  long headerBlocks, QString billType, long& lastEntry, QString& errText);
    int InsertItemProfitPrintData(CppSQLite3DB& db, QString keyword, QString startDate, QString endDate, int mode,
                                  long headerBlocks, long& lastEntry, QString& errText);

    // Every bill line of the range (kind 1 sales, 2 purchases, else both;
    // empty dates: 2010-01-01 .. 2099-12-30), the lines of a bill together.
    // Exceptions pass.
    [[nodiscard]] CppSQLite3Query GetStockList(CppSQLite3DB& db, int kind, QString partnerKey, QString productKey,
                                               QString startDate, QString endDate, long& count);
    void InsertStockFlowPrintData(CppSQLite3DB& db, int kind, QString partnerKey, QString productKey,
                                  QString startDate, QString endDate, long& lastEntry, QString billType);

private:
    int AddBillRows(CppSQLite3DB& db, const QString& billCode, bool purchase);
    // The stock summary of the statistics and its charts.
    [[nodiscard]] CppSQLite3Query StockSummary(CppSQLite3DB& db, const QString& keyword, const QString& startDate,
                                               const QString& endDate, const QString& typeName, bool chart,
                                               const QString& wrap, long* count);
    [[nodiscard]] QStringList TypeNames(CppSQLite3DB& db, const QString& typeName);
    [[nodiscard]] CppSQLite3Query ProfitSums(CppSQLite3DB& db, bool byCustomer, bool byProfit, QString keyword,
                                             QString startDate, QString endDate, long& count);
    int ProfitChart(CppSQLite3DB& db, bool byCustomer, int n, QString startDate, QString endDate, QString keyword,
                    std::vector<ChartEntry>& table, QString& errText);
    int ProfitPrint(CppSQLite3DB& db, int layout, QString keyword, QString startDate, QString endDate,
                    long headerBlocks, const QString& billType, long& lastEntry, QString& errText);
};
