/*
 * Makes sample orders as JSON text, turns them into records through CUtil's parser and
 * CTBOrderReader, and saves head and lines with one SaveOrderBill call. The head comes from
 * OrderSampleJson, so a stored order has the same fields as the text handed out alone. Values go
 * into the JSON unescaped, so they must hold no quote or backslash.
 */
#include "OrderSamples.h"

#include "CTBOrderReader.h"

#include <CNetDataBLL.h>
#include <CUtil.h>

namespace {

Json::Value Parsed(const std::string& json) { return CUtil::ParseJsonData(QString::fromStdString(json)); }

}  // namespace

std::string OrderSampleJson(int i, const std::string& postFee)
{
    // Keep i from 0 to 40 for a two-digit minute: order 0 is created at 10:50, order 40 at 10:10.
    return R"({"tid":")" + std::to_string(7000 + i) +
           R"(","seller_nick":"小店","status":"WAIT_SELLER_SEND_GOODS","buyer_nick":"买家)" + std::to_string(i) +
           R"(","receiver_mobile":"13800000000","receiver_state":"广东省","receiver_city":"深圳市",)"
           R"("receiver_district":"南山区","receiver_address":"科技园1号","post_fee":")" +
           postFee + R"(","pay_time":"2026-12-01 10:00:00","created":"2026-12-01 10:)" + std::to_string(50 - i) +
           R"(")";
}

bool StoreOrderSample(CppSQLite3DB& db, int i, const std::vector<OrderLineSample>& lines, const std::string& postFee,
                      std::string* error)
{
    const QString tid = QString::number(7000 + i);
    CNetDataBLL::Rows rows;
    for (size_t j = 0; j < lines.size(); ++j) {
        // The oid is the line's place counted from 1, so it is unique only within its order.
        const std::string n = std::to_string(j + 1);
        const std::string title = lines[j].title ? lines[j].title : "商品" + n;
        rows.push_back(CTBOrderReader::LineRecord(
            Parsed(R"({"title":")" + title + R"(","price":")" + lines[j].price + R"(","num":")" + lines[j].num +
                   R"(","payment":")" + lines[j].payment + R"(","oid":")" + n + R"("})"),
            tid));
    }
    QString err;
    // The added brace closes the head object, which OrderSampleJson leaves open; a negative result
    // means failure.
    const bool ok = CNetDataBLL().SaveOrderBill(db, CTBOrderReader::HeadRecord(Parsed(OrderSampleJson(i, postFee) + "}")),
                                                rows, int(rows.size()), err) >= 0;
    if (!ok && error)
        *error = err.toStdString();
    return ok;
}
