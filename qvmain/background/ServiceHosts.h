#pragma once
#include <QString>

// Where the maker's web service lives: every host is a setting of section
// [Server] of QVMain.ini (neutral defaults), the certificate authorities to
// trust are [NETWORK] CaFile (empty: the system's), and the service portal's
// AES key, vector and partner number are [Server] settings too. Bases are
// "scheme://host[:port]" without a trailing "/".
struct ServiceHosts {
    QString web;         // WebHost: the product web site (help pages)
    QString download;    // DownloadHost: version description, print templates
    QString ops;         // OpsHost: operations files (QVAdv.ini, pictures, QVOperate.ini)
    QString patch;       // PatchHost: the log service (day reports, contact data)
    QString stat;        // StatHost: statistics endpoint (usage, online state)
    QString api;         // https://ApiHost:ApiPort (client sign-in, service list)
    QString sso;         // https://SsoHost:SsoPort (single sign-on)
    QString portal;      // PortalHost: the encrypted service portal
    QString forum;       // ForumHost
    QString storeProxy;  // StoreProxyHost: the marketplace proxy
    QString caFile;
    QString portalKey;      // 16 characters
    QString portalIv;       // 16 characters
    QString portalPartner;  // five decimal digits
    // ForumSecret: the forum's shared secret of signed posts; no default,
    // never logged. Empty: nothing is posted.
    QString forumSecret;
    // The barcode cashier's payment gateway: "host[:port]" (HTTPS, 443 when
    // no port is given), the contract's partner number, agent code and
    // signing key (empty until the contract's values are set), and the
    // payment service's web site for the cashier's links.
    QString alipayGateway;
    QString alipayPartner;
    QString alipayAgent;
    QString alipaySignKey;
    QString alipayWeb;

    // programFolder ends in "/".
    [[nodiscard]] static ServiceHosts Load(const QString& programFolder);
    // The base trimmed, with "http://" when it names no scheme, without a
    // trailing "/".
    [[nodiscard]] static QString Normalised(const QString& base);
    // The base with https in place of http (same host and port): the hosts
    // whose files are installed are only ever asked over TLS.
    [[nodiscard]] static QString Secure(const QString& base);
};
