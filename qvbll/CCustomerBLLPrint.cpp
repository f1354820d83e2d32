// The partner list for the print templates of the customer and supplier lists.
#include "CCustomerBLL.h"

#include "PrintDataWriter.h"

void CCustomerBLL::InsertPrintData(CppSQLite3DB& db, QString key, int companyType, bool showAll, QString billType,
                                   long headerBlocks, long& lastEntry)
{
    QString ownError;
    CppSQLite3Query partners = QueryByKeyword(db, companyType, key, showAll, ownError);
    // On this way out lastEntry keeps the value the caller gave it, so it should be set before the
    // call.
    if (partners.isNull() || headerBlocks < 1)
        return;
    PrintDataWriter out(db, billType);
    static const char* const kColumns[] = {"CompanyName", "CompanyCode", "Contact", "Tel",     "Fax",
                                           "QQ",          "Email",       "Address", "PostCode"};
    int entry = 0;
    // Entries are numbered through all blocks. With two blocks and three partners the first shop
    // gets entry 0, the partners 1 to 3 and the second shop 4, so lastEntry becomes 4.
    for (long block = 1; block <= headerBlocks; ++block) {
        out.PutShop(entry, int(block));
        ++entry;
        if (block != 1)
            continue;  // the partners go with the first block only
        for (; !partners.eof(); partners.nextRow()) {
            for (const char* column : kColumns)
                out.Put(entry, QLatin1String(column), partners.getStringField(QLatin1String(column)));
            out.Put(entry, QStringLiteral("CurAmount"), partners.getStringField(QStringLiteral("CurAmount")),
                    PrintDataWriter::kMoney);
            // The first shop block has taken entry 0, so the entry number doubles as a row number
            // that starts at 1.
            out.Put(entry, QStringLiteral("RowNo"), QString::number(entry));
            ++entry;
        }
    }
    lastEntry = entry - 1;
}
