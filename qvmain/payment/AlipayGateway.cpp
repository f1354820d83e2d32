/*
 * Builds signed requests to the Alipay gateway, posts them over HTTPS and turns the replies into
 * result codes. Each request has a body builder that collects its parameters in an
 * AlipayParameters object and finishes with Sign; the public calls pass that body to Post, and the
 * reply through AlipayReply::Parse to AlipayResults. The object keeps two parallel texts, one to
 * be signed and one to be sent. Without a complete configuration nothing is sent.
 */
#include "AlipayGateway.h"

#include "AlipayReply.h"

#include <CMD5.h>
#include <CServiceHttp.h>
#include <CSuperLog.h>
#include <CUtil.h>

#include <utility>

// AlipayParameters in the order they are given; empty optional ones are left out.
// The signature covers the plain values; an account goes out
// percent-encoded, so the gateway decodes it back to what was signed.
class AlipayParameters {
public:
    // Both texts start with the charset, so Add can put "&" before each parameter. m_sent copies
    // m_signed, which works only while m_signed is declared first.
    AlipayParameters() : m_signed("_input_charset=utf-8"), m_sent(m_signed) {}
    // A value the program made itself (dates, numbers, codes, settings).
    void Plain(const char* name, const QString& value)
    {
        const QByteArray bytes = CUtil::UnicodeToAnsi(value);
        Add(name, bytes, bytes);
    }
    // A value from the user: signed plain, sent percent-encoded, so no "&"
    // or "=" in it can make a parameter of its own.
    void Encoded(const char* name, const QString& value)
    {
        Add(name, CUtil::UnicodeToAnsi(value), CUtil::UrlEncode(value.toUtf8()));
    }
    void OptionalEncoded(const char* name, const QString& value)
    {
        // An empty value drops the name from both texts, so the signature covers the same
        // parameters that are sent.
        if (!value.isEmpty())
            Encoded(name, value);
    }
    [[nodiscard]] const QByteArray& Signed() const { return m_signed; }
    [[nodiscard]] const QByteArray& Sent() const { return m_sent; }

private:
    void Add(const char* name, const QByteArray& signedValue, const QByteArray& sentValue)
    {
        // Name and separators go into both texts and only the values differ: a barcode "a&b" is
        // signed as "&barcode=a&b" and sent as "&barcode=a%26b".
        for (QByteArray* text : {&m_signed, &m_sent}) {
            *text += '&';
            *text += name;
            *text += '=';
        }
        m_signed += signedValue;
        m_sent += sentValue;
    }
    QByteArray m_signed;
    QByteArray m_sent;
};

AlipayGateway::AlipayGateway(ServiceHosts hosts, QString machineId, std::function<QDateTime()> clock)
    : m_hosts(std::move(hosts)), m_machineId(std::move(machineId)), m_clock(std::move(clock))
{
    // Calling an empty std::function would throw, so the system clock stands in when none is
    // given.
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

bool AlipayGateway::IsConfigured() const
{
    // The four settings every request needs; the machine identifier and the CA file are not
    // checked here.
    return !m_hosts.alipayPartner.isEmpty() && !m_hosts.alipayAgent.isEmpty() && !m_hosts.alipaySignKey.isEmpty() &&
           !m_hosts.alipayGateway.isEmpty();
}

QString AlipayGateway::CreateDate() const { return m_clock().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QByteArray AlipayGateway::Sign(const AlipayParameters& parameters) const
{
    // The key is appended to the hashed text only and never joins the body. sign_type and sign are
    // added after hashing, so the signature does not cover them.
    const QByteArray signedText = parameters.Signed() + CUtil::UnicodeToAnsi(m_hosts.alipaySignKey);
    return parameters.Sent() + "&sign_type=MD5&sign=" + MakeMD5(signedText).toLatin1();
}

QByteArray AlipayGateway::QueryBindUserBody() const
{
    // Every builder adds its parameters in alphabetical order. The order is part of the signed
    // text, so a new parameter belongs at its sorted place.
    AlipayParameters p;
    p.Plain("create_date", CreateDate());
    p.Plain("machine_id", m_machineId);
    p.Plain("partner", m_hosts.alipayPartner);
    p.Plain("service", QStringLiteral("mobile.barcodeprod.user"));
    p.Plain("type", QStringLiteral("3"));
    p.Plain("type_code", m_hosts.alipayAgent);
    return Sign(p);
}

QByteArray AlipayGateway::BindAccountBody(const QString& account, const QString& mobile, bool bind) const
{
    AlipayParameters p;
    p.OptionalEncoded("account", account);
    p.Plain("create_date", CreateDate());
    p.Plain("machine_id", m_machineId);
    p.OptionalEncoded("mobile", mobile);
    p.Plain("partner", m_hosts.alipayPartner);
    p.Plain("service", QStringLiteral("mobile.barcodeprod.user"));
    // The account serves as the shop name too, so an empty account leaves out both parameters.
    p.OptionalEncoded("shop_name", account);
    // Binding and unbinding share one service and differ only in this type; the query above uses
    // "3".
    p.Plain("type", bind ? QStringLiteral("1") : QStringLiteral("2"));
    p.Plain("type_code", m_hosts.alipayAgent);
    return Sign(p);
}

QByteArray AlipayGateway::PayByBarcodeBody(const QString& barcode, const QString& amount, const QString& outOrderNo,
                                           const QString& goods, const QString& shopName) const
{
    AlipayParameters p;
    p.Plain("amount", amount);
    p.Encoded("barcode", barcode);
    p.Plain("create_date", CreateDate());
    // Encoded before it is passed to Plain, so the signature covers the encoded text, unlike
    // barcode and shop_name, which are signed plain.
    if (!goods.isEmpty())
        p.Plain("goods", CUtil::UrlEncodeAnsi(goods));
    p.Plain("machine_id", m_machineId);
    p.Plain("out_order_no", outOrderNo);
    p.Plain("partner", m_hosts.alipayPartner);
    p.Plain("service", QStringLiteral("mobile.barcodeprod.pay"));
    p.Encoded("shop_name", shopName);
    p.Plain("type_code", m_hosts.alipayAgent);
    return Sign(p);
}

QByteArray AlipayGateway::QueryTradeBody(const QString& tradeNo, const QString& outOrderNo) const
{
    AlipayParameters p;
    p.OptionalEncoded("alipay_trade_no", tradeNo);
    p.Plain("create_date", CreateDate());
    p.Plain("machine_id", m_machineId);
    p.OptionalEncoded("out_order_no", outOrderNo);
    p.Plain("partner", m_hosts.alipayPartner);
    p.Plain("service", QStringLiteral("mobile.barcodeprod.query"));
    p.Plain("type_code", m_hosts.alipayAgent);
    return Sign(p);
}

QString AlipayGateway::Post(const QByteArray& body) const
{
    if (!IsConfigured())
        return {};
    QString host = m_hosts.alipayGateway;
    // A host that already names a port keeps it.
    if (!host.contains(QLatin1Char(':')))
        host += QStringLiteral(":443");
    const CServiceHttp http(m_hosts.caFile);
    QString reply;
    // A failed request gives the same empty text as a missing configuration, so Parse has to take
    // an empty reply.
    if (!http.Post(QStringLiteral("https://") + host + QLatin1String(kPath), body, reply, kTimeoutMs))
        return {};
    return reply;
}

int AlipayGateway::QueryBindUser(QString& account, QString& mobile) const
{
    // Checked before the body is built, so an unconfigured gateway writes no log entry either.
    if (!IsConfigured())
        return 0;
    const QByteArray body = QueryBindUserBody();
    CSuperLog::WriteLog(QStringLiteral("\r\n查询接口参数：") + QString::fromLatin1(body), LOG_LEVEL_INFO, true);
    const AlipayReply reply = AlipayReply::Parse(Post(body));
    // On any other reply the caller's account and mobile keep their earlier values.
    if (reply.parsed && reply.success) {
        account = reply.account;
        mobile = reply.mobile;
    }
    return AlipayResults::BindUser(reply);
}

int AlipayGateway::BindAccount(const QString& account, const QString& mobile, bool bind) const
{
    if (!IsConfigured())
        return 0;
    return AlipayResults::BindAccount(AlipayReply::Parse(Post(BindAccountBody(account, mobile, bind))));
}

int AlipayGateway::PayByBarcode(const QString& barcode, const QString& amount, const QString& outOrderNo,
                                const QString& goods, const QString& shopName, QString& tradeNo) const
{
    // Cleared first, so the early return cannot leave the number of an earlier payment behind.
    tradeNo.clear();
    if (!IsConfigured())
        return 0;
    const AlipayReply reply = AlipayReply::Parse(Post(PayByBarcodeBody(barcode, amount, outOrderNo, goods, shopName)));
    // Copied whatever the result is, so a trade number alone does not mean that the payment
    // succeeded.
    tradeNo = reply.tradeNo;
    return AlipayResults::Pay(reply);
}

AlipayGateway::TradeState AlipayGateway::QueryTradeState(const QString& tradeNo, const QString& outOrderNo) const
{
    if (!IsConfigured())
        return TradeState::Unknown;
    // There is no default branch, which lets the compiler warn when a new Trade value is not
    // handled.
    switch (AlipayResults::Query(AlipayReply::Parse(Post(QueryTradeBody(tradeNo, outOrderNo))))) {
    case AlipayResults::Trade::Paid:
        return TradeState::Paid;
    case AlipayResults::Trade::NotPaid:
        return TradeState::NotPaid;
    case AlipayResults::Trade::Unknown:
        break;
    }
    return TradeState::Unknown;
}

int AlipayGateway::QueryTrade(const QString& tradeNo, const QString& outOrderNo) const
{
    // NotPaid and Unknown both become -1, as does a missing configuration; a caller that must tell
    // them apart needs QueryTradeState.
    return QueryTradeState(tradeNo, outOrderNo) == TradeState::Paid ? 1 : -1;
}
