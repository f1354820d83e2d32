// Print data of one sale bill and of the bill list.
#include "CSaleBLL.h"

#include "BillPrint.h"

// The three prints of a single bill differ only in the Layout they hand to BillPrint::Bill; lines
// and errText go through by reference.
int CSaleBLL::InsertPrintData(CppSQLite3DB& db, QString billCode, long /*unused*/, long& lines, QString& errText)
{
    return BillPrint::Bill(db, true, BillPrint::Layout::Plain, billCode, lines, errText);
}

int CSaleBLL::InsertPrintDataByclo(CppSQLite3DB& db, QString billCode, long /*unused*/, long& lines, QString& errText)
{
    return BillPrint::Bill(db, true, BillPrint::Layout::BySize, billCode, lines, errText);
}

int CSaleBLL::InsertPrintDataByCloClor(CppSQLite3DB& db, QString billCode, long /*unused*/, long& lines, QString& errText)
{
    return BillPrint::Bill(db, true, BillPrint::Layout::ByColour, billCode, lines, errText);
}

// The two unnamed texts are ignored: only the date range and the keyword choose the bills, and
// rows is passed on for List to set.
int CSaleBLL::InsertSaleListPrintData(CppSQLite3DB& db, QString /*unused*/, QString startDate, QString endDate, QString keyword,
                 QString /*unused2*/, long& rows, QString& errText)
{
    return BillPrint::List(db, true, startDate, endDate, keyword, rows, errText);
}
