// Print data of one bill and of the bill list, for either book.
#include "CBillBLL.h"

#include "BillPrintRows.h"

CBillBLL::~CBillBLL() = default;

// The plain, colour and size prints are the same call and differ only in the Layout, while m_sale
// picks the book. The unnamed long has no effect.
int CBillBLL::InsertPrintData(CppSQLite3DB& db, QString billCode, long /*unused*/, long& lines, QString& errText)
{
    return BillPrintRows::Bill(db, m_sale, BillPrintRows::Layout::Plain, billCode, lines, errText);
}

int CBillBLL::InsertPrintDataByCloClor(CppSQLite3DB& db, QString billCode, long /*unused*/, long& lines,
                                       QString& errText)
{
    return BillPrintRows::Bill(db, m_sale, BillPrintRows::Layout::ByColour, billCode, lines, errText);
}

// Protected, so a book has to offer this layout through a method of its own.
int CBillBLL::PrintBySize(CppSQLite3DB& db, const QString& billCode, long& lines, QString& errText)
{
    return BillPrintRows::Bill(db, m_sale, BillPrintRows::Layout::BySize, billCode, lines, errText);
}

// The dates and keyword go on unchanged; what an empty one means is settled in
// BillPrintRows::List.
int CBillBLL::PrintList(CppSQLite3DB& db, const QString& startDate, const QString& endDate, const QString& keyword,
                        long& rows, QString& errText)
{
    return BillPrintRows::List(db, m_sale, startDate, endDate, keyword, rows, errText);
}
