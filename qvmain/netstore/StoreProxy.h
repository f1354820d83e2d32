#pragma once
#include <QString>
#include <QStringList>
#include <json/value.h>

// The client of the marketplace proxy, without widgets: the request paths
// as the proxy knows them, the base address of QVMain.ini ([Server]
// StoreProxyHost), the GET and the check every reply gets. Every value put
// into a request is percent-encoded UTF-8, so a "&" or "=" in an account or
// a name cannot change the request.
class CStoreProxy {
public:
    // Paths of the requests; "%s" takes a text, "%d" a number.
    static constexpr const char* kGenerateKey = "/ec/generatekey";
    static constexpr const char* kAuth = "/ec/auth?twaccount=%s";
    static constexpr const char* kKeepAlive = "/ec/taobao/keepalive?twaccount=%s&format=xml&caller=jhb";
    static constexpr const char* kRemove = "/ec/remove?twaccount=%s";
    static constexpr const char* kShopGet = "/ec/taobao/shop/get?twaccount=%s&format=json&caller=jhb";
    static constexpr const char* kItemsOnSale =
        "/ec/taobao/items/onsale/get?twaccount=%s&format=json&page_no=%d&page_size=%d&caller=jhb"
        "&start_modified=%s&end_modified=%s&needsku=1";
    static constexpr const char* kItemsInventory =
        "/ec/taobao/items/inventory/get?twaccount=%s&format=json&page_no=%d&page_size=%d&caller=jhb"
        "&start_modified=%s&end_modified=%s&needsku=1";
    static constexpr const char* kTrades =
        "/ec/taobao/trades/get?twaccount=%s&format=json&start_created=&end_created="
        "&status=WAIT_SELLER_SEND_GOODS&buyer_nick=&type=&page_no=%d&page_size=%d";
    static constexpr const char* kLogistics = "/ec/taobao/logisticscompany/get?twaccount=%s&format=json&caller=jhb";
    static constexpr const char* kDelivery =
        "/ec/taobao/trade/delivery?twaccount=%s&format=json&tid=%s&order_type=%s&outer_id=%s&company_code=%s"
        "&seller_name=%s&seller_area_id=%s&seller_address=%s&seller_zip=%s&seller_phone=%s&seller_mobile=%s"
        "&memo=%s";
    static constexpr const char* kAddressUpdate =
        "/ec/taobao/trade/develiveraddress/update?twaccount=%s&format=json&tid=%s&receiver_name=%s"
        "&receiver_phone=%s&receiver_mobile=%s&receiver_state=%s&receiver_city=%s&receiver_district=%s"
        "&receiver_address=%s&receiver_zip=%s";
    static constexpr const char* kRefunds =
        "/ec/taobao/refunds/get?twaccount=%s&format=json&status=SUCCESS&start_modified=&end_modified="
        "&page_no=%d&page_size=%d";

    // What the check made of a reply.
    enum class Outcome {
        Unusable,      // no JSON value: "Offline", "Error", empty or not JSON
        LoginExpired,  // error-message with the code "-1"
        ProxyError,    // any other error-message: show its message
        Unreadable,    // the success object is missing
        Ok,
    };
    struct Reply {
        Outcome outcome = Outcome::Unusable;
        QString url;
        QString text;     // the reply as it came
        QString message;  // error-message's message
        QString code;     // error-message's code
        Json::Value root;    // the reply; on success its success object is moved out
        Json::Value object;  // the success object
        [[nodiscard]] bool ok() const { return outcome == Outcome::Ok; }
    };

    // The base address from the program folder's QVMain.ini.
    CStoreProxy();
    // A base given directly ("scheme://host[:port]", no trailing "/").
    explicit CStoreProxy(QString base);

    [[nodiscard]] const QString& Base() const { return m_base; }
    // The path filled in order: each "%s" and "%d" takes the next value,
    // percent-encoded; the base in front.
    [[nodiscard]] QString Url(const char* path, const QStringList& values = {}) const;
    // GET of the address (CUtil::HttpGet, UTF-8 reply): the body,
    // "Offline" or "Error".
    [[nodiscard]] static QString Get(const QString& url);
    // Sends the request and checks the reply for the success object.
    [[nodiscard]] Reply Request(const char* path, const QStringList& values, const char* successName) const;
    // The check on a reply text already read, in this order: no JSON
    // value, error-message (its code compared as text), the success object.
    // The address and the reply go to the log when the proxy answered an
    // error.
    [[nodiscard]] static Reply Check(const QString& url, const QString& text, const char* successName);

    // The box a failed check shows: the login-expired text, the proxy's own
    // message (as title and text) or the unreadable-data text. false for an
    // unusable reply and a good one (the dialogs decide those).
    [[nodiscard]] static bool FailureText(const Reply& reply, QString& title, QString& text);
    static constexpr const char* kTitle = "钧衡簿";
    static constexpr const char* kLoginExpired = "淘宝网账户登录信息失效，请重启钧衡簿后重新登录淘宝网！";
    static constexpr const char* kUnreadable = "钧衡簿无法读取到有效的淘宝数据，请检查网络是否畅通!";

    // A member of an object as text; empty (or fallback) when missing.
    [[nodiscard]] static QString Text(const Json::Value& object, const char* name, const QString& fallback = {});
    [[nodiscard]] static bool Has(const Json::Value& object, const char* name);
    // Only web pages are opened from what the proxy sends.
    [[nodiscard]] static bool IsWebAddress(const QString& url);
    // The address and a tagged reply to the log, flushed.
    static void LogFailure(const QString& url, const QString& tag, const QString& text);

private:
    QString m_base;
};
