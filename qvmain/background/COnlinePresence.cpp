/*
 * Tells the servers whether this client is online, in two separate ways: a form posted to the API
 * server signs it in or out, and a plain GET to the statistics server reports its state. An atomic
 * mark remembers a successful report, so repeated online calls return early until
 * SendOfflineStatus resets it. The HTTP object comes from the caller for each call, and the
 * requests run in the calling thread, which waits for them. User counts and the store account
 * requests use the same hosts but leave the mark alone.
 */
#include "COnlinePresence.h"

#include "BackgroundNames.h"
#include "CServiceHttp.h"
#include "ReplyXml.h"
#include "RequestText.h"

#include <CSuperLog.h>
#include <CUtil.h>
#include <CompareVersion.h>
#include <XmlReply.h>

namespace {

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

}  // namespace

COnlinePresence::COnlinePresence(ServiceHosts hosts, QString fileVersion)
    : m_hosts(std::move(hosts)), m_fileVersion(std::move(fileVersion))
{
}

QString COnlinePresence::ClientInfo(const QString& guid, const QString& fileVersion)
{
    // Each value is put into its own fragment before the parts are joined, so a percent sign in
    // one value cannot be taken for the place marker of another. The file version and the
    // identifier are escaped because they are inserted as XML text.
    return QStringLiteral("<?xml version='1.0' encoding='utf-8'?>") +
           QStringLiteral("<clientInfo><gAppCode>%1</gAppCode>").arg(BackgroundNames::kProductId) +
           QStringLiteral("<gMainVersion>%1</gMainVersion>").arg(BackgroundNames::kProductVersion) +
           QStringLiteral("<gSubVersion>%1</gSubVersion>").arg(RequestText::Xml(fileVersion)) +
           QStringLiteral("<signature>%1</signature>").arg(RequestText::Xml(guid)) + QStringLiteral("</clientInfo>");
}

QString COnlinePresence::ClientForm(const QString& action, const QString& guid, const QString& updateNumber) const
{
    // The three values go in through a single arg call, which does not search inserted text again.
    // Chained calls would take a percent sequence in an encoded value for a place marker. The
    // action is inserted as it stands and must therefore need no encoding.
    return QStringLiteral("action=%1&updateNumber=%2&clientInfo=%3")
        .arg(action, RequestText::Ansi(updateNumber), RequestText::Ansi(ClientInfo(guid, m_fileVersion)));
}

QString COnlinePresence::StateUrl(const QString& guid, bool off) const
{
    QString url = m_hosts.stat + QStringLiteral("/api/jhb/user_state.php?id=") + RequestText::Utf8(guid);
    if (off)
        url += QStringLiteral("&off=true");
    return url;
}

int COnlinePresence::PostClientAction(const CServiceHttp& http, const QString& action, const QString& guid) const
{
    QString reply;
    // Every request gets a fresh GUID as its update number, so the second sign-in attempt differs
    // from the first.
    const QByteArray body = ClientForm(action, guid, CUtil::CreateGuidString()).toLatin1();
    if (!http.Post(m_hosts.api + QStringLiteral("/api/portal.do?"), body, reply))
        return 0;
    // A delivered request is not enough: the return code in the reply must be exactly "0". A
    // failed transfer and a refusal both give 0 to the caller.
    return XmlReply::GetXmlReturnCode(reply) == QLatin1String("0") ? 1 : 0;
}

int COnlinePresence::ClientLogin(const CServiceHttp& http, const QString& guid) const
{
    return PostClientAction(http, QStringLiteral("client.login"), guid);
}

int COnlinePresence::ClientLogout(const CServiceHttp& http, const QString& guid) const
{
    return PostClientAction(http, QStringLiteral("client.logout"), guid);
}

int COnlinePresence::SendOnlineStatus(const CServiceHttp& http, const QString& guid)
{
    if (guid.isEmpty())
        return 0;
    // Already online, so no request is made. This makes it cheap to call from the hourly clock.
    if (m_online.load())
        return 1;
    // A failed sign-in is tried once more, but even a second failure does not end the function:
    // the state report below decides the result.
    if (!ClientLogin(http, guid)) {
        log(QStringLiteral("jhbLoginOn()上线失败"));
        m_online = ClientLogin(http, guid) == 1;
    }
    // The second request is sent only if the first did not answer "1", and it waits at most 3000
    // ms.
    if (http.Get(StateUrl(guid, false)) == QLatin1String("1") ||
        http.Get(StateUrl(guid, false), kStateRetryTimeoutMs) == QLatin1String("1")) {
        m_online = true;
        return 1;
    }
    log(QStringLiteral("SendOnlineStatus() 上线失败."));
    return 0;
}

void COnlinePresence::SendOfflineStatus(const CServiceHttp& http, const QString& guid, bool async)
{
    try {
        // Reset before any request, so the client counts as offline even if the sign-out fails and
        // the next SendOnlineStatus contacts the servers again.
        m_online = false;
        if (!ClientLogout(http, guid))
            log(QStringLiteral("jhbLoginOff()下线失败"));
        (void)http.Get(StateUrl(guid, true), async ? kStateRetryTimeoutMs : CServiceHttp::kDefaultTimeoutMs);
    } catch (...) {
        log(QStringLiteral("CQVMainDlg::SendOfflineStatus 异常."));
    }
}

int COnlinePresence::GetOnlineUserCount(const CServiceHttp& http, int& online, int& total, bool sync) const
{
    try {
        // Despite its name, sync changes nothing but the timeout; the call waits for the reply in
        // both cases.
        const QString reply = http.Get(m_hosts.stat + QStringLiteral("/api/jhb/user_online.php"),
                                       sync ? CServiceHttp::kDefaultTimeoutMs : kUserCountTimeoutMs);
        // The bar is the only test of the reply's form, and it comes before the outputs are
        // written. A reply of "120|45000" gives online 120 and total 45000; an error page without
        // a bar leaves both as they were.
        const qsizetype bar = reply.indexOf(QLatin1Char('|'));
        if (bar < 0)
            return 0;
        online = static_cast<int>(LeadingNumber(QStringView(reply).left(bar)));
        total = static_cast<int>(LeadingNumber(QStringView(reply).mid(bar + 1)));
        return 1;
    } catch (...) {
        return 0;
    }
}

bool COnlinePresence::IsWelcomeMilestone(int total, int lastShown)
{
    // Zero needs its own test, as it is a multiple of every step. With 10000 shown last, 20000
    // passes, while 20001 and a repeated 10000 do not.
    return total > 0 && total % kWelcomeStep == 0 && total != lastShown;
}

void COnlinePresence::StoreKeepAlive(const CServiceHttp& http, const QString& account) const
{
    (void)http.Get(m_hosts.storeProxy + QStringLiteral("/ec/taobao/keepalive?twaccount=") + RequestText::Utf8(account) +
                       QStringLiteral("&format=xml&caller=jhb"),
                   kKeepAliveTimeoutMs);
}

void COnlinePresence::StoreRemove(const CServiceHttp& http, const QString& account) const
{
    // An empty account would send a removal request that names nobody, so it is dropped here.
    if (account.isEmpty())
        return;
    (void)http.Get(m_hosts.storeProxy + QStringLiteral("/ec/remove?twaccount=") + RequestText::Utf8(account),
                   kUnlinkTimeoutMs);
}
