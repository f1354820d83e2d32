/*
 * Reads two item lists through the store proxy and flattens each item and its SKUs into text rows
 * for the hooks. ReadTBProducts takes the lists in turn: a count request sets the page size, then
 * the page loop requests, checks and passes pages to ReadItems until the total is covered. A reply
 * that fails ends its own list, and the next list is still tried unless the read was cancelled.
 * Count and page requests share one retry counter, so retries used by the first leave fewer for
 * the second.
 */
#include "CTBProdReader.h"

#include <CSuperLog.h>
#include <CSysBLL.h>
#include <CancelToken.h>

namespace {

// Both lists answer under this one name, so RequestPage passes it whatever the kind.
constexpr const char* kSuccess = "item_get_response";
// The error icon of the message box.
constexpr int kIconError = 64;
const QString kSyncing = QStringLiteral("正在同步数据，请稍后...");

void Log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

}  // namespace

CTBProdReader::CTBProdReader(CStoreProxy proxy, QString account, QString startModified, const CancelToken* cancel,
                             Hooks hooks)
    : m_proxy(std::move(proxy)), m_account(std::move(account)), m_start(std::move(startModified)), m_cancel(cancel),
      m_hooks(std::move(hooks))
{
}

// Rounds up so that 100 pages are enough: 1234 items give 12, the remainder makes it 13, and 95
// pages cover them. Small counts get the floor: 480 gives 4, raised to 5, for 96 pages. Zero or a
// negative total also gives 5, so the result can always serve as a page size.
int CTBProdReader::PageSizeFor(int total)
{
    const int size = total / 100;
    if (size < 5)
        return 5;
    return total % 100 != 0 ? size + 1 : size;
}

// The order of the texts is a contract: CTBProductDlg::ShowRow picks entries 0, 1, 7, 16 and 17 by
// number. A new text belongs at the end, together with a new kRecordTexts.
QStringList CTBProdReader::RowRecord(const Json::Value& item, const Json::Value& sku, int position)
{
    const auto text = [&item](const char* name, const QString& fallback = {}) {
        return CStoreProxy::Text(item, name, fallback);
    };
    const bool skuRow = !sku.isNull();
    const QString numIid = text("num_iid");
    const QString skuProps = skuRow ? CStoreProxy::Text(sku, "properties") : QString();
    QString outerId = text("outer_id");
    const QString itemOuterId = outerId;
    // The position keeps the SKUs of one item apart: code A7 at position 2 becomes A7-2. An empty
    // code stays empty instead of turning into a bare "-2". The code without the suffix is kept in
    // itemOuterId for entry 17.
    if (skuRow && !outerId.isEmpty())
        outerId = QStringLiteral("%1-%2").arg(outerId).arg(position);
    QString title = text("title") + u' ';
    if (skuRow)
        title += skuProps + u' ';
    // The number closes the title, so rows with equal titles still differ: "Shirt", properties
    // "1:2" and number 55 give "Shirt 1:2 55".
    title += numIid;
    QStringList record = {numIid,
                          title,
                          text("desc"),
                          text("price", QStringLiteral("0")),
                          text("cid"),
                          text("seller_cids"),
                          text("props"),
                          outerId,
                          text("list_time"),
                          text("delist_time"),
                          text("approve_status"),
                          text("post_fee"),
                          text("express_fee"),
                          text("ems_fee"),
                          text("has_invoice", QStringLiteral("false")),
                          text("has_warranty", QStringLiteral("false")),
                          skuRow ? CStoreProxy::Text(sku, "sku_id") : QString(),
                          skuRow ? CStoreProxy::Text(sku, "outer_id") : itemOuterId,
                          skuProps};
    // Runs over the finished list by reference, so the fallbacks and the composed title and code
    // pass through it too.
    for (QString& t : record)
        CSysBLL::GetSafeString(t);
    return record;
}

bool CTBProdReader::Cancelled() const { return m_cancel && m_cancel->IsCancelled(); }

// False tells the caller to stop. A pause hook replaces the real wait, and the token is asked
// again afterwards because the hook need not know of it. With neither hook nor token the call
// returns true at once.
bool CTBProdReader::Pause(int ms) const
{
    if (m_hooks.pause)
        return m_hooks.pause(ms) && !Cancelled();
    return m_cancel ? m_cancel->Wait(ms) : true;
}

void CTBProdReader::Status(const QString& text) const
{
    if (m_hooks.status)
        m_hooks.status(text);
}

void CTBProdReader::Message(const QString& title, const QString& text, int icon) const
{
    if (m_hooks.message)
        m_hooks.message(title, text, icon);
}

// A box appears only when FailureText supplies a title and text for the reply; otherwise the list
// ends without one.
void CTBProdReader::Failure(const CStoreProxy::Reply& reply) const
{
    QString title;
    QString text;
    if (CStoreProxy::FailureText(reply, title, text))
        Message(title, text, kIconError);
}

// Null marks a kind that is neither list. RequestPage passes the path on unchecked, so its callers
// test for null first.
const char* CTBProdReader::PathOf(const QString& kind) const
{
    if (kind == kOnSale)
        return CStoreProxy::kItemsOnSale;
    if (kind == kInventory)
        return CStoreProxy::kItemsInventory;
    return nullptr;
}

CStoreProxy::Reply CTBProdReader::RequestPage(const QString& kind, int page, int size) const
{
    return m_proxy.Request(PathOf(kind), {m_account, QString::number(page), QString::number(size), m_start, QString()},
                           kSuccess);
}

// Returns a reference so that ReadItems can count in place. An unknown kind gets its own counter,
// which never reaches the Result.
int& CTBProdReader::CountOf(const QString& kind)
{
    if (kind == kOnSale)
        return m_onSale;
    if (kind == kInventory)
        return m_inventory;
    return m_other;
}

CTBProdReader::Result CTBProdReader::ReadTBProducts()
{
    Status(QStringLiteral("开始读取销售中的货品..."));
    // A failed count does not end the list: the pages are still tried, with the fallback size.
    if (!GetTBProdTotal(kOnSale))
        m_pageSize = kFallbackPageSize;
    m_onSale = 0;
    m_inventory = 0;
    if (!Cancelled())
        GetTBProdDataByPage(kOnSale, 1);
    // The second list needs a count of its own, as the page size left by the first was fitted to
    // another total.
    if (!Cancelled()) {
        if (!GetTBProdTotal(kInventory))
            m_pageSize = kFallbackPageSize;
        GetTBProdDataByPage(kInventory, 1);
    }
    Result r;
    r.onSale = m_onSale;
    r.inventory = m_inventory;
    r.cancelled = Cancelled();
    r.text = (r.cancelled ? QStringLiteral("部分信息已读取！其中销售中的%1条，仓库中%2条。")
                          : QStringLiteral("完成读取！其中销售中的%1条，仓库中%2条。"))
                 .arg(r.onSale)
                 .arg(r.inventory);
    Status(r.text);
    return r;
}

// Asks for page 1 with one item, since only totalResult matters here. Unusable replies are retried
// in the loop, while other failures end it at once.
bool CTBProdReader::GetTBProdTotal(const QString& kind)
{
    if (!PathOf(kind)) {
        Log(QStringLiteral("URL Type ERROR!"));
        return false;
    }
    for (;;) {
        const CStoreProxy::Reply reply = RequestPage(kind, 1, 1);
        if (reply.outcome == CStoreProxy::Outcome::Unusable) {
            // Gives up once three retries are used, so a fresh counter allows four requests. The
            // counter keeps its value for the page loop that follows.
            if (Cancelled() || m_retries > 2)
                return false;
            ++m_retries;
            if (!Pause(kRetryPauseMs))
                return false;
            Log(QStringLiteral("第%1重试读取，设置PageSize ；%2").arg(m_retries).arg(reply.url));
            Status(kSyncing);
            continue;
        }
        if (!reply.ok()) {
            if (reply.outcome == CStoreProxy::Outcome::Unreadable)
                Log(QStringLiteral("ERROR: UpdateTBProdData(),items_onsale_get_response.items is NULL\r\n") +
                    reply.text);
            Failure(reply);
            return false;
        }
        if (!CStoreProxy::Has(reply.object, "totalResult")) {
            Message(QString::fromUtf8(CStoreProxy::kTitle), QString::fromUtf8(CStoreProxy::kUnreadable),
                    kIconError);
            Log(QStringLiteral("ERROR: UpdateTBProdData(),items_onsale_get_response.items.total_results is NULL "));
            CStoreProxy::LogFailure(reply.url, {}, reply.text);
            return false;
        }
        const QString total = CStoreProxy::Text(reply.object, "totalResult");
        if (total.isEmpty()) {
            Log(QStringLiteral("无法获取商品总数:") + reply.url);
            return false;
        }
        Log(QStringLiteral("读取商品总数:") + total);
        // Text that is no number converts to 0, which gives the smallest page size, 5.
        m_pageSize = PageSizeFor(total.toInt());
        Log(QStringLiteral("调整PageSize=%1").arg(m_pageSize));
        return true;
    }
}

// Each turn either repeats the page, skips it, moves to the next one or ends the list. The page
// size stays fixed throughout, because changing it between pages would shift the items that a page
// number covers.
void CTBProdReader::GetTBProdDataByPage(const QString& kind, int page)
{
    if (!PathOf(kind)) {
        Log(QStringLiteral("URL Type ERROR!"));
        return;
    }
    // Zero means that no page has been read yet. A first page that stays unusable therefore ends
    // the list, as nothing shows that more pages follow.
    m_total = 0;
    for (;;) {
        const CStoreProxy::Reply reply = RequestPage(kind, page, m_pageSize);
        if (reply.outcome == CStoreProxy::Outcome::Unusable) {
            if (Cancelled())
                return;
            if (m_retries < kMaxRetries) {
                ++m_retries;
                if (!Pause(kRetryPauseMs))
                    return;
                Log(QStringLiteral("第%1重试读取%2").arg(m_retries).arg(reply.url));
                Status(kSyncing);
                continue;
            }
            // The page stays unusable: skip it when more follow.
            m_retries = 0;
            Log(QStringLiteral("Root IS NULL"));
            Log(reply.url);
            // With 120 items at 6 a page, an unusable page 3 is skipped because 18 is below 120;
            // page 20 reaches 120 and ends the list. The skipped page's items are not read.
            if (page * m_pageSize >= m_total)
                return;
            Log(QStringLiteral("尝试读取下一页"));
            if (!Pause(kSkipPauseMs))
                return;
            ++page;
            continue;
        }
        if (!reply.ok()) {
            Failure(reply);
            return;
        }
        if (!CStoreProxy::Has(reply.object, "totalResult")) {
            Message(QString::fromUtf8(CStoreProxy::kTitle), QString::fromUtf8(CStoreProxy::kUnreadable),
                    kIconError);
            CStoreProxy::LogFailure(reply.url, {}, reply.text);
            return;
        }
        const int total = CStoreProxy::Text(reply.object, "totalResult").toInt();
        if (total <= 0)
            return;
        // Taken anew from each page, so the end of the loop follows a total that changes during
        // the read.
        m_total = total;
        const Json::Value& items = reply.object["items"];
        if (items.isNull()) {
            Log(QStringLiteral("！GetTBProdDataByPage(CString strData):item.isNull(\r\n") + reply.text);
            return;
        }
        if (!items.isArray()) {
            Log(QStringLiteral("无法读取到淘宝网上有效的商品数据！GetTBProdDataByPage(CString strData):!item.isArray\r\n"));
            return;
        }
        // An empty page ends the list even when the total promises more, so a total that is too
        // high cannot keep the loop going.
        if (items.empty() || !ReadItems(kind, items, reply) || Cancelled())
            return;
        if (page * m_pageSize >= m_total)
            return;
        ++page;
        // The page number has already moved on, so the longer pause comes before pages 10, 20 and
        // so on.
        if (!Pause(page % 10 == 0 ? kTenthPagePauseMs : kPagePauseMs))
            return;
        // A page that was read gives the next one its full three retries again.
        m_retries = 0;
    }
}

// Stops at the first malformed item and returns false; rows handed out before it are not taken
// back.
bool CTBProdReader::ReadItems(const QString& kind, const Json::Value& items, const CStoreProxy::Reply& reply)
{
    const QString title = QString::fromUtf8(CStoreProxy::kTitle);
    const QString unreadable = QString::fromUtf8(CStoreProxy::kUnreadable);
    const QString lead = QStringLiteral("无法读取到淘宝网上有效的商品数据！");
    for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
        const Json::Value& item = items[i];
        if (!CStoreProxy::Has(item, "num_iid")) {
            Message(title, unreadable, kIconError);
            Log(lead + QStringLiteral("GetTBProdDataByPage(CString strData):item[i][num_iid].isNull()\r\n") +
                reply.text);
            return false;
        }
        // The member must be present even for an item without SKUs, which carries an empty array.
        if (!CStoreProxy::Has(item, "skus")) {
            Message(title, unreadable, kIconError);
            Log(lead + QStringLiteral("skus.isNull():\r\n"));
            return false;
        }
        const Json::Value& skus = item["skus"];
        if (!skus.isArray()) {
            Message(title, unreadable, kIconError);
            Log(lead + QStringLiteral("!skus.isArray():\r\n") + reply.url);
            return false;
        }
        // An item without SKUs gives one row. The null SKU tells RowRecord so, and the position 0
        // goes unused.
        if (skus.empty()) {
            if (m_hooks.row)
                m_hooks.row(RowRecord(item, Json::Value(), 0), kind);
        } else {
            for (Json::ArrayIndex j = 0; j < skus.size(); ++j) {
                if (Cancelled())
                    return false;
                // Deleted SKUs give no row but keep their place: if the second of three is
                // deleted, the others get positions 1 and 3.
                if (CStoreProxy::Text(skus[j], "status") == QLatin1String("delete"))
                    continue;
                if (m_hooks.row)
                    m_hooks.row(RowRecord(item, skus[j], int(j) + 1), kind);
            }
        }
        // Counts items, not rows: an item with three live SKUs adds three rows and one to the
        // count.
        const int count = ++CountOf(kind);
        Status(QStringLiteral("正在读取%1的第%2个商品信息...").arg(kind).arg(count));
    }
    return true;
}
