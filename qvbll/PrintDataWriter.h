#pragma once
#include "CppSQLite3DB.h"

#include <QString>

// Appends the rows of one print to SysPrintData: one row per key word, with
// the print kind's name as BillType. Internal to the library; database
// failures reach the caller.
class PrintDataWriter {
public:
    PrintDataWriter(CppSQLite3DB& db, QString billType);

    // Value kinds of KeyWordType.
    static constexpr const char* kText = "varchar";
    static constexpr const char* kMoney = "varMoneyfloat";

    void Put(int entryNo, const QString& keyWord, const QString& value, const char* type = kText, int recordNo = 0);
    // The shop's name, address and contact ("StoreName", "StoreAddr",
    // "StoreLink") when the profile has a row; true when written.
    bool PutShop(int entryNo, int recordNo = 0);

private:
    CppSQLite3DB& m_db;
    QString m_billType;
    CppSQLite3Statement m_insert;
};
