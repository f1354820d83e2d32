/*
 * Passes the by-size print and the bill list print on to PrintBySize and PrintList, leaving out
 * the arguments that the signatures carry without using.
 */
#include "CSaleBLL.h"

CSaleBLL::~CSaleBLL() = default;

int CSaleBLL::InsertPrintDataByclo(CppSQLite3DB& db, QString billCode, long /*unused*/, long& lines, QString& errText)
{
    return PrintBySize(db, billCode, lines, errText);
}

int CSaleBLL::InsertSaleListPrintData(CppSQLite3DB& db, QString /*unused*/, QString startDate, QString endDate,
                                      QString keyword, QString /*unused2*/, long& rows, QString& errText)
{
    return PrintList(db, startDate, endDate, keyword, rows, errText);
}
