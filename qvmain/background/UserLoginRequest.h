#pragma once
#include "ServiceHosts.h"

#include <QDateTime>
#include <QString>

// Opening a page of the maker's web site already signed in with the web
// account: a userLogin document, encrypted into the service portal's
// address; the portal checks the account and forwards the browser to the
// relay page. The key, the vector and the password never reach the log.
namespace UserLoginRequest {
// The document, segments ended by a carriage return only. The relay tail,
// when there is one, follows the relay address percent-encoded from GBK.
// Every value is XML-escaped; the client address stays empty.
[[nodiscard]] QString Document(const QString& account, const QString& password, const QString& relayUrl,
                               const QString& relayTail, const QDateTime& now);
// The portal address carrying the encrypted document.
[[nodiscard]] QString Url(const ServiceHosts& hosts, const QString& account, const QString& password,
                          const QString& relayUrl, const QString& relayTail, const QDateTime& now);
}  // namespace UserLoginRequest

// Opens the relay page signed in, in the user's browser, with the hosts of
// QVMain.ini beside the program. Nothing is waited for or reported.
void BuildUserLoginRequest(QString account, QString password, QString relayUrl, QString relayTail);
