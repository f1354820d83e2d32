#pragma once
#include <CppSQLite3DB.h>

#include <QDate>
#include <QString>
#include <QStringList>

// The print job the main program hands to the waybill program: the stored
// sender and the chosen marketplace orders as the JSON text the waybill
// program imports ({"Jsondata":{"Items":[...],"num":n}}). No widgets.
namespace WaybillPrintJob {

// The stored sender address (the first row of net_tbaddress).
struct Sender {
    QString name;
    QString mobile;
    QString phone;
    QString zip;
    QString state;
    QString city;
    QString district;
    QString address;
};

// false when no sender is stored (or it cannot be read); sender then stays
// as it was.
bool ReadSender(CppSQLite3DB& db, Sender& sender);

// The goods of an order, one "title num price\r\n" per line; empty when the
// lines cannot be read.
[[nodiscard]] QString OrderGoods(CppSQLite3DB& db, const QString& tid);

// The job for the orders in the given order: one item per order still
// stored (ExpressID its position in tids, from "0"), "num" the count of
// tids. deliverDate as "%d-%d-%d". Compact UTF-8 JSON ending in a line feed.
// Exceptions of the database pass.
[[nodiscard]] QString Build(CppSQLite3DB& db, const Sender& sender, const QStringList& tids, const QDate& deliverDate);

}  // namespace WaybillPrintJob
