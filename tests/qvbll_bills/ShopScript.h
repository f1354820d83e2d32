#pragma once
#include "CppSQLite3DB.h"
#include "ShopFixture.h"

#include <QString>
#include <random>

// A random mix of a shop's work, reproducible from its seed: sales and
// purchases (of the default partners, known and new ones, paid, partly paid
// or owing, with discounts), their edits and deletes, receipts, payments,
// journal entries and their edits and deletes, opening debts changed and
// partners deleted. Every step runs as its page runs it (ShopFixture); a
// refused step changes nothing.
class ShopScript {
public:
    ShopScript(CppSQLite3DB& db, unsigned seed);

    // One step; a short text of what it was and its result.
    QString Step();

    // The crash test's child: steps on the shop in that file until killed.
    [[noreturn]] static int RunForever(const QString& dataFile, unsigned seed);

private:
    [[nodiscard]] int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // One of the rows' identifiers (the statement selects them in order), 0 when none.
    [[nodiscard]] int Pick(const QString& sql);
    [[nodiscard]] QString Date();
    [[nodiscard]] double Amount(int lowCents, int highCents);
    [[nodiscard]] ShopFixture::Bill RandomBill(bool sale);

    CppSQLite3DB& m_db;
    ShopFixture m_shop;
    std::mt19937 m_rng;
};
