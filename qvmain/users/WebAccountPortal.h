#pragma once
#include <ServiceHosts.h>

#include <QString>

class CancelToken;

// The account questions the web service's portal answers: whether an
// account name or an e-mail address is free (asked in the clear), and the
// encrypted sign-in and registration. Each exchange blocks its thread, so
// the dialog runs them on a worker; nothing here logs a value or an address
// with its query.
class WebAccountPortal {
public:
    static constexpr int kTimeoutMs = 50000;

    enum class Check { UserName, Email };
    enum class Kind { SignIn, Register };

    explicit WebAccountPortal(ServiceHosts hosts);

    // The availability address of the value.
    [[nodiscard]] QString CheckUrl(Check check, const QString& value) const;
    // The request document: CR-separated, values XML-escaped; the e-mail
    // goes only into a registration.
    [[nodiscard]] static QString RequestText(Kind kind, const QString& account, const QString& password,
                                             const QString& email);
    // The portal address carrying the encrypted document.
    [[nodiscard]] QString RequestUrl(const QString& document) const;

    // GET of the address: the reply text, "Offline" or "Error".
    [[nodiscard]] QString Get(const QString& url, const CancelToken* cancel) const;

    // What an availability reply says: its status, empty for "Error", no
    // reply or no status element.
    [[nodiscard]] static QString CheckStatus(const QString& reply);
    // The status of a portal reply and a member attribute ("userNum",
    // "email"), empty when absent.
    [[nodiscard]] static QString ReplyStatus(const QString& reply);
    [[nodiscard]] static QString ReplyAttr(const QString& reply, const QString& name);

private:
    ServiceHosts m_hosts;
};
