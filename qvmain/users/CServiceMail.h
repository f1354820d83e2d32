#pragma once
#include "UsersSettings.h"

#include <QByteArray>
#include <QString>

// The mail action of the maker's web-service API: one form POST over HTTPS
// to "/api/portal.do?" on the configured host. The server's certificate is
// always verified, against the configured authorities when a CA file is set.
// The request blocks the calling thread (connect time-out 3 s).
class CServiceMail {
public:
    explicit CServiceMail(UsersSettings::ApiEndpoint endpoint);

    // The form body "action=sendEmail&to=..&subject=..&text=..&cc=..": every
    // value UTF-8 and percent-encoded, so the body is plain ASCII.
    [[nodiscard]] static QByteArray Body(const QString& to, const QString& subject, const QString& text,
                                         const QString& cc);

    // True when the service answered status 200 with returnCode "0".
    [[nodiscard]] bool SendServiceMail(const QString& to, const QString& subject, const QString& text,
                                       const QString& cc) const;

    // The form POST itself: true for status 200, and then reply holds the
    // answer (UTF-8, at most 256 KiB). Failures are logged without the body.
    bool Post(const QByteArray& body, QString& reply) const;

    [[nodiscard]] QString Url() const;

private:
    UsersSettings::ApiEndpoint m_endpoint;
};
