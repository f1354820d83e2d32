#pragma once
#include "CppSQLite3DB.h"

#include <QString>
#include <initializer_list>

// Appends the rows of one print to SysPrintData: one row per key word, with
// the print kind's name as BillType. Every print of the library writes its
// rows through this one writer (shop rows, "RowNo", numbers as "%.08lf").
// Internal to the library; database failures reach the caller.
class PrintDataWriter {
public:
    PrintDataWriter(CppSQLite3DB& db, QString billType);

    // Value kinds of KeyWordType.
    static constexpr const char* kText = "varchar";
    static constexpr const char* kMoney = "varMoneyfloat";
    static constexpr const char* kCount = "varCountfloat";
    static constexpr const char* kPrice = "varPricefloat";

    // The decimals the shop prints counts, prices and money with
    // ("CountDecimalDot", "PriceDecimalDot", "MoneyDecimalDot"; 2 when a
    // setting is empty or not a number). Reports round their sums with them.
    struct Decimals {
        int count = 2;
        int price = 2;
        int money = 2;
    };
    [[nodiscard]] static Decimals ReadDecimals(CppSQLite3DB& db);

    void Put(int entryNo, const QString& keyWord, const QString& value, const char* type = kText, int recordNo = 0);
    // The shop's name, address and contact ("StoreName", "StoreAddr",
    // "StoreLink") when the profile has a row; true when written.
    bool PutShop(int entryNo, int recordNo = 0);
    // A number as it is stored ("%.08lf").
    void PutNumber(int entryNo, const QString& keyWord, double value, const char* type, int recordNo = 0);
    // "RowNo" of a line: its number as the value.
    void PutRowNo(int entryNo, int recordNo = 0);
    // The row's text columns of these names, each under its own name.
    void PutColumns(int entryNo, const CppSQLite3Query& row, std::initializer_list<const char*> columns,
                    const char* type = kText, int recordNo = 0);

private:
    CppSQLite3DB& m_db;
    QString m_billType;
    CppSQLite3Statement m_insert;
};
