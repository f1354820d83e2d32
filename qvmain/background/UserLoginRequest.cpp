/*
 * Signs the user in by way of a single address: the account, password and relay page are written
 * into an XML document, CServicePortal turns that into a portal address, and the address is
 * opened. Document and Url take the time as a parameter; only BuildUserLoginRequest reads the
 * clock and the settings.
 */
#include "UserLoginRequest.h"

#include "CServicePortal.h"
#include "RequestText.h"

#include <CUtil.h>
#include <ProgramFolder.h>

namespace UserLoginRequest {

QString Document(const QString& account, const QString& password, const QString& relayUrl,
                 const QString& relayTail, const QDateTime& now)
{
    using RequestText::Xml;
    const QChar cr(u'\r');
    // Only the tail is percent-encoded here; relayUrl goes in as given. XML escaping follows for
    // both together, so it must stay the last step.
    QString relay = relayUrl;
    if (!relayTail.isEmpty())
        relay += CUtil::UrlEncodeAnsi(relayTail);
    // The portal reads the calendar fields as they are, with no zone.
    const qint64 ms = CUtil::TimeToSeconds(now) * 1000;
    // Both values go into one arg call: chained calls would take a "%2" typed into the account for
    // the password's place.
    return QStringLiteral("<?xml version=\"1.0\" encoding = \"utf-8\"?>") + cr +
           QStringLiteral("<request>") + cr + QStringLiteral("<type>userLogin</type>") + cr +
           QStringLiteral("<data>") + cr +
           QStringLiteral("<attr name=\"userAccount\">%1</attr><attr name=\"password\">%2</attr>")
               .arg(Xml(account), Xml(password)) +
           cr + QStringLiteral("<attr name=\"relayState\">%1</attr>").arg(Xml(relay)) + cr +
           QStringLiteral("<attr name=\"time\">%1</attr>").arg(ms) + cr +
           QStringLiteral("<attr name=\"clientIp\"></attr></data></request>");
}

QString Url(const ServiceHosts& hosts, const QString& account, const QString& password, const QString& relayUrl,
            const QString& relayTail, const QDateTime& now)
{
    return CServicePortal::PortalUrl(hosts, Document(account, password, relayUrl, relayTail, now));
}

}  // namespace UserLoginRequest

void BuildUserLoginRequest(QString account, QString password, QString relayUrl, QString relayTail)
{
    CUtil::OpenUrl(UserLoginRequest::Url(ServiceHosts::Load(ProgramFolder::path()), account, password, relayUrl,
                                         relayTail, QDateTime::currentDateTime()));
}
