/*
 * Builds the proxy requests for the logistics companies, the receiver's address and the delivery,
 * and reduces each reply to a simple result. The two order requests return an Answer that
 * separates success from whether a box is due, so the caller needs no knowledge of the JSON. They
 * judge replies differently: the address update fails only on an unusable reply or a proxy error,
 * while the delivery needs an explicit confirmation in the reply.
 */
#include "CTBDeliverySender.h"

#include <CSysBLL.h>
#include <Money.h>
#include <CUtil.h>

namespace {

// Takes a copy because GetSafeString() changes its argument in place, while the callers pass
// temporaries.
QString Safe(QString text)
{
    CSysBLL::GetSafeString(text);
    return text;
}

CTBDeliverySender::Answer Box(const QString& title, const QString& text)
{
    return {false, true, title, text};
}

CTBDeliverySender::Answer Unreadable()
{
    return Box(QString::fromUtf8(CStoreProxy::kTitle), QString::fromUtf8(CStoreProxy::kUnreadable));
}

// The detail text of the proxy's error, or its message when it has none.
QString ErrorDetail(const CStoreProxy::Reply& reply, bool messageWhenEmpty)
{
    const Json::Value& error = reply.root["error-message"];
    const QString detail = CStoreProxy::Text(error, "subMsg");
    return detail.isEmpty() && messageWhenEmpty ? CStoreProxy::Text(error, "message") : detail;
}

bool IsProxyError(const CStoreProxy::Reply& reply)
{
    // An expired login is handled like any other proxy error here, so its detail reaches the user.
    return reply.outcome == CStoreProxy::Outcome::ProxyError || reply.outcome == CStoreProxy::Outcome::LoginExpired;
}

}  // namespace

CTBDeliverySender::CTBDeliverySender(CStoreProxy proxy, QString account)
    : m_proxy(std::move(proxy)), m_account(std::move(account))
{
}

bool CTBDeliverySender::FetchCompanies(CNetDataBLL::Rows& rows) const
{
    // Cleared first, and rows are added only after the last check, so a false result always leaves
    // the list empty.
    rows.clear();
    const CStoreProxy::Reply reply =
        m_proxy.Request(CStoreProxy::kLogistics, {m_account}, "logistics_companies_get_response");
    if (!reply.ok() || !CStoreProxy::Has(reply.object, "logistics_companies"))
        return false;
    const Json::Value& list = reply.object["logistics_companies"];
    if (!CStoreProxy::Has(list, "logistics_company") || !list["logistics_company"].isArray())
        return false;
    for (const Json::Value& company : list["logistics_company"]) {
        // The id may arrive as a JSON number or as text; 12 and "12" both give the text 12. The
        // wide integer type keeps large ids whole.
        const QString id = company.isObject() && company["id"].isIntegral()
                               ? QString::number(company["id"].asLargestInt())
                               : CStoreProxy::Text(company, "id");
        rows.push_back({Safe(CStoreProxy::Text(company, "code")), Safe(id), Safe(CStoreProxy::Text(company, "name"))});
    }
    return true;
}

CTBDeliverySender::Answer CTBDeliverySender::UpdateReceiverAddr(const CTBDeliveryForm& f) const
{
    // The values carry no names, so their order in the list is what gives them meaning; it must
    // not be changed on its own.
    const QString url = m_proxy.Url(CStoreProxy::kAddressUpdate,
                                    {m_account, f.tid, f.receiverName, f.receiverPhone, f.receiverMobile,
                                     f.receiverState, f.receiverCity, f.receiverDistrict, f.receiverAddress,
                                     f.receiverZip});
    // No response object is named, so the tests below look only at the outcome and never at
    // reply.object.
    const CStoreProxy::Reply reply = CStoreProxy::Check(url, CStoreProxy::Get(url), nullptr);
    if (reply.outcome == CStoreProxy::Outcome::Unusable) {
        CStoreProxy::LogFailure(QStringLiteral("UpdateReceiverAddr01:Url:") + url,
                                QStringLiteral("UpdateReceiverAddr01:"), reply.text);
        // Neither ok nor box: the delivery is not sent, and the user sees no message.
        return {};
    }
    if (IsProxyError(reply)) {
        CStoreProxy::LogFailure(url, QStringLiteral("UpdateReceiverAddr01:"), reply.text);
        const QString detail = ErrorDetail(reply, true);
        return Box(detail, detail);
    }
    return {true, false, {}, {}};
}

CTBDeliverySender::Answer CTBDeliverySender::DeliveryGoods(const CTBDeliveryForm& f) const
{
    const QString url =
        m_proxy.Url(CStoreProxy::kDelivery, {m_account, f.tid, f.orderType, f.outerId, f.companyCode, f.senderName,
                                             f.senderAreaId, f.senderAddress, f.senderZip, f.senderPhone,
                                             f.senderMobile, QString()});
    const CStoreProxy::Reply reply = CStoreProxy::Check(url, CStoreProxy::Get(url), "delivery_send_response");
    // No reply is no delivery: the user must not take the order as shipped.
    if (reply.outcome == CStoreProxy::Outcome::Unusable)
        return Unreadable();
    if (IsProxyError(reply)) {
        const QString detail = ErrorDetail(reply, false);
        return Box(detail, detail);
    }
    // Catches the outcomes that are left, so reply.object is read only after a good reply.
    if (!reply.ok()) {
        CStoreProxy::LogFailure(url, QStringLiteral("DeliveryGoods:01 "), reply.text);
        return Unreadable();
    }
    if (!CStoreProxy::Has(reply.object, "shipping")) {
        CStoreProxy::LogFailure(url, QStringLiteral("DeliveryGoods 02:"), reply.text);
        return Unreadable();
    }
    if (!IsSuccess(reply.object["shipping"]["is_success"]))
        return Box(QString::fromUtf8(CStoreProxy::kTitle), QString::fromUtf8(kNotConfirmed));
    return {true, false, {}, {}};
}

bool CTBDeliverySender::IsSuccess(const Json::Value& value)
{
    // The tests go from the narrow type to the wide one. 1 is true and 0 is false as integers,
    // while 0.5 goes on to the floating-point test. Null, arrays and objects reach the end and
    // count as not confirmed.
    if (value.isBool())
        return value.asBool();
    if (value.isIntegral())
        return value.asLargestInt() != 0;
    if (value.isNumeric())
        return !Money::IsZero(value.asDouble());
    if (value.isString())
        return !CUtil::JsonText(value).isEmpty();
    return false;
}
