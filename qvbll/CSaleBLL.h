#pragma once
#include "CBillBLL.h"

// The sale book: bills that sell to a customer (SaleBills, SaleBillItems).
// Everything but the names of two print calls is CBillBLL's.
class QVBLL_API CSaleBLL : public CBillBLL {
public:
    CSaleBLL() : CBillBLL(true) {}
    CSaleBLL(const CSaleBLL&) = default;
    CSaleBLL& operator=(const CSaleBLL&) = default;
    ~CSaleBLL() override;

    // The print data a line per size variant (see InsertPrintData).
    int InsertPrintDataByclo(CppSQLite3DB& db, QString billCode, long unused, long& lines, QString& errText);
    // The bills of QuryBillList with their sums; rows receives their number.
    int InsertSaleListPrintData(CppSQLite3DB& db, QString unused, QString startDate, QString endDate, QString keyword,
                                QString unused2, long& rows, QString& errText);
};
