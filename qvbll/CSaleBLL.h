#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>

// Stateless business class: an object is a handle to a set of operations
// on the connection each method is given.
class QVBLL_API CSaleBLL {
public:
    CSaleBLL() = default;
    CSaleBLL(const CSaleBLL&) = default;
    CSaleBLL& operator=(const CSaleBLL&) = default;
    virtual ~CSaleBLL();

    // ---- Bill queries and lists (read only) ----
    // Empty results (0 for the count) on a failure, with the text in errText.
    [[nodiscard]] CppSQLite3Query QueryBillByID(CppSQLite3DB& db, int billId, QString& errText);
    [[nodiscard]] CppSQLite3Query QueryBillByCode(CppSQLite3DB& db, QString billCode, QString& errText);
    // The number of bill lines of the product.
    [[nodiscard]] int QueryBillByProductID(CppSQLite3DB& db, int productId, QString& errText);
    [[nodiscard]] CppSQLite3Query QueryBillItemByID(CppSQLite3DB& db, int billId, QString& errText);
    [[nodiscard]] CppSQLite3Query QueryBillItemByCode(CppSQLite3DB& db, QString billCode, QString& errText);
    // Bills with lines, of a customer or supplier on file, dated within the
    // dates (empty: from "1970-01-01", to "2999-12-31"), the keyword in the
    // bill, its lines or the partner's search code; newest first.
    [[nodiscard]] CppSQLite3Query QuryBillList(CppSQLite3DB& db, QString startDate, QString endDate,
                                               QString keyword, QString& errText);
    // Every line of the listed bills with their head's fields.
    [[nodiscard]] CppSQLite3Query QuryBillItemList(CppSQLite3DB& db, QString startDate, QString endDate,
                                                   QString keyword, QString& errText);
    // The bill's lines joined with its head, for editing; exceptions pass.
    [[nodiscard]] CppSQLite3Query GetBillDataByBillID(CppSQLite3DB& db, int billId);
};
