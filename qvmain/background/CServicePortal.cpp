/*
 * Builds the addresses and forms for the portal, forum, store and sign-on, sends them through
 * CServiceHttp and picks single values out of the answers. The Url and Form methods send nothing
 * themselves; the sending methods call them and then test the text of the answer, not just the
 * transport. LoadMsgCount first asks GetUserInfo for a nickname, and SsoLogin builds its second
 * form from the first answer. The HTTP object is held by reference and must outlive this one.
 */
#include "CServicePortal.h"

#include "BackgroundNames.h"
#include "CServiceHttp.h"
#include "ReplyXml.h"
#include "RequestText.h"

#include <CSuperLog.h>
#include <CUtil.h>
#include <CompareVersion.h>
#include <IniFile.h>
#include <XmlReply.h>

namespace {

QString ssoValue(const QString& reply, const QString& name)
{
    return CUtil::GetMidString(reply, name, QStringLiteral("VALUE=\""));
}

// Accepts qty as an integer, a text or another number, and cuts fractions off: 3.7 gives 3. A
// missing or null qty counts as 0.
int qtyOf(const Json::Value& doc)
{
    // JsonCpp allows member lookup only on objects, so an answer that is an array or a bare value
    // must be turned away first.
    if (!doc.isObject() || !doc.isMember("qty"))
        return 0;
    const Json::Value& qty = doc["qty"];
    if (qty.isInt())
        return qty.asInt();
    if (qty.isString())
        return static_cast<int>(LeadingNumber(QString::fromStdString(qty.asString())));
    if (qty.isNumeric())
        return static_cast<int>(qty.asDouble());
    return 0;
}

}  // namespace

CServicePortal::CServicePortal(ServiceHosts hosts, const CServiceHttp& http) : m_hosts(std::move(hosts)), m_http(http) {}

QString CServicePortal::UserInfoRequest(const QString& account)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding = \"utf-8\"?>\r") +
           QStringLiteral("<request>\r<type>getUserInfo</type>\r") + QStringLiteral("<data>\r") +
           QStringLiteral("<attr name=\"userAccount\">%1</attr></data></request>").arg(RequestText::Xml(account));
}

QString CServicePortal::PortalUrl(const QString& document) const
{
    return PortalUrl(m_hosts, document);
}

QString CServicePortal::PortalUrl(const ServiceHosts& hosts, const QString& document)
{
    // The address carries the vector in iv beside the cipher text; the key serves the encryption
    // alone and is not part of the address.
    return hosts.portal + QStringLiteral("/federation/commonservice/servicePortal.do?partnerId=") +
           RequestText::Utf8(hosts.portalPartner) + QStringLiteral("&alg=0&cipherCode=") +
           CUtil::AesEncrypt(document, hosts.portalKey, hosts.portalIv, true) + QStringLiteral("&iv=") +
           RequestText::Utf8(hosts.portalIv);
}

QString CServicePortal::GetUserInfo(const QString& account, QString& lastLoginTime, int timeoutMs) const
{
    const QString reply = m_http.Get(PortalUrl(UserInfoRequest(account)), timeoutMs);
    // With any status but "0" the method returns before lastLoginTime is written, so the caller's
    // text stays as it was.
    if (ReplyXml::GetReplyStatus(reply) != QLatin1String("0"))
        return {};
    lastLoginTime = ReplyXml::GetXmlAttrValue(reply, QStringLiteral("lastLoginTime"));
    return ReplyXml::GetXmlAttrValue(reply, QStringLiteral("nickName"));
}

QString CServicePortal::MsgCountUrl(const QString& user) const
{
    return m_hosts.forum + QStringLiteral("/api/jhb/msg.php?user=") + RequestText::Utf8(user);
}

QString CServicePortal::LoadMsgCount(const QString& account) const
{
    QString lastLogin;
    // A failed lookup does not end the count: the forum is then asked with the account itself. The
    // two limits add up, 5000 ms here and 3000 ms for the forum, so the caller may be held for
    // about 8 seconds.
    const QString nickname = GetUserInfo(account, lastLogin, kMsgCountPortalTimeoutMs);
    const QString reply = m_http.Get(MsgCountUrl(nickname.isEmpty() ? account : nickname), kMsgCountTimeoutMs);
    if (reply.isEmpty() || reply == QLatin1String("Error")) {
        CSuperLog::WriteLog(QStringLiteral("LoadMsgCount 返回值：%1").arg(reply), LOG_LEVEL_INFO, true);
        return {};
    }
    // A qty of 12 gives "(12)". An answer without qty gives "(0)", which ShowsBadge hides.
    return QStringLiteral("(%1)").arg(qtyOf(CUtil::ParseJsonData(reply)));
}

bool CServicePortal::ShowsBadge(const QString& msgCount)
{
    return !msgCount.isEmpty() && msgCount != QLatin1String("(0)");
}

QString CServicePortal::MainServiceListForm()
{
    return QStringLiteral("action=mainServiceList&productName=%1&versionNum=2.0")
        .arg(RequestText::Utf8(BackgroundNames::kProductName));
}

int CServicePortal::RequestMainServiceList(QString& reply) const
{
    QString answer;
    if (!m_http.Post(m_hosts.api + QStringLiteral("/api/portal.do?"), MainServiceListForm().toLatin1(), answer))
        return 0;
    if (XmlReply::GetXmlReturnCode(answer) != QLatin1String("0"))
        return 0;
    // Written only after the return code has passed, so on a result of 0 the caller's text is
    // unchanged.
    reply = answer;
    return 1;
}

QString CServicePortal::SsoStep1Form(const QString& account, const QString& password, const QString& relayState) const
{
    const QString relay = relayState.isEmpty() ? m_hosts.api + QStringLiteral("/sso/handleAuthResponse.do?") : relayState;
    return QStringLiteral("name=%1&password=%2&RelayState=%3")
        .arg(RequestText::Ansi(account), RequestText::Ansi(password), RequestText::Ansi(relay));
}

// Hands the four values of the first answer on under the same names; the second server receives
// these in place of the name and password.
QString CServicePortal::SsoStep2Form(const QString& reply)
{
    return QStringLiteral("checkTime=%1&ssoToken=%2&iv=%3&cipherCode=%4")
        .arg(RequestText::Ansi(ssoValue(reply, QStringLiteral("checkTime"))),
             RequestText::Ansi(ssoValue(reply, QStringLiteral("ssoToken"))),
             RequestText::Ansi(ssoValue(reply, QStringLiteral("iv"))),
             RequestText::Ansi(ssoValue(reply, QStringLiteral("cipherCode"))));
}

// Posts twice, to two servers: the name and password go to the sso host, then the values it issued
// go to the api host. Either post failing, or either answer lacking its success word, gives 0.
int CServicePortal::SsoLogin(const QString& account, const QString& password, const QString& relayState) const
{
    if (account.isEmpty())
        return 0;
    QString step1;
    if (!m_http.Post(m_hosts.sso + QStringLiteral("/sso/ssoCommonLoginService?"),
                     SsoStep1Form(account, password, relayState).toLatin1(), step1))
        return 0;
    // Status 200 only shows that the server answered; whether the name and password were accepted
    // stands in loginResult. Without this test the second step would be sent with values that were
    // never granted.
    if (!ssoValue(step1, QStringLiteral("loginResult")).contains(QStringLiteral("OK")))
        return 0;
    QString step2;
    if (!m_http.Post(m_hosts.api + QStringLiteral("/sso/handleAuthResponse.do?"), SsoStep2Form(step1).toLatin1(),
                     step2))
        return 0;
    return step2.contains(QStringLiteral("LoginSucceed")) ? 1 : 0;
}

QString CServicePortal::ForumUrl(bool notices) const
{
    return m_hosts.forum + (notices ? QStringLiteral("/home.php?mod=space&do=notice")
                                    : QStringLiteral("/forum.php?mod=forumdisplay&fid=411"));
}

QString CServicePortal::HelpUrl(const QString& programFolder) const
{
    // The guide page is the default for a missing entry, and the cut below applies to whichever
    // text comes back: with a bound of 256, an entry of 300 characters loses its last 44.
    const QString url = IniFile::readString(programFolder + BackgroundNames::kMainIni, BackgroundNames::kHelpSection,
                                            BackgroundNames::kHelpKey, m_hosts.web + QStringLiteral("/zhinan/"));
    return url.left(BackgroundNames::kIniTextMaxChars);
}
