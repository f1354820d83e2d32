#pragma once
#include "CStocksBLL.h"
#include "SchemaFixture.h"

#include <QString>

// A new shop database and a ledger builder: opening rows through the
// library, bill rows of the ledger as the bill saves write them.
class StockTest : public SchemaFixture {
protected:
    // One ledger row as costing leaves it.
    struct Row {
        int sortId = 0;
        bool sortNull = false;
        int isCale = 0, isCale2 = 0, isVirtual = 0, isSystem = 0;
        double outPrice = 0, outAmount = 0, lastCount = 0, lastPrice = 0, lastAmount = 0;
    };

    // The product's opening row (IsSystem 1).
    void AddOpening(int productId, double count, double price);
    // A purchase ("进货": count in, amount in) or a sale ("出货": count out,
    // amount of the sale) as AddStockIn / AddStockOut write it; the StockID.
    int AddPurchase(int productId, const QString& date, double count, double amount, const QString& code = {});
    int AddSale(int productId, const QString& date, double count, double amount = 0, const QString& code = {});

    [[nodiscard]] Row Read(int stockId);
    [[nodiscard]] int Count(const QString& sql, const SqlParams& params = {});
    // The product's SortIDs in SortID order.
    [[nodiscard]] std::vector<int> SortIds(int productId);

    // A bill head and its lines as the bill saves write them (sale: SaleBills
    // and SaleBillItems, else PurBills and PurBillItems); the bill's ID.
    struct Line {
        int productId;
        QString productName;
        double count, price;
        QString remark;
    };
    int AddBill(bool sale, const QString& code, const QString& date, const QString& company, double discountRate,
                const std::vector<Line>& lines, int isSystem = 0);

    // Replaces data.db by a new UTF-8 file with the whole schema (a file
    // made by another build; the order of the BillType texts differs).
    void ReopenAsUtf8();

    CStocksBLL stocks;
};
