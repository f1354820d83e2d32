#pragma once
#include <CServiceHttp.h>
#include <ServiceHosts.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

class CancelToken;

// The SMS web service of the maker: three form POSTs to the API host's
// "/api/portal.do?", billed to the user's web-service account. Every form
// value is percent-encoded from UTF-8 (so "&" or "=" in a name, password or
// text cannot add parameters) and bodies go whole, whatever their length.
// Replies are flat XML; returnCode "0" is success. Calls block: the sending
// window makes them on its workers. A body holding the password is never
// logged.
class SmsWebService {
public:
    // The calling product, as the service knows it.
    static inline const QString kSysCode = QStringLiteral("JHB$170$650");
    static inline const QString kPath = QStringLiteral("/api/portal.do?");

    explicit SmsWebService(ServiceHosts hosts, const CancelToken* cancel = nullptr);

    // 1 when the service is open for the account; 0 otherwise, with
    // "failed to send sms ！\r\n" and the reply in the log.
    int OpenSMSService(const QString& user, const QString& password);
    // 1 and errCode "ok" when sent to the numbers; 0 and the reply's
    // returnCode (empty without a reply) otherwise.
    int SendSmsOpen(const QString& user, const QString& password, const QStringList& numbers, const QString& content,
                    QString& errCode);
    // 1 and the amounts when read (outputs untouched where the reply names
    // none); 0 with both untouched otherwise.
    int QueryBalance(const QString& user, qint64& depositCents, qint64& otherCents);

    // The bodies as posted.
    [[nodiscard]] static QByteArray OpenBody(const QString& user, const QString& password);
    [[nodiscard]] static QByteArray SendBody(const QString& user, const QString& password, const QStringList& numbers,
                                             const QString& content);
    [[nodiscard]] static QByteArray BalanceBody(const QString& user);
    // The feeResult entries of a balance reply: "ACCOUNT_TYPE_DEPOSIT" is
    // the deposit, any other kind the other amount; a later entry of a side
    // overwrites an earlier one. false when the reply does not parse.
    static bool ReadBalance(const QString& reply, qint64& depositCents, qint64& otherCents);
    // The sending window's words for a send's returnCode.
    [[nodiscard]] static QString SendErrorText(const QString& code);
    // A form value: UTF-8, letters and digits kept, everything else %XX.
    [[nodiscard]] static QByteArray FormValue(const QString& text);

private:
    // The reply's returnCode; empty when the request failed.
    QString Post(const QByteArray& body, QString& reply) const;

    ServiceHosts m_hosts;
    CServiceHttp m_http;
};
