#pragma once
#include "CppSQLite3DB.h"

#include <QString>

// Fills a data.db that has the whole schema (and nothing else yet) with a
// shop of several years of work, reproducible from its seed: products with
// opening stock, customers and suppliers with opening debts, sale and
// purchase bills with their lines, ledger rows, the bills' day rows in the
// journal and the receipts and payments of debts, then costs the ledger.
// The rows are written straight in the stored forms the saves leave (far
// faster than one save per bill); partner debts and product stock are made
// to agree with them.
//
//   ShopGenerator::Size size;              // about three years, 50,000 bills
//   ShopGenerator::Build(db, size);
class ShopGenerator {
public:
    struct Size {
        int products = 2000;
        int partners = 500;        // half customers, half suppliers
        int bills = 50000;         // seven in ten are sales
        int linesPerBill = 5;
        int years = 3;
        QString firstDay = QStringLiteral("2022-01-01");
        unsigned seed = 20240301u;
    };

    static void Build(CppSQLite3DB& db, const Size& size);
};
