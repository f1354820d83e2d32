#pragma once
#include "CTBOrderReader.h"

class CppSQLite3DB;

// Stores the pages of an order reading on the user-interface thread. The
// first page replaces the orders still waiting from an earlier reading in
// the same unit, so a reading that gets no page keeps them.
class CTBOrderStore {
public:
    // Orders stored; each failure goes to errors.
    static int StorePage(CppSQLite3DB& db, const std::vector<CTBOrderReader::Order>& orders, bool first,
                         QStringList& errors);
    // Removes the local copy of one order with its lines, as one unit, so a
    // failure leaves the order whole. false with the database's message.
    static bool DeleteOrder(CppSQLite3DB& db, const QString& tid, QString& errText);
};
