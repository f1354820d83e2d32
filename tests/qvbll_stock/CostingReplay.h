#pragma once
#include "CppSQLite3DB.h"

#include <QString>
#include <string>
#include <vector>

// Ledgers written on any connection the way the bill saves and deletes
// write them, and the costed state of a ledger to compare two shops by.
namespace CostingReplay {

struct Line {
    int productId;
    double count;
    double price;
};

struct Bill {
    bool sale;
    QString code;
    QString date;
    std::vector<Line> lines;
};

// The product's opening row, as the product form makes it.
void AddOpening(CppSQLite3DB& db, int productId, double count, double price);
// The bill's ledger rows, as AddStockIn / AddStockOut write them.
void AddBill(CppSQLite3DB& db, const Bill& bill);
// The bill's rows removed with their restart marks (DeleteStock).
void DeleteBill(CppSQLite3DB& db, const Bill& bill);
// products with an opening row and `bills` random bills each (sales beyond
// stock, purchases after them), uncosted.
void MakeShop(CppSQLite3DB& db, int products, int bills, unsigned seed);

// Every row with its place, marks and costed figures as stored, in StockID
// order.
[[nodiscard]] std::vector<std::string> Snapshot(CppSQLite3DB& db);
// Empty when both are the same; else the first row that differs, of both.
[[nodiscard]] std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b);

}  // namespace CostingReplay
