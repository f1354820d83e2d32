/*
 * Decides whether the network is reachable, cheapest test first. The interface list and
 * environment are read locally; only when no interface counts as up does the online test open a
 * real connection, which blocks the caller while it waits.
 */
#include "NetConnection.h"

#include "CurlEasy.h"
#include "HttpTransfer.h"

#include <CSuperLog.h>
#include <IniFile.h>
#include <ProgramFolder.h>

#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>

namespace NetConnection {
namespace {
constexpr int kProbeTimeoutMs = 5000;

bool anyInterfaceUp()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool up = false;
    // The list can hold several entries for one interface, some without an address. The loop stops
    // at the first match because the next pass would overwrite up.
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        const bool running = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        // Entries of other address families don't count, so an interface without an IPv4 or IPv6
        // address is no connection.
        const int family = a->ifa_addr->sa_family;
        up = running && (family == AF_INET || family == AF_INET6);
    }
    // The list belongs to the caller of getifaddrs and is freed on the one path that obtained it.
    freeifaddrs(list);
    return up;
}

bool proxyConfigured()
{
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        const char* v = std::getenv(name);
        if (v && *v)
            return true;
    }
    return false;
}
}  // namespace

State Query()
{
    State s;
    if (anyInterfaceUp())
        s.flags |= kFlagLan;
    if (proxyConfigured())
        s.flags |= kFlagProxy;
    // A proxy alone sets its flag but doesn't count as connected.
    s.connected = (s.flags & kFlagLan) != 0;
    return s;
}

QString ProbeUrl()
{
    return IniFile::readString(ProgramFolder::file(QStringLiteral("QVMain.ini")), QStringLiteral("NETWORK"),
                               QStringLiteral("ProbeUrl"))
        .trimmed();
}

bool Probe(const QString& url, int timeoutMs)
{
    if (url.isEmpty())
        return false;
    CurlEasy curl;
    if (!curl)
        return false;
    const QByteArray u = HttpUrlBytes(url);
    curl_easy_setopt(curl.get(), CURLOPT_URL, u.constData());
    // Makes perform stop once the connection is set up, so the connect timeout below bounds the
    // wait.
    curl_easy_setopt(curl.get(), CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    return curl_easy_perform(curl.get()) == CURLE_OK;
}

bool IsOnline()
{
    const State s = Query();
    if (s.connected)
        return true;
    if (Probe(ProbeUrl(), kProbeTimeoutMs))
        return true;
    // Reached only without the interface flag, so the code logged is 4 with a proxy configured and
    // 0 otherwise.
    CSuperLog::WriteLog(QStringLiteral("本地连接已断开！code = %1:").arg(s.flags), LOG_LEVEL_ERROR, true);
    return false;
}
}  // namespace NetConnection
