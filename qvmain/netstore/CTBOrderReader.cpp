/*
 * Requests the waiting orders page by page, turns each JSON trade into fixed-position text records
 * and hands them out through the hooks. ReadOrders drives the loop; ParseTBData handles one reply
 * and reports back mainly through m_total and m_saved, which decide when the loop ends and what
 * the closing line says. m_firstPage stays set until a page has gone out, because that page
 * replaces the stored orders. All hooks are called on the thread that runs ReadOrders, and each
 * may be left empty.
 */
#include "CTBOrderReader.h"

#include <CSuperLog.h>
#include <CSysBLL.h>
#include <CUtil.h>
#include <CancelToken.h>

namespace {

constexpr int kIconInfo = 64;
const QString kNoOrders = QStringLiteral("当前没有待发货订单!");

void Log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// Builds a record whose text i comes from names[i], with fallback(i) handed to the proxy as the
// default. Each text goes through GetSafeString in place before it is appended, so callers get
// exactly count texts.
QStringList Record(const Json::Value& object, const char* const* names, int count,
                   const std::function<QString(int)>& fallback)
{
    QStringList record;
    record.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString t = CStoreProxy::Text(object, names[i], fallback(i));
        CSysBLL::GetSafeString(t);
        record.append(t);
    }
    return record;
}

}  // namespace

CTBOrderReader::CTBOrderReader(CStoreProxy proxy, QString account, const CancelToken* cancel, Hooks hooks)
    : m_proxy(std::move(proxy)), m_account(std::move(account)), m_cancel(cancel), m_hooks(std::move(hooks))
{
}

QString CTBOrderReader::PartialText(int shown, int total)
{
    return QStringLiteral("部分信息已读取！已读取%1条“买家已付款，待发货”订单，共%2条").arg(shown).arg(total);
}

// The positions are a contract with the users of the record: CTBOrderReadJob reads the tid as text
// 11, so a name may not be moved or inserted without changing them.
QStringList CTBOrderReader::HeadRecord(const Json::Value& trade)
{
    static const char* const names[kHeadTexts] = {
        "buyer_memo",     "consign_time", "receiver_zip",  "buyer_message",    "receiver_address",
        "buyer_rate",     "receiver_phone", "title",       "alipay_no",        "created",
        "total_fee",      "tid",          "receiver_state", "seller_nick",     "payment",
        "status",         "receiver_city", "pay_time",     "post_fee",         "receiver_mobile",
        "receiver_name",  "buyer_nick",   "receiver_district", "seller_rate",  "seller_memo"};
    return Record(trade, names, kHeadTexts, [](int i) {
        if (i == 3)
            return QStringLiteral("0");
        if (i == 15)
            return QStringLiteral("false");
        return QString();
    });
}

QStringList CTBOrderReader::LineRecord(const Json::Value& line, const QString& tid)
{
    // Position 11 has an empty name because no field of the line fills it; it only keeps the place
    // for the order number written below, and outer_id stays at 12.
    static const char* const names[kLineTexts] = {"num",  "title",   "price",  "payment",
                                                  "status", "oid",   "total_fee", "num_iid",
                                                  "sku_properties_name", "sku_id", "cid", "",
                                                  "outer_id"};
    QStringList record = Record(line, names, kLineTexts, [](int i) { return i == 3 ? QStringLiteral("0") : QString(); });
    // The line belongs to its order, whatever the line says.
    QString safeTid = tid;
    CSysBLL::GetSafeString(safeTid);
    record[11] = safeTid;
    return record;
}

bool CTBOrderReader::Cancelled() const { return m_cancel && m_cancel->IsCancelled(); }

// The pause hook replaces the token's wait, so the token is asked again afterwards. With neither
// hook nor token there is no wait at all and the reading goes on.
bool CTBOrderReader::Pause(int ms) const
{
    if (m_hooks.pause)
        return m_hooks.pause(ms) && !Cancelled();
    return m_cancel ? m_cancel->Wait(ms) : true;
}

void CTBOrderReader::Message(const QString& text) const
{
    if (m_hooks.message)
        m_hooks.message(QString::fromUtf8(CStoreProxy::kTitle), text, kIconInfo);
}

void CTBOrderReader::Status(const QString& text) const
{
    if (m_hooks.status)
        m_hooks.status(text);
}

// Writes nick only on success, so a failed request keeps the caller's value; the raw reply is
// logged then.
bool CTBOrderReader::FetchShopNick(const CStoreProxy& proxy, const QString& account, QString& nick)
{
    const QString url = proxy.Url(CStoreProxy::kShopGet, {account});
    const QString text = CStoreProxy::Get(url);
    const CStoreProxy::Reply reply = CStoreProxy::Check(url, text, "shop_get_response");
    if (!reply.ok() || !CStoreProxy::Has(reply.object, "nick")) {
        Log(text);
        return false;
    }
    nick = CStoreProxy::Text(reply.object, "nick");
    return true;
}

bool CTBOrderReader::GetShopInfo()
{
    if (!FetchShopNick(m_proxy, m_account, m_nick))
        return false;
    if (m_hooks.shop)
        m_hooks.shop(m_nick);
    return true;
}

// The counters are reset, so one reader can read again. Cancelling is checked before each request,
// and from page 2 on also through the pause; a request already under way is finished and parsed
// first.
CTBOrderReader::Result CTBOrderReader::ReadOrders(const std::function<int()>& shown)
{
    m_total = 0;
    m_saved = 0;
    m_firstPage = true;
    // The result is not needed: without a nickname the orders are read all the same, and no shop
    // hook is called.
    GetShopInfo();
    Result r;
    for (int page = 1;; ++page) {
        if (Cancelled() || (page > 1 && !Pause(kPagePauseMs))) {
            r.cancelled = true;
            r.text = PartialText(shown ? shown() : m_saved, m_total);
            break;
        }
        const QString url =
            m_proxy.Url(CStoreProxy::kTrades, {m_account, QString::number(page), QString::number(kPageSize)});
        const QString text = CStoreProxy::Get(url);
        if (text.isEmpty())
            Status(QStringLiteral("没有最新待发货的订单!"));
        else
            ParseTBData(text);
        // m_total comes from the latest reply that gave one. With 23 orders, pages 1 and 2 reach
        // 10 and 20 and page 3 reaches 30, which ends the loop; with 20 orders page 2 is the last.
        // If page 1 gives no total, 10 >= 0 ends it at once. A later page that fails keeps the
        // earlier total, so the next page is still requested.
        if (page * kPageSize >= m_total) {
            r.text = QStringLiteral("完成读取！已读取%1条“买家已付款，待发货”订单。").arg(m_saved);
            break;
        }
    }
    r.saved = m_saved;
    r.total = m_total;
    r.nick = m_nick;
    return r;
}

// Handles one reply from the outer check down to the single trade. The early returns before the
// page hook leave m_firstPage set, so the next page that is handed on still replaces the stored
// orders.
int CTBOrderReader::ParseTBData(const QString& text)
{
    const CStoreProxy::Reply reply = CStoreProxy::Check(QString(), text, "trade_fullinfo_get_response");
    switch (reply.outcome) {
    case CStoreProxy::Outcome::Unusable:
        return -1;
    case CStoreProxy::Outcome::LoginExpired:
    case CStoreProxy::Outcome::ProxyError: {
        Log(text);
        QString title;
        QString body;
        // FailureText decides whether this failure deserves a box and fills both texts; the reply
        // is logged either way.
        if (CStoreProxy::FailureText(reply, title, body) && m_hooks.message)
            m_hooks.message(title, body, kIconInfo);
        return -1;
    }
    case CStoreProxy::Outcome::Unreadable:
        Message(kNoOrders);
        Log(text);
        return -1;
    case CStoreProxy::Outcome::Ok:
        break;
    }
    const Json::Value& response = reply.object;
    if (!CStoreProxy::Has(response, "total_results")) {
        Message(kNoOrders);
        Log(text);
        return -1;
    }
    const QString totalText = CStoreProxy::Text(response, "total_results");
    if (totalText.isEmpty()) {
        Status(QStringLiteral("当前没有待发货订单！"));
        Log(text);
        return -1;
    }
    // Set before the trades are looked at, because ReadOrders needs the total to go on even when
    // this page turns out to hold no usable trades.
    m_total = totalText.toInt();
    if (m_hooks.total)
        m_hooks.total(m_total);
    if (m_total < 1) {
        // The marketplace says none wait: the orders an earlier reading
        // stored as waiting go, as they would with any first page.
        if (m_hooks.page && m_firstPage) {
            m_hooks.page({}, true);
            m_firstPage = false;
        }
        Message(kNoOrders);
        Log(text);
        return -1;
    }
    const Json::Value& trades = response["trades"];
    if (trades.isNull() || !trades.isArray() || trades.empty()) {
        Message(kNoOrders);
        Log((trades.isNull() ? QString() : trades.isArray() ? QStringLiteral("当前没有待发货订单！")
                                                              : QStringLiteral("无法读取到淘宝网上有效的商品数据！")) +
            QStringLiteral("ParseTBData(CString strData):\r\n") + text);
        return -1;
    }
    std::vector<Order> orders;
    int result = m_total;
    for (Json::ArrayIndex i = 0; i < trades.size(); ++i) {
        const Json::Value& trade = trades[i];
        // A trade without a tid ends the page: the trades after it are not read and the result
        // becomes -1.
        if (!CStoreProxy::Has(trade, "tid")) {
            Message(QString::fromUtf8(CStoreProxy::kUnreadable));
            Log(QStringLiteral("无法读取到淘宝网上有效的商品数据！GetTBProdDataByPage(CString strData):\r\n") + text);
            result = -1;
            break;
        }
        const QString tid = CStoreProxy::Text(trade, "tid");
        Order order;
        order.head = HeadRecord(trade);
        const Json::Value& lines = trade["orders"];
        // Missing or null lines are accepted and give an order with an empty line list. Any other
        // value that is not an array drops this order alone, and it is not counted.
        if (!lines.isNull() && !lines.isArray()) {
            const QString t = QStringLiteral("订单号%1,没有明细数据").arg(tid);
            Message(t);
            Log(t);
            continue;
        }
        for (Json::ArrayIndex j = 0; lines.isArray() && j < lines.size(); ++j)
            order.lines.push_back(LineRecord(lines[j], tid));
        orders.push_back(std::move(order));
        // Counts orders handed on, not orders written; the storing side keeps its own count.
        ++m_saved;
    }
    // The orders before a broken one are kept.
    if (m_hooks.page && (!orders.empty() || m_firstPage)) {
        m_hooks.page(orders, m_firstPage);
        m_firstPage = false;
    }
    return result;
}
