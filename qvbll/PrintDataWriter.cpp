/*
 * Writes the key words of one print as rows of SysPrintData through a single INSERT prepared in
 * the constructor. The other Put methods shape their value as text and end in Put, which adds the
 * bill type shared by the whole print. ReadDecimals stands apart: it needs no writer and only
 * reads settings.
 */
#include "PrintDataWriter.h"
#include "SysSettings.h"

#include "CSysBLL.h"
#include "Money.h"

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
    // The values go by position and must keep the order of the INSERT's columns, where BillType
    // comes before KeyWordType.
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
    // The three texts are copied out first, so the read is closed before the inserts begin.
    shop.finalize();
    Put(entryNo, QStringLiteral("StoreName"), name, kText, recordNo);
    Put(entryNo, QStringLiteral("StoreAddr"), address, kText, recordNo);
    Put(entryNo, QStringLiteral("StoreLink"), contact, kText, recordNo);
    return true;
}

void PrintDataWriter::PutNumber(int entryNo, const QString& keyWord, double value, const char* type, int recordNo)
{
    Put(entryNo, keyWord, Money::Text8(value), type, recordNo);
}

void PrintDataWriter::PutRowNo(int entryNo, int recordNo)
{
    Put(entryNo, QStringLiteral("RowNo"), QString::number(entryNo), kText, recordNo);
}

void PrintDataWriter::PutColumns(int entryNo, const CppSQLite3Query& row, std::initializer_list<const char*> columns,
                                 const char* type, int recordNo)
{
    // The same name picks the field and becomes the key word, so a query has to alias its columns
    // to the key words the print expects.
    for (const char* column : columns)
        Put(entryNo, QLatin1String(column), row.getStringField(QLatin1String(column)), type, recordNo);
}

PrintDataWriter::Decimals PrintDataWriter::ReadDecimals(CppSQLite3DB& db)
{
    auto read = [&](const SysSettingDef& def) {
        bool ok = false;
        const int places = SysSettings::ReadText(db, def).trimmed().toInt(&ok);
        // Only 0 to 8 places are accepted: "3" gives 3, while "9", "-1" or an empty text gives the
        // setting's default.
        return ok && places >= 0 && places <= 8 ? places : def.DefaultInt();
    };
    return {read(SysSettings::kCountDecimalDot), read(SysSettings::kPriceDecimalDot),
            read(SysSettings::kMoneyDecimalDot)};
}
