// Print data of one purchase bill and of the bill list.
#include "CPurBLL.h"

#include "BillPrint.h"

int CPurBLL::InsertPrintData(CppSQLite3DB& db, QString billCode, long /*unused*/, long& lines, QString& errText)
{
    // The three bill prints differ in their Layout alone; the false is the same in these calls and
    // in List below.
    return BillPrint::Bill(db, false, BillPrint::Layout::Plain, billCode, lines, errText);
}

int CPurBLL::InsertPrintDataByClo(CppSQLite3DB& db, QString billCode, long /*unused*/, long& lines, QString& errText)
{
    return BillPrint::Bill(db, false, BillPrint::Layout::BySize, billCode, lines, errText);
}

int CPurBLL::InsertPrintDataByCloClor(CppSQLite3DB& db, QString billCode, long /*unused*/, long& lines, QString& errText)
{
    return BillPrint::Bill(db, false, BillPrint::Layout::ByColour, billCode, lines, errText);
}

// Five of the parameters are QStrings, so texts passed in the wrong order still compile: the dates
// are the second and third text, the keyword the fourth.
int CPurBLL::InsertPurListPrintData(CppSQLite3DB& db, QString /*unused*/, QString startDate, QString endDate, QString keyword,
                 QString /*unused2*/, long& rows, QString& errText)
{
    return BillPrint::List(db, false, startDate, endDate, keyword, rows, errText);
}
