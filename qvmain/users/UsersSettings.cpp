/*
 * Reads the settings of the login and password dialogs from two INI files beside the program and
 * checks addresses before they are opened. Each getter asks IniFile anew and keeps no copy here,
 * so there is no load step and no order of calls. The web addresses build on one cleaned-up host,
 * while the mail service has a host setting of its own.
 */
#include "UsersSettings.h"

#include <IniFile.h>
#include <ProgramFolder.h>

#include <QUrl>

namespace {

const QString kSysConfig = QStringLiteral("SYSCONFIG");
const QString kServer = QStringLiteral("Server");
// The same key and default as the schema creator's web host.
const QString kDefaultWebHost = QStringLiteral("http://www.junhengbu.invalid");
const QString kDefaultApiHost = QStringLiteral("api.junhengbu.invalid");
constexpr int kAdvertUrlMax = 256;

QString mainIni() { return ProgramFolder::file(QStringLiteral("QVMain.ini")); }

// Returns the host without surrounding blanks or trailing slashes, so that callers can append a
// path beginning with a slash. A setting that ends in two slashes still gives GuideUrl() a single
// one before its path.
QString webHost()
{
    QString host = IniFile::readString(mainIni(), kServer, QStringLiteral("WebHost"), kDefaultWebHost).trimmed();
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

}  // namespace

namespace UsersSettings {

int LastUser() { return IniFile::readInt(mainIni(), kSysConfig, QStringLiteral("LASTUSER"), 0); }

bool SetLastUser(int index)
{
    return IniFile::writeString(mainIni(), kSysConfig, QStringLiteral("LASTUSER"), QString::number(index));
}

QString AdvertUrl()
{
    // The cut to 256 characters comes last, so it applies to the default address as well as to a
    // configured one.
    return IniFile::readString(ProgramFolder::file(QStringLiteral("QVAdv.ini")), kSysConfig, QStringLiteral("ADURL"),
                               webHost() + QLatin1Char('/'))
        .left(kAdvertUrlMax);
}

QString GuideUrl() { return webHost() + QStringLiteral("/zhinan/"); }

ApiEndpoint MailApi()
{
    ApiEndpoint api;
    api.host = IniFile::readString(mainIni(), kServer, QStringLiteral("ApiHost"), kDefaultApiHost).trimmed();
    api.port = IniFile::readInt(mainIni(), kServer, QStringLiteral("ApiPort"), 443);
    api.caFile = IniFile::readString(mainIni(), QStringLiteral("NETWORK"), QStringLiteral("CaFile")).trimmed();
    return api;
}

QString QQMailDomain()
{
    return IniFile::readString(mainIni(), kServer, QStringLiteral("QQMailDomain"), QStringLiteral("qq.com")).trimmed();
}

QString SupportQQ() { return IniFile::readString(mainIni(), kServer, QStringLiteral("SupportQQ")).trimmed(); }

bool IsWebAddress(const QString& text)
{
    // Strict parsing rejects a malformed address instead of repairing it. A bare host name fails
    // for want of a scheme and a file address for having the wrong one; blanks around the text do
    // no harm.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

}  // namespace UsersSettings
