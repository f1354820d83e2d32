/*
 * Collects the stored sender and the chosen orders from the database and writes them out as one
 * line of JSON. The caller reads the sender first with ReadSender and passes it to Build, which
 * copies it into each item and calls OrderGoods for the item's note. ReadSender and OrderGoods
 * catch and log database exceptions, while those of Build's own order query reach its caller.
 */
#include "WaybillPrintJob.h"

#include <CNetDataBLL.h>
#include <CSuperLog.h>

#include <json/json.h>

namespace WaybillPrintJob {

namespace {

// QString::toStdString gives UTF-8, which Build relies on when it writes with emitUTF8 and
// converts back with fromStdString.
Json::Value Utf8(const QString& text) { return Json::Value(text.toStdString()); }

QString Field(const CppSQLite3Query& row, const char* name) { return row.getStringField(QLatin1String(name)); }

}  // namespace

bool ReadSender(CppSQLite3DB& db, Sender& sender)
{
    try {
        CppSQLite3Query row = CNetDataBLL().GetSenderAddr(db);
        if (row.eof())
            return false;
        sender.name = Field(row, "sender_name");
        sender.mobile = Field(row, "sender_mobile");
        sender.phone = Field(row, "sender_phone");
        sender.zip = Field(row, "sender_zip");
        sender.state = Field(row, "sender_state");
        sender.city = Field(row, "sender_city");
        sender.district = Field(row, "sender_district");
        sender.address = Field(row, "sender_address");
        return true;
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("GetSenderAddr 异常：%1").arg(e.errorMessage()), LOG_LEVEL_ERROR, true);
        return false;
    }
}

QString OrderGoods(CppSQLite3DB& db, const QString& tid)
{
    QString goods;
    try {
        CppSQLite3Query lines = CNetDataBLL().GetOrderProds(db, tid);
        for (; !lines.eof(); lines.nextRow())
            goods += Field(lines, "title") + u' ' + Field(lines, "num") + u' ' + Field(lines, "price") +
                     QStringLiteral("\r\n");
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("GetOrderProds 异常：%1").arg(e.errorMessage()), LOG_LEVEL_ERROR, true);
        // Lines gathered before the failure are dropped too, so a note holds either the whole list
        // of goods or nothing.
        return {};
    }
    return goods;
}

QString Build(CppSQLite3DB& db, const Sender& sender, const QStringList& tids, const QDate& deliverDate)
{
    // Month and day are not padded: 5 March 2024 becomes "2024-3-5".
    const QString date =
        QStringLiteral("%1-%2-%3").arg(deliverDate.year()).arg(deliverDate.month()).arg(deliverDate.day());
    Json::Value items(Json::arrayValue);
    CNetDataBLL net;
    for (qsizetype i = 0; i < tids.size(); ++i) {
        CppSQLite3Query order = net.GetOrderInfo(db, tids[i]);
        // An order deleted since it was listed has no waybill; its place
        // still counts, so the positions of the others stay as ticked.
        if (order.eof())
            continue;
        Json::Value item(Json::objectValue);
        item["SellerName"] = Utf8(sender.name);
        item["SellerPhone"] = Utf8(sender.phone);
        item["SellerMobile"] = Utf8(sender.mobile);
        item["FromState"] = Utf8(sender.state);
        item["FromCity"] = Utf8(sender.city);
        item["FromDistrict"] = Utf8(sender.district);
        item["SellerAddr"] = Utf8(sender.address);
        item["SellerPostCode"] = Utf8(sender.zip);
        // Sender has no company, so the key is written with an empty text rather than left out.
        item["SellerCompany"] = Utf8(QString());
        item["SellerSign"] = Utf8(sender.name);
        item["BuyerName"] = Utf8(Field(order, "receiver_name"));
        item["BuyerPhone"] = Utf8(Field(order, "receiver_phone"));
        item["BuyerMobile"] = Utf8(Field(order, "receiver_mobile"));
        item["ToState"] = Utf8(Field(order, "receiver_state"));
        item["ToCity"] = Utf8(Field(order, "receiver_city"));
        item["ToDistrict"] = Utf8(Field(order, "receiver_district"));
        item["BuyerAddr"] = Utf8(Field(order, "receiver_address"));
        item["BuyerPostCode"] = Utf8(Field(order, "receiver_zip"));
        item["BuyerCompany"] = Utf8(Field(order, "receiver_name"));
        item["GdsCompany"] = Utf8(Field(order, "companyname"));
        // All columns of the order must be read by here. Finalizing ends this statement before
        // OrderGoods runs its own query on the same database.
        order.finalize();
        item["Note"] = Utf8(OrderGoods(db, tids[i]));
        item["DeliverDate"] = Utf8(date);
        // The index in tids, not in Items: with three tids and the second one deleted, the items
        // carry "0" and "2".
        item["ExpressID"] = Utf8(QString::number(i));
        items.append(item);
    }
    Json::Value jobData(Json::objectValue);
    jobData["Items"] = items;
    // Counts the skipped orders as well, so in that same case num is 3 while Items holds two
    // entries.
    jobData["num"] = Json::Int(tids.size());
    Json::Value root(Json::objectValue);
    root["Jsondata"] = jobData;
    Json::StreamWriterBuilder compact;
    compact["indentation"] = "";
    compact["emitUTF8"] = true;
    return QString::fromStdString(Json::writeString(compact, root)) + QLatin1Char('\n');
}

}  // namespace WaybillPrintJob
