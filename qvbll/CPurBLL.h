#pragma once
#include "CBillBLL.h"

// The purchase book: bills that buy from a supplier (PurBills, PurBillItems).
// Everything but the names of two print calls is CBillBLL's.
class QVBLL_API CPurBLL : public CBillBLL {
public:
    CPurBLL() : CBillBLL(false) {}
    CPurBLL(const CPurBLL&) = default;
    CPurBLL& operator=(const CPurBLL&) = default;
    ~CPurBLL() override;

    // The print data a line per size variant (see InsertPrintData).
    int InsertPrintDataByClo(CppSQLite3DB& db, QString billCode, long unused, long& lines, QString& errText);
    // The bills of QuryBillList with their sums; rows receives their number.
    int InsertPurListPrintData(CppSQLite3DB& db, QString unused, QString startDate, QString endDate, QString keyword,
                               QString unused2, long& rows, QString& errText);
};
