#pragma once
#include "PartnerStanding.h"
#include "QvbllExport.h"
#include "SaveRefusal.h"

#include <QString>

// The checks of a receipt (from a customer) or a payment (to a supplier)
// before the journal writes it.
namespace RecPayRules {

struct Entry {
    bool receipt = true;
    QString company;  // empty when none is named
    PartnerStanding standing;
    double amount = 0;
};

// A company is named; a stored one is not the system's own and is of the
// entry's kind (a name in neither list passes: the journal makes the
// company); the amount is not zero.
[[nodiscard]] QVBLL_API SaveCheck Check(const Entry& entry);

}  // namespace RecPayRules
