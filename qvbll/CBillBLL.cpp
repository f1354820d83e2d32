// Print data of one bill and of the bill list, for either book.
#include "CBillBLL.h"

#include "BillPrint.h"

CBillBLL::~CBillBLL() = default;

int CBillBLL::InsertPrintData(CppSQLite3DB& db, QString billCode, long /*unused*/, long& lines, QString& errText)
{
    return BillPrint::Bill(db, m_sale, BillPrint::Layout::Plain, billCode, lines, errText);
}

int CBillBLL::InsertPrintDataByCloClor(CppSQLite3DB& db, QString billCode, long /*unused*/, long& lines,
                                       QString& errText)
{
    return BillPrint::Bill(db, m_sale, BillPrint::Layout::ByColour, billCode, lines, errText);
}

int CBillBLL::PrintBySize(CppSQLite3DB& db, const QString& billCode, long& lines, QString& errText)
{
    return BillPrint::Bill(db, m_sale, BillPrint::Layout::BySize, billCode, lines, errText);
}

int CBillBLL::PrintList(CppSQLite3DB& db, const QString& startDate, const QString& endDate, const QString& keyword,
                        long& rows, QString& errText)
{
    return BillPrint::List(db, m_sale, startDate, endDate, keyword, rows, errText);
}
