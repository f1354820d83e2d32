#include "PrintDataWriter.h"

#include <utility>

PrintDataWriter::PrintDataWriter(CppSQLite3DB& db, QString billType)
    : m_db(db),
      m_billType(std::move(billType)),
      m_insert(db.compileStatement(QStringLiteral("INSERT INTO SysPrintData(RecordNo,EntryNo,KeyWordName,"
                                                  "KeyWordValue,BillType,KeyWordType) VALUES(?,?,?,?,?,?);")))
{
}

void PrintDataWriter::Put(int entryNo, const QString& keyWord, const QString& value, const char* type, int recordNo)
{
    m_insert.bindAll({recordNo, entryNo, keyWord, value, m_billType, type});
    m_insert.execDML();
}

bool PrintDataWriter::PutShop(int entryNo, int recordNo)
{
    CppSQLite3Query shop =
        m_db.execQuery(QStringLiteral("SELECT CompanyName,StoreAddress,Contact FROM SystemInfo LIMIT 1;"));
    if (shop.eof())
        return false;
    const QString name = shop.getStringField(0);
    const QString address = shop.getStringField(1);
    const QString contact = shop.getStringField(2);
    shop.finalize();
    Put(entryNo, QStringLiteral("StoreName"), name, kText, recordNo);
    Put(entryNo, QStringLiteral("StoreAddr"), address, kText, recordNo);
    Put(entryNo, QStringLiteral("StoreLink"), contact, kText, recordNo);
    return true;
}
