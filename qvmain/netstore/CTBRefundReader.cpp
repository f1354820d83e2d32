/*
 * Fetches the refund list page by page through the store proxy, checks each reply and passes the
 * refunds with returning goods to a hook as flat text records. ReadRefunds owns the loop, while
 * ParseTBData handles one page and sets m_total, which tells the loop when to end. Nothing is
 * stored or shown here: records, status texts and messages leave through the hooks, and one of
 * these that is unset is passed over.
 */
#include "CTBRefundReader.h"

#include "StoreWorker.h"

#include <CSuperLog.h>
#include <CSysBLL.h>
#include <CancelToken.h>

namespace {

constexpr const char* kSuccess = "refunds_receive_get_response";
constexpr int kIconPass = 16;
constexpr int kIconError = 64;
const QString kNoRefunds = QStringLiteral("没有退货单!");
const QString kBadListTag = QStringLiteral("无法读取到淘宝网上有效的商品数据！GetTBProdDataByPage(CString strData):\r\n");

void Log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

}  // namespace

CTBRefundReader::CTBRefundReader(CStoreProxy proxy, QString account, const CancelToken* cancel, Hooks hooks)
    : m_proxy(std::move(proxy)), m_account(std::move(account)), m_cancel(cancel), m_hooks(std::move(hooks))
{
}

QString CTBRefundReader::DoneText(int shown)
{
    return QStringLiteral("完成读取！已读取%1条“已完成”退款单").arg(shown);
}

QString CTBRefundReader::PartialText(int shown)
{
    return QStringLiteral("部分信息已读取！已读取%1条“已完成”退款单").arg(shown);
}

// The position in names is the contract: CTBRefundDlg::ShowRefund reads the record by index, for
// example 23 for the price, so inserting a name in the middle would shift its columns.
QStringList CTBRefundReader::RefundRecord(const Json::Value& refund)
{
    static const char* const names[kRecordTexts] = {
        "refund_id",    "sid",         "refund_fee", "desc",      "payment",     "status",    "reason",
        "good_status",  "order_status", "modified",  "has_good_return", "title",  "num",       "created",
        "company_name", "oid",         "total_fee",  "num_iid",   "sku_id",      "sku_props", "tid",
        "seller_nick",  "buyer_nick",  "price",      "address",   "alipay_no",   "outer_id"};
    constexpr int kDescText = 3;
    constexpr int kFirstFalse = 14;  // company_name
    constexpr int kLastFalse = 25;   // alipay_no
    QStringList record;
    record.reserve(kRecordTexts);
    for (int i = 0; i < kRecordTexts; ++i) {
        // Used for a missing field: "0" for desc, "false" for indices 14 to 25, and an empty text
        // for the others, such as refund_id or outer_id.
        QString fallback;
        if (i == kDescText)
            fallback = QStringLiteral("0");
        else if (i >= kFirstFalse && i <= kLastFalse)
            fallback = QStringLiteral("false");
        QString t = CStoreProxy::Text(refund, names[i], fallback);
        CSysBLL::GetSafeString(t);
        record.append(t);
    }
    return record;
}

// Without a token this is false, so a reader can also be used where nothing cancels it.
bool CTBRefundReader::Cancelled() const { return m_cancel && m_cancel->IsCancelled(); }

bool CTBRefundReader::Pause(int ms) const { return StorePause(m_hooks.pause, m_cancel, ms); }

void CTBRefundReader::Message(const QString& text, int icon) const
{
    if (m_hooks.message)
        m_hooks.message(QString::fromUtf8(CStoreProxy::kTitle), text, icon);
}

void CTBRefundReader::Status(const QString& text) const
{
    if (m_hooks.status)
        m_hooks.status(text);
}

CTBRefundReader::Result CTBRefundReader::ReadRefunds()
{
    m_total = 0;
    m_seen = 0;
    Result r;
    for (int page = 1;; ++page) {
        // The cancel is seen before a page, never in the middle of one.
        if (Cancelled() || !Pause(kCancelWaitMs)) {
            r.cancelled = true;
            break;
        }
        const QString url =
            m_proxy.Url(CStoreProxy::kRefunds, {m_account, QString::number(page), QString::number(kPageSize)});
        const QString text = CStoreProxy::Get(url);
        ++r.pages;
        if (text.isEmpty()) {
            Status(QStringLiteral("没有退款订单!"));
            r.lastPage = 0;
        } else {
            r.lastPage = ParseTBData(text);
        }
        // With 95 refunds and a page size of 40, pages 1 and 2 cover 80 and page 3 ends the loop
        // at 120. If the first page gives no total, m_total is still 0 and the loop ends; a later
        // page without one keeps the earlier total, so the reading goes on to the next page.
        if (page * kPageSize >= m_total)
            break;
        // A cancel during the pause is seen before the next page.
        (void)Pause(kPagePauseMs);
    }
    r.total = m_total;
    r.seen = m_seen;
    return r;
}

// Returns m_total for a page read to its end, 0 when there are no refunds and -1 when the reply or
// one of its refunds cannot be used. The value of the last page decides whether the dialog enables
// its batch button.
int CTBRefundReader::ParseTBData(const QString& text)
{
    const CStoreProxy::Reply reply = CStoreProxy::Check(QString(), text, kSuccess);
    if (reply.outcome == CStoreProxy::Outcome::Unusable)
        return -1;
    // The proxy's own error (the check logged it); a missing response object
    // is told below with the missing total.
    QString title;
    QString body;
    if (reply.outcome != CStoreProxy::Outcome::Unreadable && CStoreProxy::FailureText(reply, title, body)) {
        // The hook is called directly because Message would put in its own fixed title.
        if (m_hooks.message)
            m_hooks.message(title, body, kIconError);
        return -1;
    }
    const Json::Value& response = reply.object;
    if (!reply.ok() || !CStoreProxy::Has(response, "total_results")) {
        Message(QString::fromUtf8(CStoreProxy::kUnreadable), kIconError);
        Log(text);
        return -1;
    }
    // toInt gives 0 for a text that is no number, which then counts as no refunds.
    m_total = CStoreProxy::Text(response, "total_results").toInt();
    if (m_total < 1) {
        Message(kNoRefunds, kIconPass);
        return 0;
    }
    // reply is const, so a missing member reads as a null value and is not added to the object.
    const Json::Value& refunds = response["refunds"];
    if (refunds.isNull() || !refunds.isArray() || refunds.empty()) {
        Message(QString::fromUtf8(CStoreProxy::kUnreadable), kIconError);
        Log((refunds.isNull() ? QStringLiteral("！GetTBProdDataByPage(CString strData):\r\n") : kBadListTag) + text);
        return -1;
    }
    for (Json::ArrayIndex i = 0; i < refunds.size(); ++i) {
        const Json::Value& refund = refunds[i];
        // Counted before the filter below, so seen can exceed the number of records handed to the
        // hook.
        ++m_seen;
        // The refunds before a broken one stay read.
        if (!CStoreProxy::Has(refund, "refund_id")) {
            Message(QString::fromUtf8(CStoreProxy::kUnreadable), kIconError);
            Log(kBadListTag + text);
            return -1;
        }
        // Only a refund whose goods come back can become a return bill.
        if (CStoreProxy::Text(refund, "has_good_return") != QLatin1String("true"))
            continue;
        if (m_hooks.refund)
            m_hooks.refund(RefundRecord(refund));
    }
    return m_total;
}
