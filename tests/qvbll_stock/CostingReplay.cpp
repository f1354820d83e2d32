/*
 * Builds ledgers for the costing tests and turns their state into comparable text. Opening rows
 * and deletes go through CStocksBLL, while bill rows are inserted directly and left uncosted.
 * MakeShop combines these into a seeded random shop; Snapshot and FirstDifference then show
 * whether two shops ended up the same.
 */
#include "CostingReplay.h"

#include "CStocksBLL.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

// The fixed date lies before the March dates MakeShop gives its bills. A failed ASSERT leaves only
// this function, so the caller carries on.
void CostingReplay::AddOpening(CppSQLite3DB& db, int productId, double count, double price)
{
    ASSERT_EQ(CStocksBLL().AddStockVirtual(db, QStringLiteral("2024-01-01"), productId,
                                           QStringLiteral("货品%1").arg(productId), QStringLiteral("P%1").arg(productId),
                                           QStringLiteral("其他类别"), QStringLiteral("个"), QString::number(count),
                                           QString::number(price)),
              1);
}

void CostingReplay::AddBill(CppSQLite3DB& db, const Bill& bill)
{
    // One row per line, all under the same bill code. IsCale=0 makes each row due, and a sale
    // stores only its selling figures: its cost, OutPrice and OutAmount, is left to the run.
    for (const Line& l : bill.lines) {
        if (bill.sale)
            db.execDML(QStringLiteral("INSERT INTO Stocks(BillType,BillDate,BillCode,ProductID,OutCount,SalePrice,"
                                      "SaleAmount,IsSystem,IsVirtual,IsCale,CreateDate) "
                                      "VALUES('出货',?,?,?,?,?,?,0,0,0,?);"),
                       {bill.date, bill.code, l.productId, l.count, l.price, l.count * l.price, bill.date});
        else
            db.execDML(QStringLiteral("INSERT INTO Stocks(BillType,BillDate,BillCode,ProductID,InCount,InPrice,"
                                      "InAmount,IsSystem,IsVirtual,IsCale,CreateDate) "
                                      "VALUES('进货',?,?,?,?,?,?,0,0,0,?);"),
                       {bill.date, bill.code, l.productId, l.count, l.price, l.count * l.price, bill.date});
    }
}

void CostingReplay::DeleteBill(CppSQLite3DB& db, const Bill& bill)
{
    // Finds the rows by code and type alone, so a bill whose lines or date were edited in memory
    // can still be deleted.
    ASSERT_EQ(CStocksBLL().DeleteStock(db, bill.code, bill.sale ? QStringLiteral("出货") : QStringLiteral("进货")), 1);
}

void CostingReplay::MakeShop(CppSQLite3DB& db, int products, int bills, unsigned seed)
{
    std::mt19937 rng(seed);
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // One transaction spares a commit per row. SQLite does not nest BEGIN, so the caller must not
    // have one open.
    db.execDML(QStringLiteral("begin transaction;"));
    // Runs on across products, so no two bills share a code.
    int code = 0;
    for (int p = 1; p <= products; ++p) {
        // About half the products open with no stock, so an early sale takes them below zero.
        AddOpening(db, p, uniform(0, 1) ? 0 : uniform(1, 6), uniform(100, 900) / 100.0);
        // The day is padded to two digits, 5 becoming "05", so that dates compared as text keep
        // calendar order.
        for (int b = 0; b < bills; ++b)
            AddBill(db, {uniform(0, 1) == 0, QStringLiteral("S%1").arg(++code),
                         QStringLiteral("2024-03-%1").arg(uniform(1, 28), 2, 10, QLatin1Char('0')),
                         {{p, double(uniform(1, 9)), uniform(100, 2000) / 100.0 + uniform(0, 9) / 1000.0}}});
    }
    db.execDML(QStringLiteral("commit transaction;"));
}

std::vector<std::string> CostingReplay::Snapshot(CppSQLite3DB& db)
{
    std::vector<std::string> rows;
    // The fixed order lets row i of two shops be compared, provided both were written in the same
    // sequence.
    CppSQLite3Query q = db.execQuery(
        QStringLiteral("SELECT StockID, ProductID, SortID, IsCale, IsCale2, IsVirtual, IsSystem, InCount, InPrice, "
                       "InAmount, OutCount, OutPrice, OutAmount, LastCount, LastPrice, LastAmount "
                       "FROM Stocks ORDER BY StockID;"));
    for (; !q.eof(); q.nextRow()) {
        QStringList row;
        for (int c = 0; c < q.numFields(); ++c)
            row << q.fieldValue(c);
        rows.push_back(row.join(QLatin1Char('|')).toStdString());
    }
    return rows;
}

std::string CostingReplay::FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    // Runs to the longer length, so a surplus row counts as a difference: with 3 rows against 2,
    // row 2 is reported against "(none)".
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string left = i < a.size() ? a[i] : "(none)";
        const std::string right = i < b.size() ? b[i] : "(none)";
        if (left != right)
            return "row " + std::to_string(i) + ": " + left + " / " + right;
    }
    return {};
}
