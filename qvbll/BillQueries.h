#pragma once
#include "CppSQLite3DB.h"

#include <QString>

// The read statements that the sale and the purchase bills share: the same
// shapes over SaleBills/SaleBillItems (SaleID, SaleItemID) and
// PurBills/PurBillItems (PurID, PurItemID). Internal to the library.
namespace BillQueries {

struct Tables {
    QString heads;
    QString lines;
    QString key;
    QString lineKey;
    QString dateIndex;  // the heads' index on BillDate, which the lists of a range go through
};

[[nodiscard]] const Tables& Sale();
[[nodiscard]] const Tables& Pur();

[[nodiscard]] QString HeadByID(const Tables& t);
[[nodiscard]] QString HeadByCode(const Tables& t);
[[nodiscard]] QString LineCountOfProduct(const Tables& t);
[[nodiscard]] QString LinesByID(const Tables& t);
[[nodiscard]] QString LinesByCode(const Tables& t);
// The bill list and the line list take ListParams. byDate: the bills of
// the range are found through the heads' date index (see ByDate).
[[nodiscard]] QString BillList(const Tables& t, bool byDate);
[[nodiscard]] QString BillLineList(const Tables& t, bool byDate);
// Whether the range of ListParams holds a small enough share of the bills
// that going through the date index beats reading every bill. Without
// statistics the planner reads them all even for a day; through the index,
// a wide range costs a lookup per bill. False on any failure.
[[nodiscard]] bool ByDate(CppSQLite3DB& db, const Tables& t, const SqlParams& listParams);
// Takes the bill identifier as text.
[[nodiscard]] QString BillForEditing(const Tables& t);

// How one read reports a failure. In the texts %1 stands for the wrapper's
// message and %2 for the statement.
struct Report {
    QString dbText;          // error text of a database failure
    QString dbLog;           // logged for it; empty: nothing
    QString otherText;       // error text of any other failure; empty: left alone
    bool logOther = false;   // log otherText too
};

// The query, or an empty result after reporting the failure.
[[nodiscard]] CppSQLite3Query Query(CppSQLite3DB& db, const QString& sql, const SqlParams& params,
                                    const Report& report, QString& errText);
// The count, or 0 after reporting the failure.
[[nodiscard]] int Count(CppSQLite3DB& db, const QString& sql, const SqlParams& params, const Report& report,
                        QString& errText);

// Start date, end date and keyword made safe; empty dates cover
// "1970-01-01" to "2999-12-31".
[[nodiscard]] SqlParams ListParams(QString startDate, QString endDate, QString keyword);

}  // namespace BillQueries
