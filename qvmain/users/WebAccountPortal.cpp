/*
 * Builds the addresses and XML documents for the account portal, fetches them with a blocking GET
 * and reads the replies. An availability question goes through CheckUrl(), Get() and
 * CheckStatus(); a sign-in or registration through RequestText(), RequestUrl(), Get() and then
 * ReplyStatus() and ReplyAttr(). The object holds only the service hosts, so no exchange leaves
 * state behind for the next.
 */
#include "WebAccountPortal.h"

#include <CServiceHttp.h>
#include <CServicePortal.h>
#include <ReplyXml.h>
#include <RequestText.h>

#include <utility>

namespace {

const QString kCheckPath = QStringLiteral("/federation/commonservice/ajaxCheck.do?action=");

}  // namespace

WebAccountPortal::WebAccountPortal(ServiceHosts hosts) : m_hosts(std::move(hosts)) {}

QString WebAccountPortal::CheckUrl(Check check, const QString& value) const
{
    // Before "::" the compiler looks only for namespaces and types, so this finds the RequestText
    // of the included header and not the member function of the same name.
    const QString partner = RequestText::Utf8(m_hosts.portalPartner);
    if (check == Check::UserName)
        return m_hosts.portal + kCheckPath + QStringLiteral("checkUserName&partnerId=") + partner +
               QStringLiteral("&loginName=") + RequestText::Utf8(value);
    return m_hosts.portal + kCheckPath + QStringLiteral("checkEmail&partnerId=") + partner + QStringLiteral("&email=") +
           RequestText::Utf8(value);
}

QString WebAccountPortal::RequestText(Kind kind, const QString& account, const QString& password,
                                      const QString& email)
{
    // Separates the parts as far as the opening data tag; the attributes and closing tags follow
    // without any.
    const QChar cr(0x0D);
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding = \"utf-8\"?>") + cr + QStringLiteral("<request>") +
                   cr +
                   (kind == Kind::SignIn ? QStringLiteral("<type>bindToPartner</type>")
                                         : QStringLiteral("<type>userSync</type>")) +
                   cr + QStringLiteral("<data>") + cr + QStringLiteral("<attr name=\"userAccount\">") +
                   RequestText::Xml(account) + QStringLiteral("</attr><attr name=\"password\">") +
                   RequestText::Xml(password) + QStringLiteral("</attr>");
    if (kind == Kind::Register)
        text += QStringLiteral("<attr name=\"email\">") + RequestText::Xml(email) + QStringLiteral("</attr>");
    return text + QStringLiteral("</data></request>");
}

QString WebAccountPortal::RequestUrl(const QString& document) const
{
    // Needed just to construct CServicePortal. Only the address is wanted here; Get() makes its
    // own HTTP object with the CA file and the cancel token.
    const CServiceHttp unused;
    return CServicePortal(m_hosts, unused).PortalUrl(document);
}

QString WebAccountPortal::Get(const QString& url, const CancelToken* cancel) const
{
    return CServiceHttp(m_hosts.caFile, cancel).Get(url, kTimeoutMs);
}

QString WebAccountPortal::CheckStatus(const QString& reply)
{
    // Turned into an empty status, so a failed exchange can't be taken for an answer about the
    // name or address.
    if (reply == QLatin1String("Error"))
        return {};
    return ReplyStatus(reply);
}

QString WebAccountPortal::ReplyStatus(const QString& reply) { return ReplyXml::GetReplyStatus(reply).trimmed(); }

QString WebAccountPortal::ReplyAttr(const QString& reply, const QString& name)
{
    // Handed on as ReplyXml returns it, whereas ReplyStatus() trims its result.
    return ReplyXml::GetXmlAttrValue(reply, name);
}
