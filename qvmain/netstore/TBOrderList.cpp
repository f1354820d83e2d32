/*
 * Folds the flat rows of the stored-order query into nested orders. Read walks the rows in query
 * order; a row whose tid differs from the one before opens a new TBListedOrder, and each row then
 * adds one line to the order opened last. Remark composes the remark text of that line in the
 * style the caller asks for.
 */
#include "TBOrderList.h"

#include <CNetDataBLL.h>
#include <CSuperLog.h>
#include <CppSQLite3Exception.h>

namespace {

QString Field(CppSQLite3Query& q, const char* name) { return q.getStringField(QLatin1String(name)); }

QString Remark(CppSQLite3Query& q, TBOrderList::Remarks remarks)
{
    if (remarks == TBOrderList::Remarks::MessageOnly)
        return Field(q, "buyer_message");
    // Each remark the order has, one a line.
    QString text;
    // A NULL column adds nothing, label included; an empty text that is not NULL still adds its
    // label.
    const auto add = [&q, &text](const char* column, const QString& label, bool last) {
        if (q.fieldIsNull(QLatin1String(column)))
            return;
        text += label + Field(q, column);
        if (!last)
            text += u'\n';
    };
    add("buyer_message", QStringLiteral("买家留言:"), false);
    add("buyer_memo", QStringLiteral("买家备注:"), false);
    add("seller_memo", QStringLiteral("卖家备注:"), true);
    return text;
}

}  // namespace

std::vector<TBListedOrder> TBOrderList::Read(CppSQLite3DB& db, const QString& nick, const QString& keyword,
                                             const QString& tidList, Remarks remarks)
{
    std::vector<TBListedOrder> orders;
    long count = 0;
    QString err;
    try {
        CppSQLite3Query q = CNetDataBLL().GetOrderBillsData(db, nick, keyword, QString(), QString(), count, tidList, err);
        if (q.isNull())
            return orders;
        // The count only reserves room and does not bound the loop. Unclamped, a negative value
        // would become a huge size_t.
        orders.reserve(size_t(std::max(0L, count)));
        for (; !q.eof(); q.nextRow()) {
            const QString tid = Field(q, "tid");
            // Only the last order is compared, so rows of one tid must come together: tids A, A, B
            // give two orders with two lines and one, but A, B, A would give three.
            if (orders.empty() || orders.back().tid != tid) {
                TBListedOrder o;
                o.tid = tid;
                o.buyerNick = Field(q, "buyer_nick");
                o.mobile = Field(q, "receiver_mobile");
                o.state = Field(q, "receiver_state");
                o.city = Field(q, "receiver_city");
                o.district = Field(q, "receiver_district");
                o.address = Field(q, "receiver_address");
                o.postFee = Field(q, "post_fee");
                orders.push_back(std::move(o));
            }
            orders.back().lines.push_back({Field(q, "num_iid"), Field(q, "ProdName"), Field(q, "sku_properties_name"),
                                           Field(q, "ProdPrice"), Field(q, "ProdCount"), Field(q, "ProdPayment"),
                                           Remark(q, remarks)});
        }
    } catch (const CppSQLite3Exception& e) {
        // The orders read so far stay listed.
        CSuperLog::WriteLog(QStringLiteral("TBOrderList::Read:") + e.errorMessage(), LOG_LEVEL_INFO, true);
    }
    return orders;
}
