#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QString>

// What the books know of a partner by its name, read before the save rules
// decide: whether a customer or supplier of that name is stored, its kind
// (CCustomerBLL::kCustomer, kSupplier) and whether it is one of the
// system's own. A name looked up and not found is `missing`: the store makes
// that partner. No name and a failed look-up are neither stored nor
// missing; the store reports a fault itself.
struct PartnerStanding {
    bool stored = false;
    int type = 0;
    bool system = false;
    bool missing = false;
};

[[nodiscard]] QVBLL_API PartnerStanding ReadPartnerStanding(CppSQLite3DB& db, const QString& name);
