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

    // What the last step did to a bill: its kind ("sale", "edit sale",
    // "delete purchase", ...), the bill it replaced or deleted, its result
    // (the new bill's ID when above 0) and the new bill's line count and
    // amount due. Empty kind for steps on other rows.
    struct BillStep {
        QString kind;
        int target = 0;
        int result = 0;
        int lines = 0;
        double due = 0;
    };
    [[nodiscard]] const BillStep& LastBillStep() const { return m_last; }

    // The crash test's child: steps on the shop in that file until killed.
    // After each step that committed a change to a bill it appends a line
    // "<kind>|<target>|<result>|<lines>|<due>" to the acknowledgement file,
    // and before each step "step <n>": a kill that finds a step line last
    // landed inside that step.
    [[noreturn]] static int RunForever(const QString& dataFile, unsigned seed, const QString& ackFile);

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
    BillStep m_last;
};
