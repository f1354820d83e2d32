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
//
// The draws of a size without returns and with the stock as drawn are those
// of the three-year shop the other benchmarks measure; the returns and the
// oversold share draw from streams of their own.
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
        // The share of bills that are returns (kind 4 sales, negative
        // counts on either side); 0 leaves the shop without any.
        double returns = 0;
        // The share of products whose stock ends below zero, as a shop that
        // sells before it books the purchase has them; the others get an
        // opening stock that covers their sales. Below 0: as the bills
        // leave them.
        double oversold = -1;
    };

    static void Build(CppSQLite3DB& db, const Size& size);
};
