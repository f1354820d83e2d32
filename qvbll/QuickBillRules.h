#pragma once
#include "PartnerStanding.h"
#include "QvbllExport.h"
#include "SaveRefusal.h"

#include <QString>

#include <vector>

// The checks of the stock-flow page's quick entry (a sale or a purchase
// typed in place, with the part left owing) before it is written, and the
// amounts it is written with.
namespace QuickBillRules {

// One line of the entry's grid, lines counted from 1.
struct Line {
    bool named = false;  // a line with a product name; the others are not written
    QString code;        // code and name as the grid shows them
    QString name;
    bool matches = true;  // the books know the code for this name (or it is new)
    double qty = 0;       // rounded as the grid rounds it
};

struct Entry {
    bool sale = true;
    QString partner;  // empty when none is named
    PartnerStanding standing;
    double amount = 0;  // the bill amount in money decimals (see Amounts)
    double owing = 0;   // 0 unless the part left owing is ticked
    std::vector<Line> lines;
};

// The checks in the order the entry asks: a named line, one code for one
// name among the lines, the partner's kind, what is left owing against the
// bill amount and the partner, then each named line's code and quantity.
[[nodiscard]] QVBLL_API SaveCheck Check(const Entry& entry);

// The head amounts the entry writes: the lines' total in money decimals, as
// the amount after discount too, and what is paid (the amount less what is
// left owing); a bill of no amount owes and pays nothing.
struct Amounts {
    QString amount;
    double value = 0;  // the amount read back
    QString discount;
    QString paid;
};
[[nodiscard]] QVBLL_API Amounts MakeAmounts(double total, double owing, int moneyDecimals);

}  // namespace QuickBillRules
