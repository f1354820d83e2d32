#pragma once
#include "ServiceHosts.h"

#include <QString>
#include <atomic>

class CServiceHttp;

// The client's presence at the web service: sign-in and sign-out at the
// API server, the online and offline state reports, the user counts, and
// the marketplace account's keep-alive. Every request carries the
// installation identifier; an empty identifier disables the reports.
class COnlinePresence {
public:
    static constexpr int kStateRetryTimeoutMs = 3000;
    static constexpr int kUserCountTimeoutMs = 60000;
    static constexpr int kKeepAliveTimeoutMs = 3000;
    static constexpr int kUnlinkTimeoutMs = 60000;
    static constexpr int kWelcomeStep = 10000;

    COnlinePresence(ServiceHosts hosts, QString fileVersion);

    // Online state without the reports (the caller sends them first): 1
    // when the client is or becomes online.
    int SendOnlineStatus(const CServiceHttp& http, const QString& guid);
    // Signs out and reports the offline state (reply not read).
    void SendOfflineStatus(const CServiceHttp& http, const QString& guid, bool async);
    [[nodiscard]] bool IsOnline() const { return m_online.load(); }

    // 1 when the reply held both numbers "online|total"; the numbers are
    // untouched otherwise.
    int GetOnlineUserCount(const CServiceHttp& http, int& online, int& total, bool sync) const;
    // A milestone total opens the welcome screen once: above zero, a
    // multiple of 10 000, and not the milestone shown last.
    [[nodiscard]] static bool IsWelcomeMilestone(int total, int lastShown);

    void StoreKeepAlive(const CServiceHttp& http, const QString& account) const;
    void StoreRemove(const CServiceHttp& http, const QString& account) const;

    // 1 when the API server answered returnCode "0".
    int ClientLogin(const CServiceHttp& http, const QString& guid) const;
    int ClientLogout(const CServiceHttp& http, const QString& guid) const;

    // ---- Texts ----
    [[nodiscard]] static QString ClientInfo(const QString& guid, const QString& fileVersion);
    [[nodiscard]] QString ClientForm(const QString& action, const QString& guid, const QString& updateNumber) const;
    [[nodiscard]] QString StateUrl(const QString& guid, bool off) const;

private:
    int PostClientAction(const CServiceHttp& http, const QString& action, const QString& guid) const;

    ServiceHosts m_hosts;
    QString m_fileVersion;
    std::atomic<bool> m_online{false};
};
