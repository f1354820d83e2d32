/*
 * Passes both print calls on to PrintBySize and PrintList, leaving out the unused arguments; their
 * return value, line count and error text come back unchanged.
 */
#include "CPurBLL.h"

CPurBLL::~CPurBLL() = default;

int CPurBLL::InsertPrintDataByClo(CppSQLite3DB& db, QString billCode, long /*unused*/, long& lines, QString& errText)
{
    return PrintBySize(db, billCode, lines, errText);
}

int CPurBLL::InsertPurListPrintData(CppSQLite3DB& db, QString /*unused*/, QString startDate, QString endDate,
                                    QString keyword, QString /*unused2*/, long& rows, QString& errText)
{
    return PrintList(db, startDate, endDate, keyword, rows, errText);
}
