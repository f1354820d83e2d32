#pragma once
#include "ServiceHosts.h"

#include <QString>

class CServiceHttp;

// The stored web account's requests: the encrypted service portal (user
// information), the unread forum messages, the application store's main
// service list, the two-step single sign-on, and the addresses of the forum
// and help pages. No password ever goes into an address: the forum opens
// after the sign-on, without credentials.
class CServicePortal {
public:
    static constexpr int kMsgCountTimeoutMs = 3000;
    static constexpr int kPortalTimeoutMs = 60000;
    // The message count holds the busy flag: its portal question is short.
    static constexpr int kMsgCountPortalTimeoutMs = 5000;

    CServicePortal(ServiceHosts hosts, const CServiceHttp& http);

    // The getUserInfo request document.
    [[nodiscard]] static QString UserInfoRequest(const QString& account);
    // The portal address carrying the document, encrypted with the portal's
    // key and vector.
    [[nodiscard]] QString PortalUrl(const QString& document) const;
    [[nodiscard]] static QString PortalUrl(const ServiceHosts& hosts, const QString& document);

    // The account's nickname, empty unless the portal answered status "0";
    // lastLoginTime receives the lastLoginTime attribute.
    [[nodiscard]] QString GetUserInfo(const QString& account, QString& lastLoginTime,
                                      int timeoutMs = kPortalTimeoutMs) const;
    // The unread-message badge text "(n)" for the account (or its
    // nickname); empty when the forum answered nothing or "Error".
    [[nodiscard]] QString LoadMsgCount(const QString& account) const;
    [[nodiscard]] QString MsgCountUrl(const QString& user) const;
    // The badge shows a count that is neither empty nor "(0)".
    [[nodiscard]] static bool ShowsBadge(const QString& msgCount);

    // 1 and the reply when the service list came back with returnCode "0".
    int RequestMainServiceList(QString& reply) const;
    [[nodiscard]] static QString MainServiceListForm();

    // 1 when both sign-on steps succeeded; 0 at once for an empty account.
    // An empty relayState lands on the API server's handleAuthResponse.do.
    int SsoLogin(const QString& account, const QString& password, const QString& relayState = {}) const;
    [[nodiscard]] QString SsoStep1Form(const QString& account, const QString& password,
                                       const QString& relayState = {}) const;
    [[nodiscard]] static QString SsoStep2Form(const QString& reply);

    // The forum's notice page (unread messages) or its public board.
    [[nodiscard]] QString ForumUrl(bool notices) const;
    // [HLEP] URL of QVMain.ini (at most 256 characters), else the web
    // site's guide page.
    [[nodiscard]] QString HelpUrl(const QString& programFolder) const;

private:
    ServiceHosts m_hosts;
    const CServiceHttp& m_http;
};
