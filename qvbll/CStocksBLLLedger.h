#pragma once
#include "CppSQLite3DB.h"

#include <QString>
#include <vector>

// One product's stock ledger in memory, as the costing run reads and
// writes it. The run loads the product's rows once, walks its passes here
// (renumbering, costing, moving purchases back into virtual rows) and writes
// only the rows that changed, in one go: the database ends in the state the
// statement-by-statement run leaves, at about one update per changed row.
// Values are kept as the ledger stores them (eight decimals). The prepared
// statements live as long as the object, so one object serves a whole run
// over many products. Internal to the library.
class CStocksBLLLedger {
public:
    explicit CStocksBLLLedger(CppSQLite3DB& db);
    CStocksBLLLedger(const CStocksBLLLedger&) = delete;
    CStocksBLLLedger& operator=(const CStocksBLLLedger&) = delete;

    // Reads the product's rows (replacing what was loaded).
    void Load(int productId);
    // Writes what changed since Load: deletes, inserts and updates. Load
    // again before further steps on the same product.
    void Save();

    // The steps of a run, on the loaded rows.
    void Renumber();  // UpdateFlagAfterFirst
    [[nodiscard]] bool IsFinished() const;
    [[nodiscard]] bool HasVirtual() const;
    void InitStock(double& count, double& price, double& amount) const;
    [[nodiscard]] double LastSalePrice(int sortId) const;
    void MoveBack(double inCount, double inPrice, double inAmount, int purchaseSortId);  // AddVirtualData
    // UpdateNegtiveCalFlag; true when a row was marked.
    bool MarkTrailingNegative();
    // The whole one-product run: passes until every row is costed, then the
    // virtual rows go and the marks are cleared. A trailing negative stretch
    // ends costed as a further run would leave it (see the definition).
    void Cost();
    // IsCale2 = 1 on every row: the product has been costed.
    void MarkCosted();

private:
    enum class Kind { Opening, In, Out, Other };
    struct Row {
        long long stockId = 0;  // 0: a virtual row made in this run, not stored yet
        bool sortNull = true;
        int sortId = 0;
        Kind kind = Kind::Other;
        QString billDate;
        int isSystem = 0;
        int isVirtual = 0;
        int isCale = 0;
        int isCale2 = 0;
        double inCount = 0, inPrice = 0, inAmount = 0;
        double outCount = 0, outPrice = 0, outAmount = 0;
        double lastCount = 0, lastPrice = 0, lastAmount = 0;
        int dateRank = 0;  // place in the order by BillDate, BillType, BillCode, StockID
        bool removed = false;
    };
    struct Running {
        double count = 0, price = 0, amount = 0;
    };

    // One pass over the rows; false when it ended early on a purchase
    // moved back.
    bool Pass(const Running& opening);
    // Passes until every row is costed; then the virtual rows go and the
    // purchases moved back are unmarked.
    void Settle(const Running& opening);
    void WriteResult(Row& row, double lastCount, double lastPrice, double lastAmount);
    void Balance(Row& row, Running& run, double outPrice, double outAmount);
    void MarkAt(int sortId);
    void SortBySortId();
    [[nodiscard]] size_t RowsBefore(int sortId) const;
    [[nodiscard]] static bool Moving(const Row& row);
    [[nodiscard]] static bool SameSortId(const Row& a, const Row& b);
    [[nodiscard]] static bool SameMarks(const Row& a, const Row& b);
    [[nodiscard]] static bool SameValues(const Row& a, const Row& b);
    // Binds from the first parameter on: the SortID when asked, the marks,
    // the values when asked; the next parameter.
    static int BindRow(CppSQLite3Statement& st, const Row& r, bool sortId, bool values);

    CppSQLite3DB& m_db;
    int m_productId = 0;
    std::vector<Row> m_rows;      // walk order: SortID ascending once renumbered
    std::vector<Row> m_original;  // as loaded, by load position
    std::vector<long long> m_deleted;
    CppSQLite3Statement m_load;
    CppSQLite3Statement m_updateAll;
    CppSQLite3Statement m_updateValues;  // m_updateAll without the SortID
    CppSQLite3Statement m_updateMarks;
    CppSQLite3Statement m_updateFlags;  // m_updateMarks without the SortID
    CppSQLite3Statement m_insert;
    CppSQLite3Statement m_delete;
};
