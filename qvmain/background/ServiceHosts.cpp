/*
 * Builds the set of service addresses and access values from the main ini file, with a default for
 * most entries. Load sends plain addresses through Normalised and the two host and port pairs
 * through hostAndPort; other values are only trimmed. Normalised bases carry no slash at the end,
 * so callers append paths that begin with one. Load does not apply Secure: whoever needs TLS calls
 * it on a base.
 */
#include "ServiceHosts.h"

#include "BackgroundNames.h"

#include <IniFile.h>


namespace {

const QString kServer = QStringLiteral("Server");
const QString kNetwork = QStringLiteral("NETWORK");

QString read(const QString& ini, const QString& key, const QString& defaultValue)
{
    return IniFile::readString(ini, kServer, key, defaultValue).trimmed();
}

// ApiHost and SsoHost hold a host name and a port of their own, as the
// password mail reads them; a full address is taken as it stands.
QString hostAndPort(const QString& ini, const QString& hostKey, const QString& portKey, const QString& defaultHost)
{
    const QString host = read(ini, hostKey, defaultHost);
    // A full address brings its own port if it needs one, so the port entry is not read for it.
    if (host.contains(QStringLiteral("://")))
        return ServiceHosts::Normalised(host);
    const int port = IniFile::readInt(ini, kServer, portKey, 443);
    return QStringLiteral("https://%1:%2").arg(host).arg(port);
}

}  // namespace

ServiceHosts ServiceHosts::Load(const QString& programFolder)
{
    // Joined as they stand, so programFolder must already end in its separator.
    const QString ini = programFolder + BackgroundNames::kMainIni;
    ServiceHosts h;
    h.web = Normalised(read(ini, QStringLiteral("WebHost"), QStringLiteral("http://www.junhengbu.invalid")));
    h.download =
        Normalised(read(ini, QStringLiteral("DownloadHost"), QStringLiteral("http://download.junhengbu.invalid")));
    h.ops = Normalised(read(ini, QStringLiteral("OpsHost"), QStringLiteral("https://ops.junhengbu.invalid")));
    h.patch = Normalised(read(ini, QStringLiteral("PatchHost"), QStringLiteral("http://patch.junhengbu.invalid")));
    h.stat = Normalised(read(ini, QStringLiteral("StatHost"), QStringLiteral("http://stat.junhengbu.invalid")));
    h.api = hostAndPort(ini, QStringLiteral("ApiHost"), QStringLiteral("ApiPort"), QStringLiteral("api.junhengbu.invalid"));
    h.sso = hostAndPort(ini, QStringLiteral("SsoHost"), QStringLiteral("SsoPort"), QStringLiteral("sso.junhengbu.invalid"));
    h.portal = Normalised(read(ini, QStringLiteral("PortalHost"), QStringLiteral("https://portal.junhengbu.invalid")));
    h.forum = Normalised(read(ini, QStringLiteral("ForumHost"), QStringLiteral("http://bbs.junhengbu.invalid")));
    h.storeProxy = Normalised(read(ini, QStringLiteral("StoreProxyHost"), QStringLiteral("http://ec.junhengbu.invalid")));
    // Comes from the NETWORK section, so it bypasses read, which is tied to Server.
    h.caFile = IniFile::readString(ini, kNetwork, QStringLiteral("CaFile")).trimmed();
    h.portalKey = read(ini, QStringLiteral("PortalKey"), QStringLiteral("QWK47PLM-3150-XR"));
    h.portalIv = read(ini, QStringLiteral("PortalIv"), QStringLiteral("a7f2c3d8-e1b4-90"));
    h.portalPartner = read(ini, QStringLiteral("PortalPartner"), QStringLiteral("11650"));
    h.forumSecret = read(ini, QStringLiteral("ForumSecret"), QString());
    // Stays without a scheme, unlike alipayWeb below: it does not pass through Normalised, so the
    // user of the value has to add one.
    h.alipayGateway = read(ini, QStringLiteral("AlipayGatewayHost"), QStringLiteral("mapi.alipay.junhengbu.invalid"));
    h.alipayPartner = read(ini, QStringLiteral("AlipayPartnerId"), QString());
    h.alipayAgent = read(ini, QStringLiteral("AlipayAgentCode"), QString());
    h.alipaySignKey = read(ini, QStringLiteral("AlipaySignKey"), QString());
    h.alipayWeb = Normalised(read(ini, QStringLiteral("AlipayWebHost"), QStringLiteral("https://www.alipay.junhengbu.invalid")));
    return h;
}

QString ServiceHosts::Normalised(const QString& base)
{
    QString out = base.trimmed();
    if (!out.isEmpty() && !out.contains(QStringLiteral("://")))
        out.prepend(QStringLiteral("http://"));
    while (out.endsWith(QLatin1Char('/')))
        out.chop(1);
    return out;
}

QString ServiceHosts::Secure(const QString& base)
{
    const QString normal = Normalised(base);
    if (normal.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive))
        return QStringLiteral("https://") + normal.mid(7);
    return normal;
}
